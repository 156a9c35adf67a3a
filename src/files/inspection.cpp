#include "files/inspection.h"

#include "files/ocsp_entry.h"
#include "inspect/inspector.h"

namespace velt::files {

void inspectItem(const CertificateItem& item, Inspection& out, FingerprintFunction fingerprints) {
  out.parsed = false;
  out.error = velt::inspect::DecodeError();
  out.fingerprints = velt::inspect::Fingerprints();
  if (item.status != 0) {
    out.stage = item.stage;
    out.error = *item.error;
    return;
  }
  out.stage = Stage::kLibrary;
  out.ocspResponse.reset();
  if (item.object == PkiObject::kOcspResponse) {
    inspectOcspItem(item, out);
    return;
  }
  const int32_t status =
      velt::inspect::inspectCertificate(item.der.data(), item.der.size(), out.certificate, &out.error);
  if (status != 0) {
    if (out.error.code == 0) out.error.code = status;
    // The library counts from the entry's first octet; an entry of a DER
    // file is reported where it lies in the file.
    if (!item.fromPem) out.error.offset += static_cast<int64_t>(item.offset);
    return;
  }
  out.parsed = true;
  if (fingerprints) out.fingerprints = fingerprintsOf(out.certificate, fingerprints);
}

velt::inspect::Fingerprints fingerprintsOf(const velt::inspect::Certificate& certificate,
                                           FingerprintFunction fingerprints) {
  // The certificate's own octets: a trusted certificate's block carries more
  // after them.
  const velt::inspect::Bytes& der = certificate.der;
  velt::inspect::Fingerprints out = fingerprints(der.data(), der.size());
  // The key pin: SHA-256 of the SubjectPublicKeyInfo's octets.
  const velt::inspect::OctetRange& spki = certificate.subjectPublicKeyInfo.der;
  if (spki.size != 0 && spki.offset + uint64_t{spki.size} <= der.size())
    out.spkiSha256 = fingerprints(der.data() + spki.offset, spki.size).sha256;
  return out;
}

}  // namespace velt::files
