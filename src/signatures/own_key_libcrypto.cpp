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
    // error"). The check runs only for certificates whose issuer is their
    // subject, so one at a time costs little.
    static std::mutex decoding;
    int verdict;
    {
      const std::lock_guard<std::mutex> one(decoding);
      verdict = verifyOnce(certificate);
    }
    // A certificate libcrypto refuses leaves its reasons queued on this thread.
    ERR_clear_error();
    return verdict == 1;
  }

  velt::lint::KeyAnswer fermatFactors(const std::vector<uint8_t>& modulus, int rounds) const override {
    return velt::signatures::fermatFactors(modulus, rounds);
  }
  velt::lint::KeyAnswer dsaKeyInSubgroup(const velt::inspect::DsaParameters& domain,
                                         const velt::inspect::Integer& y) const override {
    return velt::signatures::dsaKeyInSubgroup(domain, y);
  }

 private:
  // 1 verified, 0 not, -1 when the certificate or its key did not decode.
  static int verifyOnce(const velt::inspect::Certificate& certificate) {
    const unsigned char* p = certificate.der.data();
    X509* x = d2i_X509(nullptr, &p, static_cast<long>(certificate.der.size()));
    if (!x) return -1;
    EVP_PKEY* key = X509_get0_pubkey(x);
    const int verdict = key ? (X509_verify(x, key) == 1 ? 1 : 0) : -1;
    X509_free(x);
    return verdict;
  }
};

}  // namespace

const velt::lint::SignatureCheck* ownKeyCheck() {
  static const LibcryptoSignatures kCheck;
  return &kCheck;
}

}  // namespace velt::signatures
