// The DER builder of the hostile inputs, over the shared element builders
// of support/der.h: headers written octet by octet where a test wants them
// wrong, deep nesting built in one pass, and a certificate assembled from
// replaceable parts so that a test changes only the component it is about.
// Shared by the hostile, thread, allocation and scaling programs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "../support/der.h"

namespace velt {
namespace hostile {

using test::der::algorithm;
using test::der::append;
using test::der::bytes;
using test::der::Bytes;
using test::der::cat;
using test::der::explicitTag;
using test::der::hex;
using test::der::integer;
using test::der::lengthOctets;
using test::der::oid;
using test::der::oidContents;
using test::der::seq;
using test::der::set;
using test::der::tlv;
using test::der::utcTime;

// An element whose identifier and length octets are given as they stand.
inline Bytes rawElement(const Bytes& identifier, const Bytes& length, const Bytes& contents) {
  return cat({identifier, length, contents});
}

// The contents of a well-formed element with a one-octet identifier.
inline Bytes contentsOf(const Bytes& element) {
  size_t pos = 1;
  const uint8_t first = element[pos++];
  if (first & 0x80) pos += first & 0x7F;
  return Bytes(element.begin() + static_cast<std::ptrdiff_t>(pos), element.end());
}

inline Bytes nullValue() { return test::der::null(); }
inline Bytes utf8(const std::string& s) { return tlv(0x0C, bytes(s)); }
inline Bytes printable(const std::string& s) { return tlv(0x13, bytes(s)); }
inline Bytes ia5(const std::string& s) { return tlv(0x16, bytes(s)); }
inline Bytes octetString(const Bytes& contents) { return test::der::octets(contents); }
inline Bytes bitString(const Bytes& contentsWithUnusedCount) {
  return tlv(0x03, contentsWithUnusedCount);
}

// Identifiers the hostile inputs use.
constexpr const char* kCommonName = "2.5.4.3";
constexpr const char* kCountryName = "2.5.4.6";
constexpr const char* kOrganizationName = "2.5.4.10";
constexpr const char* kRsaEncryption = "1.2.840.113549.1.1.1";
constexpr const char* kSha256WithRsa = "1.2.840.113549.1.1.11";
constexpr const char* kRsassaPss = "1.2.840.113549.1.1.10";
constexpr const char* kMgf1 = "1.2.840.113549.1.1.8";
constexpr const char* kSha1 = "1.3.14.3.2.26";
constexpr const char* kPbes2 = "1.2.840.113549.1.5.13";
constexpr const char* kPbkdf2 = "1.2.840.113549.1.5.12";
constexpr const char* kDesEde3Cbc = "1.2.840.113549.3.7";
constexpr const char* kRegInfoCertReq = "1.3.6.1.5.5.7.5.2.2";
constexpr const char* kKeyUsage = "2.5.29.15";
constexpr const char* kBasicConstraints = "2.5.29.19";
constexpr const char* kSubjectKeyId = "2.5.29.14";

inline Bytes attribute(const char* dotted, const Bytes& value) { return seq({oid(dotted), value}); }
// A Name of one-attribute RDNs.
inline Bytes name(std::initializer_list<Bytes> attributes) {
  Bytes rdns;
  for (const Bytes& a : attributes) append(rdns, tlv(0x31, a));
  return tlv(0x30, rdns);
}
inline Bytes extension(const char* dotted, bool critical, const Bytes& value) {
  return critical ? seq({oid(dotted), hex("01 01 FF"), octetString(value)})
                  : seq({oid(dotted), octetString(value)});
}
// The [3] EXPLICIT wrapper around the SEQUENCE OF already-encoded extensions.
inline Bytes extensionsField(const Bytes& encodedExtensions) {
  return explicitTag(3, tlv(0x30, encodedExtensions));
}

// An RSA SubjectPublicKeyInfo whose modulus has the given number of octets
// (top bit set, so a leading zero octet is added) and exponent 65537.
inline Bytes rsaPublicKeyInfo(size_t modulusOctets) {
  Bytes modulus(modulusOctets + 1, 0x5A);
  modulus[0] = 0x00;
  modulus[1] = 0xC3;
  const Bytes key = seq({integer(modulus), integer(hex("01 00 01"))});
  return seq({algorithm(kRsaEncryption, nullValue()), bitString(cat({{0x00}, key}))});
}

// A v3 certificate from its parts, each a whole encoded component; a test
// replaces the one it is about. extensions holds the [3] wrapper or nothing.
struct CertParts {
  Bytes version = explicitTag(0, integer(hex("02")));
  Bytes serial = integer(hex("12 34"));
  Bytes signature = algorithm(kSha256WithRsa, nullValue());
  Bytes issuer = name({attribute(kCountryName, printable("CN")),
                       attribute(kOrganizationName, utf8("Velt Test")),
                       attribute(kCommonName, utf8("hostile issuer"))});
  // Noon UTC, so that the local dates are the same in every zone from
  // UTC-12 to UTC+11.
  Bytes validity = seq({utcTime("261222120000Z"), utcTime("361219120000Z")});
  Bytes subject = name(
      {attribute(kCountryName, printable("CN")), attribute(kCommonName, utf8("hostile.example"))});
  Bytes publicKeyInfo = rsaPublicKeyInfo(128);
  Bytes extensions =
      extensionsField(cat({extension(kKeyUsage, true, hex("03 02 05 A0")),
                           extension(kBasicConstraints, true, hex("30 06 01 01 FF 02 01 03"))}));
  Bytes outerAlgorithm = algorithm(kSha256WithRsa, nullValue());
  Bytes signatureValue = bitString(cat({{0x00}, Bytes(128, 0x3C)}));

  Bytes tbs() const {
    return tlv(0x30, cat({version, serial, signature, issuer, validity, subject, publicKeyInfo,
                          extensions}));
  }
  Bytes build() const { return tlv(0x30, cat({tbs(), outerAlgorithm, signatureValue})); }
};

// The contents of a well-formed identifier of exactly n octets (n above the
// key's length) that starts with the first octet of key's contents and ends
// with all of them, one-octet arcs between: it shares the key's first and
// last octets, and for n = key length + 256 m the low octet of its length.
inline Bytes identifierEndingLike(const Bytes& key, size_t n) {
  Bytes out(n, 0x01);
  out[0] = key[0];
  std::memcpy(out.data() + (n - key.size()), key.data(), key.size());
  return out;
}

// One level of deep nesting: an element with this identifier whose contents
// are before, the next level (or the core), then after.
struct Frame {
  uint8_t identifier;
  Bytes before;
  Bytes after;
};

// The number of length octets lengthOctets(n) writes, and writing them.
inline size_t lengthOctetCount(size_t n) {
  size_t count = 1;
  if (n >= 0x80)
    for (size_t v = n; v; v >>= 8) ++count;
  return count;
}
inline uint8_t* writeLengthOctets(uint8_t* p, size_t n) {
  const size_t count = lengthOctetCount(n);
  if (count == 1) {
    *p++ = static_cast<uint8_t>(n);
    return p;
  }
  *p++ = static_cast<uint8_t>(0x80 | (count - 1));
  for (size_t i = count - 1; i-- > 0;) *p++ = static_cast<uint8_t>(n >> (8 * i));
  return p;
}

// The frames of unit repeated levels times around core, built in one pass
// (lengths inside out, then octets outside in, into one block), so that a
// hundred thousand levels cost linear time and memory even in a debug build.
inline Bytes nested(const std::vector<Frame>& unit, size_t levels, const Bytes& core) {
  const size_t count = unit.size() * levels;
  std::vector<size_t> contentLength(count);
  size_t inner = core.size();
  for (size_t i = count; i-- > 0;) {
    const Frame& f = unit[i % unit.size()];
    contentLength[i] = f.before.size() + inner + f.after.size();
    inner = 1 + lengthOctetCount(contentLength[i]) + contentLength[i];
  }
  Bytes out(inner);
  uint8_t* p = out.data();
  auto put = [&p](const Bytes& b) {
    if (!b.empty()) std::memcpy(p, b.data(), b.size());
    p += b.size();
  };
  for (size_t i = 0; i < count; ++i) {
    const Frame& f = unit[i % unit.size()];
    *p++ = f.identifier;
    p = writeLengthOctets(p, contentLength[i]);
    put(f.before);
  }
  put(core);
  for (size_t i = count; i-- > 0;) put(unit[i % unit.size()].after);
  return out;
}

// A real certificate made with OpenSSL (RSA 1024, SHA-256, v3, subject
// C=CN, O=Velt Test, OU=Hostile, CN=hostile.example, emailAddress
// h@example.com; subject and authority key identifiers, critical key usage
// digitalSignature+keyEncipherment, critical basic constraints CA:TRUE with
// pathlen 3): 695 octets.
inline Bytes sampleCertificate() {
  return hex(
      "308202b33082021ca00302010202021234300d06092a864886f70d01010b0500"
      "306b310b300906035504061302434e31123010060355040a0c0956656c742054"
      "6573743110300e060355040b0c07486f7374696c653118301606035504030c0f"
      "686f7374696c652e6578616d706c65311c301a06092a864886f70d010901160d"
      "68406578616d706c652e636f6d301e170d3236313232323138343533375a170d"
      "3336313231393138343533375a306b310b300906035504061302434e31123010"
      "060355040a0c0956656c7420546573743110300e060355040b0c07486f737469"
      "6c653118301606035504030c0f686f7374696c652e6578616d706c65311c301a"
      "06092a864886f70d010901160d68406578616d706c652e636f6d30819f300d06"
      "092a864886f70d010101050003818d0030818902818100ca8e665e3378912353"
      "f583ca6e735a0ccb8d6064310621fdd8900bfb297789b5181bf412326e3c0f8f"
      "1e65dca1441881440c5fead7656180b7ad4960a39979aa7898270f9780585471"
      "bbc0b56126f7ae978614a63f1878bd6ddd6bed4a359151167e1eb414fa50e37d"
      "dc5ac47850a2106304f3f610fc522bbd01566dc016eb170203010001a3663064"
      "301d0603551d0e04160414a3f8f84fdb3af0fd0ca9302ad1b759baf7fdfbc930"
      "1f0603551d23041830168014a3f8f84fdb3af0fd0ca9302ad1b759baf7fdfbc9"
      "300e0603551d0f0101ff0404030205a030120603551d130101ff040830060101"
      "ff020103300d06092a864886f70d01010b0500038181008a36515eebbab5c9a6"
      "61ac7a785d1d9c731e0dd24d6d4de5e1bd6398077093f066c00a4ae13d3072df"
      "a7a8785044ecdcdab00f8960f4ab03025a636a029c5ba03676713672509cf3a1"
      "cec271485719935cf27d16a842c82c29307898c39b71e39a6d2cd92840358f5e"
      "822a7783703a2e7ac7745d3a3822be29314ba04229f2a2");
}

}  // namespace hostile
}  // namespace velt
