// One certificate's inspection as the JSON contract's document, the single
// place where the module turns DER into JSON: velt.load*, to_dict() and the
// scan all come through here, so they agree with each other and, through the
// core's writer, with `velt info --json`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "inspect/certificate_json.h"
#include "inspect/certificate_model.h"
#include "inspect/json_writer.h"

namespace velt_python {

// SHA-1 and SHA-256 of the certificate's own octets (libcrypto).
velt::inspect::Fingerprints fingerprintsOf(const velt::inspect::Bytes& der);

// Inspects der into certificate: 0, or the code with error filled in (its
// message never empty). Needs no GIL; never throws.
[[nodiscard]] int32_t inspectDer(const uint8_t* der, size_t length,
                                 velt::inspect::Certificate& certificate,
                                 velt::inspect::DecodeError& error);

// The certificate's members (all but file, index and status), fingerprints
// included, into the object json has open.
void writeDocumentMembers(velt::inspect::JsonWriter& json,
                          const velt::inspect::Certificate& certificate);

// The message of a status the certificate finder gives a PEM block that does
// not decode (the base64 codec's, or a runtime code).
std::string pemStatusMessage(int32_t status);

}  // namespace velt_python
