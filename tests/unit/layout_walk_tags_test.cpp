// The layout walk over the tag forms of the certificate request's types:
// tagged CHOICE alternatives, explicit tags around holders, implicit tags
// around CHOICEs (in either form), general names by their alternatives and
// X.400 extension attributes by their value types. For every row the walk
// vouches for the octets exactly when the tree decodes them into the type.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/layout_walk.h"
#include "support/der.h"
#include "support/hex.h"
#include "types/crmf/cert_request.h"
#include "types/crmf/pki_archive_options.h"
#include "types/x400/or_address.h"
#include "types/x509/general_name.h"

namespace velt {
namespace {

struct Row {
  const char* what;
  // A whole encoding, outer header included, except in the X.400 table, whose rows hold only
  // contents.
  const char* hex;
  bool decodes;  // as the tree decodes it, pinned so that a row tests a form
};

// T selects both the tree's decoder and the layout walked. Each result is compared with the pinned
// one rather than with the other, so a row also fails when both change together. The checks are
// non-fatal, so the remaining rows still run.
template <typename T>
void expectWalkDecidesAsTree(const Row& row) {
  SCOPED_TRACE(row.what);
  const std::vector<uint8_t> der = test::fromHex(row.hex);
  const auto n = static_cast<int32_t>(der.size());
  T value;
  EXPECT_EQ(value.decode(der.data(), n) == 0, row.decodes);
  RecordsNothing nothing;
  // Set beforehand because the last check reads it after an accepted walk too.
  WalkRefusal refusal = WalkRefusal::kNone;
  const bool walked = walkLayout<T>(OctetSpan{der.data(), n}, nothing, kRecordProfile, &refusal);
  EXPECT_EQ(walked, row.decodes);
  // Keyed on the walk's own answer: a refusal for any reason but malformed octets fails here, even
  // where refusing was right.
  EXPECT_EQ(refusal, walked ? WalkRefusal::kNone : WalkRefusal::kMalformed);
}

TEST(LayoutWalkTagsTest, GeneralNameAlternatives) {
  // In the first row A0 0A holds ten octets: five of object identifier (06 03 2A 03 04) and five
  // of wrapped string (A0 03 0C 01 61). The longer string header 0C 81 01 adds one octet, so both
  // enclosing lengths grow by one, to 04 and 0B. The form bit is not judged alike everywhere: 84
  // passes for directoryName, 83 fails for x400Address.
  const Row rows[] = {
      {"otherName", "A0 0A 06 03 2A 03 04 A0 03 0C 01 61", true},
      {"otherName, its value in a long header", "A0 0B 06 03 2A 03 04 A0 04 0C 81 01 61", true},
      {"otherName, its value's wrapper empty", "A0 07 06 03 2A 03 04 A0 00", false},
      {"otherName in primitive form", "80 05 06 03 2A 03 04", false},
      {"rfc822Name", "81 01 61", true},
      {"dNSName constructed", "A2 03 16 01 61", true},
      {"dNSName, identifier in long form", "9F 02 01 61", true},
      {"x400Address", "A3 02 30 00", true},
      {"x400Address in primitive form", "83 02 30 00", false},
      {"directoryName", "A4 02 30 00", true},
      {"directoryName in primitive form", "84 02 30 00", true},
      {"directoryName, its sequence in a long header", "A4 03 30 81 00", true},
      {"directoryName empty", "A4 00", false},
      {"ediPartyName", "A5 05 A1 03 13 01 61", true},
      {"ediPartyName, the party in primitive form", "A5 05 81 03 13 01 61", true},
      {"ediPartyName, the party a constructed string", "A5 05 A1 03 33 01 61", false},
      {"iPAddress", "87 04 7F 00 00 01", true},
      {"registeredID", "88 03 2A 03 04", true},
      {"registeredID unfinished", "88 01 80", false},
      {"tag 9", "89 01 61", false},
      {"universal class", "16 01 61", false},
  };
  for (const Row& row : rows) expectWalkDecidesAsTree<GeneralName>(row);
}

TEST(LayoutWalkTagsTest, ArchiveOptionsAlternatives) {
  // Tolerance of a long header depends on the alternative: 30 81 02 passes under A0, 04 81 01
  // fails under A1.
  const Row rows[] = {
      {"encrypted value", "A0 04 30 02 03 00", true},
      {"encrypted value in a long header", "A0 05 30 81 02 03 00", true},
      {"two encrypted values", "A0 08 30 02 03 00 30 02 03 00", false},
      {"enveloped data, its wrapper in a long header, empty", "A0 05 A0 81 02 30 00", false},
      {"key generation parameters", "A1 03 04 01 AA", true},
      {"key generation parameters in a long header", "A1 04 04 81 01 AA", false},
      {"BOOLEAN", "A2 03 01 01 FF", true},
      {"BOOLEAN of two octets", "A2 04 01 02 00 00", false},
      {"primitive wrapper", "82 03 01 01 FF", false},
      {"no alternative", "A5 03 01 01 FF", false},
  };
  for (const Row& row : rows) expectWalkDecidesAsTree<PKIArchiveOptions>(row);
}

TEST(LayoutWalkTagsTest, TemplateWrappers) {
  // A length changed inside must be carried out through every wrapper. In the validity row the
  // time takes 3 + 11 = 14 octets (0E), and each two-octet header around it adds 2: 16 (10), 18
  // (12), 20 (14).
  const Row rows[] = {
      {"empty", "30 00", true},
      {"version", "30 05 A0 03 02 01 02", true},
      {"version in a long header", "30 06 A0 04 02 81 01 02", false},
      {"issuer's name in a long header", "30 05 A3 03 30 81 00", true},
      {"issuer in primitive form", "30 04 83 02 30 00", false},
      {"validity's time in a long header",
       "30 14 A4 12 30 10 A0 0E 17 81 0B 32 35 30 31 30 31 30 30 30 30 5A", true},
      {"fields out of order", "30 0A A1 03 02 01 05 A0 03 02 01 02", false},
      {"a field twice", "30 0A A0 03 02 01 02 A0 03 02 01 02", false},
  };
  for (const Row& row : rows) expectWalkDecidesAsTree<CertTemplate>(row);
}

TEST(LayoutWalkTagsTest, X400ExtensionAttributes) {
  // The number under 80 picks the type that the value under A1 must have: 01 takes a string tagged
  // 13, hex 16 a sequence, hex 17 an integer. It is judged by value, so 00 01 still counts as 1.
  const Row rows[] = {
      {"common name", "30 00 31 0A 30 08 80 01 01 A1 03 13 01 61", true},
      {"common name, its type constructed", "30 00 31 0C 30 0A A0 03 02 01 01 A1 03 13 01 61",
       false},
      {"common name of the wrong string", "30 00 31 0A 30 08 80 01 01 A1 03 0C 01 61", false},
      {"common name in a long header", "30 00 31 0B 30 09 80 01 01 A1 04 13 81 01 61", true},
      {"type 0", "30 00 31 0A 30 08 80 01 00 A1 03 13 01 61", false},
      {"type 24", "30 00 31 0A 30 08 80 01 18 A1 03 13 01 61", false},
      {"type 1 in two octets", "30 00 31 0B 30 09 80 02 00 01 A1 03 13 01 61", true},
      {"extended network address", "30 00 31 0C 30 0A 80 01 16 A1 05 30 03 80 01 31", true},
      {"terminal type", "30 00 31 0A 30 08 80 01 17 A1 03 02 01 03", true},
      {"the value's wrapper primitive", "30 00 31 0A 30 08 80 01 01 81 03 13 01 61", false},
      {"private domain name twice", "30 0A A2 03 13 01 61 82 03 13 01 61", false},
      {"private domain name in primitive form", "30 05 82 03 13 01 61", true},
  };
  // Each row is the address's contents.
  for (const Row& row : rows) {
    // Kept in a named local because the Row below holds only a pointer into it. The first row's
    // contents are 2 + 12 = 14 octets, so the header put in front is 30 0E.
    const std::string address = test::tlv(0x30, row.hex);
    expectWalkDecidesAsTree<ORAddress>(Row{row.what, address.c_str(), row.decodes});
  }
}

}  // namespace
}  // namespace velt
