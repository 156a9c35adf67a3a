// The Windows build has no libcrypto: the linter decides self-signed
// certificates by their names and key identifiers.
#include "signatures/own_key.h"

namespace velt::signatures {

const velt::lint::SignatureCheck* ownKeyCheck() { return nullptr; }

}  // namespace velt::signatures
