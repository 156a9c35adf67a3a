// Self-signed certificates for the linter: whether a certificate's
// signature verifies with its own key, by OpenSSL's libcrypto.
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <climits>
#include <mutex>

#include "signatures/key_arithmetic.h"
#include "signatures/own_key.h"

namespace velt::signatures {
namespace {

class LibcryptoSignatures : public velt::lint::SignatureCheck {
 public:
  bool verifiesWithOwnKey(const velt::inspect::Certificate& certificate) const override {
    if (certificate.der.size() > static_cast<size_t>(LONG_MAX)) return false;
    // libcrypto decodes the key as it reads the certificate, and its key
    // decoders fail now and then when several threads decode at once (an
    // RSASSA-PSS key, with fifteen workers: "X509_PUBKEY_get0: decode
    // error"): the decoding is done one at a time. The verification, the
    // costly part, works on this thread's own objects and runs beside the
    // others'.
    static std::mutex decoding;
    X509* x = nullptr;
    EVP_PKEY* key = nullptr;
    {
      const std::lock_guard<std::mutex> one(decoding);
      const unsigned char* p = certificate.der.data();
      x = d2i_X509(nullptr, &p, static_cast<long>(certificate.der.size()));
      if (x) key = X509_get0_pubkey(x);
    }
    const bool verified = x && key && X509_verify(x, key) == 1;
    X509_free(x);
    // A certificate libcrypto refuses leaves its reasons queued on this thread.
    ERR_clear_error();
    return verified;
  }

  velt::lint::KeyAnswer fermatFactors(const std::vector<uint8_t>& modulus, int rounds) const override {
    return velt::signatures::fermatFactors(modulus, rounds);
  }
  velt::lint::KeyAnswer dsaKeyInSubgroup(const velt::inspect::DsaParameters& domain,
                                         const velt::inspect::Integer& y) const override {
    return velt::signatures::dsaKeyInSubgroup(domain, y);
  }
};

}  // namespace

const velt::lint::SignatureCheck* ownKeyCheck() {
  static const LibcryptoSignatures kCheck;
  return &kCheck;
}

}  // namespace velt::signatures
