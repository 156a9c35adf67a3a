#include "types/crmf/pki_archive_options.h"

namespace velt {

EncryptedValue::EncryptedValue() {
  declareComponents({{&intendedAlg, "intendedAlg", explicitTag(0), Presence::kOptional},
                     {&symmAlg, "symmAlg", explicitTag(1), Presence::kOptional},
                     {&encSymmKey, "encSymmKey", explicitTag(2), Presence::kOptional},
                     {&keyAlg, "keyAlg", explicitTag(3), Presence::kOptional},
                     {&valueHint, "valueHint", explicitTag(4), Presence::kOptional},
                     {&encValue, "encValue"}});
}

EncryptedKey::EncryptedKey() {
  declareAlternatives(
      {{&encryptedValue, "encryptedValue"}, {&envelopedData, "envelopedData", explicitTag(0)}});
}

PKIArchiveOptions::PKIArchiveOptions() {
  declareAlternatives({{&encryptedPrivKey, "encryptedPrivKey", explicitTag(0)},
                       {&keyGenParameters, "keyGenParameters", explicitTag(1)},
                       {&archiveRemGenPrivKey, "archiveRemGenPrivKey", explicitTag(2)}});
}

}  // namespace velt
