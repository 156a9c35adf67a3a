// Model values from the tree's values: the string types as UTF-8, integers of any size, times as UTC instants, and names
// with their RFC 4514 texts.
#include "inspect/value_text.h"

#include <gtest/gtest.h>

#include <string>

#include "primitives/asn1_time.h"
#include "runtime/element_spans.h"
#include "support/certificate_builder.h"
#include "support/hex.h"
#include "types/x509/name.h"

namespace velt::inspect {
namespace {

namespace der = velt::test::der;
using der::Bytes;

TEST(StringToUtf8, Table) {
  struct Row {
    const char* name;
    int32_t tag;
    const char* hex;
    std::string utf8;
  };
  // In the results EF BF BD is U+FFFD, which replaces one unreadable unit while the rest is kept:
  // D83D without a partner is replaced, and the 0041 after it still gives A. D83D DE00 is 0x10000
  // + 0x3D * 0x400 + 0x200 = U+1F600. Some literals are split because a hex escape swallows every
  // hex digit that follows, such as the b after BD.
  const Row rows[] = {
      {"UTF8String as it stands", 12, "e6b58be8af95", "\xE6\xB5\x8B\xE8\xAF\x95"},
      {"UTF8String ill-formed octet", 12, "61ff62", "a\xEF\xBF\xBD" "b"},
      {"BMPString", 30, "6d4b8bd5", "\xE6\xB5\x8B\xE8\xAF\x95"},
      {"BMPString surrogate pair", 30, "d83dde00", "\xF0\x9F\x98\x80"},
      {"BMPString lone surrogate", 30, "d83d0041", "\xEF\xBF\xBD" "A"},
      {"BMPString odd length", 30, "004100", "A\xEF\xBF\xBD"},
      {"UniversalString", 28, "0000004100006d4b", "A\xE6\xB5\x8B"},
      {"UniversalString beyond U+10FFFF", 28, "00110000", "\xEF\xBF\xBD"},
      {"UniversalString cut short", 28, "000000", "\xEF\xBF\xBD"},
      {"TeletexString as Latin-1", 20, "4dfc6c6c6572", "M\xC3\xBCller"},
      {"PrintableString", 19, "41422d31", "AB-1"},
      {"IA5String high octet", 22, "61e9", "a\xEF\xBF\xBD"},
      {"NumericString", 18, "3132203334", "12 34"},
      {"VisibleString", 26, "7e21", "~!"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(stringTypeName(row.tag), nullptr);
    const Bytes octets = der::hex(row.hex);
    EXPECT_EQ(stringToUtf8(row.tag, octets.data(), octets.size()), row.utf8);
  }
  EXPECT_EQ(stringTypeName(2), nullptr);
  EXPECT_STREQ(stringTypeName(26), "VisibleString");
}

// The top two bits of the first argument pick the class: 00, 40, 80 and C0 are universal,
// application, context-specific and private. A universal number without a type name gets the
// bracketed form, and a context tag shows its number alone.
TEST(ElementTypeName, ClassesAndNumbers) {
  EXPECT_EQ(elementTypeName(0x00, 16), "SEQUENCE");
  EXPECT_EQ(elementTypeName(0x00, 2), "INTEGER");
  EXPECT_EQ(elementTypeName(0x00, 99), "[UNIVERSAL 99]");
  EXPECT_EQ(elementTypeName(0x80, 0), "[0]");
  EXPECT_EQ(elementTypeName(0x40, 1), "[APPLICATION 1]");
  EXPECT_EQ(elementTypeName(0xC0, 2), "[PRIVATE 2]");
}

TEST(IntegerOf, Table) {
  struct Row {
    const char* name;
    const char* hex;
    const char* decimal;
  };
  // Contents are two's complement, most significant octet first: 0080 is 128, since the leading 00
  // keeps the sign positive, and ff7f is 0xFF7F - 0x10000 = -129. In 10^18 the two lower groups of
  // nine digits are all zeros and must still be written in full. Minus 2^247 has no positive
  // counterpart in 31 octets, which puts the negation to the test.
  const Row rows[] = {
      {"zero", "00", "0"},
      {"one", "01", "1"},
      {"minus one", "ff", "-1"},
      {"sign octet", "0080", "128"},
      {"minus 128", "80", "-128"},
      {"minus 129", "ff7f", "-129"},
      {"2^64", "010000000000000000", "18446744073709551616"},
      {"minus 2^64", "ff0000000000000000", "-18446744073709551616"},
      {"20-octet serial", "7fffffffffffffffffffffffffffffffffffffff",
       "730750818665451459101842416358141509827966271487"},
      {"a billion exactly (chunk boundary)", "3b9aca00", "1000000000"},
      {"31 octets, the longest converted on the stack",
       "7fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
       "226156424291633194186662080095093570025917938800079226639565593765455331327"},
      {"32 octets, the shortest converted by the halving road",
       "7fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
       "57896044618658097711785492504343953926634992332820282019728792003956564819967"},
      {"10^18: zero chunks below the top one",
       "0de0b6b3a7640000",
       "1000000000000000000"},
      {"minus 2^247",
       "80000000000000000000000000000000000000000000000000000000000000",
       "-226156424291633194186662080095093570025917938800079226639565593765455331328"},
      {"empty contents", "", "0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes octets = der::hex(row.hex);
    const Integer value = integerOf(octets.data(), octets.size());
    // hex gives the content octets as they stand, with any leading 00 or ff; empty contents give
    // an empty hex but the decimal 0.
    EXPECT_EQ(value.hex, row.hex);
    EXPECT_EQ(value.decimal(), row.decimal);
  }
}

// The decimal stops at kMaxDecimalOctets content octets; hex goes on.
TEST(IntegerOf, DecimalUpToItsCap) {
  Bytes octets(Integer::kMaxDecimalOctets, 0xFF);
  octets[0] = 0x7F;  // 2^8191 - 1, the largest value with a decimal
  const Integer largest = integerOf(octets.data(), octets.size());
  // The lines below dereference the optional, so a missing decimal has to end the test here.
  ASSERT_TRUE(largest.decimal().has_value());
  // 8191 * log10(2) is about 2465.7, hence 2466 digits; of these the first and last six are
  // compared.
  EXPECT_EQ(largest.decimal()->size(), 2466u);
  EXPECT_EQ(largest.decimal()->substr(0, 6), "545374");
  EXPECT_EQ(largest.decimal()->substr(2460), "896447");
  // The extra 00 leaves the number unchanged but makes the contents one octet longer: the cap is
  // on the octet count, not on the value.
  octets.insert(octets.begin(), 0x00);
  const Integer beyond = integerOf(octets.data(), octets.size());
  EXPECT_FALSE(beyond.decimal().has_value());
  EXPECT_EQ(beyond.hex.size(), 2 * octets.size());
}

TEST(TimeOf, Table) {
  struct Row {
    const char* name;
    const char* text;
    bool generalized;
    const char* expected;  // nullptr: refused
  };
  // Two-digit years from 50 up belong to 19xx and the rest to 20xx. An offset is subtracted to get
  // UTC: 12:00 at +0800 is 04:00, and 23:00 at -0130 is 00:30 on the next day. 2000 has a February
  // 29, being divisible by 400, and 2100 has none. Seconds may be absent in a UTCTime but not in a
  // GeneralizedTime, and fraction digits are kept as written, so .500 does not shrink to .5.
  const Row rows[] = {
      {"UTCTime 50 is 1950", "500101000000Z", false, "1950-01-01T00:00:00Z"},
      {"UTCTime 49 is 2049", "491231235959Z", false, "2049-12-31T23:59:59Z"},
      {"UTCTime 99 is 1999", "991231235959Z", false, "1999-12-31T23:59:59Z"},
      {"UTCTime 00 is 2000", "000229120000Z", false, "2000-02-29T12:00:00Z"},
      {"UTCTime without seconds", "2501011200Z", false, "2025-01-01T12:00:00Z"},
      {"UTCTime with an offset", "250101120000+0800", false, "2025-01-01T04:00:00Z"},
      {"UTCTime negative offset crossing a day", "251231230000-0130", false,
       "2026-01-01T00:30:00Z"},
      {"GeneralizedTime", "20500101000000Z", true, "2050-01-01T00:00:00Z"},
      {"GeneralizedTime fraction kept", "20250101120000.125Z", true,
       "2025-01-01T12:00:00.125Z"},
      {"GeneralizedTime fraction with trailing zeros", "20250101120000.500Z", true,
       "2025-01-01T12:00:00.500Z"},
      {"GeneralizedTime before 1970", "19691231235959Z", true, "1969-12-31T23:59:59Z"},
      {"GeneralizedTime year 9999", "99991231235959Z", true, "9999-12-31T23:59:59Z"},
      {"GeneralizedTime year 0001", "00010101000000Z", true, "0001-01-01T00:00:00Z"},
      {"month 13", "251301000000Z", false, nullptr},
      {"April 31", "250431000000Z", false, nullptr},
      {"February 29 of 2100", "21000229000000Z", true, nullptr},
      {"hour 24", "250101240000Z", false, nullptr},
      {"second 60", "250101235960Z", false, nullptr},
      {"no zone", "250101000000", false, nullptr},
      {"octets after the zone", "250101000000ZZ", false, nullptr},
      {"GeneralizedTime without seconds", "202501011200Z", true, nullptr},
      {"empty fraction", "20250101120000.Z", true, nullptr},
      {"a letter in a field", "25O101000000Z", false, nullptr},
      {"too short", "2501Z", false, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string text = row.text;
    Time time;
    const bool ok = timeOf(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                           row.generalized, time);
    EXPECT_EQ(ok, row.expected != nullptr);
    if (ok && row.expected) {
      EXPECT_EQ(timeText(time), row.expected);
      EXPECT_EQ(time.generalized, row.generalized);
    }
  }
}

TEST(TimeOf, TheFormIsTheValuesClassNotItsTag) {
  struct Row {
    const char* name;
    uint8_t identifier;  // 18 or 17 for the universal tag, else a context tag
    const char* text;
    bool generalized;
    const char* expected;
  };
  // The identifier 80 appears with both classes: once a context tag has replaced 18 or 17, the
  // octets no longer say which kind of time they hold, so the decoding class has to.
  const Row rows[] = {
      {"GeneralizedTime", 0x18, "20250102030405Z", true, "2025-01-02T03:04:05Z"},
      {"[0] GeneralizedTime", 0x80, "20250102030405Z", true, "2025-01-02T03:04:05Z"},
      {"[1] GeneralizedTime with a fraction", 0x81, "20260102030405.5Z", true,
       "2026-01-02T03:04:05.5Z"},
      {"UTCTime", 0x17, "250102030405Z", false, "2025-01-02T03:04:05Z"},
      {"[0] UTCTime", 0x80, "250102030405Z", false, "2025-01-02T03:04:05Z"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes element = der::tlv(row.identifier, der::bytes(row.text));
    Asn1GeneralizedTime generalized;
    Asn1UtcTime utc;
    // The conditional needs one type for both branches, so one side is cast to the base and the
    // other converts to it. The reference still names the derived object, whose class decides the
    // form.
    Asn1Time& value = row.generalized ? static_cast<Asn1Time&>(generalized) : utc;
    // The low five bits are the tag number, so 0x81 gives [1]. The tag is set before decode, which
    // expects to find it in the identifier.
    if (row.identifier & 0x80) value.setContextTag(row.identifier & 0x1F, false);
    ASSERT_EQ(value.decode(element.data(), static_cast<int32_t>(element.size())), 0);
    Time time;
    ASSERT_TRUE(timeOf(value, time));
    EXPECT_EQ(time.generalized, row.generalized);
    EXPECT_EQ(timeText(time), row.expected);
  }
}

// A Name decoded from its encoding, then read into the model.
Name modelOf(const Bytes& encoding) {
  // The scope is declared first so that it is open during both decode and nameOf. velt::Name, the
  // decoded tree, must be qualified, because plain Name here is the model type of velt::inspect.
  ElementSpanScope spans(encoding.data(), encoding.size());
  velt::Name tree;
  EXPECT_EQ(tree.decode(encoding.data(), static_cast<int32_t>(encoding.size()), nullptr,
                        kFormatBinary),
            0);
  Name out;
  nameOf(tree, out);
  EXPECT_EQ(out.der, encoding);
  return out;
}

TEST(NameOf, AttributesInEncodingOrderAndTheTextLastFirst) {
  const Bytes encoding = der::name(
      {der::rdn({der::attr("2.5.4.6", der::kPrintable, "CN")}),
       der::rdn({der::attr("2.5.4.10", der::kUtf8, "\xE7\xA4\xBA\xE4\xBE\x8B")}),
       der::rdn({der::attr("2.5.4.11", der::kPrintable, "A"),
                 der::attr("2.5.4.3", der::kBmp, std::string("\x00" "B", 2))}),
       der::rdn({der::attr("1.2.840.113549.1.9.1", der::kIa5, "a@example.com")})});
  const Name name = modelOf(encoding);
  ASSERT_EQ(name.rdns.size(), 4u);
  ASSERT_EQ(name.rdns[2].size(), 2u);
  EXPECT_EQ(name.rdns[0][0].oid, "2.5.4.6");
  EXPECT_EQ(name.rdns[0][0].name, "C");
  EXPECT_EQ(name.rdns[0][0].type, "PrintableString");
  EXPECT_EQ(name.rdns[0][0].value, std::string("CN"));
  // The attribute's der covers the value element alone, tag and length included: 13 02 and the two
  // letters 43 4E.
  EXPECT_EQ(hexText(name.octetsOf(name.rdns[0][0].der)), "1302434e");
  EXPECT_EQ(name.rdns[2][1].type, "BMPString");
  EXPECT_EQ(name.rdns[2][1].value, std::string("B"));
  EXPECT_EQ(name.rdns[3][0].type, "IA5String");
  // RDNs are written last first, but the two attributes within one RDN keep their order, so OU=A
  // stays in front of CN=B.
  EXPECT_EQ(name.rfc4514,
            "emailAddress=a@example.com,OU=A+CN=B,O=\xE7\xA4\xBA\xE4\xBE\x8B,C=CN");
}

TEST(NameOf, Rfc4514Escaping) {
  struct Row {
    const char* name;
    std::string value;
    std::string text;
  };
  // Specials such as the comma are escaped wherever they stand, a space only at either end and a
  // hash only at the front. Control characters turn into a backslash and two hex digits. The
  // lengths of 3 are needed where a zero octet would end the literal early, and the b after \x01
  // stands apart because it is a hex digit itself.
  const Row rows[] = {
      {"plain", "Velt", "CN=Velt"},
      {"specials", "a,b+c\"d\\e<f>g;h", "CN=a\\,b\\+c\\\"d\\\\e\\<f\\>g\\;h"},
      {"equals sign needs no escape", "a=b", "CN=a=b"},
      {"leading space and trailing space", " x ", "CN=\\ x\\ "},
      {"leading hash", "#1", "CN=\\#1"},
      {"inner hash and spaces kept", "a # b", "CN=a # b"},
      {"control character", std::string("a\x01" "b", 3), "CN=a\\01b"},
      {"zero octet", std::string("a\0b", 3), "CN=a\\00b"},
      {"non-ASCII kept", "\xC3\xBC", "CN=\xC3\xBC"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Name name = modelOf(der::name({der::rdn({der::attr("2.5.4.3", der::kUtf8, row.value)})}));
    EXPECT_EQ(name.rfc4514, row.text);
  }
}

TEST(NameOf, UnknownTypeByDottedText) {
  const Name name = modelOf(der::name({der::rdn({der::attr("1.2.3.4", der::kUtf8, "x")})}));
  // A type without a known short name leaves name empty, and the text falls back to the dotted
  // identifier.
  EXPECT_EQ(name.rdns[0][0].name, "");
  EXPECT_EQ(name.rfc4514, "1.2.3.4=x");
}

TEST(NameOf, EmptyName) {
  // 3000 is a SEQUENCE of length zero: a valid name with no RDNs and an empty text, not a failure.
  const Name name = modelOf(der::hex("3000"));
  EXPECT_TRUE(name.rdns.empty());
  EXPECT_EQ(name.rfc4514, "");
}

}  // namespace
}  // namespace velt::inspect
