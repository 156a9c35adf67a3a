// The GB code page written in one pass over the characters agrees with the
// system's converter (glibc iconv, CP936) for every character of the Basic
// Multilingual Plane and a spread of characters beyond it, from UTF-8 and
// from UTF-16, one character at a time and in runs of many, and keeps the
// capacity rule: a text that does not fit gives 0, whichever character
// overflows.
#if !defined(_WIN32)

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "primitives/codepage.h"
#include "primitives/codepage_convert.h"

namespace velt {
namespace {

// The characters to try: all scalar values of the BMP, and beyond it every
// 251st code point and both ends of every plane.
std::vector<uint32_t> characters() {
  std::vector<uint32_t> out;
  for (uint32_t cp = 0; cp <= 0xFFFF; ++cp)
    if (cp < 0xD800 || cp > 0xDFFF) out.push_back(cp);
  for (uint32_t cp = 0x10000; cp <= 0x10FFFF; cp += 251) out.push_back(cp);
  for (uint32_t plane = 1; plane <= 16; ++plane) {
    out.push_back(plane << 16);
    out.push_back((plane << 16) | 0xFFFF);
  }
  return out;
}

// The system's own conversion of one character: its GB octets, or the
// default character once per UTF-16 unit when the code page lacks it.
std::string platformGb(iconv_t cd, uint32_t cp) {
  char in[4] = {static_cast<char>(cp & 0xFF), static_cast<char>((cp >> 8) & 0xFF),
                static_cast<char>((cp >> 16) & 0xFF), 0};
  char out[16];
  char* inPtr = in;
  size_t inLeft = sizeof in;
  char* outPtr = out;
  size_t outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
    EXPECT_EQ(errno, EILSEQ) << std::hex << cp;
    return cp > 0xFFFF ? "??" : "?";
  }
  return std::string(out, sizeof out - outLeft);
}

void appendUtf8(uint32_t cp, std::vector<uint8_t>* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<uint8_t>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<uint8_t>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<uint8_t>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<uint8_t>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
  }
}

void appendUtf16le(uint32_t cp, std::vector<uint8_t>* out) {
  auto unit = [out](uint32_t u) {
    out->push_back(static_cast<uint8_t>(u & 0xFF));
    out->push_back(static_cast<uint8_t>(u >> 8));
  };
  if (cp < 0x10000) {
    unit(cp);
  } else {
    unit(0xD800 + ((cp - 0x10000) >> 10));
    unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
  }
}

std::string fromUtf8(const std::vector<uint8_t>& utf8, int32_t capacity) {
  std::vector<uint8_t> out(static_cast<size_t>(capacity) + 1, 0xEE);
  const int32_t n = utf8ToMultiByte(kCodePageActive, utf8.data(),
                                    static_cast<int32_t>(utf8.size()), out.data(), capacity);
  EXPECT_EQ(out[static_cast<size_t>(capacity)], 0xEE) << "written beyond the capacity";
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(n));
}

std::string fromUtf16(const std::vector<uint8_t>& utf16le, int32_t capacity) {
  std::vector<uint8_t> out(static_cast<size_t>(capacity) + 1, 0xEE);
  const int32_t n = wideToMultiByte(kCodePageActive, utf16le.data(),
                                    static_cast<int32_t>(utf16le.size() / 2), out.data(), capacity);
  EXPECT_EQ(out[static_cast<size_t>(capacity)], 0xEE) << "written beyond the capacity";
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(n));
}

class GbTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cd_ = iconv_open("CP936", "UTF-32LE");
    if (cd_ == reinterpret_cast<iconv_t>(-1)) cd_ = iconv_open("GBK", "UTF-32LE");
    ASSERT_NE(cd_, reinterpret_cast<iconv_t>(-1)) << "the system has no GB converter";
  }
  void TearDown() override {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

TEST_F(GbTableTest, EveryCharacterAloneAgreesWithTheSystem) {
  int bad = 0;
  for (uint32_t cp : characters()) {
    const std::string expected = platformGb(cd_, cp);
    std::vector<uint8_t> utf8;
    std::vector<uint8_t> utf16;
    appendUtf8(cp, &utf8);
    appendUtf16le(cp, &utf16);
    const std::string a = fromUtf8(utf8, 8);
    const std::string b = fromUtf16(utf16, 8);
    if ((a != expected || b != expected) && ++bad <= 5)
      ADD_FAILURE() << "U+" << std::hex << cp << ": from UTF-8 " << a.size() << " octets, from UTF-16 "
                    << b.size() << ", the system " << expected.size();
  }
  EXPECT_EQ(bad, 0);
}

// Runs of 64 consecutive characters (no combining marks among them, which
// would compose) convert to the concatenation of their characters.
TEST_F(GbTableTest, RunsOfCharactersAgreeWithTheSystem) {
  const std::vector<uint32_t> all = characters();
  int bad = 0;
  for (size_t start = 0; start < all.size(); start += 64) {
    std::vector<uint8_t> utf8;
    std::vector<uint8_t> utf16;
    std::string expected;
    for (size_t k = start; k < start + 64 && k < all.size(); ++k) {
      const uint32_t cp = all[k];
      if ((cp >= 0x0300 && cp <= 0x036F) || cp == 0x3099 || cp == 0x309A) continue;
      appendUtf8(cp, &utf8);
      appendUtf16le(cp, &utf16);
      expected += platformGb(cd_, cp);
    }
    const auto room = static_cast<int32_t>(utf8.size());
    if ((fromUtf8(utf8, room) != expected || fromUtf16(utf16, room) != expected) && ++bad <= 5)
      ADD_FAILURE() << "run from U+" << std::hex << all[start];
  }
  EXPECT_EQ(bad, 0);
}

// A text one octet too long for the capacity gives nothing, whether the
// last character is one octet, two, or the default character.
TEST_F(GbTableTest, TextThatDoesNotFitGivesNothing) {
  struct Row {
    const char* name;
    std::vector<uint32_t> text;
  };
  const Row rows[] = {
      {"ideographs", {0x4E2D, 0x6587}},
      {"ends in ASCII", {0x4E2D, 'a'}},
      {"ends in a lacking character", {0x4E2D, 0x0E01}},
      {"ends beyond the plane", {0x4E2D, 0x1F600}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<uint8_t> utf8;
    std::string expected;
    for (uint32_t cp : row.text) {
      appendUtf8(cp, &utf8);
      expected += platformGb(cd_, cp);
    }
    const auto exact = static_cast<int32_t>(expected.size());
    EXPECT_EQ(fromUtf8(utf8, exact), expected);
    EXPECT_EQ(fromUtf8(utf8, exact - 1), "");
  }
}

}  // namespace
}  // namespace velt

#endif
