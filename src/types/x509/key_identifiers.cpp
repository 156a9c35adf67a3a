/*
 * Ties each authority key identifier to its component table on construction.
 */
#include "types/x509/key_identifiers.h"

namespace velt {

AuthorityKeyIdentifier::AuthorityKeyIdentifier() { declareTable(*this); }

}  // namespace velt
