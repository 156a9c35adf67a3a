// What a command that walks inputs as scan does (lint) is told: each
// certificate read, on the worker that read it, and the end of the run.
#pragma once

#include <memory>
#include <string>

#include "inspect/json_writer.h"
#include "velt/batch.h"
#include "velt/layers.h"

namespace velt_tool {

class ScanHook {
 public:
  // One worker thread's state: its tallies, merged when it is done.
  class Worker {
   public:
    virtual ~Worker() = default;
    // Appends what the command prints for the certificate (parsed or not,
    // without fingerprints) to lines, which go out in walk order.
    virtual void certificate(const CertificateContext& context, int index,
                             const Inspection& inspection, std::string& lines) = 0;
  };

  virtual ~ScanHook() = default;
  virtual std::unique_ptr<Worker> worker() = 0;
  // Called once per worker when it is done, one at a time.
  virtual void merge(Worker& worker) = 0;
  // The command's members of the JSON summary, and its lines of the text one.
  virtual void summaryMembers(velt::inspect::JsonWriter& json) const = 0;
  virtual std::string summaryText() const = 0;
  // Whether the run fails (exit status 1) by the command's own measure.
  virtual bool failed() const = 0;
};

}  // namespace velt_tool
