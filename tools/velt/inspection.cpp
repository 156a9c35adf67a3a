/*
 * Turns one item extracted from an input into a filled Inspection. An item whose PEM block failed
 * gets that block's status as its error and skips the decoder; any other is decoded by the
 * library, and fingerprints are added only once that has succeeded.
 */
#include "velt/inspection.h"

#include "inspect/inspector.h"
#include "velt/fingerprints.h"

namespace velt_tool {

void inspectItem(const CertificateItem& item, Inspection& out) {
  out.parsed = false;
  out.error = velt::inspect::DecodeError();
  out.fingerprints = velt::inspect::Fingerprints();
  if (item.pemStatus != 0) {
    out.stage = Stage::kPem;
    out.error.code = item.pemStatus;
    out.error.message = codeMeaning(item.pemStatus, Stage::kPem);
    out.error.offset = static_cast<int64_t>(item.offset);
    return;
  }
  out.stage = Stage::kLibrary;
  const int32_t status =
      velt::inspect::inspectCertificate(item.der.data(), item.der.size(), out.certificate, &out.error);
  if (status != 0) {
    // The returned status fills in only when the decoder left the error's code at zero; a code it
    // did set is kept.
    if (out.error.code == 0) out.error.code = status;
    return;
  }
  out.parsed = true;
  // The certificate's own octets: a trusted certificate's block carries more
  // after them.
  const velt::inspect::Bytes& der = out.certificate.der;
  out.fingerprints = fingerprintsOf(der.data(), der.size());
  // The key pin: SHA-256 of the SubjectPublicKeyInfo's octets.
  const velt::inspect::OctetRange& spki = out.certificate.subjectPublicKeyInfo.der;
  // The size is widened to 64 bits before the sum is compared: offset 300 and size 294 in 600
  // octets give 594, so the key is hashed. An empty or overlong range leaves the pin at its
  // default.
  if (spki.size != 0 && spki.offset + uint64_t{spki.size} <= der.size())
    out.fingerprints.spkiSha256 = fingerprintsOf(der.data() + spki.offset, spki.size).sha256;
}

}  // namespace velt_tool
