#include "types/x509/key_identifiers.h"

namespace velt {

AuthorityKeyIdentifier::AuthorityKeyIdentifier() {
  declareComponents(
      {{&keyIdentifier, "keyIdentifier", implicitTag(0), Presence::kOptional},
       {&authorityCertIssuer, "authorityCertIssuer", implicitTag(1), Presence::kOptional},
       {&authorityCertSerialNumber, "authorityCertSerialNumber", implicitTag(2),
        Presence::kOptional}});
}

}  // namespace velt
