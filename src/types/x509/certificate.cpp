#include "types/x509/certificate.h"

#include "runtime/decode_profile.h"

namespace velt {

SignedValue::SignedValue() {
  addComponents({nullptr, &algorithm, &signature});
  addNames({"w_signed", "w_algorithm", "w_signature"});
}

void SignedValue::setSignedValue(Asn1Value* v) {
  signed_ = v;
  list_.components[0] = v;
}

int32_t CertificateVersion::checkContents() {
  if (fullProfileActive() && (tag_.length != 1 || readCursor_[0] > 2)) return kMalformed;
  return 0;
}

const char* CertificateVersion::render(ByteString& text, int indent) {
  text.appendRepeated("   ", indent);
  return integerLabel(toInt() + 1, text, true, "V", "");
}

Time::Time() {
  addAlternatives({&utcTime, &generalizedTime}, {"w_utcTime", "w_generalizedTime"});
  setInner(&generalizedTime);
}

Validity::Validity() {
  addComponents({&notBefore, &notAfter});
  addNames({"w_notBefore", "w_notAfter"});
}

SubjectPublicKeyInfo::SubjectPublicKeyInfo() {
  addComponents({&algorithm, &subjectPublicKey});
  addNames({"w_algorithm", "w_subjectPublicKey"});
}

Extension::Extension() {
  critical.setOptional(false);
  addComponents({&extnID, &critical, &extnValue});
  addNames({"w_extnID", "w_critical", "w_extnValue"});
}

Extension* Extensions::findExtension(const char* dashedText, int n) const {
  for (size_t i = 0; i < count(); ++i) {
    Extension* e = at(i);
    if (!e->extnID.equalsText(dashedText)) continue;
    if (n-- > 0) continue;
    return e;
  }
  return nullptr;
}

TBSCertificate::TBSCertificate() {
  version.setInt(2);
  version.setContextTag(0, true);
  version.setOptional(true);
  issuerUniqueID.setContextTag(1, false);
  issuerUniqueID.setOptional(false);
  subjectUniqueID.setContextTag(2, false);
  subjectUniqueID.setOptional(false);
  extensions.setContextTag(3, true);
  extensions.setOptional(false);
  addComponents({&version, &serialNumber, &signature, &issuer, &validity, &subject,
                 &subjectPublicKeyInfo, &issuerUniqueID, &subjectUniqueID, &extensions});
  addNames({"w_version", "w_serialNumber", "w_signature", "w_issuer", "w_validity", "w_subject",
            "w_subjectPublicKeyInfo", "w_issuerUniqueID", "w_subjectUniqueID", "w_extensions"});
}

Certificate::Certificate() { setSignedValue(&tbsCertificate); }

BasicConstraints::BasicConstraints() {
  cA.setOptional(false);
  pathLenConstraint.setInt(0);
  pathLenConstraint.setOptional(false);
  addComponents({&cA, &pathLenConstraint});
  addNames({"w_cA", "w_pathLenConstraint"});
}

}  // namespace velt
