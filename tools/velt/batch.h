// The loop that info, record, ext and dump share: every certificate of every input,
// in order. Unreadable inputs, empty inputs and the entries the files layer
// rejects are reported here; the command reports the rest.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "velt/inspect/model.h"
#include "velt/codes.h"
#include "velt/layers.h"

namespace velt_tool {

struct CertificateContext {
  std::string file;  // display name of the input
  ContentKind kind = ContentKind::kEmpty;
  const CertificateItem* item = nullptr;
  bool severalInFile = false;

  // "file", or "file[2]" for the third certificate of a bundle, the name's
  // controls escaped: for text output and messages.
  std::string label() const;
  // The message for a certificate the library rejected with code.
  std::string rejection(const std::string& what, int32_t code, Stage stage) const;
  // The message for a certificate the inspection rejected: code, meaning,
  // component path and offset.
  std::string rejection(const std::string& what, const velt::inspect::DecodeError& error) const;
};

// Returns false when the certificate was rejected (and reported).
using CertificateHandler = std::function<bool(const CertificateContext&)>;
// Told of an entry the files layer rejected (a PEM block that gave no DER,
// octets after a certificate, another kind of object), after the message.
using RejectionHandler = std::function<void(const CertificateContext&, int32_t code)>;

// Runs handler on every certificate (every object, for Reading::kObjects);
// returns the exit status.
int forEachCertificate(const std::vector<std::string>& inputs, const CertificateHandler& handler,
                       const RejectionHandler& onRejected = nullptr,
                       Reading reading = Reading::kCertificates);

}  // namespace velt_tool
