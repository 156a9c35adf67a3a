// One certificate through the inspection, as the tool takes it: the model
// with its fingerprints, or where and why it did not decode (a PEM block
// that gave no DER included). The module uses the files layer for it
// (files/inspection.h), as the tool does, so velt.load*, to_dict() and velt.scan give what
// `velt info --json` and `velt scan --json` give. A parsed certificate's
// model goes to Python as it is (heldCertificateOf, then certificateObject
// of model_objects.h); the document's text is for the scan's dicts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "inspect/certificate_json.h"
#include "inspect/json_writer.h"
#include "files/inspection.h"
#include "model_objects.h"

namespace velt_python {

using velt::files::Inspection;

// The files layer's inspection of one certificate, fingerprints included
// unless told otherwise (HeldCertificate takes them when asked for).
void inspectItem(const velt::files::CertificateItem& item, Inspection& out, bool digests = true);

// The inspection of the DER certificate at der. Needs no GIL.
void inspectDer(const uint8_t* der, size_t length, Inspection& out, bool digests = true);

// A parsed inspection's model and fingerprints, moved out of it into what
// Python objects share. Needs no GIL.
inline std::shared_ptr<HeldCertificate> heldCertificateOf(Inspection& inspection) {
  auto held = std::make_shared<HeldCertificate>();
  held->certificate = std::move(inspection.certificate);
  held->logEntry = inspection.logEntry;
  held->digested = !inspection.fingerprints.sha256.empty();
  if (held->digested) held->digests = std::move(inspection.fingerprints);
  return held;
}

// A parsed certificate's or request's members (all but file, index and
// status), fingerprints included, into the object json has open.
inline void writeDocumentMembers(velt::inspect::JsonWriter& json, const Inspection& inspection) {
  velt::files::writeParsedMembers(json, inspection);
}

}  // namespace velt_python
