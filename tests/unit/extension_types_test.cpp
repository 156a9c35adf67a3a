// Tests of the extension value types: for each, a table of encodings that
// decode and of encodings that must not (wrong tags, trailing octets, bad
// lengths, empty lists where one element is the least, out-of-range
// integers), and the decoded components of the interesting rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/der.h"
#include "support/extension_vectors.h"
#include "types/x509/alt_names.h"
#include "types/x509/certificate_policies.h"
#include "types/x509/certificate_transparency.h"
#include "types/x509/crl_distribution_points.h"
#include "types/x509/extension_support.h"
#include "types/x509/information_access.h"
#include "types/x509/key_identifiers.h"
#include "types/x509/key_purposes.h"
#include "types/x509/name_constraints.h"
#include "types/x509/policy_extensions.h"
#include "types/x509/private_key_usage_period.h"
#include "types/x509/tls_feature.h"

namespace velt {
namespace {

using test::der::Bytes;
namespace der = test::der;
namespace ext = test::ext;

// Drives DER encodings, built from hex and small constructors, through the decoder of one
// extension type after another. checkRows takes a table of these rows and compares the status of
// decodeComplete with the expected outcome, while decodeOrFail fills a value whose components a
// test then inspects. The tests share the constant kDns and no changing state, so their order is
// free. The timestamp list at the end is TLS-encoded, not DER, so it has its own builders, row
// type and reader call.
struct Row {
  const char* name;
  Bytes encoding;
  bool decodes;
};

// Every row decoded into a fresh value of type T, exactly as an extension's
// value is: the element must fill the octets.
template <typename T>
void checkRows(const std::vector<Row>& rows) {
  // The value is declared inside the loop, so components left present by one row can't carry over
  // into the next. The trace adds the row's name to a failure, which would otherwise give nothing
  // but this shared line.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    T value;
    const int32_t status = decodeComplete(value, row.encoding.data(), row.encoding.size());
    if (row.decodes) {
      EXPECT_EQ(status, 0);
    } else {
      EXPECT_NE(status, 0);
    }
  }
}

// The value comes back through a reference because ASSERT_EQ can be used only in a function
// returning void. A failed assertion leaves this helper alone; the calling test goes on after it.
template <typename T>
void decodeOrFail(T& value, const Bytes& encoding) {
  ASSERT_EQ(decodeComplete(value, encoding.data(), encoding.size()), 0);
}

// Serves as a valid GeneralName wherever a test needs one and its kind doesn't matter. Its tag is
// [2], as GeneralNamesTest checks.
const Bytes kDns = ext::dns("example.com");

TEST(ExtensionSupportTest, DecodeCompleteWantsTheWholeInput) {
  // The bad rows are near misses of 04 02 AA BB. Length 03 promises one octet more than there is,
  // and a lone 04 has no length octet. The wrong tag row is a well-formed BIT STRING with no
  // unused bits, so the tag is its one reason to fail.
  checkRows<Asn1OctetString>({
      {"exact", der::hex("04 02 AA BB"), true},
      {"trailing octet", der::hex("04 02 AA BB 00"), false},
      {"length past the end", der::hex("04 03 AA BB"), false},
      {"empty input", {}, false},
      {"header only, cut", der::hex("04"), false},
      {"wrong tag", der::hex("03 02 00 BB"), false},
  });
}

TEST(ExtensionSupportTest, BoundedIntegers) {
  // Contents are two's complement, so 128 needs a leading 00: 80 alone would be -128. The same 00
  // makes 2^63 nine octets long, one past the largest int64_t. 00 01 and FF 80 are padded forms of
  // 1 and -128, which DER forbids.
  checkRows<NonNegativeInteger>({
      {"zero", der::hex("02 01 00"), true},
      {"127", der::hex("02 01 7F"), true},
      {"128", der::hex("02 02 00 80"), true},
      {"largest 64-bit", der::hex("02 08 7F FF FF FF FF FF FF FF"), true},
      {"2^63", der::hex("02 09 00 80 00 00 00 00 00 00 00"), false},
      {"negative", der::hex("02 01 FF"), false},
      {"not shortest: leading 00", der::hex("02 02 00 01"), false},
      {"not shortest: leading FF", der::hex("02 02 FF 80"), false},
      {"empty", der::hex("02 00"), false},
  });
  // The accepted range ends at 65535, written 00 FF FF because FF FF would be negative. 01 00 00
  // is 65536, the first value past it, and 80 is -128.
  checkRows<TlsExtensionType>({
      {"5", der::hex("02 01 05"), true},
      {"65535", der::hex("02 03 00 FF FF"), true},
      {"65536", der::hex("02 03 01 00 00"), false},
      {"negative", der::hex("02 01 80"), false},
  });
  NonNegativeInteger n;
  // 01 followed by four zero octets is 2^32. A read cut to 32 bits would give 0, so this value
  // shows that both ways of getting the number keep the upper half.
  decodeOrFail(n, der::hex("02 05 01 00 00 00 00"));
  EXPECT_EQ(n.value(), int64_t{1} << 32);
  int64_t v = 0;
  EXPECT_TRUE(integerToInt64(n, &v));
  EXPECT_EQ(v, int64_t{1} << 32);
}

TEST(GeneralNamesTest, Table) {
  // The alternatives are the context tags [0] to [8], and the second row uses them all in that
  // order. In 30 04 82 03 61 62 the list holds four octets, but its name claims three octets of
  // contents where two are left. A list needs at least one name.
  checkRows<GeneralNames>({
      {"one dNSName", ext::names({kDns}), true},
      {"every kind",
       ext::names({ext::otherName("1.3.6.1.4.1.311.20.2.3", der::tlv(0x0C, der::bytes("u@x"))),
                   ext::rfc822("a@example.com"), kDns, ext::x400("CN", "Org"),
                   ext::directory(ext::nameCn("A")), ext::ediParty("Assigner", "Party"),
                   ext::uri("http://example.com/"), ext::ip("0A 00 00 01"),
                   ext::registeredId("1.2.3.4")}),
       true},
      {"ediPartyName without assigner", ext::names({ext::ediParty("", "Party")}), true},
      {"empty list", ext::names({}), false},
      {"trailing octet", der::cat({ext::names({kDns}), der::hex("00")}), false},
      {"SET in place of SEQUENCE", der::set({kDns}), false},
      {"tag [9] is no alternative", ext::names({der::hex("89 01 00")}), false},
      {"universal IA5String is no alternative", ext::names({der::hex("16 01 61")}), false},
      {"inner length past the list", der::hex("30 04 82 03 61 62"), false},
      {"ediPartyName without partyName", ext::names({der::hex("A5 00")}), false},
      {"otherName value not wrapped in [0]",
       ext::names({der::tlv(0xA0, der::cat({der::oid("1.2.3"), der::hex("0C 01 61")}))}), false},
  });
  GeneralNames names;
  decodeOrFail(names, ext::names({kDns, ext::ip("0A 00 00 01")}));
  // Fatal, because the next lines dereference what at() returns for both positions.
  ASSERT_EQ(names.count(), 2u);
  // inner() is the alternative that was chosen, and its tag number tells which: 2 for a dNSName, 7
  // for an iPAddress.
  EXPECT_EQ(names.at(0)->inner()->tagNumber(), 2);
  EXPECT_EQ(names.at(1)->inner()->tagNumber(), 7);
}

TEST(AuthorityKeyIdentifierTest, Table) {
  // A1 is an implicit tag that takes the place of the SEQUENCE tag of the issuer names, so the
  // directory name stands directly inside it.
  const Bytes full = der::seq({der::hex("80 02 AA BB"),
                               der::tlv(0xA1, ext::directory(ext::nameCn("CA"))),
                               der::hex("82 01 05")});
  // All three components are optional, so an empty SEQUENCE decodes, but those present must come
  // in tag order. A1 00 is different from an absent issuer: the list is there and lacks its one
  // required name.
  checkRows<AuthorityKeyIdentifier>({
      {"key identifier only", der::seq({der::hex("80 02 AA BB")}), true},
      {"all three", full, true},
      {"empty", der::seq({}), true},
      {"serial before key identifier", der::seq({der::hex("82 01 05 80 02 AA BB")}), false},
      {"universal OCTET STRING", der::seq({der::hex("04 02 AA BB")}), false},
      {"empty issuer names", der::seq({der::hex("A1 00")}), false},
      {"trailing octet", der::cat({full, der::hex("00")}), false},
  });
  AuthorityKeyIdentifier aki;
  decodeOrFail(aki, full);
  EXPECT_TRUE(aki.keyIdentifier.isPresent());
  // Counts the contents AA BB, without the tag and length octets.
  EXPECT_EQ(aki.keyIdentifier.contentLength(), 2);
  ASSERT_TRUE(aki.authorityCertIssuer.isPresent());
  EXPECT_EQ(aki.authorityCertIssuer.count(), 1u);
  EXPECT_TRUE(aki.authorityCertSerialNumber.isPresent());
  EXPECT_EQ(aki.authorityCertSerialNumber.toInt(), 5);
}

TEST(ExtKeyUsageSyntaxTest, Table) {
  // 06 00 has the right tag but no contents, and an object identifier needs at least one octet.
  checkRows<ExtKeyUsageSyntax>({
      {"serverAuth, clientAuth",
       der::seq({der::oid("1.3.6.1.5.5.7.3.1"), der::oid("1.3.6.1.5.5.7.3.2")}), true},
      {"empty", der::seq({}), false},
      {"NULL element", der::seq({der::null()}), false},
      {"empty identifier", der::seq({der::hex("06 00")}), false},
  });
}

TEST(CrlDistributionPointsTest, Table) {
  // The outer A0 is the distributionPoint component, explicit because a CHOICE has no tag of its
  // own to replace. The inner A0 selects the full name and replaces the SEQUENCE tag of its list
  // of names.
  const Bytes fullName = der::tlv(0xA0, der::tlv(0xA0, ext::uri("http://example.com/ca.crl")));
  // The inner A1 selects the name relative to the issuer and replaces the SET tag of a relative
  // distinguished name, so the SEQUENCE within it is one attribute: type and value.
  const Bytes relative =
      der::tlv(0xA0, der::tlv(0xA1, der::seq({der::oid("2.5.4.3"), der::tlv(0x0C, der::bytes("X"))})));
  const Bytes everything = der::seq({fullName, der::hex("81 02 05 60"),
                                     der::tlv(0xA2, ext::directory(ext::nameCn("CA")))});
  // A distribution point may be empty since its components are optional, but the list around it
  // may not. A0 02 A0 00 selects a full name that holds no names, and A2 matches neither
  // alternative.
  checkRows<CRLDistributionPoints>({
      {"full name", der::seq({der::seq({fullName})}), true},
      {"relative name", der::seq({der::seq({relative})}), true},
      {"every component", der::seq({everything}), true},
      {"empty distribution point", der::seq({der::seq({})}), true},
      {"empty list", der::seq({}), false},
      {"empty full name", der::seq({der::seq({der::hex("A0 02 A0 00")})}), false},
      {"unknown name kind [2]", der::seq({der::seq({der::hex("A0 02 A2 00")})}), false},
      {"reasons before the name",
       der::seq({der::tlv(0x30, der::cat({der::hex("81 02 05 60"), fullName}))}), false},
      {"trailing octet", der::cat({der::seq({der::seq({fullName})}), der::hex("00")}), false},
  });
  CRLDistributionPoints points;
  decodeOrFail(points, der::seq({everything, der::seq({relative})}));
  ASSERT_EQ(points.count(), 2u);
  DistributionPoint* first = points.at(0);
  ASSERT_TRUE(first->distributionPoint.isPresent());
  EXPECT_EQ(first->distributionPoint.inner()->tagNumber(), 0);
  EXPECT_TRUE(first->reasons.isPresent());
  // Contents 05 60 mean five unused bits and the bits 011. Bit n of the string becomes 1 << n, so
  // bits 1 and 2 give 2 + 4 = 6.
  EXPECT_EQ(first->reasons.bitsAsInt(), 0x06);  // keyCompromise, cACompromise
  EXPECT_TRUE(first->cRLIssuer.isPresent());
  EXPECT_EQ(points.at(1)->distributionPoint.inner()->tagNumber(), 1);
  // Bit 8 is the last named reason; a number past it gives null, not an empty string.
  EXPECT_STREQ(reasonFlagName(8), "aACompromise");
  EXPECT_EQ(reasonFlagName(9), nullptr);
}

TEST(InfoAccessSyntaxTest, Table) {
  const Bytes ocsp = der::seq({der::oid("1.3.6.1.5.5.7.48.1"), ext::uri("http://ocsp.example.com")});
  // An access description is exactly a method and one location, so both the missing and the
  // surplus location must fail.
  checkRows<InfoAccessSyntax>({
      {"ocsp", der::seq({ocsp}), true},
      {"directory location",
       der::seq({der::seq({der::oid("1.3.6.1.5.5.7.48.2"), ext::directory(ext::nameCn("A"))})}),
       true},
      {"empty list", der::seq({}), false},
      {"location missing", der::seq({der::seq({der::oid("1.3.6.1.5.5.7.48.1")})}), false},
      {"two locations", der::seq({der::seq({der::oid("1.3.6.1.5.5.7.48.1"), kDns, kDns})}), false},
  });
}

TEST(CertificatePoliciesTest, Table) {
  const Bytes cps = der::seq({der::oid("1.3.6.1.5.5.7.2.1"), der::tlv(0x16, der::bytes("http://cps"))});
  const Bytes notice = der::seq(
      {der::oid("1.3.6.1.5.5.7.2.2"),
       der::seq({der::seq({der::tlv(0x0C, der::bytes("Org")), der::seq({der::integer("01"), der::integer("02")})}),
                 der::tlv(0x1A, der::bytes("Visible text"))})});
  // An identifier with no known qualifier type. The octet 00 inside the constructed A5 is not a
  // complete element, so this decodes only if the contents are taken as they are.
  const Bytes other = der::seq({der::oid("1.2.3.4"), der::hex("A5 01 00")});
  const Bytes policy = der::seq({der::oid("2.23.140.1.2.1"), der::seq({cps, notice, other})});
  // The qualifier's identifier decides which type its value must have, hence the refusal of a
  // UTF8String for a cps. Both parts of a user notice are optional, but a notice reference that is
  // present needs its numbers as well as the organization.
  checkRows<CertificatePolicies>({
      {"identifier only", der::seq({der::seq({der::oid("2.5.29.32.0")})}), true},
      {"cps, user notice, other", der::seq({policy}), true},
      {"explicit text as BMPString",
       der::seq({der::seq({der::oid("1.2.3"),
                           der::seq({der::seq({der::oid("1.3.6.1.5.5.7.2.2"),
                                               der::seq({der::tlv(0x1E, der::hex("00 41"))})})})})}),
       true},
      {"empty user notice",
       der::seq({der::seq({der::oid("1.2.3"),
                           der::seq({der::seq({der::oid("1.3.6.1.5.5.7.2.2"), der::seq({})})})})}),
       true},
      {"empty list", der::seq({}), false},
      {"empty qualifier list", der::seq({der::seq({der::oid("1.2.3"), der::seq({})})}), false},
      {"cps as UTF8String",
       der::seq({der::seq({der::oid("1.2.3"),
                           der::seq({der::seq({der::oid("1.3.6.1.5.5.7.2.1"), der::tlv(0x0C, der::bytes("x"))})})})}),
       false},
      {"explicit text as PrintableString",
       der::seq({der::seq({der::oid("1.2.3"),
                           der::seq({der::seq({der::oid("1.3.6.1.5.5.7.2.2"),
                                               der::seq({der::tlv(0x13, der::bytes("x"))})})})})}),
       false},
      {"notice numbers missing",
       der::seq({der::seq({der::oid("1.2.3"),
                           der::seq({der::seq({der::oid("1.3.6.1.5.5.7.2.2"),
                                               der::seq({der::seq({der::tlv(0x0C, der::bytes("O"))})})})})})}),
       false},
      {"qualifier missing", der::seq({der::seq({der::oid("1.2.3"), der::seq({der::seq({der::oid("1.2.4")})})})}),
       false},
  });
  CertificatePolicies policies;
  decodeOrFail(policies, der::seq({policy}));
  ASSERT_EQ(policies.count(), 1u);
  PolicyInformation* info = policies.at(0);
  ASSERT_TRUE(info->policyQualifiers.isPresent());
  ASSERT_EQ(info->policyQualifiers.count(), 3u);
  EXPECT_EQ(info->policyQualifiers.at(0)->qualifier.inner()->tagNumber(), kTagIa5String);
  // The cast shows that the identifier led to a real UserNotice and not to a generic value with
  // the same tag.
  auto* userNotice = dynamic_cast<UserNotice*>(info->policyQualifiers.at(1)->qualifier.inner());
  ASSERT_NE(userNotice, nullptr);
  EXPECT_TRUE(userNotice->noticeRef.isPresent());
  EXPECT_EQ(userNotice->noticeRef.noticeNumbers.count(), 2u);
  ASSERT_NE(userNotice->explicitText.inner(), nullptr);
  EXPECT_EQ(userNotice->explicitText.inner()->tagNumber(), kTagVisibleString);
  // The value under the unknown identifier is kept, with its tag [5], and not dropped.
  Asn1Value* kept = info->policyQualifiers.at(2)->qualifier.inner();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->tagNumber(), 5);
}

TEST(PolicyMappingsTest, Table) {
  checkRows<PolicyMappings>({
      {"one mapping", der::seq({der::seq({der::oid("1.2.3"), der::oid("1.2.4")})}), true},
      {"empty list", der::seq({}), false},
      {"half a mapping", der::seq({der::seq({der::oid("1.2.3")})}), false},
  });
}

TEST(PolicyConstraintsTest, Table) {
  // 80 01 FF is -1. The swapped row holds the same two components as the first one, so order alone
  // makes it fail.
  checkRows<PolicyConstraints>({
      {"both", der::seq({der::hex("80 01 00 81 01 02")}), true},
      {"inhibit only", der::seq({der::hex("81 01 02")}), true},
      {"empty", der::seq({}), true},
      {"negative", der::seq({der::hex("80 01 FF")}), false},
      {"universal INTEGER", der::seq({der::hex("02 01 00")}), false},
      {"swapped", der::seq({der::hex("81 01 02 80 01 00")}), false},
  });
  PolicyConstraints constraints;
  decodeOrFail(constraints, der::seq({der::hex("81 01 02")}));
  // With [0] absent, the element tagged [1] must land in the second component and leave the first
  // one untouched.
  EXPECT_FALSE(constraints.requireExplicitPolicy.isPresent());
  ASSERT_TRUE(constraints.inhibitPolicyMapping.isPresent());
  EXPECT_EQ(constraints.inhibitPolicyMapping.value(), 2);
  checkRows<InhibitAnyPolicy>({
      {"zero", der::hex("02 01 00"), true},
      {"negative", der::hex("02 01 FE"), false},
      {"BOOLEAN", der::hex("01 01 00"), false},
  });
}

TEST(NameConstraintsTest, Table) {
  const Bytes subtree = der::seq({ext::dns(".example.com")});
  const Bytes ipSubtree = der::seq({ext::ip("0A 00 00 00 FF 00 00 00")});
  // 80 01 00 writes out the minimum's default of 0. DER would omit it, yet the row must decode.
  // Base is the one component a subtree can't lack.
  checkRows<NameConstraints>({
      {"permitted", der::seq({der::tlv(0xA0, subtree)}), true},
      {"both, with minimum and maximum",
       der::seq({der::tlv(0xA0, subtree),
                 der::tlv(0xA1, der::seq({ext::dns("bad.example"), der::hex("80 01 00 81 01 03")}))}),
       true},
      {"ip subtree", der::seq({der::tlv(0xA1, ipSubtree)}), true},
      {"empty", der::seq({}), true},
      {"empty permitted list", der::seq({der::hex("A0 00")}), false},
      {"negative maximum", der::seq({der::tlv(0xA0, der::seq({kDns, der::hex("81 01 FF")}))}), false},
      {"subtree without base", der::seq({der::tlv(0xA0, der::seq({}))}), false},
  });
  NameConstraints constraints;
  decodeOrFail(constraints, der::seq({der::tlv(0xA1, der::seq({kDns, der::hex("81 01 03")}))}));
  EXPECT_FALSE(constraints.permittedSubtrees.isPresent());
  ASSERT_TRUE(constraints.excludedSubtrees.isPresent());
  GeneralSubtree* first = constraints.excludedSubtrees.at(0);
  EXPECT_FALSE(first->minimum.isPresent());
  // An absent minimum still reads as its default, 0, so isPresent() is what tells it from a
  // written zero.
  EXPECT_EQ(first->minimum.value(), 0);
  ASSERT_TRUE(first->maximum.isPresent());
  EXPECT_EQ(first->maximum.value(), 3);
}

TEST(PrivateKeyUsagePeriodTest, Table) {
  // The times carry the implicit tags [0] and [1] in place of the GeneralizedTime tag, so a time
  // under its universal tag matches neither component.
  checkRows<PrivateKeyUsagePeriod>({
      {"both", der::seq({der::tlv(0x80, der::bytes("20250101000000Z")), der::tlv(0x81, der::bytes("20260101000000Z"))}),
       true},
      {"notAfter only", der::seq({der::tlv(0x81, der::bytes("20260101000000Z"))}), true},
      {"universal GeneralizedTime", der::seq({der::generalizedTime("20250101000000Z")}), false},
  });
}

TEST(TlsFeaturesTest, Table) {
  // Unlike most lists above, this one may be empty. Its elements keep the range 0 to 65535: 01 00
  // 00 is 65536 and FF is -1.
  checkRows<TlsFeatures>({
      {"status_request", der::seq({der::integer("05")}), true},
      {"two", der::seq({der::integer("05"), der::integer("11")}), true},
      {"empty", der::seq({}), true},
      {"too large", der::seq({der::integer("01 00 00")}), false},
      {"negative", der::seq({der::integer("FF")}), false},
  });
}

TEST(PrecertificatePoisonTest, Table) {
  checkRows<PrecertificatePoison>({
      {"NULL", der::hex("05 00"), true},
      {"NULL with contents", der::hex("05 01 00"), false},
      {"OCTET STRING", der::hex("04 00"), false},
  });
}

// SignedCertificateTimestampList: the TLS encoding inside the OCTET STRING.
Bytes u16(size_t n) { return {static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)}; }
// A TLS vector: a big-endian two-octet length, then that many octets.
Bytes vector16(const Bytes& contents) { return der::cat({u16(contents.size()), contents}); }
// Lays out version, 32-octet log id, 8-octet timestamp, extensions, hash and signature algorithm,
// and signature. With no extensions and a four-octet signature that is 1 + 32 + 8 + 2 + 2 + 6 = 51
// octets.
Bytes sct(uint8_t version, const Bytes& extensions, const Bytes& signature) {
  return der::cat({{version}, Bytes(32, 0x11), der::hex("00 00 01 80 00 00 00 01"), vector16(extensions),
                   der::hex("04 03"), vector16(signature)});
}

TEST(SignedCertificateTimestampsTest, Table) {
  const Bytes one = sct(0, {}, der::hex("30 02 AA BB"));
  struct TlsRow {
    const char* name;
    Bytes octets;
    int count;  // -1: does not read
  };
  // The inner vector16 gives an entry its length, the outer one the list: 51 octets become 53,
  // then 55. A list length of 52 leaves an octet over and 54 wants one more. The version octet is
  // 0 for version 1, so sct(1, ...) is version 2. Its empty signature is not what fails, as the
  // second row has one too and reads.
  const TlsRow rows[] = {
      {"one", vector16(vector16(one)), 1},
      {"two, one with extensions", vector16(der::cat({vector16(one), vector16(sct(0, der::hex("01 02"), {}))})),
       2},
      {"empty list", vector16({}), -1},
      {"empty entry", vector16(vector16({})), -1},
      {"no octets", {}, -1},
      {"list length one short", der::cat({u16(vector16(one).size() - 1), vector16(one)}), -1},
      {"list length one long", der::cat({u16(vector16(one).size() + 1), vector16(one)}), -1},
      {"octet after the list", der::cat({vector16(vector16(one)), der::hex("00")}), -1},
      {"entry length past the list", vector16(der::cat({u16(one.size() + 1), one})), -1},
      {"octet after the signature", vector16(vector16(der::cat({one, der::hex("00")}))), -1},
      {"signature cut", vector16(vector16(Bytes(one.begin(), one.end() - 1))), -1},
      {"version 2", vector16(vector16(sct(1, {}, {}))), -1},
      {"log id cut", vector16(vector16(der::cat({{0}, Bytes(20, 0x11)}))), -1},
  };
  for (const TlsRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<SignedCertificateTimestampEntry> entries;
    test::ExactBlock block(row.octets);
    const int32_t status = readSignedCertificateTimestamps(block.data(), row.octets.size(), entries);
    if (row.count < 0) {
      EXPECT_NE(status, 0);
    } else {
      ASSERT_EQ(status, 0);
      EXPECT_EQ(entries.size(), static_cast<size_t>(row.count));
    }
  }
  std::vector<SignedCertificateTimestampEntry> entries;
  const Bytes list = vector16(vector16(one));
  ASSERT_EQ(readSignedCertificateTimestamps(list.data(), list.size(), entries), 0);
  ASSERT_EQ(entries.size(), 1u);
  const SignedCertificateTimestampEntry& e = entries[0];
  EXPECT_EQ(e.version, 0);
  EXPECT_EQ(e.logId.size, 32u);
  EXPECT_EQ(e.logId.data[0], 0x11);
  // The octets 00 00 01 80 00 00 00 01 read big-endian. Both halves are nonzero, so a lost upper
  // half or a swapped order would show.
  EXPECT_EQ(e.timestamp, 0x0000018000000001ull);
  EXPECT_EQ(e.extensions.size, 0u);
  // Of the octets 04 03, the hash algorithm comes first and the signature algorithm second.
  EXPECT_EQ(e.hashAlgorithm, 4);
  EXPECT_EQ(e.signatureAlgorithm, 3);
  EXPECT_EQ(test::toHex(e.signature.data, e.signature.size), "30 02 AA BB");
  EXPECT_STREQ(tlsHashAlgorithmName(4), "sha256");
  EXPECT_STREQ(tlsSignatureAlgorithmName(3), "ecdsa");
  // Numbers without a name give null, so a caller must check before using the text.
  EXPECT_EQ(tlsSignatureAlgorithmName(5), nullptr);
  EXPECT_EQ(tlsHashAlgorithmName(7), nullptr);
}

}  // namespace
}  // namespace velt
