// Why a decode failed, as the diagnostics tell it for the values the
// inspection does not reach whole: CHOICEs that make their alternative
// only once chosen, and decodes outside a scope, which read as before.
#include "runtime/decode_diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/decode_context.h"
#include "support/hex.h"
#include "types/x509/certificate.h"
#include "types/x509/general_name.h"
#include "types/x509/name.h"

namespace velt {
namespace {

using Bytes = std::vector<uint8_t>;

DecodeFailure failureOf(Asn1Value& value, const Bytes& der) {
  DiagnosticScope scope(der.data(), der.size());
  DecodeContext dc;
  dc.diagnostics = &scope;
  const int32_t status = value.decode(dc, der.data(), static_cast<int32_t>(der.size()));
  EXPECT_NE(status, 0);
  return scope.failure(value, status);
}

std::vector<std::pair<int, int>> tags(const std::vector<TagSeen>& seen) {
  std::vector<std::pair<int, int>> out;
  for (const TagSeen& t : seen) out.emplace_back(t.classAndForm & 0xC0, t.number);
  return out;
}

TEST(DecodeReasons, AChoiceMadeWhenChosenListsTheTagsItTakes) {
  {
    GeneralName name;
    const DecodeFailure f = failureOf(name, test::fromHex("02 01 01"));
    EXPECT_EQ(f.reason, DecodeReason::kUnexpectedTag);
    std::vector<std::pair<int, int>> context;
    for (int i = 0; i <= 8; ++i) context.emplace_back(0x80, i);
    EXPECT_EQ(tags(f.expected), context);
    EXPECT_EQ(f.found.classAndForm, 0x00);
    EXPECT_EQ(f.found.number, 2);
  }
  {
    DirectoryString text;
    const DecodeFailure f = failureOf(text, test::fromHex("02 01 01"));
    EXPECT_EQ(f.reason, DecodeReason::kUnexpectedTag);
    EXPECT_EQ(tags(f.expected), (std::vector<std::pair<int, int>>{
                                    {0, 12}, {0, 19}, {0, 20}, {0, 22}, {0, 28}, {0, 30}}));
    EXPECT_EQ(f.found.number, 2);
  }
}

TEST(DecodeReasons, AnInputCutShortFailsAsBeforeOutsideAScope) {
  // A certificate's start: outside a scope nothing is read cut, and the
  // code is the one a scope reports.
  const Bytes der = test::fromHex("30 82 01 00 30 03 02 01");
  Certificate plain;
  const int32_t status = plain.decode(der.data(), static_cast<int32_t>(der.size()));
  EXPECT_EQ(status, kMalformed);
  Certificate diagnosed;
  const DecodeFailure f = failureOf(diagnosed, der);
  EXPECT_EQ(f.code, status);
  EXPECT_EQ(f.reason, DecodeReason::kTruncated);
  EXPECT_EQ(f.path, "signed.serialNumber");
  EXPECT_EQ(f.offset, 6);
  EXPECT_EQ(f.needed, 3);
}

TEST(DecodeReasons, EveryReasonHasAWord) {
  for (DecodeReason r : {DecodeReason::kTruncated, DecodeReason::kTrailingOctets,
                         DecodeReason::kLengthExceedsContainer, DecodeReason::kContentLeftOver,
                         DecodeReason::kMissingComponent, DecodeReason::kUnexpectedTag,
                         DecodeReason::kNonMinimalLength, DecodeReason::kBadValue,
                         DecodeReason::kTooDeep})
    EXPECT_STRNE(decodeReasonWord(r), "");
  EXPECT_STREQ(decodeReasonWord(DecodeReason::kNone), "");
}

}  // namespace
}  // namespace velt
