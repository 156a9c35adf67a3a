// The lint table against itself and against the shared catalogue of lint
// names: the same names, families, sources, citations and dates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "velt/lint.h"

namespace {

using velt::lint::familyName;
using velt::lint::LintInfo;
using velt::lint::lints;

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t')) out.push_back(field);
  if (!line.empty() && line.back() == '\t') out.push_back("");
  return out;
}

TEST(LintTable, NamesAreUniqueSortedAndCarryTheirSeverity) {
  // Unique over every kind's table (the tool takes a name of any), in name
  // order within each.
  std::set<std::string> seen;
  for (velt::lint::Kind kind : velt::lint::kKinds) {
    std::string previous;
    for (const LintInfo& l : velt::lint::lintsOf(kind)) {
      SCOPED_TRACE(std::string(l.name));
      const std::string name(l.name);
      EXPECT_TRUE(seen.insert(name).second);
      EXPECT_LT(previous, name);
      previous = name;
      EXPECT_TRUE(name.rfind("e_", 0) == 0 || name.rfind("w_", 0) == 0 || name.rfind("n_", 0) == 0);
      EXPECT_FALSE(l.description.empty());
    }
  }
}

// The catalogue's kind column for each kind of object the linter judges.
const char* catalogueKind(velt::lint::Kind kind) {
  switch (kind) {
    case velt::lint::Kind::kCertificate: return "Certificate";
    case velt::lint::Kind::kCrl: return "RevocationList";
    case velt::lint::Kind::kOcsp: return "OcspResponse";
  }
  return "";
}

TEST(LintTable, RowsAgreeWithTheCatalogue) {
  // VELT_LINT_CATALOGUE in the environment names another place for it.
  const char* named = std::getenv("VELT_LINT_CATALOGUE");
  const std::string path = named && *named ? named : VELT_LINT_CATALOGUE;
  std::ifstream in(path);
  if (!in) GTEST_SKIP() << "no catalogue at " << path;
  std::map<std::string, std::vector<std::string>> rows;
  std::map<std::string, size_t> catalogued;  // by the catalogue's kind
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("name\t", 0) == 0) continue;
    std::vector<std::string> f = fields(line);
    ASSERT_GE(f.size(), 7u) << line;
    ++catalogued[f[1]];
    rows[f[0]] = f;
  }
  // What the catalogue holds, so that a catalogue grown or cut shows here.
  EXPECT_EQ(catalogued["Certificate"], 314u);
  EXPECT_EQ(catalogued["RevocationList"], 18u);
  EXPECT_EQ(catalogued["OcspResponse"], 1u);
  // Every kind's table holds the catalogue's lints of that kind and no
  // other, each with the catalogue's family, source, citation and dates.
  for (velt::lint::Kind kind : velt::lint::kKinds) {
    SCOPED_TRACE(velt::lint::kindName(kind));
    const std::string expectedKind = catalogueKind(kind);
    for (const LintInfo& l : velt::lint::lintsOf(kind)) {
      SCOPED_TRACE(std::string(l.name));
      const auto it = rows.find(std::string(l.name));
      ASSERT_NE(it, rows.end()) << "not in the catalogue";
      const std::vector<std::string>& f = it->second;
      EXPECT_EQ(f[1], expectedKind);
      EXPECT_EQ(f[2], familyName(l.family));
      EXPECT_EQ(f[3], l.source);
      EXPECT_EQ(f[4], l.citation);
      EXPECT_EQ(f[5], l.effective);
      EXPECT_EQ(f[6], l.ineffective);
      // The description is the project's own words, not the catalogue's.
      EXPECT_FALSE(l.description.empty());
      if (f.size() > 7) {
        EXPECT_NE(f[7], l.description);
      }
    }
    // The catalogue's lints of the kind not written yet, by name.
    std::string missing;
    for (const auto& [name, f] : rows) {
      if (f[1] != expectedKind) continue;
      bool written = false;
      for (const LintInfo& l : velt::lint::lintsOf(kind)) written = written || l.name == name;
      if (!written) missing += " " + name;
    }
    std::cout << "[ lints    ] " << velt::lint::lintsOf(kind).size() << " of the catalogue's "
              << catalogued[expectedKind] << " " << velt::lint::kindName(kind) << " lints written"
              << (missing.empty() ? "" : "; not yet:" + missing) << "\n";
    // Every lint of the catalogue answers on every object of its kind.
    EXPECT_TRUE(missing.empty()) << "not written:" << missing;
  }
  EXPECT_EQ(&velt::lint::lintsOf(velt::lint::Kind::kCertificate), &lints());
}

TEST(LintSelection, ByNameAndFamily) {
  const auto& all = lints();
  std::vector<size_t> chosen;
  std::string unknown;
  ASSERT_TRUE(velt::lint::select({}, chosen, unknown));
  EXPECT_EQ(chosen.size(), all.size());

  ASSERT_TRUE(velt::lint::select({{}, {}, {"rfc"}}, chosen, unknown));
  for (size_t i : chosen) EXPECT_EQ(all[i].family, velt::lint::Family::kRfc);
  EXPECT_FALSE(chosen.empty());

  ASSERT_TRUE(velt::lint::select({{"e_serial_number_not_positive", "e_issuer_field_empty"},
                                  {"e_issuer_field_empty"}, {}},
                                 chosen, unknown));
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(all[chosen[0]].name, "e_serial_number_not_positive");

  // An included lint outside the families chosen is not run.
  ASSERT_TRUE(velt::lint::select({{"e_serial_number_not_positive"}, {}, {"cabf_br"}}, chosen, unknown));
  EXPECT_TRUE(chosen.empty());

  EXPECT_FALSE(velt::lint::select({{"e_no_such_lint"}, {}, {}}, chosen, unknown));
  EXPECT_EQ(unknown, "e_no_such_lint");
  EXPECT_FALSE(velt::lint::select({{}, {"x"}, {}}, chosen, unknown));
  EXPECT_FALSE(velt::lint::select({{}, {}, {"mozilla"}}, chosen, unknown));
  EXPECT_EQ(unknown, "mozilla");
}

}  // namespace
