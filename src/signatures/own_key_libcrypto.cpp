// Self-signed certificates for the linter: whether a certificate's
// signature verifies with its own key, by OpenSSL's libcrypto.
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <climits>

#include "signatures/own_key.h"

namespace velt::signatures {
namespace {

class LibcryptoSignatures : public velt::lint::SignatureCheck {
 public:
  bool verifiesWithOwnKey(const velt::inspect::Certificate& certificate) const override {
    if (certificate.der.size() > static_cast<size_t>(LONG_MAX)) return false;
    const unsigned char* p = certificate.der.data();
    X509* x = d2i_X509(nullptr, &p, static_cast<long>(certificate.der.size()));
    bool verified = false;
    if (x) {
      EVP_PKEY* key = X509_get0_pubkey(x);
      verified = key && X509_verify(x, key) == 1;
      X509_free(x);
    }
    // A certificate libcrypto refuses leaves its reasons queued on this thread.
    ERR_clear_error();
    return verified;
  }
};

}  // namespace

const velt::lint::SignatureCheck* ownKeyCheck() {
  static const LibcryptoSignatures kCheck;
  return &kCheck;
}

}  // namespace velt::signatures
