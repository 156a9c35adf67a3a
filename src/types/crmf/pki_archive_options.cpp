/*
 * Attaches the component tables; neither CHOICE constructor calls setInner, so nothing starts
 * chosen.
 */
#include "types/crmf/pki_archive_options.h"

namespace velt {

EncryptedValue::EncryptedValue() { declareTable(*this); }

EncryptedKey::EncryptedKey() { declareTable(*this); }

PKIArchiveOptions::PKIArchiveOptions() { declareTable(*this); }

}  // namespace velt
