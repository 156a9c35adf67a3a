// A candidate path against the complete revocation lists given (RFC 5280
// section 6.3, as far as complete lists go): a list counts for a
// certificate when its issuer's name is the certificate's issuer's, its
// authority key identifier (when both have one) names the issuer's key,
// and its issuing distribution point covers the certificate; such a list
// must be signed by the issuer's key (which, with a keyUsage, has
// cRLSign), be current at the time (thisUpdate at or before it, nextUpdate
// after it when present) and carry no critical extension it does not know.
// A certificate whose serial such a list names is revoked.
//
// Delta lists are not applied (a list with a delta indicator is passed
// over), nor indirect lists (an issuing distribution point with
// indirectCRL, whose entries may name other issuers); a list that covers
// only attribute certificates covers none of a path's. A certificate for
// which no list was given is not checked.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "path_checks.h"
#include "velt/inspect/crl.h"

namespace velt::verify {

// The first fault of the path (its anchor last, not checked), with the
// index of the certificate it concerns: revoked, crl-bad-signature,
// crl-issuer-not-crl-signer, crl-not-yet-valid, crl-expired,
// crl-unknown-critical-extension.
std::optional<Fault> checkRevocation(const std::vector<const Certificate*>& path,
                                     const std::vector<const velt::inspect::Crl*>& lists,
                                     int64_t now);

}  // namespace velt::verify
