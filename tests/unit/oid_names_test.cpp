// Tests of the identifier naming table: its rows are well formed and
// unambiguous, and lookups by dotted text find exactly what they should.
#include "registry/oid_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>

namespace velt {
namespace {

// Dotted text as the inspection layer writes it: arcs of decimal digits
// without leading zeros, a first arc of 0, 1 or 2, at least two arcs.
bool wellFormedDotted(const std::string& text) {
  // The shortest text that can pass has three characters, such as "0.0". Requiring the dot at
  // index 1 keeps the first arc to a single digit, so "10.5" fails here.
  if (text.size() < 3 || text[0] < '0' || text[0] > '2' || text[1] != '.') return false;
  size_t arcs = 0;
  size_t start = 0;
  // The bound is inclusive so that a trailing dot is caught. For "2.5." start reaches 4, the
  // text's size, and that extra pass sees an empty arc and returns false. After a proper last arc
  // start is size() + 1 and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find('.', start);
    if (end == std::string::npos) end = text.size();
    if (end == start) return false;
    if (text[start] == '0' && end - start > 1) return false;
    // The cast matters because isdigit is undefined for negative values other than EOF, and a
    // plain char above 0x7F may be negative.
    for (size_t i = start; i < end; ++i)
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    ++arcs;
    start = end + 1;
  }
  return arcs >= 2;
}

TEST(OidNamesTest, RowsAreWellFormed) {
  for (size_t i = 0; i < oidNameTableSize(); ++i) {
    const OidNameEntry& entry = oidNameTable()[i];
    SCOPED_TRACE(entry.dotted);
    EXPECT_TRUE(wellFormedDotted(entry.dotted));
    // EXPECT_STRNE counts a null pointer as different from "", so a null name would slip through
    // the next check without this assertion.
    ASSERT_NE(entry.name, nullptr);
    EXPECT_STRNE(entry.name, "");
    // Attribute types must carry a short name and the other kinds must hold null, not an empty
    // text. Callers can then tell "no short name" by the pointer alone.
    if (entry.kind == OidKind::kAttributeType) {
      ASSERT_NE(entry.shortName, nullptr);
      EXPECT_STRNE(entry.shortName, "");
    } else {
      EXPECT_EQ(entry.shortName, nullptr);
    }
  }
}

// Names are keyed together with their kind because one name may serve two kinds: "timeStamping"
// belongs to both 1.3.6.1.5.5.7.3.8 and 1.3.6.1.5.5.7.48.3. Identifiers and short names must be
// unique over the whole table.
TEST(OidNamesTest, EveryIdentifierOnceEveryNameOncePerKind) {
  std::set<std::string> identifiers;
  std::set<std::pair<OidKind, std::string>> names;
  std::set<std::string> shortNames;
  for (size_t i = 0; i < oidNameTableSize(); ++i) {
    const OidNameEntry& entry = oidNameTable()[i];
    SCOPED_TRACE(entry.dotted);
    EXPECT_TRUE(identifiers.insert(entry.dotted).second) << "identifier twice";
    EXPECT_TRUE(names.insert({entry.kind, entry.name}).second) << "name twice: " << entry.name;
    if (entry.shortName) {
      EXPECT_TRUE(shortNames.insert(entry.shortName).second) << "short name twice";
    }
  }
}

TEST(OidNamesTest, EveryRowIsFoundByItsText) {
  for (size_t i = 0; i < oidNameTableSize(); ++i) {
    const OidNameEntry& entry = oidNameTable()[i];
    SCOPED_TRACE(entry.dotted);
    // These compare pointers, not characters: a lookup must return the row's own strings. A null
    // short name therefore has to come back as null.
    EXPECT_EQ(oidName(entry.dotted), entry.name);
    EXPECT_EQ(attributeShortName(entry.dotted), entry.shortName);
  }
}

TEST(OidNamesTest, Lookups) {
  struct Row {
    const char* dotted;
    const char* name;       // nullptr: none
    const char* shortName;  // nullptr: none
  };
  // Where an attribute type has no abbreviation, as with emailAddress, the short name repeats the
  // full name, so the rule that attribute types have a short name still holds.
  const Row rows[] = {
      {"2.5.29.15", "keyUsage", nullptr},
      {"2.5.29.17", "subjectAltName", nullptr},
      {"1.3.6.1.4.1.11129.2.4.2", "signedCertificateTimestampList", nullptr},
      {"1.3.6.1.5.5.7.1.24", "tlsFeature", nullptr},
      {"1.2.840.113549.1.1.11", "sha256WithRSAEncryption", nullptr},
      {"1.2.840.113549.1.1.10", "RSASSA-PSS", nullptr},
      {"1.2.840.113549.1.1.8", "mgf1", nullptr},
      {"1.2.840.10045.4.3.2", "ecdsa-with-SHA256", nullptr},
      {"2.16.840.1.101.3.4.2.1", "sha256", nullptr},
      {"2.16.840.1.101.3.4.2.10", "sha3-512", nullptr},
      {"1.3.101.112", "Ed25519", nullptr},
      {"2.16.840.1.101.3.4.3.18", "ML-DSA-65", nullptr},
      {"2.16.840.1.101.3.4.4.3", "ML-KEM-1024", nullptr},
      {"2.16.840.1.101.3.4.3.31", "SLH-DSA-SHAKE-256f", nullptr},
      {"1.2.156.10197.1.501", "SM2-with-SM3", nullptr},
      {"1.2.156.10197.1.301", "sm2", nullptr},
      {"1.2.840.10045.3.1.7", "prime256v1", nullptr},
      {"1.3.36.3.3.2.8.1.1.7", "brainpoolP256r1", nullptr},
      {"2.5.4.3", "commonName", "CN"},
      {"2.5.4.4", "surname", "SN"},
      {"2.5.4.9", "streetAddress", "street"},
      {"2.5.4.11", "organizationalUnitName", "OU"},
      {"2.5.4.97", "organizationIdentifier", "organizationIdentifier"},
      {"1.3.6.1.4.1.311.60.2.1.3", "jurisdictionCountryName", "jurisdictionC"},
      {"0.9.2342.19200300.100.1.25", "domainComponent", "DC"},
      {"0.9.2342.19200300.100.1.1", "userId", "UID"},
      {"1.2.840.113549.1.9.1", "emailAddress", "emailAddress"},
      {"1.3.6.1.5.5.7.3.1", "serverAuth", nullptr},
      {"1.3.6.1.5.5.7.3.8", "timeStamping", nullptr},
      {"1.3.6.1.5.5.7.48.3", "timeStamping", nullptr},
      {"1.3.6.1.5.5.7.48.1", "ocsp", nullptr},
      {"1.3.6.1.5.5.7.48.5", "caRepository", nullptr},
      {"1.3.6.1.5.5.7.2.2", "unotice", nullptr},
      {"2.5.29.32.0", "anyPolicy", nullptr},
      {"2.23.140.1.2.1", "domainValidated", nullptr},
      {"2.23.140.1.1", "extendedValidation", nullptr},
      // Not in the table, or not in the exact form it is keyed by.
      {"2.5.29", nullptr, nullptr},
      {"2.5.29.150", nullptr, nullptr},
      {"2-5-29-15", nullptr, nullptr},
      {"2.5.29.15 ", nullptr, nullptr},
      {"02.5.29.15", nullptr, nullptr},
      {"2.5.29.015", nullptr, nullptr},
      {"", nullptr, nullptr},
      {"2.5.4.3.0", nullptr, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dotted);
    const char* name = oidName(row.dotted);
    if (row.name) {
      ASSERT_NE(name, nullptr);
      EXPECT_STREQ(name, row.name);
    } else {
      EXPECT_EQ(name, nullptr);
    }
    const char* shortName = attributeShortName(row.dotted);
    if (row.shortName) {
      ASSERT_NE(shortName, nullptr);
      EXPECT_STREQ(shortName, row.shortName);
    } else {
      EXPECT_EQ(shortName, nullptr);
    }
  }
}

// The key is compared by length and content, so a view into a longer text
// finds its own prefix's entry and nothing past it is read.
TEST(OidNamesTest, KeyIsAView) {
  const std::string text = "2.5.29.15.99";
  EXPECT_STREQ(oidName(std::string_view(text).substr(0, 9)), "keyUsage");
  EXPECT_EQ(oidName(std::string_view(text).substr(0, 8)), nullptr);
}

}  // namespace
}  // namespace velt
