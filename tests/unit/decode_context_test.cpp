// The tree's decode reads what its DecodeContext says, whatever the thread's
// scopes say: the profile of the content rules, the depth the nesting bound
// counts from, and where a failure is described. The entry points without a
// context read with the record profile and take the thread's scopes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "primitives/asn1_integer.h"
#include "primitives/asn1_time.h"
#include "runtime/asn1_errors.h"
#include "runtime/asn1_sequence.h"
#include "runtime/decode_context.h"
#include "runtime/decode_diagnostics.h"
#include "runtime/decode_profile.h"
#include "support/hex.h"

namespace velt {
namespace {

using test::fromHex;

// SEQUENCE { a INTEGER, b INTEGER }
class Pair : public Asn1Sequence {
 public:
  Pair() { declareComponents({{&a, "a"}, {&b, "b"}}); }
  Asn1Integer a;
  Asn1Integer b;
};

int32_t decodeWith(Asn1Value& value, DecodeContext& dc, const std::vector<uint8_t>& der) {
  return value.decode(dc, der.data(), static_cast<int32_t>(der.size()));
}

// A UTCTime whose text is no time: the record profile keeps its octets, the
// full profile refuses them. The context decides; a decode without one reads
// with the record profile.
TEST(DecodeContextTest, TheContextsProfileDecides) {
  const std::vector<uint8_t> der = fromHex("17 02 41 42");
  const struct {
    const char* what;
    DecodeProfile context;
    int32_t status;
  } rows[] = {
      {"record context", DecodeProfile::kRecord, 0},
      {"full context", DecodeProfile::kFull, kMalformed},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    DecodeContext dc;
    dc.options = DecodeOptions{row.context};
    Asn1UtcTime time;
    EXPECT_EQ(decodeWith(time, dc, der), row.status);
  }
  Asn1UtcTime plain;
  EXPECT_EQ(plain.decode(der.data(), static_cast<int32_t>(der.size())), 0);
}

// The components of a Pair sit one level below it: a Pair decoded at the
// bound's depth is refused, one level above it is not; the context's depth
// is as it was after either.
TEST(DecodeContextTest, TheContextsDepthCountsTowardsTheBound) {
  const std::vector<uint8_t> der = fromHex("30 06 02 01 01 02 01 02");
  const struct {
    int32_t depth;
    int32_t status;
  } rows[] = {{0, 0}, {kMaxNestingDepth - 1, 0}, {kMaxNestingDepth, kMalformed}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.depth);
    DecodeContext dc;
    dc.depth = row.depth;
    Pair pair;
    EXPECT_EQ(decodeWith(pair, dc, der), row.status);
    EXPECT_EQ(dc.depth, row.depth);
    Pair atDepth;
    EXPECT_EQ(atDepth.decodeAtDepth(der.data(), static_cast<int32_t>(der.size()), row.depth),
              row.status);
  }
}

// A failure is described to the context's diagnostics and to no other: one
// made over the same input but not given, before or after, notes nothing,
// nor does a decode started without a context.
TEST(DecodeContextTest, AFailureIsDescribedToTheContextsDiagnosticsOnly) {
  const std::vector<uint8_t> der = fromHex("30 05 02 01 01 01 00");  // b is a BOOLEAN
  DiagnosticScope described(der.data(), der.size());
  DiagnosticScope other(der.data(), der.size());
  DecodeContext dc;
  dc.diagnostics = &described;
  Pair pair;
  const int32_t status = decodeWith(pair, dc, der);
  ASSERT_NE(status, 0);
  const DecodeFailure failure = described.failure(pair, status);
  EXPECT_EQ(failure.path, "b");
  EXPECT_EQ(failure.offset, 5);
  Pair plain;
  EXPECT_EQ(plain.decode(der.data(), static_cast<int32_t>(der.size())), status);
  for (const Pair* root : {&pair, &plain}) {
    const DecodeFailure none = other.failure(*root, status);
    EXPECT_EQ(none.path, "");
    EXPECT_EQ(none.offset, 0);
  }
}

}  // namespace
}  // namespace velt
