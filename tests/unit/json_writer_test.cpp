// The inspection layer's JSON writer: separators, nesting, escapes and the
// repair of ill-formed UTF-8.
#include "inspect/json_writer.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace velt::inspect
