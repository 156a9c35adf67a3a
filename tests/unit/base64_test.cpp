// The core's base64 codec: decoding (white space, padding, the room in the
// output), encoding, and the string forms.
#include "runtime/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/asn1_errors.h"
#include "support/hex.h"

namespace velt {
namespace {

// The text is a std::string so that one row can hold a zero octet; its length of 4 is given
// explicitly, as a plain literal would end there.
struct DecodeRow {
  const char* name;
  std::string text;
  int32_t status;
  const char* hexOut;  // expected octets when status is 0
};

// An octet outside the alphabet and misplaced padding have different status codes. Missing padding
// is accepted when the tail is otherwise complete, so "QUI" gives two octets, but the single last
// character of "QUJDR" carries only six bits and cannot form one.
TEST(Base64Decode, Table) {
  const DecodeRow rows[] = {
      {"empty", "", 0, ""},
      {"one octet padded", "QQ==", 0, "41"},
      {"two octets padded", "QUI=", 0, "41 42"},
      {"three octets", "QUJD", 0, "41 42 43"},
      {"unpadded tail", "QUI", 0, "41 42"},
      {"white space and line breaks", " QU\r\nJD\tRA==\n", 0, "41 42 43 44"},
      {"form feed and vertical tab", "QU\fJD\v", 0, "41 42 43"},
      {"white space between pads", "QQ= =", 0, "41"},
      {"all of the alphabet's high values", "+/+/", 0, "FB FF BF"},
      {"character outside the alphabet", "QU!D", kBase64BadCharacter, nullptr},
      {"url-safe alphabet is not base64", "QU-D", kBase64BadCharacter, nullptr},
      {"zero octet", std::string("QU\0D", 4), kBase64BadCharacter, nullptr},
      {"octet above ASCII", "QU\xC3\x84", kBase64BadCharacter, nullptr},
      {"padding too early", "Q===", kBase64BadPadding, nullptr},
      {"padding at the start", "=QUI", kBase64BadPadding, nullptr},
      {"data after padding", "QQ==QUJD", kBase64BadPadding, nullptr},
      {"one pad short", "QQ=", kBase64BadPadding, nullptr},
      {"three pads", "QQ===", kBase64BadPadding, nullptr},
      {"lone final character", "QUJDR", kBase64BadPadding, nullptr},
  };
  for (const DecodeRow& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string& text = row.text;
    std::vector<uint8_t> out(64, 0xEE);
    // The length goes in as the room available and comes back as the number of octets written.
    int32_t length = static_cast<int32_t>(out.size());
    const int32_t status = base64Decode(reinterpret_cast<const uint8_t*>(text.data()),
                                        static_cast<int32_t>(text.size()), out.data(), &length);
    EXPECT_EQ(status, row.status);
    std::vector<uint8_t> viaString;
    // The string form has to report the same status as the pointer form and, on success, the same
    // octets.
    EXPECT_EQ(base64Decode(std::string_view(text), viaString), row.status);
    if (row.status == 0) {
      out.resize(static_cast<size_t>(length));
      EXPECT_EQ(test::toHex(out), row.hexOut);
      EXPECT_EQ(viaString, out);
    } else {
      // A failed decode must not leave the octets decoded before the error in the vector.
      EXPECT_TRUE(viaString.empty());
    }
  }
}

TEST(Base64Decode, NeverWritesBeyondTheRoom) {
  const std::string text = "QUJDREVG";  // six octets
  for (int32_t room = 0; room < 6; ++room) {
    SCOPED_TRACE(room);
    // The buffer is larger than the room announced, so a write too far changes a 0xEE marker that
    // the loop below can see. Octets within the room are not checked, since a failing call may
    // have used them.
    std::vector<uint8_t> out(8, 0xEE);
    int32_t length = room;
    EXPECT_EQ(base64Decode(reinterpret_cast<const uint8_t*>(text.data()),
                           static_cast<int32_t>(text.size()), out.data(), &length),
              kBufferTooSmall);
    for (size_t i = static_cast<size_t>(room); i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE);
  }
  // Room for exactly six octets is enough; the decoder may not ask for spare space.
  std::vector<uint8_t> out(6);
  int32_t length = 6;
  EXPECT_EQ(base64Decode(reinterpret_cast<const uint8_t*>(text.data()),
                         static_cast<int32_t>(text.size()), out.data(), &length),
            0);
  EXPECT_EQ(length, 6);
}

TEST(Base64Decode, NullArguments) {
  uint8_t out[4];
  int32_t length = 4;
  EXPECT_EQ(base64Decode(nullptr, 4, out, &length), kNullArgument);
  EXPECT_EQ(base64Decode(reinterpret_cast<const uint8_t*>("QUJD"), 4, out, nullptr),
            kNullArgument);
  // A negative length is reported with the same code as a null pointer.
  EXPECT_EQ(base64Decode(reinterpret_cast<const uint8_t*>("QUJD"), -1, out, &length),
            kNullArgument);
}

TEST(Base64Encode, TableAndRoundTrip) {
  struct Row {
    const char* hexIn;
    const char* text;
  };
  // FB FF BF splits into the six-bit values 62, 63, 62, 63, the last two characters of the
  // alphabet in turn.
  const Row rows[] = {
      {"", ""},
      {"41", "QQ=="},
      {"41 42", "QUI="},
      {"41 42 43", "QUJD"},
      {"FB FF BF", "+/+/"},
      {"00 00 00 00", "AAAAAA=="},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const std::vector<uint8_t> octets = test::fromHex(row.hexIn);
    EXPECT_EQ(base64Encode(octets), row.text);
    std::vector<uint8_t> back;
    ASSERT_EQ(base64Decode(std::string_view(row.text), back), 0);
    EXPECT_EQ(back, octets);

    const std::string expected = row.text;
    std::vector<uint8_t> out(expected.size() + 1, 0xEE);
    // The exact text length must suffice, so the encoder cannot count or write a terminator; the
    // extra octet in the buffer would reveal one.
    int32_t length = static_cast<int32_t>(expected.size());
    ASSERT_EQ(base64Encode(octets.data(), static_cast<int32_t>(octets.size()), out.data(), &length),
              0);
    EXPECT_EQ(std::string(out.begin(), out.begin() + length), expected);
    EXPECT_EQ(out[expected.size()], 0xEE);  // nothing written beyond the text
    // Empty text has no smaller room to try: the length would become -1.
    if (!expected.empty()) {
      length = static_cast<int32_t>(expected.size()) - 1;
      EXPECT_EQ(
          base64Encode(octets.data(), static_cast<int32_t>(octets.size()), out.data(), &length),
          kBufferTooSmall);
    }
  }
}

}  // namespace
}  // namespace velt
