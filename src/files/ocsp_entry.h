// An entry of a file read as an OCSP response, through its inspection
// (velt/inspect/ocsp.h), into the Inspection the commands share.
#pragma once

#include "files/certificates.h"
#include "files/inspection.h"

namespace velt::files {

// The response in out.ocspResponse and parsed true, or where and why it
// did not decode in out.error (its offset in the file for a DER file's
// entry, as a certificate's).
void inspectOcspItem(const CertificateItem& item, Inspection& out);

}  // namespace velt::files
