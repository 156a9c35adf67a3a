#include "types/x509/key_identifiers.h"

namespace velt {

AuthorityKeyIdentifier::AuthorityKeyIdentifier() {
  addComponents({&keyIdentifier, &authorityCertIssuer, &authorityCertSerialNumber});
  addNames({"w_keyIdentifier", "w_authorityCertIssuer", "w_authorityCertSerialNumber"});
  setContextTagRange(list_, 0, 3, 0, false);
  setOptionalRange(list_, 0, 3, false);
}

}  // namespace velt
