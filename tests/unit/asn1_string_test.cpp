// Tests of the character string types: decoding keeps the octets as they
// are, five types render them unchanged, BMPString and UTF8String render in
// the local (GB) code page.
#include "primitives/asn1_string.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/hex.h"

namespace velt {
namespace {

using test::fromHex;
using test::toHex;

// Maps a universal tag number to a new object of the matching class, handed back through the base
// type so that the tests can drive all seven kinds with the same calls. An unlisted tag gives
// null, and the callers dereference the result without a check, so a tag added to a test needs a
// case here first.
std::unique_ptr<Asn1String> makeString(int32_t tag) {
  switch (tag) {
    case kTagUtf8String: return std::make_unique<Asn1UTF8String>();
    case kTagNumericString: return std::make_unique<Asn1NumericString>();
    case kTagPrintableString: return std::make_unique<Asn1PrintableString>();
    case kTagTeletexString: return std::make_unique<Asn1TeletexString>();
    case kTagIa5String: return std::make_unique<Asn1IA5String>();
    case kTagUniversalString: return std::make_unique<Asn1UniversalString>();
    case kTagBmpString: return std::make_unique<Asn1BMPString>();
    default: return nullptr;
  }
}

TEST(Asn1StringTest, FreshValuesHaveTheirTagAndNoContents) {
  // Plain numbers instead of the kTag constants, so the test also pins the values of those
  // constants.
  for (int32_t tag : {12, 18, 19, 20, 22, 28, 30}) {
    SCOPED_TRACE(tag);
    auto value = makeString(tag);
    EXPECT_EQ(value->tagNumber(), tag);
    EXPECT_EQ(value->contentLength(), 0);
    ByteString text;
    value->render(text, 0);
    EXPECT_TRUE(text.empty());
  }
}

TEST(Asn1StringTest, DecodeAndRender) {
  // One case: tag picks the class through makeString, and der is the complete encoding with its
  // tag and length octets.
  struct Row {
    const char* name;
    int32_t tag;
    const char* der;
    const char* rendered;  // hex of the text
  };
  // In the BMPString rows each pair of octets is one character: D8 00 is half a surrogate pair and
  // becomes 3F, a question mark, while 00 41 after it still gives 41. With odd length 3, 00 41 is
  // converted and the last octet dropped. The pair 00 65 03 01 is composed into one accented
  // letter, A8 A6.
  const Row rows[] = {
      {"PrintableString as is", 19, "13 04 54 65 73 74", "54 65 73 74"},
      {"TeletexString octet unchanged", 20, "14 01 E9", "E9"},
      {"IA5String as is", 22, "16 03 61 40 62", "61 40 62"},
      {"NumericString is not checked", 18, "12 03 31 32 41", "31 32 41"},
      {"UniversalString keeps zero octets", 28, "1C 04 00 00 00 41", "00 00 00 41"},
      {"BMPString to GB", 30, "1E 04 4E 2D 65 87", "D6 D0 CE C4"},
      {"BMPString ASCII", 30, "1E 04 00 41 00 42", "41 42"},
      {"BMPString stops at a zero character", 30, "1E 06 00 41 00 00 00 42", "41"},
      {"BMPString odd length", 30, "1E 03 00 41 00", "41"},
      {"BMPString lone surrogate", 30, "1E 04 D8 00 00 41", "3F 41"},
      {"BMPString combining mark", 30, "1E 04 00 65 03 01", "A8 A6"},
      {"empty BMPString", 30, "1E 00", ""},
      {"UTF8String to GB", 12, "0C 06 E4 B8 AD E6 96 87", "D6 D0 CE C4"},
      {"UTF8String invalid octet", 12, "0C 03 41 FF 42", "41 3F 42"},
      {"empty UTF8String", 12, "0C 00", ""},
      {"BMPString on the heap", 30,
       "1E 14 4E 2D 65 87 4E 2D 65 87 4E 2D 65 87 4E 2D 65 87 4E 2D 65 87",
       "D6 D0 CE C4 D6 D0 CE C4 D6 D0 CE C4 D6 D0 CE C4 D6 D0 CE C4"},
      {"UTF8String on the heap", 12,
       "0C 12 E4 B8 AD E6 96 87 E4 B8 AD E6 96 87 E4 B8 AD E6 96 87",
       "D6 D0 CE C4 D6 D0 CE C4 D6 D0 CE C4"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto value = makeString(row.tag);
    const std::vector<uint8_t> der = fromHex(row.der);
    // A failed assertion leaves the whole test, so the rows after it are not run.
    ASSERT_EQ(value->decode(der.data(), static_cast<int32_t>(der.size())), 0);
    // Skips one tag and one length octet, which holds only while a row's contents stay below 128
    // octets.
    const std::vector<uint8_t> contents(der.begin() + 2, der.end());

    // The leading character shows whether render appends; it is cut off again before the
    // comparison.
    ByteString text("<");
    value->render(text, 3);
    EXPECT_EQ(toHex(text.str().substr(1)), row.rendered);
    EXPECT_EQ(text.str().substr(0, 1), "<") << "render replaced the text";

    // Rendering converts a copy; the contents and their encoding stay.
    ASSERT_EQ(value->contentLength(), static_cast<int32_t>(contents.size()));
    EXPECT_EQ(toHex(value->contents(), contents.size()), toHex(contents));
    std::vector<uint8_t> encoded(static_cast<size_t>(value->encodedLength()));
    value->encode(encoded.data());
    EXPECT_EQ(toHex(encoded), toHex(der));
  }
}

TEST(Asn1StringTest, WrongTagIsRefused) {
  Asn1PrintableString value;
  // Well formed apart from the tag: 0C is UTF8String, where PrintableString needs 13.
  const std::vector<uint8_t> der = fromHex("0C 01 41");
  EXPECT_NE(value.decode(der.data(), static_cast<int32_t>(der.size())), 0);
}

TEST(Asn1StringTest, CharacterChecks) {
  Asn1NumericString numeric;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(numeric.isValidChar(static_cast<uint8_t>(c)), c >= '0' && c <= '9') << c;
  }
  // Tag 18 is left out because it is the one type tested above that turns octets down.
  for (int32_t tag : {12, 19, 20, 22, 28, 30}) {
    SCOPED_TRACE(tag);
    auto value = makeString(tag);
    for (int c = 0; c < 256; ++c) EXPECT_TRUE(value->isValidChar(static_cast<uint8_t>(c))) << c;
  }
}

}  // namespace
}  // namespace velt
