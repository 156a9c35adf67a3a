// The inspection layer's JSON writer: separators, nesting, escapes and the
// repair of ill-formed UTF-8.
#include "inspect/json_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

namespace velt::inspect {
namespace {

// Checks the exact text JsonWriter builds from chained calls: commas and colons come from the
// writer, also after a nested value closes, and strings come out quoted and escaped.
TEST(JsonWriter, NestingAndSeparators) {
  JsonWriter json;
  json.beginObject();
  json.key("a").number(int64_t{-1});
  json.key("b").beginArray().boolean(true).null().string("x").beginObject().endObject().endArray();
  json.key("c").beginObject().key("d").number(int64_t{2}).endObject();
  json.endObject();
  EXPECT_EQ(json.text(), R"({"a":-1,"b":[true,null,"x",{}],"c":{"d":2}})");
}

// Ill-formed UTF-8 is replaced octet by octet, not sequence by sequence: each offending octet
// becomes U+FFFD, written EF BF BD. The cut-off E5 8C thus gives two replacements and the
// surrogate ED A0 80 three, while the intact z after a lone 80 is kept.
TEST(JsonWriter, EscapesAndRepairsStrings) {
  struct Row {
    const char* name;
    std::string in;
    std::string out;
  };
  const Row rows[] = {
      {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
      {"named control characters", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {"other control characters", std::string("\x01\x1f\x7f", 3), R"("\u0001\u001F\u007F")"},
      {"zero octet", std::string("a\0b", 3), R"("a\u0000b")"},
      {"valid UTF-8 kept", "\xE5\x8C\x97\xF0\x9F\x98\x80", "\"\xE5\x8C\x97\xF0\x9F\x98\x80\""},
      {"lone continuation octet", "a\x80z", "\"a\xEF\xBF\xBDz\""},
      {"truncated sequence", "a\xE5\x8C", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"overlong form", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"encoded surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    JsonWriter json;
    json.string(row.in);
    EXPECT_EQ(json.text(), row.out);
  }
}

// Strings of every length up to a few words with one character that is not
// plain at every place: texts are checked eight characters at a time, the
// last ones by a word overlapping those before, so a character missed at
// any place of a word or of the overlap shows here.
TEST(JsonWriter, EscapesAtEveryPlaceOfAWord) {
  struct Special {
    char in;
    std::string out;
  };
  const Special specials[] = {{'"', "\\\""},      {'\\', "\\\\"},    {'\n', "\\n"},
                              {'\x01', "\\u0001"}, {'\x1f', "\\u001F"}, {'\x7f', "\\u007F"},
                              {'\x80', "\xEF\xBF\xBD"}, {'\xff', "\xEF\xBF\xBD"}};
  for (size_t length = 1; length <= 20; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (const Special& special : specials) {
        std::string in(length, 'a');
        in[at] = special.in;
        JsonWriter json;
        json.string(in);
        const std::string expected = "\"" + std::string(at, 'a') + special.out +
                                     std::string(length - at - 1, 'a') + "\"";
        ASSERT_EQ(json.text(), expected) << "length " << length << ", at " << at;
      }
    }
    // And with none, and with the characters just beside the special ones.
    const std::string plain = std::string(length, ' ') + std::string(length, '~') + "!#[]";
    JsonWriter json;
    json.string(plain);
    EXPECT_EQ(json.text(), "\"" + plain + "\"");
  }
}

TEST(JsonWriter, HexNumbersAndValuesAtTheTop) {
  const uint8_t octets[] = {0x00, 0x0f, 0xa5, 0xff};
  JsonWriter json;
  json.beginArray();
  json.hex(octets, sizeof octets).hex(octets, 0);
  json.number(int64_t{0}).number(INT64_MIN).number(INT64_MAX).number(2.5);
  json.endArray();
  EXPECT_EQ(json.text(),
            R"(["000fa5ff","",0,-9223372036854775808,9223372036854775807,2.5])");
  // Values at the top are not separated, and the text may be read between
  // them.
  JsonWriter top;
  top.beginObject().endObject();
  EXPECT_EQ(top.text(), "{}");
  top.string("x").null();
  EXPECT_EQ(top.text(), "{}\"x\"null");
}

std::string gPieces;
size_t gPieceCount = 0;
void keepPiece(std::string_view piece) {
  gPieces.append(piece);
  ++gPieceCount;
}

// A document handed to a sink in pieces is the document written whole,
// the room asked for in advance changing nothing.
TEST(JsonWriter, PiecesJoinToTheWholeDocument) {
  const std::string big(JsonWriter::kPieceSize / 3, 'x');
  const auto write = [&big](JsonWriter& json) {
    json.beginObject();
    for (int i = 0; i < 8; ++i) json.key("k").beginArray().string(big).number(int64_t{i}).endArray();
    json.endObject();
  };
  JsonWriter whole;
  write(whole);
  gPieces.clear();
  gPieceCount = 0;
  JsonWriter streamed(keepPiece);
  streamed.reserve(10 * JsonWriter::kPieceSize);
  write(streamed);
  streamed.flush();
  EXPECT_EQ(gPieces, whole.text());
  EXPECT_GT(gPieceCount, 1u);
}

size_t gLargestPiece = 0;
void measurePiece(std::string_view piece) {
  gPieces.append(piece);
  if (piece.size() > gLargestPiece) gLargestPiece = piece.size();
}

// A value longer than a piece (a large number's hex, a long text with
// escapes and UTF-8 in it) goes to the sink in pieces too: the writer never
// holds it whole, and the pieces still join to the document written whole.
TEST(JsonWriter, LongValuesGoOutInPieces) {
  const std::vector<uint8_t> octets(4 * JsonWriter::kPieceSize, 0xA5);
  std::string text;
  while (text.size() < 3 * JsonWriter::kPieceSize) text += "plain text, \"quoted\", caf\xC3\xA9 \x01 \xFF ";
  const auto write = [&](JsonWriter& json) {
    json.beginObject();
    json.key("hex").hex(octets.data(), octets.size());
    json.key("text").string(text);
    json.key("short").hex(octets.data(), 3);
    json.endObject();
  };
  JsonWriter whole;
  write(whole);
  gPieces.clear();
  gLargestPiece = 0;
  JsonWriter streamed(measurePiece);
  write(streamed);
  streamed.flush();
  EXPECT_EQ(gPieces, whole.text());
  EXPECT_LE(gLargestPiece, 2 * JsonWriter::kPieceSize);
  // The same pieces appended to a string of the caller's.
  std::string target = "[";
  JsonWriter into(target);
  write(into);
  into.flush();
  EXPECT_EQ(target, "[" + whole.text());
}

}  // namespace
}  // namespace velt::inspect
