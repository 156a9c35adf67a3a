// The hand-made certificates the lint tests start from: a subscriber TLS
// server certificate, a root and a subordinate CA that pass every lint,
// the builders of the extensions they carry, and a table row: a variant of
// one of them with the answer a lint is to give.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/certificate_builder.h"
#include "velt/inspect.h"
#include "velt/lint.h"

namespace velt::test::lint {

using namespace velt::test::der;
using velt::lint::Result;

// Builds DER certificates from editable drafts and puts each through one lint. The extension
// helpers return whole encoded extensions, which a Draft keeps under their identifiers until
// build() joins them. subscriber(), root() and subordinate() return a new Draft by value, with()
// changes that copy and encodes it, and runCases() calls a row's builder, passes the bytes through
// run() and compares the answers. Rows share no certificate, so a change in one cannot reach
// another.
inline constexpr const char* kSha256Rsa = "1.2.840.113549.1.1.11";

inline Bytes rsa2048PublicKey(const char* exponentHex = "01 00 01", uint8_t last = 0x01) {
  Bytes modulus{0x00};
  // The 0x00 in front keeps the INTEGER positive, since 0xC5 has its top bit set; that same bit
  // makes the modulus exactly 2048 bits long. The octets after it follow a fixed pattern (i = 1
  // gives 60), so the key is the same on each run.
  for (int i = 0; i < 256; ++i) modulus.push_back(static_cast<uint8_t>(i == 0 ? 0xC5 : (i * 53 + 7) & 0xFF));
  modulus.back() = last;
  return seq({integer(modulus), integer(exponentHex)});
}

inline Bytes ext(const char* oid, bool critical, const Bytes& value) {
  // DER leaves out a value equal to its default, and critical defaults to FALSE, so a non-critical
  // extension gets no BOOLEAN at all.
  return extension(oid, critical ? boolean(true) : Bytes{}, value);
}
inline Bytes dns(const std::string& name) { return tlv(0x82, bytes(name)); }
inline Bytes uri(const std::string& text) { return tlv(0x86, bytes(text)); }
inline Bytes email(const std::string& text) { return tlv(0x81, bytes(text)); }
inline Bytes keyUsage(const char* bitString, bool critical = true) {
  return ext("2.5.29.15", critical, hex(bitString));
}
inline Bytes basicConstraints(bool ca, int pathLen = -1, bool critical = true) {
  // A false ca and a negative pathLen are both left out, so basicConstraints(false) holds an empty
  // SEQUENCE. The path length is written as one octet: keep it within 0 to 127.
  return ext("2.5.29.19", critical,
             seq({ca ? boolean(true) : Bytes{},
                  pathLen >= 0 ? integer(Bytes{static_cast<uint8_t>(pathLen)}) : Bytes{}}));
}
inline Bytes san(std::initializer_list<Bytes> names, bool critical = false) {
  return ext("2.5.29.17", critical, seq(names));
}
inline Bytes eku(std::initializer_list<const char*> purposes, bool critical = false) {
  Bytes contents;
  for (const char* p : purposes) append(contents, oid(p));
  return ext("2.5.29.37", critical, tlv(0x30, contents));
}
inline Bytes ski(const char* id = "01 02 03 04") { return ext("2.5.29.14", false, octets(hex(id))); }
inline Bytes aki(const char* id = "0a 0b 0c 0d") { return ext("2.5.29.35", false, seq({tlv(0x80, hex(id))})); }
inline Bytes policies(const char* policy = "2.23.140.1.2.1", bool critical = false) {
  return ext("2.5.29.32", critical, seq({seq({oid(policy)})}));
}
// A policy with a user notice whose explicitText is of the string type tag.
inline Bytes noticePolicies(uint8_t tag, const Bytes& text) {
  return ext("2.5.29.32", false,
             seq({seq({oid("2.23.140.1.2.1"),
                       seq({seq({oid("1.3.6.1.5.5.7.2.2"), seq({tlv(tag, text)})})})})}));
}
inline Bytes aia(bool critical = false) {
  return ext("1.3.6.1.5.5.7.1.1", critical,
             seq({seq({oid("1.3.6.1.5.5.7.48.1"), uri("http://ocsp.example.com")}),
                  seq({oid("1.3.6.1.5.5.7.48.2"), uri("http://ca.example.com/ca.crt")})}));
}
inline Bytes crlPoints(bool critical = false) {
  // A distribution point name is a CHOICE, which needs an explicit tag 0; the inner 0xA0 is its
  // fullName, tagged implicitly.
  return ext("2.5.29.31", critical,
             seq({seq({explicitTag(0, tlv(0xA0, uri("http://crl.example.com/ca.crl")))})}));
}

// A certificate as its parts and its extensions, each extension by
// identifier so that a row replaces or drops one.
struct Draft {
  CertificateParts parts;
  std::vector<std::pair<std::string, Bytes>> extensions;

  // Replaces in place, so an extension keeps its position and an identifier occurs once. The key
  // is not checked against the identifier inside the bytes.
  Draft& set(const std::string& oid, Bytes extension) {
    for (auto& e : extensions)
      if (e.first == oid) {
        e.second = std::move(extension);
        return *this;
      }
    extensions.emplace_back(oid, std::move(extension));
    return *this;
  }
  Draft& drop(const std::string& oid) {
    // Stepping past the element that moves into slot i is harmless, because set() keeps one entry
    // per identifier.
    for (size_t i = 0; i < extensions.size(); ++i)
      if (extensions[i].first == oid) extensions.erase(extensions.begin() + static_cast<long>(i));
    return *this;
  }
  Bytes build() {
    Bytes list;
    for (const auto& e : extensions) append(list, e.second);
    // An extensions list may not be empty, so with none left the whole [3] field goes.
    // parts.extensions is written anew on each build, so change extensions instead.
    parts.extensions = extensions.empty() ? Bytes{} : explicitTag(3, tlv(0x30, list));
    return parts.build();
  }
};

inline Draft subscriber() {
  Draft d;
  d.parts.serialNumber = integer("3a 5f 01 22 99 10 7c 0d");
  d.parts.signature = algorithm(kSha256Rsa, null());
  d.parts.outerAlgorithm = algorithm(kSha256Rsa, null());
  d.parts.issuer = simpleName({{"2.5.4.6", "US"}, {"2.5.4.10", "Velt Test CA"}, {"2.5.4.3", "Velt Issuing CA"}});
  // A domain-validated subject: the country alone, no common name.
  d.parts.subject = simpleName({{"2.5.4.6", "US"}});
  d.parts.validity = seq({utcTime("250101000000Z"), utcTime("251231235959Z")});
  d.parts.subjectPublicKeyInfo = rsaSpki(rsa2048PublicKey());
  // 03 02 05 A0 is a BIT STRING with 5 unused bits and 1010 0000: digitalSignature and
  // keyEncipherment.
  d.set("2.5.29.15", keyUsage("03 02 05 A0"))
      .set("2.5.29.37", eku({"1.3.6.1.5.5.7.3.1", "1.3.6.1.5.5.7.3.2"}))
      .set("2.5.29.17", san({dns("www.example.com"), dns("example.com")}))
      .set("2.5.29.14", ski())
      .set("2.5.29.35", aki())
      .set("2.5.29.32", policies())
      .set("1.3.6.1.5.5.7.1.1", aia())
      .set("2.5.29.31", crlPoints());
  return d;
}

inline Draft root() {
  Draft d;
  d.parts.serialNumber = integer("11 22 33 44");
  d.parts.signature = algorithm(kSha256Rsa, null());
  d.parts.outerAlgorithm = algorithm(kSha256Rsa, null());
  d.parts.issuer = simpleName({{"2.5.4.6", "US"}, {"2.5.4.10", "Velt Test CA"}, {"2.5.4.3", "Velt Root"}});
  d.parts.subject = d.parts.issuer;
  d.parts.validity = seq({utcTime("200101000000Z"), utcTime("391231235959Z")});
  d.parts.subjectPublicKeyInfo = rsaSpki(rsa2048PublicKey());
  // 86 is 1000 0110: digitalSignature, keyCertSign and cRLSign.
  d.set("2.5.29.19", basicConstraints(true)).set("2.5.29.15", keyUsage("03 02 01 86")).set("2.5.29.14", ski());
  return d;
}

inline Draft subordinate() {
  // Subject, serial number, key and subject key identifier stay the root's; the new issuer name
  // alone makes this certificate no longer self-issued.
  Draft d = root();
  d.parts.issuer = simpleName({{"2.5.4.6", "US"}, {"2.5.4.10", "Velt Test CA"}, {"2.5.4.3", "Velt Root 2"}});
  d.set("2.5.29.35", aki()).set("2.5.29.32", policies("2.5.29.32.0")).set("2.5.29.31", crlPoints())
      .set("1.3.6.1.5.5.7.1.1", aia()).set("2.5.29.37", eku({"1.3.6.1.5.5.7.3.1", "1.3.6.1.5.5.7.3.2"}));
  return d;
}

// The lint's answer on der, with the signature check given (none by default).
inline velt::lint::Finding run(const Bytes& der, const std::string& name,
                        const velt::lint::SignatureCheck* signatures = nullptr) {
  const velt::inspect::Certificate c = velt::inspect::inspect(der.data(), der.size());
  std::vector<size_t> chosen;
  std::string unknown;
  EXPECT_TRUE(velt::lint::select({{name}, {}, {}}, chosen, unknown)) << name;
  // EXPECT_TRUE reports a failure but does not leave the function, so this return keeps the index
  // below off an empty list of findings.
  if (chosen.empty()) return {Result::kFatal, "no such lint", "", -1};
  return velt::lint::lint(c, chosen, signatures)[0];
}

struct Case {
  const char* label;
  const char* lint;
  // Called when the row runs, so a failure inside the builder shows under the row's trace.
  std::function<Bytes()> certificate;
  Result expected;
};

inline Bytes with(Draft d, const std::function<void(Draft&)>& change) {
  change(d);
  return d.build();
}

// Runs each row, each traced by its label and lint.
inline void runCases(const std::vector<Case>& cases, const velt::lint::SignatureCheck* signatures = nullptr) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " / " + c.lint);
    const velt::lint::Finding f = run(c.certificate(), c.lint, signatures);
    EXPECT_EQ(velt::lint::resultName(f.result), std::string(velt::lint::resultName(c.expected))) << f.details;
    if (f.result != Result::kPass && f.result != Result::kNA && f.result != Result::kNE) {
      EXPECT_FALSE(f.details.empty());
    }
  }
}

}  // namespace velt::test::lint
