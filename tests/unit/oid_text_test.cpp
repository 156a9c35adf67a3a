// An identifier's dotted text and naming-table entry from its content
// octets: the same text and entry as the dotted text and the text lookup,
// for the table's rows, for other encodings of them and for identifiers the
// table does not have.
#include "inspect/oid_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "primitives/asn1_object_id.h"
#include "registry/oid_names.h"

namespace velt::inspect {
namespace {

std::vector<uint8_t> octetsOf(const char* hex) {
  std::vector<uint8_t> out;
  for (const char* p = hex; p[0] && p[1]; p += 2) {
    while (*p == ' ') ++p;
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
  }
  return out;
}

TEST(OidText, AgreesWithTheDottedTextAndItsLookup) {
  const struct {
    const char* name;
    const char* octets;
    const char* dotted;
    bool named;
  } kRows[] = {
      {"sha256WithRSAEncryption", "2a864886f70d01010b", "1.2.840.113549.1.1.11", true},
      {"commonName", "550403", "2.5.4.3", true},
      {"subjectAltName", "551d11", "2.5.29.17", true},
      {"an arc with a leading 0x80 octet", "55801d11", "2.5.29.17", true},
      {"unknown to the table", "2a0304", "1.2.3.4", false},
      {"one octet", "2a", "1.2", false},
      {"a cut last arc", "2a86", "", false},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    const std::vector<uint8_t> octets = octetsOf(row.octets);
    const OidText text = oidTextOf(octets.data(), octets.size());
    EXPECT_EQ(text.dotted, row.dotted);
    EXPECT_EQ(text.dotted, Asn1ObjectId::dottedText(octets.data(), octets.size()));
    EXPECT_EQ(text.entry != nullptr, row.named);
    const char* name = oidName(text.dotted);
    EXPECT_STREQ(nameOf(text), name ? name : "");
    if (text.entry) {
      EXPECT_STREQ(text.entry->dotted, row.dotted);
    }
  }
}

// Every row of the naming table is found from its octets with its own
// text, as the first row of that text.
TEST(OidText, FindsEveryRowOfTheTable) {
  const OidNameEntry* table = oidNameTable();
  for (size_t r = 0; r < oidNameTableSize(); ++r) {
    SCOPED_TRACE(table[r].dotted);
    Asn1ObjectId id;
    id.setText(table[r].dotted);
    const OidText text = oidTextOf(id);
    ASSERT_EQ(text.dotted, Asn1ObjectId::dottedText(id.contents(), static_cast<size_t>(id.contentLength())));
    if (text.dotted != table[r].dotted) continue;  // an arc beyond 32 bits: no octets of its own
    ASSERT_NE(text.entry, nullptr);
    EXPECT_STREQ(text.entry->name, oidName(table[r].dotted));
    if (text.entry->kind == OidKind::kAttributeType) {
      EXPECT_STREQ(text.entry->shortName, attributeShortName(table[r].dotted));
    }
  }
}

}  // namespace
}  // namespace velt::inspect
