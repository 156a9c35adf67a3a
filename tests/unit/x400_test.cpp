// Tests of the X.400 address types: the ORAddress with its built-in
// attributes, the extension attributes with their type names, the value
// factory for types 1 to 23 and every value type it creates.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "primitives/asn1_string.h"
#include "runtime/asn1_errors.h"
#include "support/asn1_hex.h"
#include "support/hex.h"
#include "types/x400/extension_attributes.h"
#include "types/x400/extension_values.h"
#include "types/x400/or_address.h"

namespace velt {
namespace {

using test::decodeHex;
using test::fromHex;
using test::rendered;
using test::toHex;

// Measures and encodes a decoded value; the octets must be those it came from.
void expectRoundTrip(Asn1Value& value, const std::string& hex) {
  // The expected text also goes through fromHex and toHex, so spacing and letter case in a table
  // row cannot cause a mismatch; only the octets are compared.
  EXPECT_EQ(test::encodeHex(value), toHex(fromHex(hex)));
}

// An ExtensionAttribute whose one-octet type is type (-128 to 127) and whose
// [1] holds valueHex (at most 120 octets, so that short lengths do).
std::string extensionAttributeHex(int type, const std::string& valueHex) {
  // Builds the attribute from the inside out, because each length octet needs the size of what it
  // covers. Type 1 with value "13 02 55 53" gives the inner octets 80 01 01 A1 04 13 02 55 53,
  // nine in all, and so the whole 30 09 80 01 01 A1 04 13 02 55 53.
  const std::vector<uint8_t> value = fromHex(valueHex);
  // 0x80 is the primitive context tag [0] for the type and 0xA1 the constructed context tag [1]
  // around the value. Masking with 0xFF keeps the two's complement octet, so type -1 is written as
  // FF.
  std::vector<uint8_t> inner = {0x80, 0x01, static_cast<uint8_t>(type & 0xFF), 0xA1,
                                static_cast<uint8_t>(value.size())};
  inner.insert(inner.end(), value.begin(), value.end());
  // The five octets of tags, lengths and type come on top of the value, so a value of 120 octets
  // makes 125 here. Above 127 a single octet would no longer be a valid short length, and the cast
  // would not report it.
  std::vector<uint8_t> whole = {0x30, static_cast<uint8_t>(inner.size())};
  whole.insert(whole.end(), inner.begin(), inner.end());
  return toHex(whole);
}

// ---------------------------------------------------------------------------
// Construction

TEST(X400Test, FreshOrAddressHasEverythingAbsent) {
  ORAddress address;
  // The standard attributes are the mandatory part of the address and count as present even before
  // decoding, while the two lists after them start out absent.
  EXPECT_TRUE(address.builtInStandardAttributes().isPresent());
  EXPECT_FALSE(address.builtInDomainDefinedAttributes().isPresent());
  EXPECT_FALSE(address.extensionAttributes().isPresent());
  BuiltInStandardAttributes& standard = address.builtInStandardAttributes();
  // The count is asserted before the loop, so a changed component list stops the test here. Each
  // of the nine components is optional, which is why an empty SEQUENCE is accepted as standard
  // attributes in the decode table below.
  ASSERT_EQ(standard.componentCount(), 9u);
  for (size_t i = 0; i < standard.componentCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(standard.component(i)->isOptional());
    EXPECT_FALSE(standard.component(i)->isPresent());
  }
  // A CHOICE that has not been decoded has no chosen alternative, and inner() reports that as
  // null. Code that follows inner() has to check for it.
  EXPECT_EQ(standard.countryName().inner(), nullptr);
  EXPECT_EQ(standard.administrationDomainName().inner(), nullptr);
  EXPECT_EQ(standard.privateDomainName().inner(), nullptr);
  // 17 is the universal tag number of SET, whereas the 5 of the personal name is a
  // context-specific number. The number alone does not tell the two classes apart, hence the
  // separate isContextTagged check.
  EXPECT_EQ(address.extensionAttributes().tagNumber(), 17);
  EXPECT_EQ(standard.personalName().tagNumber(), 5);
  EXPECT_TRUE(standard.personalName().isContextTagged());
}

// These names are what rendering prints, so the golden texts further down depend on their exact
// spelling and order. Changing a name changes the rendered output of every address that uses it.
TEST(X400Test, ComponentNamesAreStoredWithoutPrefix) {
  BuiltInStandardAttributes standard;
  const char* const expected[] = {"country_name",
                                  "administration_domain_name",
                                  "network_address",
                                  "terminal_identifier",
                                  "private_domain_name",
                                  "organization_name",
                                  "numeric_user_identifier",
                                  "personal_name",
                                  "organizational_unit_names"};
  // Guards the indexing in the loop: with fewer than nine names the test stops before reading past
  // the end.
  ASSERT_EQ(standard.componentList().names.size(), 9u);
  for (size_t i = 0; i < 9; ++i) EXPECT_STREQ(standard.componentList().names[i], expected[i]);

  CountryName country;
  PhysicalDeliveryCountryName deliveryCountry;
  // The two country types spell their numeric alternative differently, x121_dcc_code and
  // x121dcc_code. Both spellings are expected in rendered text, so they must not be unified.
  EXPECT_STREQ(country.componentList().names[0], "x121_dcc_code");
  EXPECT_STREQ(deliveryCountry.componentList().names[0], "x121dcc_code");

  ExtensionAttribute attribute;
  // The names begin with "xtension", without a leading e, and the renderings in the later tests
  // expect them in that form.
  EXPECT_STREQ(attribute.componentList().names[0], "xtension_attribute_type");
  EXPECT_STREQ(attribute.componentList().names[1], "xtension_attribute_value");
}

// ---------------------------------------------------------------------------
// ORAddress decoding

TEST(X400Test, OrAddressDecodeTable) {
  struct Row {
    const char* name;
    const char* hex;
    int32_t status;
    const char* text;  // rendering at indent 0 when status is 0
  };
  // The rows separate two kinds of failure. A wrong tag on the mandatory first element gives
  // kUnexpectedTag, as with 31 00 in place of a SEQUENCE. Elements that are missing, out of order
  // or left over give kMalformed: in "initials before given name" the 82 is taken as initials, and
  // the 81 after it no longer has a place. In "standard attributes overrun" the outer length 4
  // covers 30 03 13 01, so the inner SEQUENCE claims three octets where two remain.
  const Row rows[] = {
      {"country only", "30 06 30 04 13 02 43 4E", 0,
       "built_in_standard_attributes: \n"
       "   country_name: \n"
       "      iso_3166_alpha2_code: CN"},
      {"numeric country", "30 07 30 05 12 03 32 37 36", 0,
       "built_in_standard_attributes: \n"
       "   country_name: \n"
       "      x121_dcc_code: 276"},
      {"country and numeric administration domain", "30 09 30 07 13 02 43 4E 12 01 30", 0,
       "built_in_standard_attributes: \n"
       "   country_name: \n"
       "      iso_3166_alpha2_code: CN\n"
       "   administration_domain_name: \n"
       "      numeric: 0"},
      // A lone string goes to the first CHOICE that takes it: the country.
      {"lone administration-like string", "30 05 30 03 12 01 30", 0,
       "built_in_standard_attributes: \n"
       "   country_name: \n"
       "      x121_dcc_code: 0"},
      {"empty standard attributes", "30 02 30 00", 0, "built_in_standard_attributes: "},
      {"private domain name", "30 07 30 05 A2 03 13 01 41", 0,
       "built_in_standard_attributes: \n"
       "   private_domain_name: \n"
       "      printable: A"},
      {"personal name surname only", "30 09 30 07 A5 05 80 03 44 6F 65", 0,
       "built_in_standard_attributes: \n"
       "   personal_name: \n"
       "      surname: Doe"},
      {"one common-name extension attribute",
       "30 0F 30 00 31 0B 30 09 80 01 01 A1 04 13 02 41 42", 0,
       "built_in_standard_attributes: \n"
       "extension_attributes: \n"
       "   [00]: \n"
       "      xtension_attribute_type: common_name\n"
       "      xtension_attribute_value: AB"},
      {"domain-defined attribute", "30 0E 30 00 30 0A 30 08 13 01 54 13 03 56 41 4C", 0,
       "built_in_standard_attributes: \n"
       "built_in_domain_defined_attributes: \n"
       "   [00]: \n"
       "      type: T\n"
       "      value: VAL"},
      {"empty extension attributes", "30 04 30 00 31 00", 0,
       "built_in_standard_attributes: \n"
       "extension_attributes: "},
      // Failures.
      {"country in APPLICATION 1", "30 08 30 06 61 04 13 02 43 4E", kMalformed, nullptr},
      {"organization before network address", "30 08 30 06 83 01 41 80 01 31", kMalformed,
       nullptr},
      {"surname missing", "30 08 30 06 A5 04 81 02 4A 6F", kMalformed, nullptr},
      {"initials before given name", "30 0F 30 0D A5 0B 80 03 44 6F 65 82 01 4A 81 01 4B",
       kMalformed, nullptr},
      {"personal name in primitive form", "30 07 30 05 85 03 44 6F 65", kMalformed, nullptr},
      {"extension attribute type 24", "30 0F 30 00 31 0B 30 09 80 01 18 A1 04 13 02 41 42",
       kMalformed, nullptr},
      {"extension attributes before domain-defined",
       "30 1A 30 00 31 0A 30 08 80 01 07 A1 03 13 01 50 30 0A 30 08 13 01 54 13 03 56 41 4C",
       kMalformed, nullptr},
      {"no standard attributes", "30 00", kMalformed, nullptr},
      {"standard attributes with SET tag", "30 02 31 00", kUnexpectedTag, nullptr},
      {"trailing element", "30 04 30 00 05 00", kMalformed, nullptr},
      {"standard attributes overrun", "30 04 30 03 13 01 41", kMalformed, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new address for each row keeps values decoded by one row from showing up in the next.
    ORAddress address;
    // ASSERT_EQ leaves the whole test on a mismatch, so the rows after a failing one are not run.
    ASSERT_EQ(decodeHex(address, row.hex), row.status);
    // After a failed decode the contents of the address are not examined, which is why the failure
    // rows carry no text.
    if (row.status != 0) continue;
    EXPECT_EQ(rendered(address), row.text);
    expectRoundTrip(address, row.hex);
  }
}

TEST(X400Test, CountryOnlyLeavesEverythingElseAbsent) {
  ORAddress address;
  ASSERT_EQ(decodeHex(address, "30 06 30 04 13 02 43 4E"), 0);
  BuiltInStandardAttributes& standard = address.builtInStandardAttributes();
  CountryName& country = standard.countryName();
  EXPECT_TRUE(country.isPresent());
  // inner() points at the member held by the CHOICE itself, not at a copy, so comparing addresses
  // shows which alternative was taken.
  EXPECT_EQ(country.inner(), &country.iso3166Alpha2Code());
  // The index counts from 0 in declaration order: 0 is the numeric code and 1 the alphabetic one.
  // Tag 13, PrintableString, selects the latter.
  EXPECT_EQ(country.chosenIndex(), 1);
  EXPECT_FALSE(country.x121DccCode().isPresent());
  // Starts at 1 because component 0 is the country name, the one that was decoded.
  for (size_t i = 1; i < standard.componentCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(standard.component(i)->isPresent());
  }
  EXPECT_FALSE(address.builtInDomainDefinedAttributes().isPresent());
  EXPECT_FALSE(address.extensionAttributes().isPresent());
}

TEST(X400Test, PrivateDomainNameTakesBothFormsOfItsTag) {
  // [2] wraps the chosen string; the primitive form of the identifier is
  // read too, and the value is written back in constructed form.
  const char* const forms[] = {"30 07 30 05 A2 03 13 01 41", "30 07 30 05 82 03 13 01 41"};
  for (const char* hex : forms) {
    SCOPED_TRACE(hex);
    ORAddress address;
    ASSERT_EQ(decodeHex(address, hex), 0);
    AdministrationDomainName& domain = address.builtInStandardAttributes().privateDomainName();
    EXPECT_TRUE(domain.isPresent());
    EXPECT_EQ(domain.inner(), &domain.printable());
    // The expected octets are fixed to the A2 form instead of using hex, since the input with 82
    // is deliberately not reproduced octet for octet.
    expectRoundTrip(address, "30 07 30 05 A2 03 13 01 41");
  }
  // Two elements inside the [2]: the CHOICE takes one and fails on the rest.
  ORAddress address;
  EXPECT_EQ(decodeHex(address, "30 0A 30 08 A2 06 13 01 41 13 01 42"), kMalformed);
}

TEST(X400Test, DecodingAgainReplacesTheLists) {
  ORAddress address;
  // Five strings of three octets each fill the 0F octets of the [6]. The count of 5 makes
  // leftovers visible in the second decode.
  ASSERT_EQ(decodeHex(address,
                      "30 13 30 11 A6 0F 13 01 41 13 01 42 13 01 43 13 01 44 13 01 45"),
            0);
  EXPECT_EQ(address.builtInStandardAttributes().organizationalUnitNames().count(), 5u);
  // The same object is decoded again with no reset in between. Decoding has to empty the list
  // first; if it appended, the count would be 6 and at(0) would still be the old "A".
  ASSERT_EQ(decodeHex(address, "30 07 30 05 A6 03 13 01 5A"), 0);
  OrganizationalUnitNames& units = address.builtInStandardAttributes().organizationalUnitNames();
  ASSERT_EQ(units.count(), 1u);
  EXPECT_EQ(rendered(*units.at(0)), "Z");
}

// A full address: every standard attribute, one domain-defined attribute and
// three extension attributes (a string, a named integer, a SET-tagged value).
TEST(X400Test, FullOrAddressGoldenRendering) {
  // The three parts take 76, 14 and 44 octets with their headers, 134 together. That is above 127,
  // so the outer length needs the long form 81 86, and the round trip also checks that the encoder
  // chooses this form.
  const std::string hex =
      "30 81 86 30 4A 13 02 44 45 12 01 30 80 04 31 32 33 34 81 03 54 49 44 A2 06 13 04 41 43 "
      "4D 45 83 07 45 78 61 6D 70 6C 65 84 02 34 32 A5 12 80 03 44 6F 65 81 04 4A 6F 68 6E 82 "
      "01 4A 83 02 4A 72 A6 0D 13 05 53 61 6C 65 73 13 04 45 4D 45 41 30 0C 30 0A 13 03 41 54 "
      "54 13 03 56 41 4C 31 2A 30 0D 80 01 01 A1 08 13 06 43 6F 6D 6D 6F 6E 30 08 80 01 17 A1 "
      "03 02 01 03 30 0F 80 01 0A A1 0A 31 08 13 06 4F 66 66 69 63 65";
  // Each level indents by three spaces. A simple value follows its name on the same line, while a
  // constructed one or a CHOICE starts a new line one level deeper. This is why the SET of the
  // last attribute gets its own printable_string line and the values of the first two do not.
  const std::string golden =
      "built_in_standard_attributes: \n"
      "   country_name: \n"
      "      iso_3166_alpha2_code: DE\n"
      "   administration_domain_name: \n"
      "      numeric: 0\n"
      "   network_address: 1234\n"
      "   terminal_identifier: TID\n"
      "   private_domain_name: \n"
      "      printable: ACME\n"
      "   organization_name: Example\n"
      "   numeric_user_identifier: 42\n"
      "   personal_name: \n"
      "      surname: Doe\n"
      "      given_name: John\n"
      "      initials: J\n"
      "      generation_qualifier: Jr\n"
      "   organizational_unit_names: \n"
      "      [00]: Sales\n"
      "      [01]: EMEA\n"
      "built_in_domain_defined_attributes: \n"
      "   [00]: \n"
      "      type: ATT\n"
      "      value: VAL\n"
      "extension_attributes: \n"
      "   [00]: \n"
      "      xtension_attribute_type: common_name\n"
      "      xtension_attribute_value: Common\n"
      "   [01]: \n"
      "      xtension_attribute_type: terminal_type\n"
      "      xtension_attribute_value: TerminalTypeTelex\n"
      "   [02]: \n"
      "      xtension_attribute_type: physical_delivery_office_name\n"
      "      xtension_attribute_value: \n"
      "         printable_string: Office";
  ORAddress address;
  ASSERT_EQ(decodeHex(address, hex), 0);
  BuiltInStandardAttributes& standard = address.builtInStandardAttributes();
  for (size_t i = 0; i < standard.componentCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(standard.component(i)->isPresent());
  }
  // Country and administration domain can both take a numeric or a printable string, so position
  // decides: the country takes 13 02 44 45 first, which leaves 12 01 30 for the domain, where tag
  // 12 selects the numeric alternative.
  EXPECT_EQ(standard.administrationDomainName().inner(),
            &standard.administrationDomainName().numeric());
  ASSERT_EQ(address.extensionAttributes().count(), 3u);
  // Elements keep the order of the input, here types 1, 23 and 10. The round trip below depends on
  // this too: an encoder that sorted the SET would produce other octets.
  EXPECT_EQ(address.extensionAttributes().at(1)->type().toInt(), 23);
  EXPECT_EQ(rendered(address), golden);
  expectRoundTrip(address, hex);
}

// ---------------------------------------------------------------------------
// Extension attributes

TEST(X400Test, ExtensionAttributeTypeNames) {
  struct Row {
    int32_t type;
    const char* name;  // nullptr: no name
  };
  // Type 0 has a name, "0", although the value factory creates nothing for it. The nameless rows
  // cover both sides of the range and the integer limits, so the lookup must check its bounds
  // before using the number.
  const Row rows[] = {
      {0, "0"},
      {1, "common_name"},
      {2, "teletex_common_name"},
      {12, "extension_OR_address_components"},
      {15, "extension_physical_delivery_address_components"},
      {22, "extended_network_address"},
      {23, "terminal_type"},
      {24, nullptr},
      {-1, nullptr},
      {INT_MIN, nullptr},
      {INT_MAX, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    const char* name = extensionAttributeTypeName(row.type);
    if (row.name)
      EXPECT_STREQ(name, row.name);
    else
      EXPECT_EQ(name, nullptr);
  }
  // Without a name the type renders as an INTEGER does.
  const struct {
    int32_t type;
    const char* text;
  } renderings[] = {{24, "18"}, {-1, "FF"}, {200, "00 C8"}, {0, "0"}, {9, "postal_code"}};
  for (const auto& r : renderings) {
    SCOPED_TRACE(r.type);
    ExtensionAttributeType type;
    type.setInt(r.type);
    EXPECT_EQ(rendered(type), r.text);
  }
}

// Names exist for 3 to 8 without a gap. The values 2 and 9 lie just outside, and -5 checks that a
// negative number is turned down as well.
TEST(X400Test, TerminalTypeNames) {
  const struct {
    int32_t value;
    const char* name;
  } rows[] = {{2, nullptr},
              {3, "TerminalTypeTelex"},
              {4, "TerminalTypeTeletex"},
              {5, "TerminalTypeG3_facsimile"},
              {6, "TerminalTypeG4_facsimile"},
              {7, "TerminalTypeIa5_terminal"},
              {8, "TerminalTypeVideotex"},
              {9, nullptr},
              {-5, nullptr}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    if (row.name)
      EXPECT_STREQ(terminalTypeName(row.value), row.name);
    else
      EXPECT_EQ(terminalTypeName(row.value), nullptr);
  }
}

// Which value each type creates, read off the fresh value: its universal tag
// (0 for a CHOICE, which has none) and whether it is a CHOICE.
TEST(X400Test, ValueFactoryCoversTypesOneToTwentyThree) {
  // Among the universal tags 17 is SET, 16 is SEQUENCE and 2 is INTEGER. The CHOICE rows are types
  // 8, 9 and 22.
  const struct {
    int32_t type;
    int32_t tag;
    bool choice;
  } rows[] = {
      {1, kTagPrintableString, false}, {2, kTagTeletexString, false},
      {3, kTagTeletexString, false},   {4, 17, false},
      {5, 16, false},                  {6, 16, false},
      {7, kTagPrintableString, false}, {8, 0, true},
      {9, 0, true},                    {10, 17, false},
      {11, 17, false},                 {12, 17, false},
      {13, 17, false},                 {14, 17, false},
      {15, 17, false},                 {16, 17, false},
      {17, 17, false},                 {18, 17, false},
      {19, 17, false},                 {20, 17, false},
      {21, 17, false},                 {22, 0, true},
      {23, 2, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    std::unique_ptr<Asn1Value> value = newExtensionAttributeValue(row.type);
    // The factory may return null, so this has to hold before the value is dereferenced below.
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->tagNumber(), row.tag);
    EXPECT_EQ(value->isChoice(), row.choice);
  }
  // The tag cannot tell all types apart: 4, 16 and the PDS parameters share 17, and 8 and 9 are
  // both a CHOICE with 0. The casts check the class itself. The created value is a temporary that
  // is destroyed after the check, so its pointer is only compared and not kept.
  EXPECT_NE(dynamic_cast<TeletexPersonalName*>(newExtensionAttributeValue(4).get()), nullptr);
  EXPECT_NE(dynamic_cast<UnformattedPostalAddress*>(newExtensionAttributeValue(16).get()),
            nullptr);
  EXPECT_NE(dynamic_cast<PostalCode*>(newExtensionAttributeValue(9).get()), nullptr);
  EXPECT_NE(dynamic_cast<TerminalType*>(newExtensionAttributeValue(23).get()), nullptr);
  // Numbers outside 1 to 23 yield null and no exception or default value. This is what leads to
  // kNoFactoryValue when an attribute of such a type is decoded.
  for (int32_t type : {0, 24, 25, -1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(newExtensionAttributeValue(type), nullptr);
  }
}

// Each value element stands inside the [1] of an ExtensionAttribute; text is
// the rendering of the value alone at indent 0.
TEST(X400Test, ExtensionAttributeValueTable) {
  struct Row {
    const char* name;
    int type;
    const char* valueHex;
    int32_t status;
    const char* text;
  };
  // The SET types still read their components in a fixed order. In "office name reversed" the
  // teletex string is taken first, and the printable string after it is left over, giving
  // kMalformed. For type 22 the first tag decides: 30 selects the E.163-4 address and A0 the PSAP
  // address. In "explicit length disagrees" the A3 06 holds the five octets 31 03 04 01 07 and one
  // more, which is refused. The teletex octet E9 is rendered as it stands, with no conversion to
  // UTF-8.
  const Row rows[] = {
      {"common name", 1, "13 02 55 53", 0, "US"},
      {"common name as teletex", 1, "14 02 55 53", kUnexpectedTag, nullptr},
      {"teletex common name", 2, "14 01 E9", 0, "\xE9"},
      {"teletex organization name", 3, "14 02 41 42", 0, "AB"},
      {"teletex personal name", 4, "31 05 80 03 44 6F 65", 0, "surname: Doe"},
      {"teletex personal name, all four", 4,
       "31 12 80 03 44 6F 65 81 04 4A 6F 68 6E 82 01 4A 83 02 4A 72", 0,
       "surname: Doe\ngiven_name: John\ninitials: J\ngeneration_qualifier: Jr"},
      {"teletex personal name without surname", 4, "31 03 81 01 4A", kUnexpectedTag,
       nullptr},
      {"teletex personal name as SEQUENCE", 4, "30 05 80 03 44 6F 65", kUnexpectedTag,
       nullptr},
      {"teletex organizational units", 5, "30 06 14 01 41 14 01 42", 0, "[00]: A\n[01]: B"},
      {"teletex organizational unit printable", 5, "30 03 13 01 41", kUnexpectedTag, nullptr},
      {"teletex domain-defined attributes", 6, "30 08 30 06 14 01 41 14 01 42", 0,
       "[00]: \n   type: A\n   value: B"},
      {"teletex domain-defined attribute without value", 6, "30 05 30 03 14 01 41",
       kMalformed, nullptr},
      {"pds name", 7, "13 01 50", 0, "P"},
      {"delivery country numeric", 8, "12 03 31 32 33", 0, "x121dcc_code: 123"},
      {"delivery country printable", 8, "13 02 44 45", 0, "iso_3166_alpha2_code: DE"},
      {"delivery country teletex", 8, "14 02 44 45", kMalformed, nullptr},
      {"postal code numeric", 9, "12 05 31 32 33 34 35", 0, "numeric_code: 12345"},
      {"postal code printable", 9, "13 03 53 57 31", 0, "printable_code: SW1"},
      {"office name printable", 10, "31 03 13 01 41", 0, "printable_string: A"},
      {"office name empty", 10, "31 00", 0, ""},
      {"office name both", 10, "31 06 13 01 41 14 01 42", 0,
       "printable_string: A\nteletex_string: B"},
      {"office name teletex only", 10, "31 03 14 01 42", 0, "teletex_string: B"},
      {"office name reversed", 10, "31 06 14 01 42 13 01 41", kMalformed, nullptr},
      {"office name as SEQUENCE", 10, "30 03 13 01 41", kUnexpectedTag, nullptr},
      {"unformatted postal address", 16, "31 0B 30 06 13 01 4C 13 01 4D 14 01 54", 0,
       "printable_address: \n   [00]: L\n   [01]: M\nteletex_string: T"},
      {"unformatted postal address empty", 16, "31 00", 0, ""},
      {"e163-4 address", 22, "30 03 80 01 31", 0, "e163_4_address: \n   number: 1"},
      {"e163-4 address with sub-address", 22, "30 06 80 01 31 81 01 32", 0,
       "e163_4_address: \n   number: 1\n   sub_address: 2"},
      {"e163-4 address without number", 22, "30 03 81 01 32", kMalformed, nullptr},
      {"psap address", 22, "A0 07 A3 05 31 03 04 01 07", 0,
       "psap_address: \n   nAddresses: \n      [00]: 07"},
      {"psap address, all selectors", 22,
       "A0 16 A0 03 04 01 01 A1 03 04 01 02 A2 03 04 01 03 A3 05 31 03 04 01 07", 0,
       "psap_address: \n   pSelector: 01\n   sSelector: 02\n   tSelector: 03\n"
       "   nAddresses: \n      [00]: 07"},
      {"psap address, two network addresses", 22, "A0 0A A3 08 31 06 04 01 07 04 01 08", 0,
       "psap_address: \n   nAddresses: \n      [00]: 07\n      [01]: 08"},
      {"psap address without network addresses", 22, "A0 05 A0 03 04 01 01", kMalformed,
       nullptr},
      {"psap address, explicit length disagrees", 22, "A0 08 A3 06 31 03 04 01 07 00",
       kMalformed, nullptr},
      {"terminal type g3 facsimile", 23, "02 01 05", 0, "TerminalTypeG3_facsimile"},
      {"terminal type videotex", 23, "02 01 08", 0, "TerminalTypeVideotex"},
      {"terminal type 9", 23, "02 01 09", 0, "09"},
      {"terminal type 2", 23, "02 01 02", 0, "02"},
      {"terminal type as string", 23, "13 01 05", kUnexpectedTag, nullptr},
      {"type 0", 0, "13 02 41 42", kNoFactoryValue, nullptr},
      {"type 24", 24, "13 02 41 42", kNoFactoryValue, nullptr},
      {"type -1", -1, "13 02 41 42", kNoFactoryValue, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The row gives only the value; the wrapper is built around it, so the type octet and the
    // lengths always fit the row.
    const std::string hex = extensionAttributeHex(row.type, row.valueHex);
    ExtensionAttribute attribute;
    ASSERT_EQ(decodeHex(attribute, hex), row.status);
    if (row.status != 0) continue;
    EXPECT_EQ(attribute.type().toInt(), row.type);
    // A decoded value exists even when it renders as nothing: "31 00" for type 10 gives a present
    // SET with both strings absent and an empty text.
    ASSERT_NE(attribute.value().inner(), nullptr);
    EXPECT_EQ(rendered(attribute.value()), row.text);
    expectRoundTrip(attribute, hex);
  }
}

// Every PDS-parameter type takes the same SET.
TEST(X400Test, PdsParameterTypes) {
  // The list runs from 10 to 21 without 16, which is the unformatted postal address and has a
  // different structure.
  for (int type : {10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21}) {
    SCOPED_TRACE(type);
    const std::string hex = extensionAttributeHex(type, "31 03 13 01 41");
    ExtensionAttribute attribute;
    ASSERT_EQ(decodeHex(attribute, hex), 0);
    // The open type exposes its value only as a general Asn1Value, so the concrete class has to be
    // recovered by a cast. Null would mean that the factory created something else for this type.
    auto* parameter = dynamic_cast<PdsParameter*>(attribute.value().inner());
    ASSERT_NE(parameter, nullptr);
    EXPECT_TRUE(parameter->printableString().isPresent());
    EXPECT_FALSE(parameter->teletexString().isPresent());
    expectRoundTrip(attribute, hex);
  }
}

TEST(X400Test, ExtendedNetworkAddressAlternatives) {
  // Two separate attributes are used, one per alternative, so the pointer taken from the first
  // does not depend on the second decode.
  ExtensionAttribute e163;
  ASSERT_EQ(decodeHex(e163, extensionAttributeHex(22, "30 03 80 01 31")), 0);
  auto* address = dynamic_cast<ExtendedNetworkAddress*>(e163.value().inner());
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address->inner(), &address->e1634Address());
  EXPECT_FALSE(address->e1634Address().subAddress().isPresent());

  ExtensionAttribute psap;
  ASSERT_EQ(decodeHex(psap, extensionAttributeHex(22, "A0 07 A3 05 31 03 04 01 07")), 0);
  address = dynamic_cast<ExtendedNetworkAddress*>(psap.value().inner());
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address->inner(), &address->psapAddress());
  // The three selectors are optional, but the network addresses are not: the value table above
  // shows that a PSAP address without them is refused.
  PresentationAddress& presentation = address->psapAddress();
  EXPECT_FALSE(presentation.pSelector().isPresent());
  EXPECT_FALSE(presentation.sSelector().isPresent());
  EXPECT_FALSE(presentation.tSelector().isPresent());
  ASSERT_EQ(presentation.nAddresses().count(), 1u);
  // The [3] is an explicit wrapper: A3 05 encloses the SET 31 03, which holds the OCTET STRING 04
  // 01 07. Only the content octet 07 is left here, without tag or length.
  Asn1OctetString* network = presentation.nAddresses().at(0);
  EXPECT_EQ(toHex(network->contents(), static_cast<size_t>(network->contentLength())), "07");
}

TEST(X400Test, ExtensionAttributeWrapperErrors) {
  struct Row {
    const char* name;
    const char* hex;
    int32_t status;
  };
  // The length in [1] must match its single element exactly. With A1 03 only 13 02 41 remains,
  // though the string announces two content octets; with A1 05 an extra 00 follows the string.
  // Both give kMalformed, as does a missing value, whereas an element under the wrong tag, 13 for
  // A1 or 02 for 80, gives kUnexpectedTag.
  const Row rows[] = {
      {"two elements inside [1]", "30 0B 80 01 01 A1 06 13 02 41 42 13 00", kMalformed},
      {"[1] shorter than its element", "30 09 80 01 01 A1 03 13 02 41 42", kMalformed},
      {"[1] longer than its element", "30 0A 80 01 01 A1 05 13 02 41 42 00", kMalformed},
      {"value not wrapped in [1]", "30 07 80 01 01 13 02 41 42", kUnexpectedTag},
      {"type with universal tag", "30 09 02 01 01 A1 04 13 02 41 42", kUnexpectedTag},
      {"value missing", "30 03 80 01 01", kMalformed},
      {"octets after the value", "30 0B 80 01 01 A1 04 13 02 41 42 05 00", kMalformed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ExtensionAttribute attribute;
    // EXPECT_EQ is enough here, since nothing after it uses the attribute, and the remaining rows
    // still run after a mismatch.
    EXPECT_EQ(decodeHex(attribute, row.hex), row.status);
  }
}

TEST(X400Test, ExtensionAttributeRendersItsTypeByName) {
  ExtensionAttribute attribute;
  // Gives 30 08 80 01 17 A1 03 02 01 05. Type 23 and value 5 are both integers, yet each is
  // rendered through its own table of names.
  const std::string hex = extensionAttributeHex(23, "02 01 05");
  ASSERT_EQ(decodeHex(attribute, hex), 0);
  EXPECT_EQ(rendered(attribute),
            "xtension_attribute_type: terminal_type\n"
            "xtension_attribute_value: TerminalTypeG3_facsimile");
}

// The value factory needs the preceding type; decoded on its own, the open
// type has nothing to choose by.
TEST(X400Test, ExtensionAttributeValueWithoutContextCreatesNothing) {
  ExtensionAttributeValue value;
  // With no preceding component, or with one that is not an INTEGER, the result is null, so a
  // caller must check before use.
  EXPECT_EQ(value.newValue(nullptr), nullptr);
  Asn1PrintableString notAnInteger;
  EXPECT_EQ(value.newValue(&notAnInteger), nullptr);
  // A plain INTEGER set to 9 is enough to choose the postal code; the preceding value does not
  // have to be an ExtensionAttributeType.
  Asn1Integer type;
  type.setInt(9);
  EXPECT_NE(dynamic_cast<PostalCode*>(value.newValue(&type).get()), nullptr);
}

}  // namespace
}  // namespace velt
