// The extensions only revocation lists and their entries carry (RFC 5280,
// sections 5.2 and 5.3), decoded through the type library into the list's
// and the entry's own members. The certificate extensions a list may also
// carry (the authority key identifier, the issuer's alternative names) are
// the extension inspection's, and read as a certificate's are.
#pragma once

#include "velt/inspect/crl.h"

namespace velt::inspect {

// From the list's extensions: crlNumber, deltaCrlIndicator,
// issuingDistributionPoint. A value that does not decode leaves its member
// empty and the extension's error says why.
void readListExtensions(Crl& crl);

// From the entry's extensions: reasonCode, invalidityDate,
// certificateIssuer, as readListExtensions does.
void readEntryExtensions(RevokedEntry& entry);

}  // namespace velt::inspect
