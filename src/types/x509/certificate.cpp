/*
 * Binds each type to its compile-time component table and presets the values some fields hold
 * before decoding. The version adds its own range check and label, and the extension list a search
 * by identifier.
 */
#include "types/x509/certificate.h"

#include "runtime/decode_profile.h"

namespace velt {

SignedValue::SignedValue() = default;

void SignedValue::setSignedValue(Asn1Value* v) {
  signed_ = v;
  list_.components[0] = v;
}

int32_t CertificateVersion::checkContents(const DecodeContext& dc) {
  // The length is tested first, so the comparison sees a one-octet value: 2 passes, 3 is
  // malformed.
  if (dc.fullProfile() && (tag_.length != 1 || readCursor_[0] > 2)) return kMalformed;
  return 0;
}

const char* CertificateVersion::render(ByteString& text, int indent) {
  text.appendRepeated("   ", indent);
  return integerLabel(toInt() + 1, text, true, "V", "");
}

Time::Time() {
  declareTable(*this);
  setInner(&generalizedTime);
}

Validity::Validity() { declareTable(*this); }

SubjectPublicKeyInfo::SubjectPublicKeyInfo() {
  declareTable(*this);
}

Extension::Extension() {
  declareTable(*this);
}

Extension* Extensions::findExtension(const char* dashedText, int n) const {
  for (size_t i = 0; i < count(); ++i) {
    Extension* e = at(i);
    if (!e->extnID.equalsText(dashedText)) continue;
    // Only matches use up n: with n = 1 the first match is skipped and the second returned.
    if (n-- > 0) continue;
    return e;
  }
  return nullptr;
}

TBSCertificate::TBSCertificate() {
  version.setInt(2);
  declareTable(*this);
}

Certificate::Certificate() {
  declareTable(*this);
  setSignedValue(&tbsCertificate);
}

BasicConstraints::BasicConstraints() {
  pathLenConstraint.setInt(0);
  declareTable(*this);
}

}  // namespace velt
