#include "types/cms/enveloped_data.h"

namespace velt {

IssuerAndSerialNumber::IssuerAndSerialNumber() { declareTable(*this); }

KeyTransRecipientInfo::KeyTransRecipientInfo() {
  version.setInt(0);
  // Without a source the preset cannot fail; the parameters come from the
  // algorithm factory with their own defaults (SHA-1, MGF1, empty label).
  (void)keyEncryptionAlgorithm.presetAlgorithm(kOidRsaesOaep);
  declareTable(*this);
}

RecipientInfos::RecipientInfos() {
  declareTable(*this);
  setInner(&riSequence);
}

EncryptedContentInfo::EncryptedContentInfo() { declareTable(*this); }

EnvelopedData::EnvelopedData() {
  version.setInt(1);
  declareTable(*this);
}

}  // namespace velt
