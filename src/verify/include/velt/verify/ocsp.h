// An OCSP response's signature checked (RFC 6960, section 4.2.2.2): by the
// CA that issued the certificates it speaks of, or by a responder that CA
// delegated OCSP signing to (id-kp-OCSPSigning in a certificate the CA
// issued). The responder's certificate may come in the response or among
// the certificates given; the CA among the certificates given.
#pragma once

#include <string>
#include <vector>

#include "velt/inspect/model.h"
#include "velt/inspect/ocsp.h"

namespace velt::verify {

struct OcspVerification {
  bool valid = false;
  // When valid: the signer's subject, and whether it is a delegated
  // responder rather than the CA itself.
  std::string signer;
  bool delegated = false;
  // When not: a code (not-basic, no-signer, bad-signature,
  // unsupported-signature-algorithm, weak-signature-algorithm,
  // signature-algorithm-mismatch, bad-public-key, unauthorized-responder)
  // and a message.
  std::string code;
  std::string message;
};

// given: the CA, a delegated responder's certificate, or both.
OcspVerification verifyOcspResponse(const velt::inspect::OcspResponse& response,
                                    const std::vector<velt::inspect::Certificate>& given);

}  // namespace velt::verify
