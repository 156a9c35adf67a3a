// One certificate through the inspection, as the tool takes it: the model
// with its fingerprints, or where and why it did not decode (a PEM block
// that gave no DER included). The module uses the tool's own pieces for it
// (velt/inspection.h), so velt.load*, to_dict() and velt.scan give what
// `velt info --json` and `velt scan --json` give.
#pragma once

#include <cstddef>
#include <cstdint>

#include "inspect/certificate_json.h"
#include "inspect/json_writer.h"
#include "velt/inspection.h"

namespace velt_python {

using velt_tool::Inspection;

// The inspection of the DER certificate at der. Needs no GIL.
void inspectDer(const uint8_t* der, size_t length, Inspection& out);

// A parsed certificate's members (all but file, index and status),
// fingerprints included, into the object json has open.
inline void writeDocumentMembers(velt::inspect::JsonWriter& json, const Inspection& inspection) {
  velt::inspect::writeCertificateMembers(json, inspection.certificate, inspection.fingerprints);
}

}  // namespace velt_python
