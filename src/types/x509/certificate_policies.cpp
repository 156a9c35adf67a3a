#include "types/x509/certificate_policies.h"

#include "primitives/asn1_bit_string.h"

namespace velt {

DisplayText::DisplayText() {
  addAlternatives({&ia5String, &visibleString, &bmpString, &utf8String},
                  {"w_ia5String", "w_visibleString", "w_bmpString", "w_utf8String"});
}

NoticeReference::NoticeReference() {
  addComponents({&organization, &noticeNumbers});
  addNames({"w_organization", "w_noticeNumbers"});
}

UserNotice::UserNotice() {
  addComponents({&noticeRef, &explicitText});
  addNames({"w_noticeRef", "w_explicitText"});
  setOptionalRange(list_, 0, 2, false);
}

std::unique_ptr<Asn1Value> PolicyQualifierValue::newValue(Asn1Value* context) {
  // Inside a PolicyQualifierInfo the context is its identifier; a value
  // decoded on its own has none and is kept as it stands.
  const auto* id = dynamic_cast<const Asn1ObjectId*>(context);
  if (id && id->equalsText(kQualifierCps)) return std::make_unique<Asn1IA5String>();
  if (id && id->equalsText(kQualifierUserNotice)) return std::make_unique<UserNotice>();
  return std::make_unique<Asn1AnyValue>();
}

PolicyQualifierInfo::PolicyQualifierInfo() {
  attachValue(&qualifier, "w_policyQualifierId", "w_qualifier");
}

PolicyInformation::PolicyInformation() {
  addComponents({&policyIdentifier, &policyQualifiers});
  addNames({"w_policyIdentifier", "w_policyQualifiers"});
  policyQualifiers.setOptional(false);
}

}  // namespace velt
