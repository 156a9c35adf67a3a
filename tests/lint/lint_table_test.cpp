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
  std::set<std::string> seen;
  std::string previous;
  for (const LintInfo& l : lints()) {
    SCOPED_TRACE(std::string(l.name));
    const std::string name(l.name);
    EXPECT_TRUE(seen.insert(name).second);
    EXPECT_LT(previous, name);
    previous = name;
    EXPECT_TRUE(name.rfind("e_", 0) == 0 || name.rfind("w_", 0) == 0 || name.rfind("n_", 0) == 0);
    EXPECT_FALSE(l.description.empty());
  }
}

TEST(LintTable, RowsAgreeWithTheCatalogue) {
  // VELT_LINT_CATALOGUE in the environment names another place for it.
  const char* named = std::getenv("VELT_LINT_CATALOGUE");
  const std::string path = named && *named ? named : VELT_LINT_CATALOGUE;
  std::ifstream in(path);
  if (!in) GTEST_SKIP() << "no catalogue at " << path;
  std::map<std::string, std::vector<std::string>> rows;
  size_t certificateLints = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("name\t", 0) == 0) continue;
    std::vector<std::string> f = fields(line);
    ASSERT_GE(f.size(), 7u) << line;
    if (f[1] == "Certificate") ++certificateLints;
    rows[f[0]] = f;
  }
  EXPECT_EQ(certificateLints, 314u);
  // The one table holds the OCSP responses' lints too; each row's kind is
  // the catalogue's, and every certificate lint of the catalogue is written.
  size_t writtenCertificateLints = 0;
  for (const LintInfo& l : lints()) {
    SCOPED_TRACE(std::string(l.name));
    const auto it = rows.find(std::string(l.name));
    ASSERT_NE(it, rows.end()) << "not in the catalogue";
    const std::vector<std::string>& f = it->second;
    EXPECT_TRUE(f[1] == "Certificate" || f[1] == "OcspResponse") << f[1];
    if (f[1] == "Certificate") ++writtenCertificateLints;
    EXPECT_EQ(f[2], familyName(l.family));
    EXPECT_EQ(f[3], l.source);
    EXPECT_EQ(f[4], l.citation);
    EXPECT_EQ(f[5], l.effective);
    EXPECT_EQ(f[6], l.ineffective);
  }
  EXPECT_EQ(writtenCertificateLints, certificateLints);
  std::cout << "[ lints    ] " << writtenCertificateLints << " of the catalogue's " << certificateLints
            << " certificate lints written\n";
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
