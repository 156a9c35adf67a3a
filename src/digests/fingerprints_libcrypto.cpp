// The digests from OpenSSL's libcrypto.
#include <openssl/evp.h>

#include "digests/fingerprints.h"

namespace velt::digests {
namespace {

velt::inspect::Bytes digest(const EVP_MD* md, const uint8_t* der, size_t length) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(der, length, out, &size, md, nullptr) != 1) return {};
  return velt::inspect::Bytes(out, out + size);
}

}  // namespace

velt::inspect::Fingerprints fingerprintsOf(const uint8_t* der, size_t length) {
  velt::inspect::Fingerprints result;
  result.sha1 = digest(EVP_sha1(), der, length);
  result.sha256 = digest(EVP_sha256(), der, length);
  return result;
}

velt::inspect::Bytes sha256Of(const uint8_t* der, size_t length) {
  return digest(EVP_sha256(), der, length);
}

}  // namespace velt::digests
