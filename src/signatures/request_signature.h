// Whether a PKCS #10 request's signature verifies with the key it carries
// (the proof that its sender holds the private key), by libcrypto for the
// tool and the Python module; no verdict where the platform has none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace velt::signatures {

// true or false; nullopt when the request or its key does not decode for
// libcrypto, or there is no libcrypto. Safe from any thread.
std::optional<bool> requestSignatureValid(const uint8_t* der, size_t length);

}  // namespace velt::signatures
