// Signatures through libcrypto's EVP_DigestVerify over the TBSCertificate
// octets as they stood, with the issuer's SubjectPublicKeyInfo as it
// stood. The algorithm's identifier decides the digest and padding; the
// key's type must be the one the algorithm names. The algorithms are those
// the Baseline Requirements allow: RSA PKCS #1 v1.5 and RSASSA-PSS with
// SHA-256, SHA-384 or SHA-512 (PSS with MGF1 over the same digest and a
// salt of the digest's length), ECDSA with the same digests. SHA-1 and MD5
// are refused as weak; SHA-224, EdDSA and the rest as unsupported.
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <variant>

#include "signature.h"

namespace velt::verify {
namespace {

using velt::inspect::Algorithm;
using velt::inspect::PssParameters;
using velt::inspect::RawParameters;

enum class Scheme { kPkcs1, kPss, kEcdsa, kEdDsa };
// kPermitted on a path; kOther read only to tell a self-signed certificate.
enum class Standing { kPermitted, kOther, kWeak };

struct SignatureAlgorithm {
  const char* oid;
  Scheme scheme;
  const char* digest;  // nullptr: none (EdDSA) or from the parameters (PSS)
  Standing standing;
};

constexpr SignatureAlgorithm kAlgorithms[] = {
    {"1.2.840.113549.1.1.11", Scheme::kPkcs1, "SHA256", Standing::kPermitted},
    {"1.2.840.113549.1.1.12", Scheme::kPkcs1, "SHA384", Standing::kPermitted},
    {"1.2.840.113549.1.1.13", Scheme::kPkcs1, "SHA512", Standing::kPermitted},
    {"1.2.840.113549.1.1.14", Scheme::kPkcs1, "SHA224", Standing::kOther},
    {"1.2.840.113549.1.1.5", Scheme::kPkcs1, "SHA1", Standing::kWeak},
    {"1.2.840.113549.1.1.4", Scheme::kPkcs1, "MD5", Standing::kWeak},
    {"1.2.840.113549.1.1.10", Scheme::kPss, nullptr, Standing::kPermitted},
    {"1.2.840.10045.4.3.2", Scheme::kEcdsa, "SHA256", Standing::kPermitted},
    {"1.2.840.10045.4.3.3", Scheme::kEcdsa, "SHA384", Standing::kPermitted},
    {"1.2.840.10045.4.3.4", Scheme::kEcdsa, "SHA512", Standing::kPermitted},
    {"1.2.840.10045.4.3.1", Scheme::kEcdsa, "SHA224", Standing::kOther},
    {"1.2.840.10045.4.1", Scheme::kEcdsa, "SHA1", Standing::kWeak},
    {"1.3.101.112", Scheme::kEdDsa, nullptr, Standing::kOther},
    {"1.3.101.113", Scheme::kEdDsa, nullptr, Standing::kOther},
};

// PSS's digests, each with the salt length it must have.
struct DigestName {
  const char* oid;
  const char* name;
  int64_t saltLength;
};
constexpr DigestName kDigests[] = {
    {"2.16.840.1.101.3.4.2.1", "SHA256", 32},
    {"2.16.840.1.101.3.4.2.2", "SHA384", 48},
    {"2.16.840.1.101.3.4.2.3", "SHA512", 64},
};

const DigestName* digestNamed(const std::string& oid) {
  for (const DigestName& d : kDigests)
    if (oid == d.oid) return &d;
  return nullptr;
}

bool isNull(const Algorithm& a) {
  const auto* raw = std::get_if<RawParameters>(&a.parameters);
  return raw && raw->der.size() == 2 && raw->der[0] == 0x05 && raw->der[1] == 0x00;
}
bool absent(const Algorithm& a) { return std::holds_alternative<std::monostate>(a.parameters); }

struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

bool keyFits(int type, Scheme scheme) {
  switch (scheme) {
    case Scheme::kPkcs1: return type == EVP_PKEY_RSA;
    case Scheme::kPss: return type == EVP_PKEY_RSA || type == EVP_PKEY_RSA_PSS;
    case Scheme::kEcdsa: return type == EVP_PKEY_EC;
    case Scheme::kEdDsa: return type == EVP_PKEY_ED25519 || type == EVP_PKEY_ED448;
  }
  return false;
}

}  // namespace

namespace {

// What a signed object gives its signature check: the outer algorithm
// (and whether the signed part names another), the signed octets and the
// signature.
struct SignedOctets {
  const Algorithm& algorithm;
  bool innerDiffers;
  const unsigned char* tbs;
  size_t tbsSize;
  const velt::inspect::Bytes& signature;
};

std::string checkSigned(const SignedOctets& subject, const Certificate& issuer,
                        SignatureRules rules) {
  if (subject.innerDiffers) return "signature-algorithm-mismatch";
  const Algorithm& algorithm = subject.algorithm;
  const SignatureAlgorithm* known = nullptr;
  for (const SignatureAlgorithm& a : kAlgorithms)
    if (algorithm.oid == a.oid) known = &a;
  if (!known) return "unsupported-signature-algorithm";
  const bool strict = rules == SignatureRules::kPath;
  if (strict && known->standing == Standing::kWeak) return "weak-signature-algorithm";
  if (strict && known->standing == Standing::kOther) return "unsupported-signature-algorithm";

  const char* digest = known->digest;
  const PssParameters* pss = nullptr;
  switch (known->scheme) {
    case Scheme::kPkcs1:
      // RFC 4055: NULL parameters; their absence is tolerated as many
      // verifiers do.
      if (!isNull(algorithm) && !absent(algorithm)) return "unsupported-signature-algorithm";
      break;
    case Scheme::kPss:
      pss = std::get_if<PssParameters>(&algorithm.parameters);
      if (!pss || pss->maskGenAlgorithm.oid != "1.2.840.113549.1.1.8" ||
          pss->trailerField != 1)
        return "unsupported-signature-algorithm";
      if (const DigestName* named = digestNamed(pss->hashAlgorithm.oid)) {
        if (pss->maskGenHashAlgorithm.oid != named->oid || pss->saltLength != named->saltLength)
          return "unsupported-signature-algorithm";
        digest = named->name;
      } else {
        const bool sha1 = pss->hashAlgorithm.oid == "1.3.14.3.2.26";
        if (strict || !sha1) return sha1 ? "weak-signature-algorithm" : "unsupported-signature-algorithm";
        digest = "SHA1";
      }
      break;
    case Scheme::kEcdsa:
    case Scheme::kEdDsa:
      if (!absent(algorithm)) return "unsupported-signature-algorithm";
      break;
  }

  const auto& spki = issuer.subjectPublicKeyInfo.der;
  if (spki.size == 0) return "bad-public-key";
  const unsigned char* p = issuer.der.data() + spki.offset;
  std::unique_ptr<EVP_PKEY, PkeyFree> key(d2i_PUBKEY(nullptr, &p, static_cast<long>(spki.size)));
  if (!key) return "bad-public-key";
  if (!keyFits(EVP_PKEY_get_base_id(key.get()), known->scheme))
    return "signature-algorithm-mismatch";

  std::unique_ptr<EVP_MD_CTX, MdCtxFree> context(EVP_MD_CTX_new());
  if (!context) throw std::bad_alloc();
  EVP_PKEY_CTX* keyContext = nullptr;
  if (EVP_DigestVerifyInit_ex(context.get(), &keyContext, digest, nullptr, nullptr, key.get(),
                              nullptr) != 1)
    return "unsupported-signature-algorithm";
  if (pss) {
    if (EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PSS_PADDING) != 1 ||
        EVP_PKEY_CTX_set_rsa_mgf1_md_name(keyContext, digest, nullptr) != 1 ||
        EVP_PKEY_CTX_set_rsa_pss_saltlen(keyContext, static_cast<int>(pss->saltLength)) != 1)
      return "unsupported-signature-algorithm";
  }
  const int ok = EVP_DigestVerify(context.get(), subject.signature.data(), subject.signature.size(),
                                  subject.tbs, subject.tbsSize);
  return ok == 1 ? "" : "bad-signature";
}

}  // namespace

std::string checkSignature(const Certificate& subject, const Certificate& issuer,
                           SignatureRules rules) {
  return checkSigned({subject.signatureAlgorithm, subject.innerSignatureAlgorithm.has_value(),
                      subject.der.data() + subject.tbs.offset, subject.tbs.size,
                      subject.signatureValue},
                     issuer, rules);
}

std::string checkSignature(const velt::inspect::Crl& list, const Certificate& issuer,
                           SignatureRules rules) {
  return checkSigned({list.signatureAlgorithm, list.innerSignatureAlgorithm.has_value(),
                      list.der.data() + list.tbs.offset, list.tbs.size, list.signatureValue},
                     issuer, rules);
}

std::string checkSignedOctets(const Algorithm& algorithm, const unsigned char* tbs, size_t n,
                              const velt::inspect::Bytes& signature, const Certificate& issuer,
                              SignatureRules rules) {
  return checkSigned({algorithm, false, tbs, n, signature}, issuer, rules);
}

bool selfSigned(const Certificate& certificate) {
  return sameName(certificate.issuer, certificate.subject) &&
         checkSignature(certificate, certificate, SignatureRules::kAnyKnown).empty();
}

}  // namespace velt::verify
