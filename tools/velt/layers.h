// The files layer's names as the tool uses them, and its inspection of a
// certificate with the fingerprints of the digests layer.
#pragma once

#include "digests/fingerprints.h"
#include "files/certificates.h"
#include "files/input.h"
#include "files/inspection.h"
#include "signatures/request_signature.h"
#include "velt/codes.h"

namespace velt_tool {

using velt::files::CertificateItem;
using velt::files::ContentKind;
using velt::files::displayName;
using velt::files::extractCertificates;
using velt::files::FileCertificates;
using velt::files::InputFile;
using velt::files::Inspection;
using velt::files::readInput;
using velt::files::Reading;
using velt::files::worthReading;

// The inspection of one entry, fingerprints included, and a request's
// signature checked.
inline void inspectItem(const CertificateItem& item, Inspection& out) {
  velt::files::inspectItem(item, out, velt::digests::fingerprintsOf,
                           velt::signatures::requestSignatureValid);
}

}  // namespace velt_tool
