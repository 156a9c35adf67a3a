// The velt tool's own pieces: the GB to UTF-8 conversion and the text layout.
#include <gtest/gtest.h>

#include <string>

#include "velt/text_convert.h"
#include "velt/text_layout.h"

namespace velt_tool {
namespace {

// ---- GB to UTF-8 --------------------------------------------------------

TEST(TextConvert, GbTextBecomesUtf8) {
  struct Row {
    const char* name;
    std::string gb;
    std::string utf8;
  };
  // An octet that cannot be converted becomes EF BF BD, the UTF-8 form of U+FFFD, and the text
  // after it is kept. The literals are split after \xFF because a hex escape runs on as long as
  // hex digits follow, and would take in the b.
  const Row rows[] = {
      {"ASCII unchanged", "Velt Samples", "Velt Samples"},
      {"Chinese", "\xB2\xE2\xCA\xD4\xD6\xA4\xCA\xE9",
       "\xE6\xB5\x8B\xE8\xAF\x95\xE8\xAF\x81\xE4\xB9\xA6"},
      {"mixed", "CN \xB1\xB1\xBE\xA9", "CN \xE5\x8C\x97\xE4\xBA\xAC"},
      {"octet outside the code page",
       "a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"lead octet cut off at the end", "a\xB1", "a\xEF\xBF\xBD"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(utf8Text(row.gb), row.utf8);
  }
}

// ---- text layout ----------------------------------------------------------

TEST(TextLayout, ShownEscapesTerminalControls) {
  struct Row {
    const char* name;
    std::string in;
    std::string out;
  };
  // The zero-octet row passes its length of 5, since a plain literal would end at the \0. C2 85
  // encodes U+0085 and comes out as the single \x85, while C2 A0 is U+00A0, just past the C1
  // range, and stays.
  const Row rows[] = {
      {"plain text and UTF-8 kept", "a\\b \xE5\x8C\x97", "a\\b \xE5\x8C\x97"},
      {"escape and bell", "\x1b[2J\x07", "\\x1b[2J\\x07"},
      {"line break and zero octet", std::string("a\nb\0c", 5), "a\\x0ab\\x00c"},
      {"delete", "\x7f", "\\x7f"},
      {"C1 controls in UTF-8", "\xC2\x85\xC2\x9B", "\\x85\\x9b"},
      {"a letter of the C2 lead kept", "\xC2\xA0", "\xC2\xA0"},
      {"a C2 lead octet at the end", "\xC2", "\\xc2"},
      {"Latin-1 octets, not UTF-8", "caf\xE9 \x9B[2J", "caf\\xe9 \\x9b[2J"},
      {"an overlong form and a surrogate", "\xC0\xAF\xED\xA0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"},
      {"a sequence cut short", "\xE5\x8C", "\\xe5\\x8c"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(shown(row.in), row.out);
  }
  // A text of several lines keeps its line breaks, and only them.
  EXPECT_EQ(shown("a\nb\rc\n", true), "a\nb\\x0dc\n");
}

TEST(TextLayout, FieldsAlignAndHexWraps) {
  TextLayout out;
  // Further lines of a value start in the column of the first; a label reaching past that column
  // is followed by one space, and an empty value leaves no trailing blanks.
  out.field(1, "short", "one\ntwo");
  out.field(1, "a label longer than the value column", "v");
  out.field(2, "empty", "");
  EXPECT_EQ(out.text(),
            "  short:                  one\n"
            "                          two\n"
            "  a label longer than the value column: v\n"
            "    empty:\n");
  const velt::inspect::Bytes twenty(20, 0xAB);
  EXPECT_EQ(fieldHex(twenty).find('\n'), std::string::npos);
  const velt::inspect::Bytes many(33, 0x01);
  const std::string wrapped = fieldHex(many);
  EXPECT_EQ(std::count(wrapped.begin(), wrapped.end(), '\n'), 2);
  EXPECT_EQ(colonHex(velt::inspect::Bytes{0x00, 0xFF}), "00:ff");
  // The leading 00 octet keeps the number positive, as C0 has its top bit set; it stays in the hex
  // form.
  EXPECT_EQ(integerText({"00c0", "192"}), "00:c0 (192)");
}

TEST(TextLayout, TimesInUtc) {
  velt::inspect::Time time;
  // This lies above 2147483647, so seconds cut to a signed 32-bit integer would give another date.
  time.unixSeconds = 2231510400;
  EXPECT_EQ(utcText(time), "2040-09-17 16:00:00 UTC");
  time.fraction = "25";
  time.generalized = true;
  EXPECT_EQ(utcText(time), "2040-09-17 16:00:00.25 UTC");
}

}  // namespace
}  // namespace velt_tool
