// Chains made in the test: keys from libcrypto, certificates from the DER
// builder's parts, each signed with its issuer's key, so that a table row
// changes the one component its fault is about.
#pragma once

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/certificate_builder.h"
#include "velt/inspect.h"

namespace velt::test::chains {

using der::Bytes;

// The moment the chains are judged at, and the key usage bits and the
// purpose the tests of whole paths share.
constexpr int64_t kAt = 1748736000;  // 2025-06-01T00:00:00Z
constexpr uint32_t kDigitalSignature = 1u << 0;
constexpr uint32_t kKeyCertSign = 1u << 5;
constexpr uint32_t kCrlSign = 1u << 6;
constexpr const char* kServerAuth = "1.3.6.1.5.5.7.3.1";

enum class KeyType { kRsa, kRsaPss, kEcP256, kEcP384, kEd25519, kEd448 };

struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

struct Key {
  KeyType type = KeyType::kRsa;
  std::shared_ptr<EVP_PKEY> pkey;
  Bytes spki;
};

// rsaBits: the modulus's size for the RSA types.
inline Key makeKey(KeyType type, size_t rsaBits = 2048) {
  EVP_PKEY* k = nullptr;
  switch (type) {
    case KeyType::kRsa:
    case KeyType::kRsaPss: k = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", rsaBits); break;
    case KeyType::kEcP256: k = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"); break;
    case KeyType::kEcP384: k = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-384"); break;
    case KeyType::kEd25519: k = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"); break;
    case KeyType::kEd448: k = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED448"); break;
  }
  if (!k) throw std::runtime_error("key generation failed");
  Key key{type, std::shared_ptr<EVP_PKEY>(k, PkeyFree()), {}};
  unsigned char* out = nullptr;
  const int n = i2d_PUBKEY(k, &out);
  key.spki.assign(out, out + n);
  OPENSSL_free(out);
  return key;
}

// The signature AlgorithmIdentifier a key signs with.
inline Bytes signatureAlgorithm(KeyType type) {
  using namespace der;
  const Bytes sha256 = algorithm("2.16.840.1.101.3.4.2.1", null());
  switch (type) {
    case KeyType::kRsa: return algorithm("1.2.840.113549.1.1.11", null());
    case KeyType::kRsaPss:
      return algorithm("1.2.840.113549.1.1.10",
                       seq({explicitTag(0, sha256),
                            explicitTag(1, algorithm("1.2.840.113549.1.1.8", sha256)),
                            explicitTag(2, integer("20"))}));
    case KeyType::kEcP256: return algorithm("1.2.840.10045.4.3.2");
    case KeyType::kEcP384: return algorithm("1.2.840.10045.4.3.3");
    case KeyType::kEd25519: return algorithm("1.3.101.112");
    case KeyType::kEd448: return algorithm("1.3.101.113");
  }
  return {};
}

inline Bytes sign(const Key& key, const Bytes& tbs) {
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  const char* md = nullptr;
  if (key.type == KeyType::kEcP384) md = "SHA384";
  else if (key.type != KeyType::kEd25519 && key.type != KeyType::kEd448) md = "SHA256";
  EVP_PKEY_CTX* pctx = nullptr;
  if (EVP_DigestSignInit_ex(ctx.get(), &pctx, md, nullptr, nullptr, key.pkey.get(), nullptr) != 1)
    throw std::runtime_error("sign init failed");
  if (key.type == KeyType::kRsaPss) {
    EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PSS_PADDING);
    EVP_PKEY_CTX_set_rsa_pss_saltlen(pctx, 32);
    EVP_PKEY_CTX_set_rsa_mgf1_md_name(pctx, "SHA256", nullptr);
  }
  size_t n = 0;
  EVP_DigestSign(ctx.get(), nullptr, &n, tbs.data(), tbs.size());
  Bytes signature(n);
  if (EVP_DigestSign(ctx.get(), signature.data(), &n, tbs.data(), tbs.size()) != 1)
    throw std::runtime_error("sign failed");
  signature.resize(n);
  return signature;
}

// Extensions, each a whole Extension element.
namespace ext {
using namespace der;
inline Bytes basicConstraints(bool ca, int pathLen = -1, bool critical = true) {
  Bytes inner = ca ? boolean(true) : Bytes{};
  if (pathLen >= 0) append(inner, integer(Bytes{static_cast<uint8_t>(pathLen)}));
  return extension("2.5.29.19", critical ? boolean(true) : Bytes{}, tlv(0x30, inner));
}
// bits: bit i of the BIT STRING as 1 << i.
inline Bytes keyUsage(uint32_t bits) {
  Bytes octets;
  for (int i = 0; i < 9; ++i)
    if (bits >> i & 1) octets.resize(std::max<size_t>(octets.size(), static_cast<size_t>(i / 8 + 1)));
  for (int i = 0; i < 9; ++i)
    if (bits >> i & 1) octets[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
  uint8_t unused = 0;
  if (!octets.empty())
    while (unused < 7 && !(octets.back() >> unused & 1)) ++unused;
  return extension("2.5.29.15", boolean(true), tlv(0x03, cat({{unused}, octets})));
}
inline Bytes eku(std::initializer_list<const char*> oids, bool critical = false) {
  Bytes list;
  for (const char* o : oids) append(list, oid(o));
  return extension("2.5.29.37", critical ? boolean(true) : Bytes{}, tlv(0x30, list));
}
// dNSName entries, and iPAddress entries as their octets.
inline Bytes san(std::initializer_list<std::string> dns, std::initializer_list<Bytes> ips = {},
                 bool critical = false) {
  Bytes names;
  for (const std::string& d : dns) append(names, tlv(0x82, bytes(d)));
  for (const Bytes& ip : ips) append(names, tlv(0x87, ip));
  return extension("2.5.29.17", critical ? boolean(true) : Bytes{}, tlv(0x30, names));
}
inline Bytes ski(const Bytes& id) { return extension("2.5.29.14", {}, octets(id)); }
inline Bytes aki(const Bytes& id, bool critical = false) {
  return extension("2.5.29.35", critical ? boolean(true) : Bytes{}, seq({tlv(0x80, id)}));
}
// nameConstraints from GeneralName elements (der::tlv(0x82, ...) and so
// on), each a subtree of its own with the default minimum.
inline Bytes nameConstraints(std::initializer_list<Bytes> permitted,
                             std::initializer_list<Bytes> excluded = {}) {
  auto subtrees = [](uint8_t tag, std::initializer_list<Bytes> names) {
    Bytes list;
    for (const Bytes& n : names) append(list, seq({n}));
    return names.size() ? tlv(tag, list) : Bytes{};
  };
  return extension("2.5.29.30", boolean(true),
                   seq({subtrees(0xA0, permitted), subtrees(0xA1, excluded)}));
}
inline Bytes policies(std::initializer_list<const char*> oids) {
  Bytes list;
  for (const char* o : oids) append(list, seq({oid(o)}));
  return extension("2.5.29.32", {}, tlv(0x30, list));
}
// requireExplicitPolicy and inhibitPolicyMapping, -1 for absent.
inline Bytes policyConstraints(int require, int inhibitMapping = -1) {
  Bytes inner;
  if (require >= 0) append(inner, tlv(0x80, Bytes{static_cast<uint8_t>(require)}));
  if (inhibitMapping >= 0) append(inner, tlv(0x81, Bytes{static_cast<uint8_t>(inhibitMapping)}));
  return extension("2.5.29.36", boolean(true), tlv(0x30, inner));
}
inline Bytes policyMappings(const char* issuerDomain, const char* subjectDomain) {
  return extension("2.5.29.33", boolean(true), seq({seq({oid(issuerDomain), oid(subjectDomain)})}));
}
inline Bytes inhibitAnyPolicy(uint8_t skip) {
  return extension("2.5.29.54", boolean(true), integer(Bytes{skip}));
}
inline Bytes dnsName(const std::string& d) { return tlv(0x82, bytes(d)); }
inline Bytes ipName(const std::string& hexOctets) { return tlv(0x87, hex(hexOctets)); }
inline Bytes directoryName(const Bytes& name) { return tlv(0xA4, name); }
}  // namespace ext

// One certificate to make: its names, validity, extensions and keys.
struct Spec {
  Bytes subject;
  Bytes issuer;
  const Key* key = nullptr;        // the subject's
  const Key* signer = nullptr;     // the issuer's
  // UTCTime text, or GeneralizedTime text (15 characters).
  std::string notBefore = "240101000000Z";
  std::string notAfter = "300101000000Z";
  std::vector<Bytes> extensions;
  uint8_t serial = 1;
  Bytes serialOctets;  // the INTEGER's contents in place of serial when not empty
  bool corruptSignature = false;
};

inline Spec spec(Bytes subject, Bytes issuer, const Key& key, const Key& signer) {
  Spec s;
  s.subject = std::move(subject);
  s.issuer = std::move(issuer);
  s.key = &key;
  s.signer = &signer;
  return s;
}

inline Bytes build(const Spec& spec) {
  der::CertificateParts parts;
  parts.serialNumber =
      der::integer(spec.serialOctets.empty() ? Bytes{spec.serial} : spec.serialOctets);
  parts.signature = signatureAlgorithm(spec.signer->type);
  parts.outerAlgorithm = parts.signature;
  parts.issuer = spec.issuer;
  parts.subject = spec.subject;
  const auto time = [](const std::string& text) {
    return text.size() == 15 ? der::generalizedTime(text) : der::utcTime(text);
  };
  parts.validity = der::seq({time(spec.notBefore), time(spec.notAfter)});
  parts.subjectPublicKeyInfo = spec.key->spki;
  Bytes list;
  for (const Bytes& e : spec.extensions) der::append(list, e);
  parts.extensions = list.empty() ? Bytes{} : der::explicitTag(3, der::tlv(0x30, list));
  Bytes signature = sign(*spec.signer, parts.tbs());
  if (spec.corruptSignature) signature[signature.size() / 2] ^= 0x01;
  parts.signatureValue = der::tlv(0x03, der::cat({{0x00}, signature}));
  return parts.build();
}

inline velt::inspect::Certificate inspected(const Bytes& der) {
  return velt::inspect::inspect(der.data(), der.size());
}

inline Bytes cn(const std::string& name) {
  return der::name({der::rdn({der::attr("2.5.4.3", der::kUtf8, name)})});
}

}  // namespace velt::test::chains
