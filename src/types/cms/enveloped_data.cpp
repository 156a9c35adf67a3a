#include "types/cms/enveloped_data.h"

namespace velt {

IssuerAndSerialNumber::IssuerAndSerialNumber() {
  addComponents({&issuer, &serialNumber});
  addNames({"w_issuer", "w_serialNumber"});
}

KeyTransRecipientInfo::KeyTransRecipientInfo() {
  version.setInt(0);
  // Without a source the preset cannot fail; the parameters come from the
  // algorithm factory with their own defaults (SHA-1, MGF1, empty label).
  (void)keyEncryptionAlgorithm.presetAlgorithm(kOidRsaesOaep);
  addComponents({&version, &issuerAndSerialNumber, &keyEncryptionAlgorithm, &encryptedKey});
  addNames({"w_version", "w_issuerAndSerialNumber", "w_keyEncryptionAlgorithm", "w_encryptedKey"});
}

RecipientInfos::RecipientInfos() {
  addAlternatives({&riSet, &riSequence}, {"w_riSet", "w_riSequence"});
  setInner(&riSequence);
}

EncryptedContentInfo::EncryptedContentInfo() {
  encryptedContent.setContextTag(0, false);
  encryptedContent.setOptional(false);
  addComponents({&contentType, &contentEncryptionAlgorithm, &encryptedContent});
  addNames({"w_contentType", "w_contentEncryptionAlgorithm", "w_encryptedContent"});
}

EnvelopedData::EnvelopedData() {
  version.setInt(1);
  addComponents({&version, &recipientInfos, &encryptedContentInfo});
  addNames({"w_version", "w_recipientInfos", "w_encryptedContentInfo"});
}

}  // namespace velt
