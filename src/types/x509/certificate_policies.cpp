#include "types/x509/certificate_policies.h"

#include "primitives/asn1_bit_string.h"

namespace velt {

DisplayText::DisplayText() { declareTable(*this); }

NoticeReference::NoticeReference() { declareTable(*this); }

UserNotice::UserNotice() { declareTable(*this); }

std::unique_ptr<Asn1Value> PolicyQualifierValue::newValue(Asn1Value* context) {
  // Inside a PolicyQualifierInfo the context is its identifier; a value
  // decoded on its own has none and is kept as it stands.
  const auto* id = dynamic_cast<const Asn1ObjectId*>(context);
  if (id && id->equalsText(kQualifierCps)) return std::make_unique<Asn1IA5String>();
  if (id && id->equalsText(kQualifierUserNotice)) return std::make_unique<UserNotice>();
  return std::make_unique<Asn1AnyValue>();
}

PolicyQualifierInfo::PolicyQualifierInfo() {
  attachTable(*this, &qualifier);
}

PolicyInformation::PolicyInformation() { declareTable(*this); }

}  // namespace velt
