// Tests of the bounded cursor: element reads that move only on success,
// the header fields the walk decides by, offsets kept through
// nested contents, and bounds. The header rules themselves are the rows of
// tag_codec_test.cpp.
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/asn1_cursor.h"
#include "support/hex.h"

namespace velt {
namespace {

using test::ExactBlock;
using test::fromHex;

TEST(CursorTest, ReadElementMovesOnlyOnSuccess) {
  struct Row {
    const char* name;
    const char* hex;
    bool ok;
    int64_t contentsSize;  // when ok
    int64_t left;          // octets after the element, when ok
  };
  const Row rows[] = {
      {"short length", "04 02 AA BB", true, 2, 0},
      {"element then more", "04 01 AA 05 00", true, 1, 2},
      {"empty contents", "05 00", true, 0, 0},
      {"one-octet count", "04 81 01 AA", true, 1, 0},
      {"three-octet count", "04 83 00 00 01 AA", true, 1, 0},
      {"contents past the end", "04 03 AA BB", false, 0, 0},
      {"count past the end", "04 82 00", false, 0, 0},
      {"identifier only", "04", false, 0, 0},
      {"nothing", "", false, 0, 0},
      {"length above 31 bits", "04 84 80 00 00 00", false, 0, 0},
      // A count of more than four octets: leading zero octets are a long
      // way of writing a small length, any other octet a length of 2^32 or
      // more, which no input holds; its last four octets alone are not it.
      {"five-octet count, leading zero", "04 85 00 00 00 00 01 AA", true, 1, 0},
      {"five-octet count beyond 32 bits", "04 85 01 00 00 00 01 AA", false, 0, 0},
      {"eight-octet count beyond 32 bits", "04 88 80 00 00 00 00 00 00 01 AA", false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ExactBlock block(fromHex(row.hex));
    Asn1Cursor cursor(block.data(), block.size());
    ParsedHeader header;
    Asn1Cursor contents;
    const bool ok = cursor.readElement(&header, &contents);
    EXPECT_EQ(ok, row.ok);
    if (!ok) {
      EXPECT_EQ(cursor.data(), block.data());
      EXPECT_EQ(cursor.size(), block.size());
      continue;
    }
    EXPECT_EQ(contents.size(), row.contentsSize);
    EXPECT_EQ(contents.data(), block.data() + header.headerSize);
    EXPECT_EQ(cursor.size(), row.left);
  }
}

TEST(CursorTest, ReadByIdentifier) {
  ExactBlock block(fromHex("02 01 05 30 00"));
  Asn1Cursor cursor(block.data(), block.size());
  Asn1Cursor contents;
  EXPECT_FALSE(cursor.readElement(0x30, &contents));  // the INTEGER comes first
  EXPECT_EQ(cursor.offset(), 0);
  ASSERT_TRUE(cursor.readElement(0x02, &contents));
  EXPECT_EQ(contents.size(), 1);
  EXPECT_TRUE(cursor.nextIs(0x30));
  ASSERT_TRUE(cursor.readElement(0x30, &contents));
  EXPECT_TRUE(contents.empty());
  EXPECT_TRUE(cursor.empty());
  EXPECT_FALSE(cursor.nextIs(0x30));
  EXPECT_FALSE(cursor.readElement(0x30, &contents));
}

// What the walk refuses by, beside what the tree accepts.
TEST(CursorTest, HeaderForms) {
  struct Row {
    const char* name;
    const char* hex;
    int identifierSize;
    uint8_t lengthOctet;
  };
  const Row rows[] = {
      {"short", "04 01 00", 1, 0x01},
      {"two-octet identifier", "1F 20 00", 2, 0x00},
      {"three-octet identifier", "1F 81 00 00", 3, 0x00},
      {"indefinite", "30 80", 1, 0x80},
      {"two-octet count", "04 82 00 01 00", 1, 0x82},
      {"five-octet count", "04 85 00 00 00 00 01 00", 1, 0x85},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ExactBlock block(fromHex(row.hex));
    ParsedHeader header;
    ASSERT_TRUE(Asn1Cursor(block.data(), block.size()).peekElement(&header));
    EXPECT_EQ(header.identifierSize, row.identifierSize);
    EXPECT_EQ(header.lengthOctet, row.lengthOctet);
    EXPECT_EQ(header.identifier, block.data()[0]);
  }
}

// Contents cursors report offsets in the outermost input, so a failure deep
// inside can say where it happened.
TEST(CursorTest, OffsetsThroughNestedContents) {
  ExactBlock block(fromHex("30 08 02 01 01 30 03 04 01 AA"));
  Asn1Cursor outer(block.data(), block.size());
  Asn1Cursor sequence;
  ASSERT_TRUE(outer.readElement(0x30, &sequence));
  EXPECT_EQ(sequence.offset(), 2);
  Asn1Cursor integer;
  ASSERT_TRUE(sequence.readElement(0x02, &integer));
  EXPECT_EQ(integer.offset(), 4);
  Asn1Cursor inner;
  ASSERT_TRUE(sequence.readElement(0x30, &inner));
  EXPECT_EQ(inner.offset(), 7);
  Asn1Cursor octets;
  ASSERT_TRUE(inner.readElement(0x04, &octets));
  EXPECT_EQ(octets.offset(), 9);
  EXPECT_EQ(octets.size(), 1);
  EXPECT_EQ(outer.offset(), 10);
}

TEST(CursorTest, SkipAndSizes) {
  ExactBlock block(fromHex("04 01 AA 04"));
  Asn1Cursor cursor(block.data(), block.size());
  EXPECT_EQ(cursor.elementSize(), 3);
  EXPECT_FALSE(cursor.skip(5));
  EXPECT_FALSE(cursor.skip(-1));
  EXPECT_EQ(cursor.offset(), 0);
  ASSERT_TRUE(cursor.skip(3));
  EXPECT_EQ(cursor.elementSize(), -1);  // a lone identifier
  ASSERT_TRUE(cursor.skip(1));
  EXPECT_TRUE(cursor.empty());
  EXPECT_EQ(cursor.elementSize(), -1);
  // A negative size gives an empty cursor.
  Asn1Cursor negative(block.data(), -4);
  EXPECT_TRUE(negative.empty());
  EXPECT_EQ(negative.elementSize(), -1);
}

}  // namespace
}  // namespace velt
