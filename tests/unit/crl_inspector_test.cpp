// The revocation list's inspection (velt/inspect/crl.h) on lists built here
// element by element: the members each component gives, the extensions of
// the list and its entries, the departures noted, and the refusals with
// their component paths.
#include "velt/inspect/crl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "inspect/value_text.h"
#include "runtime/asn1_errors.h"
#include "support/der.h"

namespace velt::inspect {
namespace {

using namespace velt::test::der;
using Bytes = std::vector<uint8_t>;

// Builds DER revocation lists from small element helpers, runs them through inspectCrl, and checks
// the resulting Crl or the DecodeError. extensionOf and entryOf make pieces, Parts holds the
// signed part's variable components, listOf joins them into a whole list, and read decodes one
// that must be accepted. Tests start from default Parts or from full() and alter a component, so a
// result can be traced to that change. An empty Bytes adds nothing to its enclosing element, which
// is how optional components are left out.
const Bytes kIssuer = seq({set({seq({oid("2.5.4.3"), tlv(0x0C, bytes("CRL CA"))})})});

// Writes critical only when true, since DER omits a value equal to its DEFAULT. A test that needs
// an explicit FALSE has to build the extension by hand.
Bytes extensionOf(const char* id, bool critical, const Bytes& value) {
  return seq({oid(id), critical ? boolean(true) : Bytes{}, octets(value)});
}

// serialHex becomes the INTEGER's contents as given, so a needless leading zero survives.
// extensions is the concatenation of whole extensions, which gets its SEQUENCE here; when empty,
// that SEQUENCE is left out too.
Bytes entryOf(const char* serialHex, const char* when, const Bytes& extensions = {}) {
  return seq({integer(serialHex), utcTime(when), extensions.empty() ? Bytes{} : seq({extensions})});
}

// The defaults make a version 2 list with both dates, no entries and no extensions. Clearing a
// member drops its element from the list.
struct Parts {
  Bytes version = integer("01");
  Bytes thisUpdate = utcTime("250101000000Z");
  Bytes nextUpdate = utcTime("250108000000Z");
  Bytes revoked;  // the SEQUENCE OF, or nothing
  Bytes extensions;  // the list's extensions' contents, or nothing
};

// The same algorithm goes inside the signed part and after it, so the two agree. revoked must
// arrive as a complete SEQUENCE, while extensions gets both its SEQUENCE and its [0] wrapper here.
Bytes listOf(const Parts& p) {
  const Bytes signature = algorithm("1.2.840.10045.4.3.2");
  const Bytes tbs = seq({p.version, signature, kIssuer, p.thisUpdate, p.nextUpdate, p.revoked,
                         p.extensions.empty() ? Bytes{} : explicitTag(0, tlv(0x30, p.extensions))});
  return seq({tbs, signature, tlv(0x03, hex("00 30 00"))});
}

// The three entries cover a reason with an invalidity date, no extensions at all, and a critical
// certificate issuer. Tests index entries and extensions by position, so their order matters.
Parts full() {
  Parts p;
  p.revoked = seq({
      entryOf("10 00", "241231120000Z",
              cat({extensionOf("2.5.29.21", false, hex("0a 01 01")),
                   extensionOf("2.5.29.24", false, generalizedTime("20241230000000Z"))})),
      entryOf("10 01", "241230120000Z"),
      entryOf("10 02", "241229120000Z",
              cat({extensionOf("2.5.29.29", true, seq({tlv(0x82, bytes("other.example"))}))})),
  });
  // In the last extension, the reasons 05 60 mean five unused bits and then 011, so bits 1 and 2
  // are set: keyCompromise and cACompromise.
  p.extensions = cat({extensionOf("2.5.29.35", false, seq({tlv(0x80, hex("01 02 03"))})),
                      extensionOf("2.5.29.20", false, integer("2a")),
                      extensionOf("2.5.29.27", true, integer("29")),
                      extensionOf("2.5.29.28", true,
                                  seq({tlv(0xA0, tlv(0xA0, tlv(0x86, bytes("http://x.test/c.crl")))),
                                       tlv(0x82, hex("ff")), tlv(0x83, hex("05 60"))}))});
  return p;
}

// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. After a
// failure the caller still goes on with whatever crl holds.
Crl read(const Bytes& der) {
  Crl crl;
  DecodeError error;
  EXPECT_TRUE(inspectCrl(der.data(), der.size(), crl, error)) << error.path << ": " << error.message;
  return crl;
}

TEST(CrlInspection, EveryMemberOfAFullList) {
  // Kept in a variable because the entry offsets are checked as indexes into it below.
  const Bytes der = listOf(full());
  const Crl crl = read(der);
  // The encoded version is one less than the version reported: INTEGER 1 is read as 2.
  EXPECT_EQ(crl.version, 2);
  EXPECT_EQ(crl.signatureAlgorithm.name, "ecdsa-with-SHA256");
  // Set only when the two algorithms differ would not be visible here; this list has equal ones,
  // and the member stays unset.
  EXPECT_FALSE(crl.innerSignatureAlgorithm);
  EXPECT_EQ(crl.issuer.rfc4514, "CN=CRL CA");
  EXPECT_EQ(timeText(crl.thisUpdate), "2025-01-01T00:00:00Z");
  ASSERT_TRUE(crl.nextUpdate);
  EXPECT_EQ(timeText(*crl.nextUpdate), "2025-01-08T00:00:00Z");
  ASSERT_TRUE(crl.crlNumber);
  EXPECT_EQ(crl.crlNumber->hex, "2a");
  ASSERT_TRUE(crl.deltaCrlIndicator);
  // The contents octet 29 is hexadecimal, so its decimal text is 41.
  EXPECT_EQ(crl.deltaCrlIndicator->decimal(), "41");
  ASSERT_TRUE(crl.issuingDistributionPoint);
  const IssuingDistributionPoint& idp = *crl.issuingDistributionPoint;
  ASSERT_TRUE(idp.fullName);
  EXPECT_EQ((*idp.fullName)[0].text, "http://x.test/c.crl");
  EXPECT_TRUE(idp.onlyContainsCACerts);
  EXPECT_FALSE(idp.onlyContainsUserCerts);
  ASSERT_TRUE(idp.onlySomeReasons);
  EXPECT_EQ(*idp.onlySomeReasons, (std::vector<std::string>{"keyCompromise", "cACompromise"}));
  ASSERT_EQ(crl.extensions.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<AuthorityKeyIdentifier>(crl.extensions[0].value));
  ASSERT_TRUE(crl.revokedPresent);
  ASSERT_EQ(crl.revoked.size(), 3u);
  EXPECT_EQ(crl.revoked[0].serialNumber.hex, "1000");
  EXPECT_EQ(crl.revoked[0].reasonCode, 1);
  ASSERT_TRUE(crl.revoked[0].invalidityDate);
  EXPECT_EQ(timeText(*crl.revoked[0].invalidityDate), "2024-12-30T00:00:00Z");
  // An entry without a reason extension reports -1, which keeps it apart from an encoded reason of
  // 0.
  EXPECT_EQ(crl.revoked[1].reasonCode, -1);
  EXPECT_TRUE(crl.revoked[1].extensions.empty());
  ASSERT_TRUE(crl.revoked[2].certificateIssuer);
  EXPECT_EQ((*crl.revoked[2].certificateIssuer)[0].text, "other.example");
  EXPECT_TRUE(crl.revoked[2].extensions[0].critical);
  // Each entry's offset is where its element starts in the input.
  for (const RevokedEntry& entry : crl.revoked) EXPECT_EQ(der[static_cast<size_t>(entry.offset)], 0x30);
  EXPECT_TRUE(crl.deviations.empty());
  // The signed part is the list's first element.
  // the algorithm (12 octets) and the signature (5) after it.
  EXPECT_EQ(crl.tbs.offset + crl.tbs.size + 12u + 5u, crl.der.size());
  const std::string json = toJson(crl);
  EXPECT_NE(json.find("\"kind\":\"crl\""), std::string::npos);
  EXPECT_NE(json.find("\"reason\":\"keyCompromise\""), std::string::npos);
}

TEST(CrlInspection, AbsentPartsAndVersionOne) {
  Parts p;
  p.version.clear();
  p.nextUpdate.clear();
  const Crl crl = read(listOf(p));
  EXPECT_EQ(crl.version, 1);
  EXPECT_FALSE(crl.nextUpdate);
  // Tells a list without the revoked element from one whose element is there; the JSON shows the
  // absence as null.
  EXPECT_FALSE(crl.revokedPresent);
  EXPECT_TRUE(crl.extensions.empty());
  EXPECT_FALSE(crl.crlNumber);
  EXPECT_NE(toJson(crl).find("\"revoked\":null"), std::string::npos);
}

// change edits a fresh default Parts, and the list it gives must still be accepted.
struct DeviationRow {
  const char* what;
  std::function<void(Parts&)> change;
  const char* code;
  const char* path;
};

TEST(CrlInspection, DeparturesAreNoted) {
  const DeviationRow rows[] = {
      {"a version of v1 written out", [](Parts& p) { p.version = integer("00"); }, "version-mismatch",
       "tbsCertList.version"},
      {"extensions in a version 1 list",
       [](Parts& p) {
         // With the version left out the list counts as version 1, where extensions do not belong.
         p.version.clear();
         p.extensions = extensionOf("2.5.29.20", false, integer("01"));
       },
       "version-mismatch", "tbsCertList.crlExtensions"},
      {"an entry's serial with a needless zero",
       [](Parts& p) { p.revoked = seq({entryOf("00 10", "241231120000Z")}); }, "non-minimal-integer",
       "tbsCertList.revokedCertificates[0].userCertificate"},
      {"a reason with critical FALSE written out",
       [](Parts& p) {
         // Built without extensionOf, which would omit the FALSE this row is about.
         p.revoked = seq({entryOf("10", "241231120000Z",
                                  seq({oid("2.5.29.21"), boolean(false), octets(hex("0a 01 01"))}))});
       },
       "default-encoded", "tbsCertList.revokedCertificates[0].crlEntryExtensions[0].critical"},
  };
  for (const DeviationRow& row : rows) {
    SCOPED_TRACE(row.what);
    Parts p;
    row.change(p);
    const Crl crl = read(listOf(p));
    bool found = false;
    // Code and path must match on the same deviation; others may be noted beside it.
    for (const Deviation& d : crl.deviations) found = found || (d.code == row.code && d.path == row.path);
    std::string seen;
    for (const Deviation& d : crl.deviations) seen += std::string(d.code) + " at " + d.path + "; ";
    EXPECT_TRUE(found) << seen;
  }
}

// A bad extension value does not refuse the list: the error stays on that extension, and the
// member drawn from it keeps its absent value. The number here is an OCTET STRING instead of an
// INTEGER, and the reason claims one octet but has none.
TEST(CrlInspection, ExtensionValuesThatDoNotDecode) {
  Parts p;
  p.extensions = extensionOf("2.5.29.20", false, hex("04 00"));
  p.revoked = seq({entryOf("10", "241231120000Z", extensionOf("2.5.29.21", false, hex("0a 01")))});
  const Crl crl = read(listOf(p));
  EXPECT_FALSE(crl.crlNumber);
  EXPECT_TRUE(crl.extensions[0].error);
  EXPECT_EQ(crl.revoked[0].reasonCode, -1);
  EXPECT_TRUE(crl.revoked[0].extensions[0].error);
}

// path is a prefix of the reported path, so an empty one accepts any.
struct RefusalRow {
  const char* what;
  std::function<Bytes()> make;
  int32_t code;
  const char* path;
};

TEST(CrlInspection, RefusalsSayWhere) {
  const RefusalRow rows[] = {
      {"cut short", [] { Bytes d = listOf(full()); d.resize(d.size() - 10); return d; }, kMalformed, ""},
      {"no issuer",
       [] {
         // Put together by hand because listOf always writes an issuer; here the signed part ends
         // after its algorithm.
         const Bytes signature = algorithm("1.2.840.10045.4.3.2");
         return seq({seq({integer("01"), signature}), signature, tlv(0x03, hex("00"))});
       },
       kMalformed, "tbsCertList"},
      {"an entry without its date",
       [] {
         Parts p;
         p.revoked = seq({seq({integer("10")})});
         return listOf(p);
       },
       kMalformed, "tbsCertList.revokedCertificates[0]"},
      {"an entry's date of month 13",
       [] {
         Parts p;
         // The text has a UTCTime's shape, year 25 and month 13, so the refusal comes from the
         // value and names the date itself.
         p.revoked = seq({entryOf("10", "251301000000Z")});
         return listOf(p);
       },
       kMalformed, "tbsCertList.revokedCertificates[0].revocationDate"},
      {"a certificate's shape", [] { return seq({seq({explicitTag(0, integer("02"))})}); }, kUnexpectedTag,
       "tbsCertList"},
  };
  for (const RefusalRow& row : rows) {
    SCOPED_TRACE(row.what);
    const Bytes der = row.make();
    Crl crl;
    DecodeError error;
    ASSERT_FALSE(inspectCrl(der.data(), der.size(), crl, error));
    EXPECT_EQ(error.code, row.code) << error.message;
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(error.path.rfind(row.path, 0), 0u) << error.path;
    // The overload without an error argument reports the same refusal by throwing.
    EXPECT_THROW(inspectCrl(der.data(), der.size()), DecodeError);
  }
  Crl crl;
  DecodeError error;
  EXPECT_FALSE(inspectCrl(nullptr, 0, crl, error));
  EXPECT_EQ(error.code, kNullArgument);
}

TEST(CrlInspection, TrailingOctetsAreADeparture) {
  Bytes der = listOf(Parts());
  // One octet after the outer SEQUENCE leaves the list readable, so read still expects success and
  // the octet is only noted.
  der.push_back(0);
  const Crl crl = read(der);
  ASSERT_FALSE(crl.deviations.empty());
  EXPECT_EQ(crl.deviations.back().code, "trailing-data");
}

}  // namespace
}  // namespace velt::inspect
