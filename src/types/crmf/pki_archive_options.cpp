#include "types/crmf/pki_archive_options.h"

namespace velt {

EncryptedValue::EncryptedValue() {
  addComponents({&intendedAlg, &symmAlg, &encSymmKey, &keyAlg, &valueHint, &encValue});
  addNames({"w_intendedAlg", "w_symmAlg", "w_encSymmKey", "w_keyAlg", "w_valueHint", "w_encValue"});
  setContextTagRange(list_, 0, 5, 0, true);
  setOptionalRange(list_, 0, 5, false);
}

EncryptedKey::EncryptedKey() {
  addAlternatives({&encryptedValue, &envelopedData}, {"w_encryptedValue", "w_envelopedData"});
  envelopedData.setContextTag(0, true);
}

PKIArchiveOptions::PKIArchiveOptions() {
  addAlternatives({&encryptedPrivKey, &keyGenParameters, &archiveRemGenPrivKey},
                  {"w_encryptedPrivKey", "w_keyGenParameters", "w_archiveRemGenPrivKey"});
  setContextTagRange(list_, 0, 3, 0, true);
}

}  // namespace velt
