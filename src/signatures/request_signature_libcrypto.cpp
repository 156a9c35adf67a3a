// A request's self-signature, by libcrypto.
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <climits>
#include <mutex>

#include "signatures/request_signature.h"

namespace velt::signatures {

std::optional<bool> requestSignatureValid(const uint8_t* der, size_t length) {
  if (!der || length > static_cast<size_t>(LONG_MAX)) return std::nullopt;
  // libcrypto's key decoders are not safe to run on several threads at
  // once (signatures/own_key_libcrypto.cpp): one request at a time.
  static std::mutex decoding;
  std::optional<bool> verdict;
  {
    const std::lock_guard<std::mutex> one(decoding);
    const unsigned char* p = der;
    X509_REQ* request = d2i_X509_REQ(nullptr, &p, static_cast<long>(length));
    if (request) {
      EVP_PKEY* key = X509_REQ_get0_pubkey(request);
      if (key) verdict = X509_REQ_verify(request, key) == 1;
      X509_REQ_free(request);
    }
  }
  // A request libcrypto refuses leaves its reasons queued on this thread.
  ERR_clear_error();
  return verdict;
}

}  // namespace velt::signatures
