// The layout walk over one type from any octets: BasicConstraints, as the
// extension handle reads it from an extension's value. Where the walk
// vouches, the tree decodes the same octets to the same components.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/layout_walk.h"
#include "support/hex.h"
#include "types/x509/certificate.h"

namespace velt {
namespace {

// Where the walk found BasicConstraints's two components.
struct BasicConstraintsRecorder : RecordsNothing {
  using RecordsNothing::at;
  // Reads the first content octet, so the element must have one. Any value but zero counts as
  // TRUE.
  void at(MemberTag<&BasicConstraints::cA>, const WalkElement& e) {
    hasCA = true;
    cA = e.contents.data[0] != 0;
  }
  // Keeps the raw octets instead of a number, so they can be compared directly with the contents
  // of the tree's integer: 256 stays 01 00.
  void at(MemberTag<&BasicConstraints::pathLenConstraint>, const WalkElement& e) {
    pathLen.assign(e.contents.data, e.contents.data + e.contents.size);
    hasPathLen = true;
  }
  // Kept apart from cA so that an absent component and a written FALSE can be told from each
  // other.
  bool hasCA = false;
  bool cA = false;
  bool hasPathLen = false;
  std::vector<uint8_t> pathLen;
};

TEST(LayoutWalkTest, BasicConstraintsFromItsOctets) {
  const struct {
    const char* what;
    const char* hex;
    WalkRefusal refusal;
  } rows[] = {
      {"empty: cA FALSE, no limit", "30 00", WalkRefusal::kNone},
      {"cA TRUE", "30 03 01 01 FF", WalkRefusal::kNone},
      {"cA TRUE, path length 3", "30 06 01 01 FF 02 01 03", WalkRefusal::kNone},
      {"path length alone", "30 03 02 01 05", WalkRefusal::kNone},
      {"cA FALSE written out", "30 03 01 01 00", WalkRefusal::kNone},
      {"path length of two octets", "30 04 02 02 01 00", WalkRefusal::kNone},
      {"cA of two octets", "30 04 01 02 00 FF", WalkRefusal::kMalformed},
      {"cA empty", "30 02 01 00", WalkRefusal::kMalformed},
      {"components in the wrong order", "30 06 02 01 03 01 01 FF", WalkRefusal::kMalformed},
      {"an element after the components", "30 05 01 01 FF 05 00", WalkRefusal::kMalformed},
      {"a SET", "31 00", WalkRefusal::kMalformed},
      {"octets after the value", "30 00 00", WalkRefusal::kMalformed},
      // Header forms the tree reads: 0x80 as the length 0, so that what an
      // indefinite length would hold is left after the value; longer length
      // fields; identifiers in two or three octets carrying a small number.
      {"length 80: empty", "30 80", WalkRefusal::kNone},
      {"length 80, then an end of contents", "30 80 00 00", WalkRefusal::kMalformed},
      {"length in long form", "30 81 03 01 01 FF", WalkRefusal::kNone},
      {"length of five octets", "30 85 00 00 00 00 03 01 01 FF", WalkRefusal::kNone},
      {"SEQUENCE, identifier 3F 10", "3F 10 03 01 01 FF", WalkRefusal::kNone},
      {"cA, identifier 1F 01", "30 04 1F 01 01 FF", WalkRefusal::kNone},
      {"path length, identifier 1F 80 02", "30 05 1F 80 02 01 03", WalkRefusal::kNone},
      {"path length, identifier 1F 1F (number 31)", "30 04 1F 1F 01 03", WalkRefusal::kMalformed},
      {"cA, identifier 3F 01 (constructed)", "30 04 3F 01 01 FF", WalkRefusal::kMalformed},
      {"truncated", "30 03 01 01", WalkRefusal::kMalformed},
      {"nothing", "", WalkRefusal::kMalformed},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::vector<uint8_t> octets = test::fromHex(row.hex);
    BasicConstraintsRecorder recorder;
    WalkRefusal refusal = WalkRefusal::kNone;
    const bool vouched = walkLayout<BasicConstraints>(
        OctetSpan{octets.data(), static_cast<int32_t>(octets.size())}, recorder, kRecordProfile,
        &refusal);
    EXPECT_EQ(vouched, row.refusal == WalkRefusal::kNone);
    EXPECT_EQ(std::string(walkRefusalText(refusal)), walkRefusalText(row.refusal));
    if (!vouched) continue;
    BasicConstraints tree;
    ASSERT_EQ(tree.decode(octets.data(), static_cast<int32_t>(octets.size()), nullptr,
                          kFormatBinary),
              0);
    EXPECT_EQ(recorder.hasCA, tree.cA.isPresent());
    EXPECT_EQ(recorder.cA, tree.cA.isPresent() && tree.cA.isTrue());
    EXPECT_EQ(recorder.hasPathLen, tree.pathLenConstraint.isPresent());
    if (recorder.hasPathLen) {
      const Asn1Integer& limit = tree.pathLenConstraint;
      EXPECT_EQ(test::toHex(recorder.pathLen),
                test::toHex(limit.contents(), static_cast<size_t>(limit.contentLength())));
    }
  }
}

// The walk reads identifiers by the options it is given: an extension
// identifier with an arc of five octets (or a first octet of 120) is refused
// by the record profile and taken, with its arc count noted, by the full one.
TEST(LayoutWalkTest, IdentifierRuleFollowsTheWalksOptions) {
  struct IdRecorder : RecordsNothing {
    using RecordsNothing::at;
    void at(MemberTag<&Extension::extnID>, const WalkElement& e) { arcs = e.note; }
    int32_t arcs = 0;
  };
  const struct {
    const char* hex;
    bool record;
    int32_t fullArcs;
  } rows[] = {
      {"30 07 06 03 55 1D 0F 04 00", true, 4},
      {"30 0E 06 0A 2B 06 01 04 01 81 80 80 80 01 04 00", false, 7},
      {"30 06 06 02 78 01 04 00", false, 3},
      {"30 0A 06 06 2B 06 01 04 01 81 04 00", false, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.hex);
    const std::vector<uint8_t> octets = test::fromHex(row.hex);
    const OctetSpan span{octets.data(), static_cast<int32_t>(octets.size())};
    IdRecorder record;
    EXPECT_EQ(walkLayout<Extension>(span, record, kRecordProfile), row.record);
    IdRecorder full;
    EXPECT_EQ(walkLayout<Extension>(span, full, DecodeOptions{DecodeProfile::kFull}),
              row.fullArcs != 0);
    EXPECT_EQ(full.arcs, row.fullArcs);
  }
}

}  // namespace
}  // namespace velt
