// The Windows build has no libcrypto: no verdict on a request's signature.
#include "signatures/request_signature.h"

namespace velt::signatures {

std::optional<bool> requestSignatureValid(const uint8_t*, size_t) { return std::nullopt; }

}  // namespace velt::signatures
