// Tests of the code-page layer and the conversions built on it: GB output of
// UTF-16 and UTF-8, replacement of what the code page lacks and of invalid
// input, composition of combining marks, and output bounds. Inputs live in
// buffers of exactly their size, so a read past them shows under the
// address sanitizer.
#include "primitives/codepage.h"
#include "primitives/codepage_convert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/hex.h"

namespace velt {
namespace {

using test::fromHex;
using test::toHex;

struct Row {
  const char* name;
  const char* input;
  const char* expected;
};

// convertFromWide output, as hex, for big-endian UTF-16 input.
std::string fromBigEndianWide(const std::vector<uint8_t>& input, uint32_t codePage,
                              int32_t* returned = nullptr) {
  std::vector<uint8_t> out(input.size() + 1, 0xEE);
  const int32_t n = convertFromWide(input.data(), static_cast<int32_t>(input.size()), out.data(),
                                    true, codePage);
  if (returned) *returned = n;
  EXPECT_GE(n, 0);
  EXPECT_LE(static_cast<size_t>(n), input.size());
  EXPECT_EQ(out[static_cast<size_t>(n)], 0) << "no terminating zero";
  return toHex(out.data(), static_cast<size_t>(n));
}

std::string localFromUtf8(const std::vector<uint8_t>& input) {
  std::vector<uint8_t> out(input.size() + 1, 0xEE);
  const int32_t n = utf8ToLocal(input.data(), static_cast<int32_t>(input.size()), out.data());
  EXPECT_GE(n, 0);
  EXPECT_LE(static_cast<size_t>(n), input.size());
  EXPECT_EQ(out[static_cast<size_t>(n)], 0) << "no terminating zero";
  return toHex(out.data(), static_cast<size_t>(n));
}

TEST(CodePageTest, SwapBytePairs) {
  const Row rows[] = {
      {"even", "01 02 03 04", "02 01 04 03"},
      {"odd last octet stays", "01 02 03", "02 01 03"},
      {"one octet", "7F", "7F"},
      {"empty", "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint8_t> v = fromHex(row.input);
    swapBytePairs(v.data(), static_cast<int32_t>(v.size()));
    EXPECT_EQ(toHex(v), row.expected);
  }
}

TEST(CodePageTest, BigEndianWideToGb) {
  const Row rows[] = {
      {"two ideographs", "4E 2D 65 87", "D6 D0 CE C4"},
      {"ASCII", "00 41 00 42", "41 42"},
      {"empty", "", ""},
      {"odd last octet ignored", "00 41 00", "41"},
      {"precomposed e acute", "00 E9", "A8 A6"},
      {"e + combining acute composes", "00 65 03 01", "A8 A6"},
      {"u + combining caron composes", "00 75 03 0C", "A8 B3"},
      {"u diaeresis + combining macron composes", "00 FC 03 04", "A8 B5"},
      {"Cyrillic E + combining diaeresis composes", "04 15 03 08", "A7 A7"},
      {"composition inside text", "00 41 00 65 03 01 00 42", "41 A8 A6 42"},
      {"character the code page lacks", "AC 00", "3F"},
      {"lacking character between others", "00 41 AC 00 00 42", "41 3F 42"},
      {"lone high surrogate at the end", "00 41 D8 00", "41 3F"},
      {"lone low surrogate", "DC 00 00 41", "3F 41"},
      {"high surrogate without its low half", "D8 00 00 41", "3F 41"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(fromBigEndianWide(fromHex(row.input), kCodePageActive), row.expected);
  }
}

TEST(CodePageTest, ConvertFromWideLeavesInputAndHonoursSwapFalse) {
  const std::vector<uint8_t> bigEndian = fromHex("4E 2D 65 87");
  std::vector<uint8_t> copy = bigEndian;
  EXPECT_EQ(fromBigEndianWide(copy, kCodePageActive), "D6 D0 CE C4");
  EXPECT_EQ(copy, bigEndian) << "the input was changed";

  const std::vector<uint8_t> littleEndian = fromHex("2D 4E 87 65");
  std::vector<uint8_t> out(littleEndian.size() + 1, 0xEE);
  const int32_t n = convertFromWide(littleEndian.data(), 4, out.data(), false, kCodePageActive);
  EXPECT_EQ(toHex(out.data(), static_cast<size_t>(n)), "D6 D0 CE C4");
}

TEST(CodePageTest, SupplementaryCharacterBecomesDefaultCharacters) {
  // U+1F600 as a surrogate pair: GB has no such character, and each of its
  // two UTF-16 units becomes the default character, as on Windows.
  EXPECT_EQ(fromBigEndianWide(fromHex("00 41 D8 3D DE 00"), kCodePageActive), "41 3F 3F");
}

TEST(CodePageTest, ResultThatDoesNotFitIsEmpty) {
  // One UTF-16 unit gives three UTF-8 octets, more than the two octets the
  // conversion may write: the conversion fails instead of truncating.
  int32_t n = -1;
  EXPECT_EQ(fromBigEndianWide(fromHex("4E 2D"), kCodePageUtf8, &n), "");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(fromBigEndianWide(fromHex("00 41 00 42"), kCodePageUtf8), "41 42");
}

TEST(CodePageTest, PlatformLayerNeverWritesPastCapacity) {
  const std::vector<uint8_t> wide = fromHex("2D 4E 87 65");  // U+4E2D U+6587, little-endian
  for (int32_t capacity = 1; capacity <= 5; ++capacity) {
    SCOPED_TRACE(capacity);
    std::vector<uint8_t> out(8, 0xEE);
    const int32_t n = wideToMultiByte(kCodePageActive, wide.data(), 2, out.data(), capacity);
    if (capacity < 4) {
      EXPECT_EQ(n, 0);
    } else {
      EXPECT_EQ(n, 4);
      EXPECT_EQ(toHex(out.data(), 4), "D6 D0 CE C4");
    }
    for (size_t i = static_cast<size_t>(capacity); i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE);
  }

  const std::vector<uint8_t> utf8 = fromHex("E4 B8 AD E6 96 87");
  for (int32_t capacity = 1; capacity <= 3; ++capacity) {
    SCOPED_TRACE(capacity);
    std::vector<uint8_t> out(8, 0xEE);
    const int32_t units = multiByteToWide(kCodePageUtf8, utf8.data(), 6, out.data(), capacity);
    EXPECT_EQ(units, capacity < 2 ? 0 : 2);
    for (size_t i = 2 * static_cast<size_t>(capacity); i < out.size(); ++i)
      EXPECT_EQ(out[i], 0xEE);
  }
}

TEST(CodePageTest, ConvertToWide) {
  struct WideRow {
    const char* name;
    const char* input;
    bool swap;
    const char* expected;
  };
  const WideRow rows[] = {
      {"big-endian", "E4 B8 AD E6 96 87", true, "4E 2D 65 87"},
      {"little-endian", "E4 B8 AD E6 96 87", false, "2D 4E 87 65"},
      {"ASCII", "41", true, "00 41"},
      {"four-octet sequence gives a surrogate pair", "F0 9F 98 80", true, "D8 3D DE 00"},
      {"empty", "", true, ""},
  };
  for (const WideRow& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<uint8_t> in = fromHex(row.input);
    std::vector<uint8_t> out(2 * in.size() + 2, 0xEE);
    const int32_t n = convertToWide(in.data(), static_cast<int32_t>(in.size()), out.data(),
                                    row.swap, kCodePageUtf8);
    EXPECT_EQ(toHex(out.data(), static_cast<size_t>(n)), row.expected);
    EXPECT_EQ(out[2 * in.size()], 0xEE) << "wrote past 2 * count octets";
  }
}

TEST(CodePageTest, Utf8ToLocal) {
  const Row rows[] = {
      {"two ideographs", "E4 B8 AD E6 96 87", "D6 D0 CE C4"},
      {"ASCII", "41 42", "41 42"},
      {"empty", "", ""},
      {"precomposed e acute", "C3 A9", "A8 A6"},
      {"e + combining acute composes", "65 CC 81", "A8 A6"},
      {"kana + voicing mark composes", "E3 81 8B E3 82 99", "A4 AC"},
      {"character beyond U+FFFF between others", "41 F0 9F 98 80 E4 B8 AD", "41 3F 3F D6 D0"},
      {"invalid octet", "41 FF 42", "41 3F 42"},
      {"lone continuation octet", "80", "3F"},
      {"character the code page lacks", "EA B0 80", "3F"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(localFromUtf8(fromHex(row.input)), row.expected);
  }
}

TEST(CodePageTest, InvalidUtf8BecomesReplacementWithoutReadingOn) {
  // How many replacements an ill-formed sequence gives differs between
  // platforms; what holds everywhere is that only '?' comes out, the valid
  // text around it survives, and nothing past the input is read (each input
  // sits in a buffer of exactly its size).
  const Row rows[] = {
      {"truncated three-octet sequence at the end", "41 E4 B8", ""},
      {"truncated four-octet sequence at the end", "41 F0 9F 98", ""},
      {"lead octet alone at the end", "41 E4", ""},
      {"overlong form", "41 C0 80", ""},
      {"encoded surrogate", "41 ED A0 80", ""},
      {"above U+10FFFF", "41 F4 90 80 80", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string out = localFromUtf8(fromHex(row.input));
    ASSERT_GE(out.size(), 5u) << out;
    EXPECT_EQ(out.substr(0, 2), "41");
    for (size_t i = 3; i < out.size(); i += 3) EXPECT_EQ(out.substr(i, 2), "3F") << out;
  }

  // A count that stops inside a sequence: the octets after it are not used.
  const std::vector<uint8_t> ideograph = fromHex("E4 B8 AD");
  std::vector<uint8_t> out(3, 0xEE);
  const int32_t n = utf8ToLocal(ideograph.data(), 2, out.data());
  ASSERT_GE(n, 1);
  for (int32_t i = 0; i < n; ++i) EXPECT_EQ(out[static_cast<size_t>(i)], '?');
}

}  // namespace
}  // namespace velt
