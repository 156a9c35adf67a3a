// Small DER builders for hand-made test inputs: hex text, elements from a tag
// and contents, identifiers from dotted text, names, extensions, and a
// certificate assembled from replaceable parts, so that a test changes only
// the component it is about.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace velt {
namespace testing {
namespace der {

using Bytes = std::vector<uint8_t>;

// Hexadecimal digits, any other characters (spaces) ignored.
inline Bytes hex(const char* text) {
  Bytes out;
  int high = -1;
  for (const char* p = text; *p; ++p) {
    int v;
    if (*p >= '0' && *p <= '9')
      v = *p - '0';
    else if (*p >= 'a' && *p <= 'f')
      v = *p - 'a' + 10;
    else if (*p >= 'A' && *p <= 'F')
      v = *p - 'A' + 10;
    else
      continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

inline std::string toHex(const uint8_t* data, size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += kDigits[data[i] >> 4];
    s += kDigits[data[i] & 15];
  }
  return s;
}
inline std::string toHex(const Bytes& b) { return toHex(b.data(), b.size()); }

inline Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// DER length octets: short form below 128, else the shortest long form.
inline Bytes length(size_t n) {
  if (n < 0x80) return {static_cast<uint8_t>(n)};
  Bytes digits;
  for (size_t v = n; v; v >>= 8) digits.insert(digits.begin(), static_cast<uint8_t>(v & 0xFF));
  Bytes out{static_cast<uint8_t>(0x80 | digits.size())};
  out.insert(out.end(), digits.begin(), digits.end());
  return out;
}

// One element with a single identifier octet.
inline Bytes tlv(uint8_t identifier, const Bytes& contents) {
  return cat({{identifier}, length(contents.size()), contents});
}

inline Bytes seq(std::initializer_list<Bytes> parts) { return tlv(0x30, cat(parts)); }
inline Bytes set(std::initializer_list<Bytes> parts) { return tlv(0x31, cat(parts)); }
inline Bytes octets(const Bytes& contents) { return tlv(0x04, contents); }
inline Bytes integer(const char* hexContents) { return tlv(0x02, hex(hexContents)); }
inline Bytes boolean(bool v) { return tlv(0x01, {static_cast<uint8_t>(v ? 0xFF : 0x00)}); }
inline Bytes null() { return {0x05, 0x00}; }
inline Bytes utcTime(const char* text) { return tlv(0x17, bytes(text)); }
inline Bytes generalizedTime(const char* text) { return tlv(0x18, bytes(text)); }
// [n] EXPLICIT around one element.
inline Bytes explicitTag(int n, const Bytes& element) {
  return tlv(static_cast<uint8_t>(0xA0 | n), element);
}

// OBJECT IDENTIFIER from dotted (or dashed) decimal text.
inline Bytes oid(const char* text) {
  std::vector<unsigned long long> arcs;
  const char* p = text;
  while (*p) {
    char* end = nullptr;
    arcs.push_back(std::strtoull(p, &end, 10));
    p = *end ? end + 1 : end;
  }
  Bytes contents;
  auto base128 = [&contents](unsigned long long v) {
    Bytes groups{static_cast<uint8_t>(v & 0x7F)};
    for (v >>= 7; v; v >>= 7)
      groups.insert(groups.begin(), static_cast<uint8_t>(0x80 | (v & 0x7F)));
    contents.insert(contents.end(), groups.begin(), groups.end());
  };
  base128(arcs[0] * 40 + (arcs.size() > 1 ? arcs[1] : 0));
  for (size_t i = 2; i < arcs.size(); ++i) base128(arcs[i]);
  return tlv(0x06, contents);
}

// AlgorithmIdentifier with the given parameters element (none when empty).
inline Bytes algorithm(const char* dotted, const Bytes& parameters = {}) {
  return seq({oid(dotted), parameters});
}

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
  for (const Attribute& a : attributes) {
    const Bytes atv = seq({oid(a.type), a.value});
    contents.insert(contents.end(), atv.begin(), atv.end());
  }
  return tlv(0x31, contents);
}
// A Name from its relative distinguished names, in order.
inline Bytes name(std::initializer_list<Bytes> rdns) {
  Bytes contents;
  for (const Bytes& r : rdns) contents.insert(contents.end(), r.begin(), r.end());
  return tlv(0x30, contents);
}
// A name of single-valued PrintableString attributes.
inline Bytes simpleName(std::initializer_list<std::pair<const char*, const char*>> attributes) {
  Bytes contents;
  for (const auto& a : attributes) {
    const Bytes r = rdn({attr(a.first, kPrintable, a.second)});
    contents.insert(contents.end(), r.begin(), r.end());
  }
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
  for (const Bytes& e : list) contents.insert(contents.end(), e.begin(), e.end());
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
  return seq({tlv(0x02, modulus), integer("01 00 01")});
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
}  // namespace testing
}  // namespace velt
