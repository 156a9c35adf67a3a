// The digests from the Windows hashing API (bcrypt.dll), present on every
// Windows system the DLL serves.
#include <windows.h>

#include <bcrypt.h>

#include "digests/fingerprints.h"

namespace velt::digests {
namespace {

velt::inspect::Bytes digest(LPCWSTR algorithmName, size_t size, const uint8_t* der,
                            size_t length) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (BCryptOpenAlgorithmProvider(&algorithm, algorithmName, nullptr, 0) != 0) return {};
  velt::inspect::Bytes out(size);
  // BCryptHash takes a non-const input pointer; it only reads through it.
  const LONG status =
      BCryptHash(algorithm, nullptr, 0, const_cast<PUCHAR>(der), static_cast<ULONG>(length),
                 out.data(), static_cast<ULONG>(out.size()));
  BCryptCloseAlgorithmProvider(algorithm, 0);
  if (status != 0) return {};
  return out;
}

}  // namespace

velt::inspect::Fingerprints fingerprintsOf(const uint8_t* der, size_t length) {
  velt::inspect::Fingerprints result;
  result.sha1 = digest(BCRYPT_SHA1_ALGORITHM, 20, der, length);
  result.sha256 = digest(BCRYPT_SHA256_ALGORITHM, 32, der, length);
  return result;
}

velt::inspect::Bytes sha256Of(const uint8_t* der, size_t length) {
  return digest(BCRYPT_SHA256_ALGORITHM, 32, der, length);
}

}  // namespace velt::digests
