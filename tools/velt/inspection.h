// One certificate of an input through the library's inspection: the model,
// or where and why it did not decode; with the fingerprints of a parsed
// certificate's DER.
#pragma once

#include "inspect/certificate_model.h"
#include "velt/certificates.h"
#include "velt/codes.h"

namespace velt_tool {

struct Inspection {
  bool parsed = false;
  velt::inspect::Certificate certificate;
  velt::inspect::Fingerprints fingerprints;
  // When not parsed: the code, its meaning, the component path and the
  // offset. A PEM block that gave no DER has the code of the block (stage
  // kPem), an empty path and the block's offset in the file.
  velt::inspect::DecodeError error;
  Stage stage = Stage::kLibrary;
};

void inspectItem(const CertificateItem& item, Inspection& out);

}  // namespace velt_tool
