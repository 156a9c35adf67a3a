#include "types/cms/enveloped_data.h"

namespace velt {

IssuerAndSerialNumber::IssuerAndSerialNumber() {
  declareComponents({{&issuer, "issuer"}, {&serialNumber, "serialNumber"}});
}

KeyTransRecipientInfo::KeyTransRecipientInfo() {
  version.setInt(0);
  // Without a source the preset cannot fail; the parameters come from the
  // algorithm factory with their own defaults (SHA-1, MGF1, empty label).
  (void)keyEncryptionAlgorithm.presetAlgorithm(kOidRsaesOaep);
  declareComponents({{&version, "version"},
                     {&issuerAndSerialNumber, "issuerAndSerialNumber"},
                     {&keyEncryptionAlgorithm, "keyEncryptionAlgorithm"},
                     {&encryptedKey, "encryptedKey"}});
}

RecipientInfos::RecipientInfos() {
  declareAlternatives({{&riSet, "riSet"}, {&riSequence, "riSequence"}});
  setInner(&riSequence);
}

EncryptedContentInfo::EncryptedContentInfo() {
  declareComponents({{&contentType, "contentType"},
                     {&contentEncryptionAlgorithm, "contentEncryptionAlgorithm"},
                     {&encryptedContent, "encryptedContent", implicitTag(0), Presence::kOptional}});
}

EnvelopedData::EnvelopedData() {
  version.setInt(1);
  declareComponents({{&version, "version"},
                     {&recipientInfos, "recipientInfos"},
                     {&encryptedContentInfo, "encryptedContentInfo"}});
}

}  // namespace velt
