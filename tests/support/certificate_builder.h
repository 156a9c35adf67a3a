// Certificates for hand-made test inputs, built from replaceable parts so
// that a test changes only the component it is about: names from their
// attributes, extensions, an RSA key, and the parts of a small v3
// certificate.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "der.h"

namespace velt {
namespace test {
namespace der {

// String element tags.
constexpr uint8_t kUtf8 = 0x0C;
constexpr uint8_t kPrintable = 0x13;
constexpr uint8_t kTeletex = 0x14;
constexpr uint8_t kIa5 = 0x16;
constexpr uint8_t kUniversal = 0x1C;
constexpr uint8_t kBmp = 0x1E;

// One attribute: its identifier and its whole value element.
struct Attribute {
  const char* type;
  Bytes value;
};
inline Attribute attr(const char* type, uint8_t stringTag, const std::string& value) {
  return {type, tlv(stringTag, bytes(value))};
}
inline Bytes rdn(std::initializer_list<Attribute> attributes) {
  Bytes contents;
  for (const Attribute& a : attributes) append(contents, seq({oid(a.type), a.value}));
  return tlv(0x31, contents);
}
// A Name from its relative distinguished names, in order.
inline Bytes name(std::initializer_list<Bytes> rdns) {
  Bytes contents;
  for (const Bytes& r : rdns) append(contents, r);
  return tlv(0x30, contents);
}
// A name of single-valued PrintableString attributes.
inline Bytes simpleName(std::initializer_list<std::pair<const char*, const char*>> attributes) {
  Bytes contents;
  for (const auto& a : attributes) append(contents, rdn({attr(a.first, kPrintable, a.second)}));
  return tlv(0x30, contents);
}

// Extension ::= SEQUENCE { extnID, critical BOOLEAN DEFAULT FALSE, extnValue }
// criticalElement is written as given (empty: no critical element).
inline Bytes extension(const char* dotted, const Bytes& criticalElement, const Bytes& value) {
  return seq({oid(dotted), criticalElement, octets(value)});
}
// The [3] EXPLICIT Extensions element around the given extensions.
inline Bytes extensions(std::initializer_list<Bytes> list) {
  Bytes contents;
  for (const Bytes& e : list) append(contents, e);
  return explicitTag(3, tlv(0x30, contents));
}

// UTF-16 big-endian of a UTF-8 text (BMP characters only), for BMPString.
inline Bytes bmpFromUtf8(const std::string& utf8) {
  Bytes out;
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t c = static_cast<uint8_t>(utf8[i]);
    uint32_t cp;
    if (c < 0x80) {
      cp = c;
      i += 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = ((c & 0x1Fu) << 6) | (static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu);
      i += 2;
    } else {
      cp = ((c & 0x0Fu) << 12) | ((static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu) << 6) |
           (static_cast<uint8_t>(utf8[i + 2]) & 0x3Fu);
      i += 3;
    }
    out.push_back(static_cast<uint8_t>(cp >> 8));
    out.push_back(static_cast<uint8_t>(cp & 0xFF));
  }
  return out;
}

// An RSAPublicKey with a 1024-bit modulus (top bit set) and exponent 65537:
// the 140 octets 30 81 89 02 81 81 00 ... 02 03 01 00 01.
inline Bytes rsa1024PublicKey() {
  Bytes modulus{0x00};
  for (int i = 0; i < 128; ++i)
    modulus.push_back(static_cast<uint8_t>(i == 0 ? 0xC3 : (i * 37 + 11) & 0xFF));
  return seq({integer(modulus), integer("01 00 01")});
}

inline Bytes rsaSpki(const Bytes& rsaPublicKey) {
  return seq({algorithm("1.2.840.113549.1.1.1", null()), tlv(0x03, cat({{0x00}, rsaPublicKey}))});
}

// A certificate assembled from its parts. Every part is a whole element
// (or empty for an absent optional one); the defaults make a small v3
// certificate with one key usage extension.
struct CertificateParts {
  Bytes version = explicitTag(0, integer("02"));
  Bytes serialNumber = integer("01 A2");
  Bytes signature = algorithm("1.2.840.113549.1.1.5", null());
  Bytes issuer = simpleName({{"2.5.4.6", "CN"}, {"2.5.4.10", "Velt Test CA"}});
  Bytes validity = seq({utcTime("240101000000Z"), utcTime("341231235959Z")});
  Bytes subject = simpleName({{"2.5.4.6", "CN"}, {"2.5.4.3", "leaf.example"}});
  Bytes subjectPublicKeyInfo = rsaSpki(rsa1024PublicKey());
  Bytes issuerUniqueID;
  Bytes subjectUniqueID;
  Bytes extensions = der::extensions({extension("2.5.29.15", boolean(true), hex("03 02 05 A0"))});
  Bytes outerAlgorithm = algorithm("1.2.840.113549.1.1.5", null());
  Bytes signatureValue = tlv(0x03, hex("00 5A 5A 5A 5A"));

  Bytes tbs() const {
    return seq({version, serialNumber, signature, issuer, validity, subject, subjectPublicKeyInfo,
                issuerUniqueID, subjectUniqueID, extensions});
  }
  Bytes build() const { return seq({tbs(), outerAlgorithm, signatureValue}); }
};

}  // namespace der
}  // namespace test
}  // namespace velt
