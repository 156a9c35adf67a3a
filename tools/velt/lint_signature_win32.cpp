// The Windows build has no libcrypto: the linter decides self-signed
// certificates by their names and key identifiers.
#include "velt/lint_signature.h"

namespace velt_tool {

const velt::lint::SignatureCheck* signatureCheck() { return nullptr; }

}  // namespace velt_tool
