// The OCSP response's lints, in their own table: the order of decision
// (a response without the basic members, then the dates by producedAt,
// then the check) on responses made by hand, and the table kept apart
// from the certificate's.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "velt/lint.h"

namespace {

using velt::lint::Result;

// Checks the lint of OCSP responses on values filled in by hand, with no DER to decode. response()
// sets the producedAt and thisUpdate times, answer() selects a lint by name and returns its single
// finding, and the table compares result and path. The second test asks the selection functions
// for names of another kind. The constants are Unix seconds for midnight UTC on 1 January.
constexpr int64_t kJanuary2024 = 1704067200;
constexpr int64_t kJanuary2010 = 1262304000;

velt::inspect::OcspResponse response(int64_t producedAt, std::vector<int64_t> thisUpdates) {
  velt::inspect::OcspResponse r;
  // Without this flag the lint answers kNA, whatever the times say.
  r.basic = true;
  r.producedAt.unixSeconds = producedAt;
  for (int64_t t : thisUpdates) {
    velt::inspect::OcspSingleResponse single;
    single.thisUpdate.unixSeconds = t;
    r.responses.push_back(single);
  }
  return r;
}

velt::lint::Finding answer(const velt::inspect::OcspResponse& r, const std::string& name) {
  std::vector<size_t> chosen;
  std::string unknown;
  EXPECT_TRUE(velt::lint::selectOcspLints({{name}, {}, {}}, chosen, unknown)) << name;
  EXPECT_EQ(chosen.size(), 1u);
  return velt::lint::lintOcsp(r, chosen)[0];
}

TEST(OcspLints, ThisUpdateNotAfterProducedAt) {
  // The thisUpdate lies a minute after producedAt, which would be an error if it were judged, so
  // kNA shows that the missing basic members settle the answer first.
  velt::inspect::OcspResponse statusOnly = response(kJanuary2024, {kJanuary2024 + 60});
  statusOnly.basic = false;
  struct Row {
    const char* name;
    velt::inspect::OcspResponse response;
    Result expected;
    const char* path;
  };
  // Equal times pass, so only a later thisUpdate fails. The index in the path counts from zero, so
  // 1 names the second response. The 2010 row is also a minute late and still gets kNE, as the
  // date comes before the check.
  const Row rows[] = {
      {"thisUpdate at producedAt", response(kJanuary2024, {kJanuary2024}), Result::kPass, ""},
      {"thisUpdate before", response(kJanuary2024, {kJanuary2024 - 3600}), Result::kPass, ""},
      {"the second a minute after", response(kJanuary2024, {kJanuary2024, kJanuary2024 + 60}),
       Result::kError, "responseBytes.response.tbsResponseData.responses[1].thisUpdate"},
      {"no basic members", statusOnly, Result::kNA, ""},
      {"produced before the rule", response(kJanuary2010, {kJanuary2010 + 60}), Result::kNE, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const velt::lint::Finding f = answer(row.response, "e_this_update_not_after_produced_at");
    EXPECT_STREQ(velt::lint::resultName(f.result), velt::lint::resultName(row.expected)) << f.details;
    EXPECT_EQ(f.path, row.path);
  }
}

// A response's lints are no certificate's, and the other way round: each
// name is chosen in its own kind's table alone.
TEST(OcspLints, KeptApartFromTheCertificateLints) {
  std::vector<size_t> chosen;
  std::string unknown;
  EXPECT_FALSE(velt::lint::select({{"e_this_update_not_after_produced_at"}, {}, {}}, chosen, unknown));
  EXPECT_EQ(unknown, "e_this_update_not_after_produced_at");
  EXPECT_FALSE(velt::lint::selectOcspLints({{"e_serial_number_not_positive"}, {}, {}}, chosen, unknown));
  EXPECT_FALSE(velt::lint::selectOf(velt::lint::Kind::kCrl, {{"e_this_update_not_after_produced_at"}, {}, {}},
                                    chosen, unknown));
  ASSERT_TRUE(velt::lint::selectOf(velt::lint::Kind::kOcsp, {{}, {}, {"rfc"}}, chosen, unknown));
  EXPECT_EQ(chosen.size(), velt::lint::ocspLints().size());
  // A family with no lints in this table is still a known one: the call succeeds and the choice is
  // empty.
  ASSERT_TRUE(velt::lint::selectOf(velt::lint::Kind::kOcsp, {{}, {}, {"cabf_br"}}, chosen, unknown));
  EXPECT_TRUE(chosen.empty());
  EXPECT_STREQ(velt::lint::kindName(velt::lint::Kind::kOcsp), "ocsp");
  EXPECT_STREQ(velt::lint::kindName(velt::lint::Kind::kCrl), "crl");
  EXPECT_STREQ(velt::lint::kindName(velt::lint::Kind::kCertificate), "certificate");
}

}  // namespace
