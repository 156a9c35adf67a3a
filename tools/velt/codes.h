// The tool's exit statuses; the meanings of codes come from the files layer.
#pragma once

#include "files/code_meanings.h"

namespace velt_tool {

using velt::files::codeMeaning;
using velt::files::Stage;
using velt::files::stageName;

// Exit statuses: every certificate parsed; some certificate was rejected or
// some input held none; a usage or I/O error.
constexpr int kExitOk = 0;
constexpr int kExitRejected = 1;
constexpr int kExitUsageOrIo = 2;

// Collects the worst outcome of a run.
class ExitStatus {
 public:
  void rejected() { raise(kExitRejected); }
  void ioError() { raise(kExitUsageOrIo); }
  int value() const { return value_; }

 private:
  void raise(int v) {
    if (v > value_) value_ = v;
  }
  int value_ = kExitOk;
};

}  // namespace velt_tool
