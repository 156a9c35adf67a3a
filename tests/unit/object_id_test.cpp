// Tests of OBJECT IDENTIFIER values: the validity check on decoding, the
// dashed text, arcs, setArcs and setText, and text comparison.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "primitives/asn1_object_id.h"
#include "runtime/decode_profile.h"
#include "runtime/asn1_errors.h"
#include "support/asn1_hex.h"
#include "support/hex.h"

namespace velt {
namespace {

using test::contentsHex;
using test::decodeHex;
using test::encodeHex;
using test::fromHex;
using test::toHex;

std::string dashed(const Asn1ObjectId& id) {
  ByteString text;
  return id.text(text, false);
}

// Contents are decoded from "06 <length> <contents>" in a block of exactly
// that size; a failing row leaves the former identifier (2-5-29-15) alone.
TEST(ObjectIdTest, Check) {
  struct Row {
    const char* contents;
    int32_t status;
    const char* text;
    int32_t arcCount;
  };
  const Row rows[] = {
      {"2A 86 48 86 F7 0D 01 01 01", 0, "1-2-840-113549-1-1-1", 7},
      {"55 1D 0F", 0, "2-5-29-15", 4},
      {"2B 06 01 05 05 07 03 01", 0, "1-3-6-1-5-5-7-3-1", 9},
      {"00", 0, "0-0", 2},
      {"27", 0, "0-39", 2},
      {"28", 0, "1-0", 2},
      {"50", 0, "2-0", 2},
      {"77", 0, "2-39", 2},
      {"2A 00", 0, "1-2-0", 3},
      {"2A 80 01", 0, "1-2-1", 3},  // non-minimal subidentifier
      {"2A 8F FF FF 7F", 0, "1-2-33554431", 3},
      {"2A FF FF FF 7F", 0, "1-2-268435455", 3},
      {"78", kBadObjectId, "", 0},
      {"7F", kBadObjectId, "", 0},
      {"80 01", kBadObjectId, "", 0},  // a first subidentifier of several octets
      {"FF", kBadObjectId, "", 0},
      {"", kMalformed, "", 0},
      {"2A 81 80 80 80 00", kBadObjectId, "", 0},
      {"2A 86", kBadObjectId, "", 0},
      {"2A 01 86", kBadObjectId, "", 0},
      {"2A 80 80 80 80", kBadObjectId, "", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.contents);
    Asn1ObjectId id;
    ASSERT_EQ(decodeHex(id, "06 03 55 1D 0F"), 0);
    const std::vector<uint8_t> contents = fromHex(row.contents);
    std::vector<uint8_t> element = {0x06, static_cast<uint8_t>(contents.size())};
    element.insert(element.end(), contents.begin(), contents.end());
    EXPECT_EQ(decodeHex(id, toHex(element)), row.status);
    if (row.status == 0) {
      EXPECT_EQ(dashed(id), row.text);
      EXPECT_EQ(id.arcCount(), row.arcCount);
      EXPECT_EQ(encodeHex(id), toHex(element));
    } else {
      EXPECT_EQ(dashed(id), "2-5-29-15");
      EXPECT_EQ(id.arcCount(), 4);
      EXPECT_EQ(contentsHex(id), "55 1D 0F");
    }
  }
}

// The identifier's content rule reads the profile it is given: the record
// profile refuses a first octet of 120 or more and arcs of five octets, the
// full profile takes them.
TEST(ObjectIdTest, ContentRuleTakesTheProfileAsAnArgument) {
  const DecodeOptions kFull{DecodeProfile::kFull};
  const struct {
    const char* hex;
    int32_t recordStatus;
    int32_t fullArcs;  // 0: the full profile refuses them too
  } rows[] = {
      {"2A 03", 0, 3},
      {"78 01", kBadObjectId, 3},
      {"2B 06 01 04 01 81 80 80 80 01", kBadObjectId, 7},
      {"2B 06 01 04 01 81 80 80 80 80 01", kBadObjectId, 7},
      {"2B 06 01 04 01 81", kBadObjectId, 0},
      {"", kMalformed, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.hex);
    const std::vector<uint8_t> o = fromHex(row.hex);
    const auto n = static_cast<int32_t>(o.size());
    int32_t arcs = 0;
    EXPECT_EQ(Asn1ObjectId::checkOctets(o.data(), n, &arcs, kRecordProfile), row.recordStatus);
    arcs = 0;
    const bool full = Asn1ObjectId::contentsAccepted(o.data(), n, &arcs, kFull);
    EXPECT_EQ(full, row.fullArcs != 0);
    if (full) {
      EXPECT_EQ(arcs, row.fullArcs);
    }
  }
}

// The one-pass check of identifiers read in place is checkOctets giving 0
// together with the shortest form: over every run of up to six octets
// after the first drawn from the octets that matter (0x80 starting a
// subidentifier, continuation octets, runs of them), and rows longer than
// eight octets, where the check reads octet by octet.
TEST(ObjectIdTest, ValidCanonicalOctetsIsCheckAndShortestForm) {
  auto expected = [](const std::vector<uint8_t>& o) {
    int32_t arcs = 0;
    return Asn1ObjectId::checkOctets(o.data(), static_cast<int32_t>(o.size()), &arcs,
                                     kRecordProfile) == 0 &&
           Asn1ObjectId::isCanonicalOctets(o.data(), static_cast<int32_t>(o.size()));
  };
  const uint8_t kinds[] = {0x00, 0x01, 0x7F, 0x80, 0x81, 0xFF};
  for (int m = 0; m <= 6; ++m) {
    int combinations = 1;
    for (int k = 0; k < m; ++k) combinations *= 6;
    for (int c = 0; c < combinations; ++c) {
      std::vector<uint8_t> o = {0x2A};
      for (int k = 0, x = c; k < m; ++k, x /= 6) o.push_back(kinds[x % 6]);
      SCOPED_TRACE(toHex(o));
      EXPECT_EQ(Asn1ObjectId::isValidCanonicalOctets(o.data(), static_cast<int32_t>(o.size())),
                expected(o));
      // checkOctets itself: an arc for every octet without the high bit
      // after the first octet's two; a subidentifier of five octets or
      // more, or one the end leaves open, is refused.
      int32_t arcs = 0;
      int32_t ends = 0;
      int32_t run = 0;
      bool tooLong = false;
      for (size_t k = 1; k < o.size(); ++k) {
        if (++run > 4) tooLong = true;
        if (!(o[k] & 0x80)) {
          ++ends;
          run = 0;
        }
      }
      const bool good = !tooLong && run == 0;
      EXPECT_EQ(Asn1ObjectId::checkOctets(o.data(), static_cast<int32_t>(o.size()), &arcs,
                                          kRecordProfile),
                good ? 0 : kBadObjectId);
      if (good) {
        EXPECT_EQ(arcs, 2 + ends);
      }
    }
  }
  for (const char* row : {"2A 86 48 86 F7 0D 01 01 0B", "2A 86 48 86 F7 0D 01 01 80 01",
                          "2B 06 01 04 01 D6 79 02 04 02", "2B 06 01 04 01 81 80 80 80 01",
                          "2B 06 01 04 01 82 37 3C 02 01 01", "2B 06 01 04 01 82 37 3C 02 01 81",
                          "78 01", "", "2A"}) {
    SCOPED_TRACE(row);
    const std::vector<uint8_t> o = fromHex(row);
    EXPECT_EQ(Asn1ObjectId::isValidCanonicalOctets(o.data(), static_cast<int32_t>(o.size())),
              expected(o));
  }
}

TEST(ObjectIdTest, FreshValue) {
  Asn1ObjectId id;
  EXPECT_EQ(id.tagNumber(), 6);
  EXPECT_EQ(contentsHex(id), "00");
  EXPECT_EQ(id.arcCount(), 2);
  EXPECT_EQ(dashed(id), "0-0");
}

TEST(ObjectIdTest, Arcs) {
  Asn1ObjectId id;
  ASSERT_EQ(decodeHex(id, "06 09 2A 86 48 86 F7 0D 01 01 0B"), 0);
  const int32_t expected[] = {1, 2, 840, 113549, 1, 1, 11};
  ASSERT_EQ(id.arcCount(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(id.arc(i), expected[i]) << i;
  ASSERT_EQ(decodeHex(id, "06 05 2A 8F FF FF 7F"), 0);
  EXPECT_EQ(id.arc(2), 33554431);
}

TEST(ObjectIdTest, SetArcs) {
  struct Row {
    std::vector<uint32_t> arcs;
    const char* contents;
    const char* text;
  };
  const Row rows[] = {
      {{1, 2, 840, 113549}, "2A 86 48 86 F7 0D", "1-2-840-113549"},
      {{2, 5, 29, 15}, "55 1D 0F", "2-5-29-15"},
      {{0, 0}, "00", "0-0"},
      {{1, 2, 0}, "2A 00", "1-2-0"},
      {{1, 2, 127, 128}, "2A 7F 81 00", "1-2-127-128"},
      {{1, 2, 268435455}, "2A FF FF FF 7F", "1-2-268435455"},
      {{1, 2, 268435456}, "2A 81 80 80 80 00", "1-2-268435456"},
      {{1, 2, 4294967295u}, "2A 8F FF FF FF 7F", "1-2-4294967295"},
      {{2, 999}, "37", "1-15"},  // the first octet is taken modulo 256
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    Asn1ObjectId id;
    id.setArcs(row.arcs.data(), static_cast<int>(row.arcs.size()));
    EXPECT_EQ(contentsHex(id), row.contents);
    EXPECT_EQ(id.arcCount(), static_cast<int32_t>(row.arcs.size()));
    EXPECT_EQ(dashed(id), row.text);
  }
}

TEST(ObjectIdTest, SetText) {
  struct Row {
    const char* text;
    const char* contents;
  };
  const Row rows[] = {
      {"1.2.840.113549.1.1.5", "2A 86 48 86 F7 0D 01 01 05"},
      {"1-2-840-113549-1-1-5", "2A 86 48 86 F7 0D 01 01 05"},
      {"1-2-840.113549", "2A 86 48 86 F7 0D"},
      {"2-5-4-", "55 04"},  // a trailing separator adds no arc
      {"1--5", "28 05"},    // an empty arc is 0
      {"2-5-29-15", "55 1D 0F"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    Asn1ObjectId id;
    EXPECT_STREQ(id.setText(row.text), row.text);
    EXPECT_EQ(contentsHex(id), row.contents);
  }
  // At most 48 arcs are taken from a text.
  std::string longText = "1-2";
  for (int i = 0; i < 60; ++i) longText += "-" + std::to_string(i);
  Asn1ObjectId id;
  id.setText(longText.c_str());
  EXPECT_EQ(id.arcCount(), Asn1ObjectId::kMaxTextArcs);
}

TEST(ObjectIdTest, TextForms) {
  Asn1ObjectId id;
  ASSERT_EQ(decodeHex(id, "06 03 55 1D 0F"), 0);
  ByteString text("x");
  EXPECT_STREQ(id.text(text, true), "x2-5-29-15");
  EXPECT_STREQ(id.text(text, false), "2-5-29-15");
  ByteString out("y");
  id.render(out, 3);
  EXPECT_EQ(out.str(), "y2-5-29-15");
  std::vector<char> buffer(id.textCapacity(), 'q');
  EXPECT_STREQ(id.formatText(buffer.data()), "2-5-29-15");

  EXPECT_TRUE(id.equalsText("2-5-29-15"));
  EXPECT_FALSE(id.equalsText("2.5.29.15"));
  EXPECT_FALSE(id.equalsText("2-5-29-1"));
  EXPECT_FALSE(id.equalsText("2-5-29-150"));
  EXPECT_FALSE(id.equalsText(""));
}

// The text follows every change of the contents, long identifiers included.
TEST(ObjectIdTest, TextFollowsContents) {
  Asn1ObjectId id;
  EXPECT_EQ(dashed(id), "0-0");
  ASSERT_EQ(decodeHex(id, "06 03 55 1D 0F"), 0);
  EXPECT_EQ(dashed(id), "2-5-29-15");
  id.setText("1-2-3");
  EXPECT_EQ(dashed(id), "1-2-3");
  std::vector<uint32_t> arcs = {1, 3};
  std::string expected = "1-3";
  for (uint32_t i = 0; i < 40; ++i) {
    arcs.push_back(4000000000u - i);
    expected += "-" + std::to_string(4000000000u - i);
  }
  id.setArcs(arcs.data(), static_cast<int>(arcs.size()));
  EXPECT_EQ(dashed(id), expected);
  EXPECT_TRUE(id.equalsText(expected.c_str()));
  std::vector<char> buffer(id.textCapacity());
  EXPECT_EQ(std::string(id.formatText(buffer.data())), expected);
  ASSERT_EQ(decodeHex(id, "06 01 50"), 0);
  EXPECT_EQ(dashed(id), "2-0");
}

TEST(ObjectIdTest, CopyFrom) {
  Asn1ObjectId source;
  source.setText("1-2-840-113549");
  Asn1ObjectId copy;
  ASSERT_EQ(copy.copyFrom(&source), 0);
  EXPECT_EQ(dashed(copy), "1-2-840-113549");
  EXPECT_EQ(copy.arcCount(), 4);
}

// An identifier's text room grows with its arcs and never wraps around: on
// a 32-bit system an identifier of hundreds of millions of arcs asks for
// more than a size_t holds, and gets the largest size_t (which no allocation
// grants) rather than a small room that formatting would overrun.
TEST(ObjectIdTest, TextRoomNeverWrapsAround) {
  for (int32_t arcs : {0, 1, 1000, 390'451'572, 400'000'000, INT32_MAX - 1}) {
    SCOPED_TRACE(arcs);
    const uint64_t needed = 11 * (static_cast<uint64_t>(arcs) + 1) + 1;
    const uint64_t room = Asn1ObjectId::textCapacityFor(arcs);
    EXPECT_EQ(room, needed > SIZE_MAX ? uint64_t{SIZE_MAX} : needed);
  }
}

}  // namespace
}  // namespace velt
