// Tests of the decoding entry: the four input formats with the core's
// base64 codec, the armour scan, decodeChild on optional, required and
// explicitly wrapped components, the text output forms and copyFrom.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_scalar.h"
#include "runtime/asn1_errors.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_sequence.h"
#include "runtime/base64.h"
#include "support/asn1_hex.h"
#include "support/hex.h"

namespace velt {
namespace {

using test::ExactBlock;
using test::decodeHex;
using test::encodeHex;
using test::fromHex;

// ---- The library's text codecs: the core's base64 codec. ----

int32_t base64Encoder(const uint8_t* input, int32_t inputLength, uint8_t* output,
                      int32_t* outputLength) {
  return velt::base64Encode(input, inputLength, output, outputLength);
}

int32_t base64Decoder(const uint8_t* input, int32_t inputLength, uint8_t* output,
                      int32_t* outputLength) {
  return velt::base64Decode(input, inputLength, output, outputLength);
}

// A decoder that records what it was given before decoding it.
std::string gSeenText;
int32_t recordingDecoder(const uint8_t* input, int32_t inputLength, uint8_t* output,
                         int32_t* outputLength) {
  gSeenText.assign(reinterpret_cast<const char*>(input), static_cast<size_t>(inputLength));
  return base64Decoder(input, inputLength, output, outputLength);
}

int32_t failingCodec(const uint8_t*, int32_t, uint8_t*, int32_t*) { return 7; }

// ---- Test-local generated types. ----

// Pair ::= SEQUENCE { a INTEGER, b INTEGER }
class Pair : public Asn1Sequence {
 public:
  Pair() {
    addComponents({&a, &b});
    addNames({"w_a", "w_b"});
  }
  Asn1Integer a;
  Asn1Integer b;
};

// MaybeFlag ::= SEQUENCE { flag BOOLEAN OPTIONAL, number INTEGER }
class MaybeFlag : public Asn1Sequence {
 public:
  MaybeFlag() {
    flag.setOptional(false);
    addComponents({&flag, &number});
    addNames({"w_flag", "w_number"});
  }
  Asn1Boolean flag;
  Asn1Integer number;
};

// Tagged ::= SEQUENCE { number [0] EXPLICIT INTEGER }, the component made
// optional by the tests that need it.
class Tagged : public Asn1Sequence {
 public:
  Tagged() {
    number.setContextTag(0, true);
    addComponents({&number});
    addNames({"w_number"});
  }
  Asn1Integer number;
};

// A 22-octet OCTET STRING, long enough for format 0 to look at its start.
const char kLongOctets[] = "04 14 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13";
const char kPairHex[] = "30 06 02 01 01 02 01 02";

std::string armoured(const std::string& body) {
  return "-----BEGIN TEST-----\n" + body + "\n-----END TEST-----\n";
}

// ---- Formats. ----

TEST(DecodeFormatTest, Binary) {
  Pair pair;
  ASSERT_EQ(decodeHex(pair, kPairHex), 0);
  EXPECT_EQ(pair.a.toInt(), 1);
  EXPECT_EQ(pair.b.toInt(), 2);
  // Octets after the first element are ignored at the root.
  ASSERT_EQ(decodeHex(pair, "30 06 02 01 03 02 01 04 FF FF"), 0);
  EXPECT_EQ(pair.b.toInt(), 4);
  // Any format number other than 0, 2 and 3 reads binary.
  ExactBlock block(fromHex(kPairHex));
  EXPECT_EQ(pair.decode(block.data(), block.size(), nullptr, 9), 0);
  EXPECT_EQ(pair.decode(block.data(), block.size(), nullptr, -1), 0);
}

TEST(DecodeFormatTest, AutomaticBinary) {
  Asn1OctetString octets;
  ExactBlock block(fromHex(kLongOctets));
  ASSERT_GT(block.size(), 20);
  EXPECT_EQ(octets.decode(block.data(), block.size(), nullptr, kFormatAuto), 0);
  EXPECT_EQ(octets.contentLength(), 20);
  ExactBlock shortBlock(fromHex(kPairHex));
  Pair pair;
  EXPECT_EQ(pair.decode(shortBlock.data(), shortBlock.size(), nullptr, kFormatAuto), 0);
  EXPECT_EQ(pair.b.toInt(), 2);
}

TEST(DecodeFormatTest, AutomaticFallsBackToText) {
  // A failing binary attempt without a decoder ends in -4019.
  Asn1OctetString octets;
  ExactBlock bad(fromHex("02 14 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13"));
  EXPECT_EQ(octets.decode(bad.data(), bad.size(), nullptr, kFormatAuto), kNoTextDecoder);
  // Base64 text fails as binary and decodes as text, also at 20 octets or fewer.
  const std::string text = base64Encode(fromHex(kPairHex));
  ASSERT_LE(text.size(), 20u);
  ExactBlock block(text);
  Pair pair;
  EXPECT_EQ(pair.decode(block.data(), block.size(), base64Decoder, kFormatAuto), 0);
  EXPECT_EQ(pair.a.toInt(), 1);
  EXPECT_EQ(pair.b.toInt(), 2);
  // The text attempt's status is final.
  EXPECT_EQ(pair.decode(block.data(), block.size(), failingCodec, kFormatAuto), 7);
}

TEST(DecodeFormatTest, AutomaticArmoured) {
  ExactBlock block(armoured(base64Encode(fromHex(kPairHex))));
  Pair pair;
  EXPECT_EQ(pair.decode(block.data(), block.size(), nullptr, kFormatAuto), kNoTextDecoder);
  EXPECT_EQ(pair.decode(block.data(), block.size(), base64Decoder, kFormatAuto), 0);
  EXPECT_EQ(pair.b.toInt(), 2);
}

TEST(DecodeFormatTest, Text) {
  ExactBlock block(base64Encode(fromHex(kPairHex)));
  Pair pair;
  EXPECT_EQ(pair.decode(block.data(), block.size(), nullptr, kFormatText), kNoTextDecoder);
  EXPECT_EQ(pair.decode(block.data(), block.size(), failingCodec, kFormatText), 7);
  EXPECT_EQ(pair.decode(block.data(), block.size(), base64Decoder, kFormatText), 0);
  EXPECT_EQ(pair.a.toInt(), 1);
  // Text that decodes to a malformed encoding.
  ExactBlock truncated(base64Encode(fromHex("30 06 02 01 01")));
  EXPECT_EQ(pair.decode(truncated.data(), truncated.size(), base64Decoder, kFormatText),
            kMalformed);
  // Text that decodes to nothing at all.
  ExactBlock empty(std::string(""));
  EXPECT_EQ(pair.decode(empty.data(), empty.size(), base64Decoder, kFormatText), kMalformed);
}

TEST(DecodeFormatTest, ArmouredBodyKeepsInnerLineBreaks) {
  const std::string body = base64Encode(fromHex(kPairHex));
  const std::string text = "-----BEGIN TEST-----\n" + body.substr(0, 8) + "\n" + body.substr(8) +
                           "\n-----END TEST-----\n";
  ExactBlock block(text);
  Pair pair;
  gSeenText.clear();
  ASSERT_EQ(pair.decode(block.data(), block.size(), recordingDecoder, kFormatArmoured), 0);
  EXPECT_EQ(gSeenText, "\n" + body.substr(0, 8) + "\n" + body.substr(8));
  EXPECT_EQ(pair.b.toInt(), 2);
  // Without a line break after the closing marker line the body is the same.
  ExactBlock bare("-----BEGIN TEST-----\n" + body + "\n-----END TEST-----");
  gSeenText.clear();
  ASSERT_EQ(pair.decode(bare.data(), bare.size(), recordingDecoder, kFormatArmoured), 0);
  EXPECT_EQ(gSeenText, "\n" + body);
}

// The armour scan never leaves the text, whatever its length; every text
// here lacks two proper marker lines.
TEST(DecodeFormatTest, ArmourNotFound) {
  const char* const texts[] = {
      "",
      "-",
      "----",
      "-----",
      "------",
      "----------",
      "-----A-----",
      "-----BEGIN TEST-----\nMAYCAQECAQI=\n",
      "-----BEGIN TEST-----\nMAYCAQECAQI=\n-----END TEST----\n",
      "-----BEGIN TEST-----\nMAYCAQECAQI=\n----END TEST-----\n",
      "MAYCAQECAQI=\n-----END TEST-----\n",
      "-----BEGIN-----",
      "-----\n-----",
      "-----BEGIN TEST----\nMAYCAQECAQI=\n-----END TEST-----\n",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(testing::Message() << "\"" << text << "\"");
    ExactBlock block{std::string(text)};
    Pair pair;
    EXPECT_EQ(pair.decode(block.data(), block.size(), base64Decoder, kFormatArmoured),
              kArmourNotFound);
  }
}

// Two marker lines with nothing between them: the body is empty and the
// decoded octets cannot hold a value.
TEST(DecodeFormatTest, ArmourWithEmptyBody) {
  ExactBlock block(std::string("-----BEGIN TEST-----\n-----END TEST-----\n"));
  Pair pair;
  gSeenText = "x";
  EXPECT_EQ(pair.decode(block.data(), block.size(), recordingDecoder, kFormatArmoured),
            kMalformed);
  EXPECT_EQ(gSeenText, "");
  EXPECT_EQ(pair.decode(block.data(), block.size(), nullptr, kFormatArmoured), kNoTextDecoder);
}

TEST(DecodeFormatTest, ExplicitRoot) {
  Asn1Integer number;
  number.setContextTag(1, true);
  ASSERT_EQ(decodeHex(number, "A1 03 02 01 09"), 0);
  EXPECT_EQ(number.toInt(), 9);
  // The wrapper's length is not compared with the element inside it...
  ASSERT_EQ(decodeHex(number, "A1 04 02 01 0A 00"), 0);
  EXPECT_EQ(number.toInt(), 10);
  // ...but the element must lie inside the input.
  EXPECT_EQ(decodeHex(number, "A1 03 02 05 01"), kMalformed);
  EXPECT_EQ(decodeHex(number, "A1 01 02"), kMalformed);
  EXPECT_EQ(decodeHex(number, "A2 03 02 01 09"), kUnexpectedTag);
}

// ---- decodeChild. ----

TEST(DecodeChildTest, OptionalComponentMissing) {
  MaybeFlag value;
  ASSERT_EQ(decodeHex(value, "30 03 02 01 05"), 0);
  EXPECT_FALSE(value.flag.isPresent());
  EXPECT_EQ(value.number.toInt(), 5);
  ASSERT_EQ(decodeHex(value, "30 06 01 01 FF 02 01 06"), 0);
  EXPECT_TRUE(value.flag.isPresent());
  EXPECT_TRUE(value.flag.isTrue());
  EXPECT_EQ(value.number.toInt(), 6);
  // A failure deep inside an optional component also only makes it absent:
  // a BOOLEAN of two octets leaves the octets to the next component.
  ASSERT_EQ(decodeHex(value, "30 04 01 02 FF FF"), kUnexpectedTag);
  EXPECT_FALSE(value.flag.isPresent());
}

TEST(DecodeChildTest, NothingLeft) {
  MaybeFlag value;
  // The required INTEGER has no octets left.
  EXPECT_EQ(decodeHex(value, "30 03 01 01 00"), kMalformed);
  EXPECT_TRUE(value.flag.isPresent());
  // Both missing: the optional one is absent, the required one fails.
  EXPECT_EQ(decodeHex(value, "30 00"), kMalformed);
  EXPECT_FALSE(value.flag.isPresent());
}

TEST(DecodeChildTest, ExplicitWrapperOfTheWrongLength) {
  struct Row {
    const char* name;
    const char* hex;
    int32_t required;  // status with a required component
    bool optionalPresent;
  };
  const Row rows[] = {
      {"exact", "30 05 A0 03 02 01 05", 0, true},
      {"one more than the element", "30 06 A0 04 02 01 05 00", kMalformed, false},
      {"one less than the element", "30 04 A0 02 02 01 05", kMalformed, false},
      {"empty wrapper", "30 02 A0 00", kMalformed, false},
      {"wrapper past its parent", "30 05 A0 04 02 01 05", kMalformed, false},
      {"inner element past the wrapper", "30 06 A0 03 02 02 05 00", kMalformed, false},
      {"wrong inner tag", "30 05 A0 03 04 01 05", kUnexpectedTag, false},
      {"wrong wrapper number", "30 05 A1 03 02 01 05", kUnexpectedTag, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Tagged required;
    EXPECT_EQ(decodeHex(required, row.hex), row.required);
    Tagged optional;
    optional.number.setOptional(false);
    const int32_t status = decodeHex(optional, row.hex);
    EXPECT_EQ(optional.number.isPresent(), row.optionalPresent);
    // An optional component that fails is absent and its octets stay over.
    EXPECT_EQ(status, row.optionalPresent ? 0 : kMalformed);
  }
}

// A component longer than what is left of its parent fails, and nothing
// beyond the parent's contents is read even when the input goes on.
TEST(DecodeChildTest, ChildLongerThanParent) {
  Pair pair;
  EXPECT_EQ(decodeHex(pair, "30 03 02 05 01 02 03 04 05"), kMalformed);
  EXPECT_EQ(decodeHex(pair, "30 06 02 01 01 02 02 01"), kMalformed);
  EXPECT_EQ(decodeHex(pair, "30 04 02 01 01 02"), kMalformed);
  // A parent that claims more than the input holds.
  EXPECT_EQ(decodeHex(pair, "30 08 02 01 01 02 01 02"), kMalformed);
}

TEST(DecodeChildTest, OctetsLeftOver) {
  Pair pair;
  EXPECT_EQ(decodeHex(pair, "30 09 02 01 01 02 01 02 05 00 00"), kMalformed);
}

// ---- Text output. ----

TEST(TextOutputTest, ShortValueHasNoLineBreak) {
  Asn1Boolean flag;
  flag.setValue(true);
  ASSERT_EQ(encodeHex(flag), "01 01 FF");
  EXPECT_EQ(flag.encodedLength(kFormatText, 0, 0, 64), 5);
  std::vector<char> out(5, 'x');
  EXPECT_EQ(flag.encode(reinterpret_cast<uint8_t*>(out.data()), kFormatText, base64Encoder), 0);
  EXPECT_EQ(std::string(out.data(), 5), std::string("AQH/\0", 5));
}

TEST(TextOutputTest, LongValueIsCutIntoLines) {
  // 75 octets encode as 100 characters: one line of 64, one of 36.
  Asn1OctetString octets;
  std::vector<uint8_t> contents(73);
  for (size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<uint8_t>(i * 7);
  octets.setContents(contents.data(), 73);
  ASSERT_EQ(octets.encodedLength(), 75);
  const int32_t room = octets.encodedLength(kFormatText, 0, 0, 64);
  EXPECT_EQ(room, 102);
  std::vector<char> out(static_cast<size_t>(room), 'x');
  octets.encode(reinterpret_cast<uint8_t*>(out.data()), kFormatText, base64Encoder, nullptr,
                nullptr, 64);
  std::vector<uint8_t> binary = fromHex("04 49");
  binary.insert(binary.end(), contents.begin(), contents.end());
  const std::string text = base64Encode(binary);
  ASSERT_EQ(text.size(), 100u);
  EXPECT_EQ(std::string(out.data()), text.substr(0, 64) + "\n" + text.substr(64));
  EXPECT_EQ(std::strlen(out.data()) + 1, 102u);
}

TEST(TextOutputTest, ArmouredRoundTrip) {
  Pair pair;
  pair.a.setInt(-5);
  pair.b.setInt(70000);
  pair.computeLength();
  const char header[] = "-----BEGIN PAIR-----\n";
  const char footer[] = "\n-----END PAIR-----\n";
  const int32_t room = pair.encodedLength(kFormatArmoured, static_cast<int32_t>(strlen(header)),
                                          static_cast<int32_t>(strlen(footer)), 4);
  std::vector<char> out(static_cast<size_t>(room), 'x');
  EXPECT_EQ(pair.encode(reinterpret_cast<uint8_t*>(out.data()), kFormatArmoured, base64Encoder,
                        header, footer, 4),
            0);
  const std::string text(out.data());
  EXPECT_LE(text.size() + 1, static_cast<size_t>(room));
  // 10 octets: 16 characters in lines of four.
  const std::string body = base64Encode(fromHex("30 08 02 01 FB 02 03 01 11 70"));
  ASSERT_EQ(body.size(), 16u);
  EXPECT_EQ(text, std::string(header) + body.substr(0, 4) + "\n" + body.substr(4, 4) + "\n" +
                      body.substr(8, 4) + "\n" + body.substr(12) + footer);
  Pair copy;
  ExactBlock block(text);
  ASSERT_EQ(copy.decode(block.data(), block.size(), base64Decoder, kFormatAuto), 0);
  EXPECT_EQ(copy.a.toInt(), -5);
  EXPECT_EQ(copy.b.toInt(), 70000);
  ASSERT_EQ(copy.decode(block.data(), block.size(), base64Decoder, kFormatArmoured), 0);
  EXPECT_EQ(copy.b.toInt(), 70000);
}

// Only whole groups of four characters of the codec's output count.
int32_t sixCharacters(const uint8_t*, int32_t, uint8_t* output, int32_t* outputLength) {
  if (*outputLength < 6) return 1;
  std::memcpy(output, "ABCDEF", 6);
  *outputLength = 6;
  return 0;
}

TEST(TextOutputTest, PartialGroupIsDropped) {
  Asn1OctetString octets;
  const uint8_t contents[] = {1, 2, 3, 4, 5};
  octets.setContents(contents, 5);
  char out[64];
  std::memset(out, 'x', sizeof out);
  octets.encode(reinterpret_cast<uint8_t*>(out), kFormatText, sixCharacters, "<", ">", 64);
  EXPECT_STREQ(out, "<ABCD>");
}

TEST(TextOutputTest, LengthsAndForms) {
  Asn1Integer number;
  number.setInt(1);  // 3 octets, 4 characters
  EXPECT_EQ(number.encodedLength(kFormatAuto), kNoTextDecoder);
  EXPECT_EQ(number.encodedLength(kFormatText, 3, 2, 64), 4 + 0 + 3 + 2 + 1);
  EXPECT_EQ(number.encodedLength(kFormatArmoured, 3, 2, 2), 4 + 2 + 3 + 2 + 1);
  // A line length below 1 writes no line breaks.
  char out[16];
  std::memset(out, 'x', sizeof out);
  number.encode(reinterpret_cast<uint8_t*>(out), kFormatText, base64Encoder, nullptr, nullptr, 0);
  EXPECT_STREQ(out, "AgEB");
  // The text forms need an encoder.
  EXPECT_EQ(number.encode(reinterpret_cast<uint8_t*>(out), kFormatText, nullptr), kNoTextDecoder);
}

// ---- copyFrom. ----

// Slot ::= an open type whose factory selects nothing; the tests hand it a
// value with adopt.
class Slot : public Asn1OpenType {
 public:
  std::unique_ptr<Asn1Value> newValue(Asn1Value*) override { return nullptr; }
};

TEST(CopyFromTest, PrimitiveAndSequence) {
  Asn1Integer source;
  source.setInt(300);
  Asn1Integer target;
  ASSERT_EQ(target.copyFrom(&source), 0);
  EXPECT_EQ(target.toInt(), 300);
  EXPECT_EQ(encodeHex(target), "02 02 01 2C");

  Pair pair;
  ASSERT_EQ(decodeHex(pair, "30 07 02 01 01 02 02 00 FF"), 0);
  Pair copy;
  ASSERT_EQ(copy.copyFrom(&pair), 0);
  EXPECT_EQ(copy.a.toInt(), 1);
  EXPECT_EQ(copy.b.toInt(), 255);
  EXPECT_EQ(encodeHex(copy), "30 07 02 01 01 02 02 00 FF");

  // Contents that do not fit the target type fail as a decode would.
  Asn1Boolean flag;
  EXPECT_EQ(flag.copyFrom(&source), kMalformed);
  Asn1OctetString empty;
  Asn1OctetString emptyCopy;
  emptyCopy.setContents(reinterpret_cast<const uint8_t*>("abc"), 3);
  ASSERT_EQ(emptyCopy.copyFrom(&empty), 0);
  EXPECT_EQ(emptyCopy.contentLength(), 0);
}

// A freshly built value whose lengths were never computed is copied whole.
TEST(CopyFromTest, FreshSequence) {
  Pair fresh;
  fresh.a.setInt(1000);
  fresh.b.setInt(-1);
  Pair copy;
  ASSERT_EQ(copy.copyFrom(&fresh), 0);
  EXPECT_EQ(copy.a.toInt(), 1000);
  EXPECT_EQ(copy.b.toInt(), -1);
}

TEST(CopyFromTest, FromHolder) {
  Slot empty;
  Asn1Integer target;
  EXPECT_EQ(target.copyFrom(&empty), kEmptyHolderCopy);

  Slot slot;
  auto held = std::make_unique<Asn1Integer>();
  held->setInt(-129);
  slot.adopt(std::move(held));
  // Into a value of the held type: the same value.
  ASSERT_EQ(target.copyFrom(&slot), 0);
  EXPECT_EQ(target.toInt(), -129);
  // Into a wildcard: the held element, tag number included.
  Asn1AnyValue any;
  ASSERT_EQ(any.copyFrom(&slot), 0);
  EXPECT_EQ(any.tagNumber(), 2);
  EXPECT_EQ(encodeHex(any), "02 02 FF 7F");
  // A target that held more octets than the copy takes only the copy.
  Asn1OctetString big;
  std::vector<uint8_t> many(100, 0xEE);
  big.setContents(many.data(), 100);
  ASSERT_EQ(big.copyFrom(&slot), 0);
  EXPECT_EQ(encodeHex(big), "04 02 FF 7F");
}

TEST(CopyFromTest, WildcardTakesTagAndForm) {
  Pair pair;
  ASSERT_EQ(decodeHex(pair, kPairHex), 0);
  Asn1AnyValue any;
  ASSERT_EQ(any.copyFrom(&pair), 0);
  EXPECT_EQ(any.tagNumber(), 16);
  EXPECT_TRUE(any.isConstructed());
  EXPECT_EQ(encodeHex(any), kPairHex);
  // A value that is not a wildcard keeps its own tag.
  Asn1OctetString octets;
  ASSERT_EQ(octets.copyFrom(&pair), 0);
  EXPECT_EQ(encodeHex(octets), "04 06 02 01 01 02 01 02");
}

}  // namespace
}  // namespace velt
