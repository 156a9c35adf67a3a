/*
 * Runs the files layer's inspection on one certificate, and supplies a held certificate's digests
 * either from its cache or by computing them on request.
 */
#include "certificate_document.h"

#include <vector>

#include "digests/fingerprints.h"
#include "signatures/request_signature.h"

namespace velt_python {

void inspectItem(const velt::files::CertificateItem& item, Inspection& out, bool digests) {
  velt::files::inspectItem(item, out, digests ? velt::digests::fingerprintsOf : nullptr,
                           velt::signatures::requestSignatureValid);
}

void inspectDer(const uint8_t* der, size_t length, Inspection& out, bool digests) {
  velt::files::CertificateItem item;
  item.der = velt::files::Octets(der, length);
  inspectItem(item, out, digests);
}

const model::Fingerprints& HeldCertificate::fingerprints() const {
  // The first call computes the full set and stores it; digested then keeps later calls from
  // hashing again.
  if (!digested) {
    digests = velt::files::fingerprintsOf(certificate, velt::digests::fingerprintsOf);
    digested = true;
  }
  return digests;
}

model::Bytes HeldCertificate::sha256() const {
  // Without a cached set only SHA-256 is computed, and the cache stays unfilled.
  if (digested) return digests.sha256;
  return velt::digests::sha256Of(certificate.der.data(), certificate.der.size());
}

}  // namespace velt_python
