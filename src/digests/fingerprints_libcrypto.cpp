// The digests from OpenSSL's libcrypto.
#include <openssl/evp.h>

#include "digests/fingerprints.h"

namespace velt::digests {
namespace {

#if OPENSSL_VERSION_NUMBER >= 0x30000000L
// The algorithms fetched once for the process: a digest through EVP_sha1()
// or EVP_sha256() fetches its implementation again on every call, which
// costs about as much as hashing a certificate.
const EVP_MD* sha1Md() {
  static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA1", nullptr);
  return md ? md : EVP_sha1();
}
const EVP_MD* sha256Md() {
  static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return md ? md : EVP_sha256();
}
#else
const EVP_MD* sha1Md() { return EVP_sha1(); }
const EVP_MD* sha256Md() { return EVP_sha256(); }
#endif

velt::inspect::Bytes digest(const EVP_MD* md, const uint8_t* der, size_t length) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(der, length, out, &size, md, nullptr) != 1) return {};
  return velt::inspect::Bytes(out, out + size);
}

}  // namespace

velt::inspect::Fingerprints fingerprintsOf(const uint8_t* der, size_t length) {
  velt::inspect::Fingerprints result;
  result.sha1 = digest(sha1Md(), der, length);
  result.sha256 = digest(sha256Md(), der, length);
  return result;
}

velt::inspect::Bytes sha256Of(const uint8_t* der, size_t length) {
  return digest(sha256Md(), der, length);
}

}  // namespace velt::digests
