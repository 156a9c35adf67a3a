// Tests of text rendering: names and list labels, indentation by nesting
// level, absent components, CHOICE and open-type rendering, and the worked
// examples of an algorithm identifier and a one-attribute name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_object_id.h"
#include "primitives/asn1_scalar.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "runtime/type_and_value.h"
#include "support/asn1_hex.h"

namespace velt {
namespace {

using test::decodeHex;

// A string type of the test's own that renders its octets as text.
class Printable : public Asn1Primitive {
 public:
  Printable() { setTagNumber(19); }
  const char* render(ByteString& text, int) override { return copyContentsToText(text, true); }
};

std::string rendered(Asn1Value& value, int indent, const char* start = "") {
  ByteString text(start);
  const char* result = value.render(text, indent);
  EXPECT_EQ(result, text.c_str());
  return text.str();
}

// AB ::= SEQUENCE { a INTEGER, b INTEGER }
class AB : public Asn1Sequence {
 public:
  AB() {
    a.setInt(1);
    b.setInt(2);
    addComponents({&a, &b});
    addNames({"w_a", "w_b"});
  }
  Asn1Integer a;
  Asn1Integer b;
};

TEST(RenderTest, SequenceAtIndentZeroAndTwo) {
  AB ab;
  EXPECT_EQ(rendered(ab, 0), "a: 01\nb: 02");
  EXPECT_EQ(rendered(ab, 2), "\n      a: 01\n      b: 02");
  // Rendering appends.
  EXPECT_EQ(rendered(ab, 0, "x"), "xa: 01\nb: 02");
}

// AOB ::= SEQUENCE { a INTEGER, o INTEGER OPTIONAL, b INTEGER }
class AOB : public Asn1Sequence {
 public:
  AOB() {
    a.setInt(1);
    o.setInt(9);
    o.setOptional(false);
    b.setInt(2);
    addComponents({&a, &o, &b});
    addNames({"w_a", "w_o", "w_b"});
  }
  Asn1Integer a;
  Asn1Integer o;
  Asn1Integer b;
};

TEST(RenderTest, AbsentComponentLeavesNoLine) {
  AOB value;
  EXPECT_EQ(rendered(value, 0), "a: 01\nb: 02");
  value.o.setPresent(true);
  EXPECT_EQ(rendered(value, 0), "a: 01\no: 09\nb: 02");
  value.a.setOptional(false);
  value.o.setPresent(false);
  value.b.setOptional(false);
  EXPECT_EQ(rendered(value, 0), "");
  EXPECT_EQ(rendered(value, 3, "x"), "x");
}

TEST(RenderTest, ListLabels) {
  ListOf<Asn1OctetString> list;
  for (uint8_t i = 1; i <= 3; ++i) {
    auto e = std::make_unique<Asn1OctetString>();
    e->setContents(&i, 1);
    list.append(std::move(e));
  }
  EXPECT_EQ(rendered(list, 0), "[00]: 01\n[01]: 02\n[02]: 03");
  EXPECT_EQ(rendered(list, 1), "\n   [00]: 01\n   [01]: 02\n   [02]: 03");

  // Labels past one octet: 10 is [0A], 128 is [00 80].
  ListOf<Asn1Null> nulls;
  for (int i = 0; i < 129; ++i) nulls.append(std::make_unique<Asn1Null>());
  const std::string text = rendered(nulls, 0);
  EXPECT_NE(text.find("\n[0A]: NULL\n"), std::string::npos);
  EXPECT_NE(text.find("\n[7F]: NULL\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 14), "\n[00 80]: NULL");
}

// TimeLike ::= CHOICE { utcTime INTEGER, generalTime BOOLEAN }
class TimeLike : public Asn1Choice {
 public:
  TimeLike() {
    addAlternatives({&utcTime, &generalTime}, {"w_utcTime", "w_generalTime"});
    utcTime.setInt(0x1F);
    setInner(&utcTime);
  }
  Asn1Integer utcTime;
  Asn1Boolean generalTime;
};

TEST(RenderTest, Choice) {
  TimeLike time;
  EXPECT_EQ(rendered(time, 0), "utcTime: 1F");
  EXPECT_EQ(rendered(time, 2), "\n      utcTime: 1F");
  ASSERT_EQ(decodeHex(time, "01 01 00"), 0);
  EXPECT_EQ(rendered(time, 0), "generalTime: FALSE");
  // An inner value that is not one of the alternatives renders alone.
  Asn1Integer stranger;
  stranger.setInt(5);
  time.setInner(&stranger);
  EXPECT_EQ(rendered(time, 0), "05");
}

// Slot ::= an open type; the test hands it its value.
class Slot : public Asn1OpenType {
 public:
  std::unique_ptr<Asn1Value> newValue(Asn1Value*) override { return nullptr; }
};

TEST(RenderTest, OpenTypeRendersAsItsValueAtTheSameIndent) {
  Slot slot;
  EXPECT_EQ(rendered(slot, 0, "x"), "x");
  auto inner = std::make_unique<AB>();
  slot.adopt(std::move(inner));
  EXPECT_EQ(rendered(slot, 1), "\n   a: 01\n   b: 02");
}

// ---- The worked examples. ----

// ParametersLike ::= an open type that takes NULL for sha1WithRSAEncryption
// and a DirectoryString-like CHOICE for the country name.
class Printables : public Asn1Choice {
 public:
  // DirectoryLike ::= CHOICE { printableString PrintableString }
  Printables() {
    addAlternatives({&printableString}, {"w_printableString"});
    setInner(&printableString);
  }
  Printable printableString;
};

class Parameters : public Asn1OpenType {
 public:
  std::unique_ptr<Asn1Value> newValue(Asn1Value* context) override {
    auto* id = static_cast<Asn1ObjectId*>(context);
    if (id->equalsText("1-2-840-113549-1-1-5")) return std::make_unique<Asn1Null>();
    if (id->equalsText("2-5-4-6")) return std::make_unique<Printables>();
    return nullptr;
  }
};

// AlgorithmLike ::= SEQUENCE { type OBJECT IDENTIFIER, parameters ANY
//                              DEFINED BY type OPTIONAL }
class AlgorithmLike : public TypeAndValue {
 public:
  AlgorithmLike() {
    attachValue(&parameters, "w_type", "w_parameters");
    parameters.setOptional(false);
  }
  Parameters parameters;
};

// AttributeLike ::= SEQUENCE { type OBJECT IDENTIFIER, value ANY DEFINED BY type }
class AttributeLike : public TypeAndValue {
 public:
  AttributeLike() { attachValue(&value, "w_type", "w_value"); }
  Parameters value;
};

// RdnLike ::= SET OF AttributeLike; RdnSequenceLike ::= SEQUENCE OF RdnLike;
// NameLike ::= CHOICE { rdnSequence RdnSequenceLike }
class RdnLike : public ListOf<AttributeLike, Asn1SetOf> {};
class RdnSequenceLike : public ListOf<RdnLike> {};
class NameLike : public Asn1Choice {
 public:
  NameLike() { addAlternatives({&rdnSequence}, {"w_rdnSequence"}); }
  RdnSequenceLike rdnSequence;
};

// TbsLike ::= SEQUENCE { signature AlgorithmLike, issuer NameLike }
class TbsLike : public Asn1Sequence {
 public:
  TbsLike() {
    addComponents({&signature, &issuer});
    addNames({"w_signature", "w_issuer"});
  }
  AlgorithmLike signature;
  NameLike issuer;
};

const char kSha1WithRsa[] = "30 0D 06 09 2A 86 48 86 F7 0D 01 01 05 05 00";
const char kIssuerCN[] = "30 0D 31 0B 30 09 06 03 55 04 06 13 02 43 4E";

TEST(RenderTest, AlgorithmIdentifierExample) {
  AlgorithmLike algorithm;
  ASSERT_EQ(decodeHex(algorithm, kSha1WithRsa), 0);
  EXPECT_EQ(rendered(algorithm, 0), "type: 1-2-840-113549-1-1-5\nparameters: NULL");
}

TEST(RenderTest, ComponentsOfACertificateExample) {
  TbsLike tbs;
  const std::string hex = std::string("30 1E ") + kSha1WithRsa + " " + kIssuerCN;
  ASSERT_EQ(decodeHex(tbs, hex), 0);
  EXPECT_EQ(rendered(tbs, 0),
            "signature: \n"
            "   type: 1-2-840-113549-1-1-5\n"
            "   parameters: NULL\n"
            "issuer: \n"
            "   rdnSequence: \n"
            "      [00]: \n"
            "         [00]: \n"
            "            type: 2-5-4-6\n"
            "            value: \n"
            "               printableString: CN");
}

TEST(RenderTest, NamedBitsAndIntegers) {
  Asn1NamedBitString bits([](int32_t bit) -> const char* { return bit == 0 ? "A" : bit == 1 ? "B" : nullptr; });
  ASSERT_EQ(decodeHex(bits, "03 03 05 C4 00"), 0);
  EXPECT_EQ(rendered(bits, 2, "x"), "xA,B,05");
  Asn1NamedInteger number([](int32_t v) -> const char* { return v == 1 ? "one" : nullptr; });
  number.setInt(1);
  EXPECT_EQ(rendered(number, 0), "one");
  number.setInt(9);
  EXPECT_EQ(rendered(number, 0), "09");
}

}  // namespace
}  // namespace velt
