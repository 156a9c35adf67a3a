// Tests of the composite runtime: SEQUENCE and SET with optional and tagged
// components, the component-list helpers, CHOICE in all its tagging forms,
// lists that fail midway, open types and their factories, TypeAndValue,
// holders with nothing inside, and the nesting bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_object_id.h"
#include "primitives/asn1_scalar.h"
#include "runtime/asn1_errors.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "runtime/type_and_value.h"
#include "support/asn1_hex.h"
#include "support/hex.h"

namespace velt {
namespace {

using test::decodeHex;
using test::encodeHex;
using test::encodeStoredHex;
using test::fromHex;

// Two string types of the test's own, enough to tell alternatives apart.
class Printable : public Asn1Primitive {
 public:
  Printable() { setTagNumber(19); }
};
class Utf8 : public Asn1Primitive {
 public:
  Utf8() { setTagNumber(12); }
};

std::string contentsOf(const Asn1Primitive& p) {
  return std::string(reinterpret_cast<const char*>(p.contents()),
                     static_cast<size_t>(p.contentLength()));
}

// ---- SEQUENCE and SET. ----

// ThreeOptional ::= SEQUENCE { a INTEGER OPTIONAL, b BOOLEAN OPTIONAL,
//                              c OCTET STRING OPTIONAL }
class ThreeOptional : public Asn1Sequence {
 public:
  ThreeOptional() {
    declareComponents({{&a, "a", Presence::kOptional},
                       {&b, "b", Presence::kOptional},
                       {&c, "c", Presence::kOptional}});
  }
  Asn1Integer a;
  Asn1Boolean b;
  Asn1OctetString c;
};

TEST(SequenceTest, OptionalComponents) {
  struct Row {
    const char* name;
    const char* hex;
    int32_t status;
    bool a, b, c;
  };
  const Row rows[] = {
      {"all missing", "30 00", 0, false, false, false},
      {"only the last", "30 02 04 00", 0, false, false, true},
      {"first and last", "30 05 02 01 07 04 00", 0, true, false, true},
      {"all", "30 08 02 01 07 01 01 00 04 00", 0, true, true, true},
      {"one more element after the last", "30 04 04 00 05 00", kMalformed, false, false, true},
      {"out of order", "30 05 04 00 02 01 07", kMalformed, false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ThreeOptional value;
    EXPECT_EQ(decodeHex(value, row.hex), row.status);
    EXPECT_EQ(value.a.isPresent(), row.a);
    EXPECT_EQ(value.b.isPresent(), row.b);
    EXPECT_EQ(value.c.isPresent(), row.c);
    if (row.status == 0) {
      EXPECT_EQ(encodeHex(value), row.hex);
    }
  }
}

// ParamsLike ::= SET { a INTEGER, b BOOLEAN } and the same with a OPTIONAL:
// components are matched in list order only.
class IntAndFlagSet : public Asn1Set {
 public:
  IntAndFlagSet() {
    addComponents({&a, &b});
    addNames({"w_a", "w_b"});
  }
  Asn1Integer a;
  Asn1Boolean b;
};

TEST(SequenceTest, SetReadsInListOrder) {
  IntAndFlagSet inOrder;
  ASSERT_EQ(decodeHex(inOrder, "31 06 02 01 05 01 01 FF"), 0);
  EXPECT_EQ(inOrder.a.toInt(), 5);
  EXPECT_EQ(encodeHex(inOrder), "31 06 02 01 05 01 01 FF");

  IntAndFlagSet reversed;
  EXPECT_EQ(decodeHex(reversed, "31 06 01 01 FF 02 01 05"), kUnexpectedTag);
  IntAndFlagSet reversedOptional;
  reversedOptional.a.setOptional(false);
  EXPECT_EQ(decodeHex(reversedOptional, "31 06 01 01 FF 02 01 05"), kMalformed);
  EXPECT_FALSE(reversedOptional.a.isPresent());
  EXPECT_TRUE(reversedOptional.b.isTrue());
}

// Tbs ::= SEQUENCE {
//   version   [0] EXPLICIT INTEGER DEFAULT 2,
//   serial    INTEGER,
//   issuerId  [1] IMPLICIT BIT STRING OPTIONAL,
//   subjectId [2] IMPLICIT BIT STRING OPTIONAL,
//   extras    [3] EXPLICIT SEQUENCE OF INTEGER OPTIONAL }
class IntegerList : public ListOf<Asn1Integer> {};
class Tbs : public Asn1Sequence {
 public:
  Tbs() {
    version.setInt(2);
    version.setContextTag(0, true);
    issuerId.setContextTag(1, false);
    subjectId.setContextTag(2, false);
    extras.setContextTag(3, true);
    version.setOptional(true);
    issuerId.setOptional(false);
    subjectId.setOptional(false);
    extras.setOptional(false);
    addComponents({&version, &serial, &issuerId, &subjectId, &extras});
    addNames({"w_version", "w_serial", "w_issuerId", "w_subjectId", "w_extras"});
  }
  Asn1Integer version;
  Asn1Integer serial;
  Asn1BitString issuerId;
  Asn1BitString subjectId;
  IntegerList extras;
};

TEST(SequenceTest, TaggedAndDefaultComponents) {
  Tbs fresh;
  fresh.serial.setInt(0x1234);
  EXPECT_EQ(encodeHex(fresh), "30 09 A0 03 02 01 02 02 02 12 34");

  Tbs all;
  const char full[] = "30 16 A0 03 02 01 01 02 01 09 81 02 00 AA 82 01 00 A3 05 30 03 02 01 07";
  ASSERT_EQ(decodeHex(all, full), 0);
  EXPECT_EQ(all.version.toInt(), 1);
  EXPECT_TRUE(all.issuerId.isPresent());
  EXPECT_EQ(all.issuerId.bitsAsInt(), 0x55);
  EXPECT_TRUE(all.subjectId.isPresent());
  ASSERT_EQ(all.extras.count(), 1u);
  EXPECT_EQ(all.extras.at(0)->toInt(), 7);
  EXPECT_EQ(encodeHex(all), full);

  // The DEFAULT component absent from the input keeps its preset value and
  // is marked absent; the implicit tags accept the constructed form too.
  Tbs some;
  ASSERT_EQ(decodeHex(some, "30 07 02 01 09 A2 02 07 80"), 0);
  EXPECT_FALSE(some.version.isPresent());
  EXPECT_EQ(some.version.toInt(), 2);
  EXPECT_FALSE(some.issuerId.isPresent());
  EXPECT_TRUE(some.subjectId.isPresent());
  EXPECT_FALSE(some.extras.isPresent());
  EXPECT_EQ(encodeHex(some), "30 07 02 01 09 82 02 07 80");
}

TEST(SequenceTest, ComputeLengthSkipsAbsentComponents) {
  ThreeOptional value;
  value.a.setPresent(true);
  value.a.setInt(300);
  value.c.setPresent(true);
  EXPECT_EQ(value.computeLength(), 8);
  EXPECT_EQ(value.contentLength(), 6);
  EXPECT_EQ(encodeStoredHex(value), "30 06 02 02 01 2C 04 00");
}

// ---- Component-list helpers. ----

class Bag : public Asn1Sequence {
 public:
  Bag() {
    addComponents({&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]});
    addNames({"w_type", "x", "ab", "", "x_y", "w_"});
  }
  Asn1Integer v[6];
};

TEST(ComponentListTest, NamesDropTheirPrefix) {
  Bag bag;
  const ComponentList& list = bag.componentList();
  ASSERT_EQ(list.names.size(), 6u);
  EXPECT_STREQ(list.names[0], "type");
  EXPECT_STREQ(list.names[1], "x");
  EXPECT_STREQ(list.names[2], "ab");
  EXPECT_STREQ(list.names[3], "");
  EXPECT_STREQ(list.names[4], "y");
  EXPECT_STREQ(list.names[5], "");
}

// The component table sets each row's tag and presence and lists the
// values and names in row order.
class Table : public Asn1Sequence {
 public:
  Table() {
    declareComponents({{&v[0], "first", explicitTag(7), Presence::kOptional},
                       {&v[1], "second", explicitTag(8)},
                       {&v[2], "third", implicitTag(0), Presence::kOptional},
                       {&v[3], "fourth", implicitTag(1), Presence::kOptionalPresent},
                       {&v[4], "fifth", Presence::kOptional},
                       {&v[5], "sixth"}});
  }
  Asn1Integer v[6];
};

TEST(ComponentListTest, TableRows) {
  Table table;
  const ComponentList& list = table.componentList();
  ASSERT_EQ(list.components.size(), 6u);
  ASSERT_EQ(list.names.size(), 6u);
  const char* const names[] = {"first", "second", "third", "fourth", "fifth", "sixth"};
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.components[i], &table.v[i]);
    EXPECT_STREQ(list.names[i], names[i]);
  }
  EXPECT_TRUE(table.v[0].isExplicit());
  EXPECT_EQ(table.v[0].outerTag().number, 7);
  EXPECT_EQ(table.v[1].outerTag().number, 8);
  EXPECT_FALSE(table.v[1].isOptional());
  for (int i = 2; i < 4; ++i) {
    EXPECT_TRUE(table.v[i].isContextTagged());
    EXPECT_FALSE(table.v[i].isExplicit());
    EXPECT_EQ(table.v[i].tagNumber(), i - 2);
  }
  EXPECT_FALSE(table.v[4].isContextTagged());
  EXPECT_FALSE(table.v[5].isContextTagged());
  EXPECT_TRUE(table.v[0].isOptional() && !table.v[0].isPresent());
  EXPECT_TRUE(table.v[2].isOptional() && !table.v[2].isPresent());
  EXPECT_TRUE(table.v[3].isOptional() && table.v[3].isPresent());
  EXPECT_TRUE(table.v[4].isOptional() && !table.v[4].isPresent());
  EXPECT_FALSE(table.v[5].isOptional());
  // Two values of a type share one copy of its names.
  Table other;
  EXPECT_EQ(other.componentList().names.begin(), list.names.begin());
}

// A list built by hand, its tags and presence set over index ranges:
// Ranged ::= SEQUENCE { a INTEGER, b INTEGER OPTIONAL, c [0] INTEGER OPTIONAL,
//                       d [1] INTEGER OPTIONAL, e [2] INTEGER OPTIONAL }
class Ranged : public Asn1Sequence {
 public:
  Ranged() {
    addComponents({&v[0], &v[1], &v[2], &v[3], &v[4]});
    addNames({"w_a", "w_b", "w_c", "w_d", "w_e"});
    setContextTagRange(componentList(), 2, 5, 0, false);
    setOptionalRange(componentList(), 1, 5, false);
  }
  Asn1Integer v[5];
};

TEST(ComponentListTest, TagAndPresenceRanges) {
  Ranged r;
  EXPECT_FALSE(r.v[0].isOptional());
  EXPECT_FALSE(r.v[0].isContextTagged());
  EXPECT_FALSE(r.v[1].isContextTagged());
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(r.v[i].isOptional() && !r.v[i].isPresent()) << i;
  for (int i = 2; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(r.v[i].isContextTagged());
    EXPECT_FALSE(r.v[i].isExplicit());
    EXPECT_EQ(r.v[i].tagNumber(), i - 2);
  }
  // a, then d as [1]: b and c absent, e absent.
  ASSERT_EQ(decodeHex(r, "30 06 02 01 05 81 01 07"), 0);
  EXPECT_FALSE(r.v[1].isPresent());
  EXPECT_FALSE(r.v[2].isPresent());
  EXPECT_TRUE(r.v[3].isPresent());
  EXPECT_EQ(r.v[3].toInt(), 7);
  EXPECT_FALSE(r.v[4].isPresent());

  // Explicit tags from 7 on; ranges past the end stop at the last component.
  Ranged wide;
  setContextTagRange(wide.componentList(), 3, 99, 7, true);
  setOptionalRange(wide.componentList(), 4, 99, true);
  EXPECT_TRUE(wide.v[3].isExplicit());
  EXPECT_EQ(wide.v[3].outerTag().number, 7);
  EXPECT_EQ(wide.v[4].outerTag().number, 8);
  EXPECT_TRUE(wide.v[4].isOptional() && wide.v[4].isPresent());
  EXPECT_EQ(wide.v[2].tagNumber(), 0);  // outside the range: as it was
}

TEST(ComponentListTest, GrowsPastItsInlineRoom) {
  ListOf<Asn1Integer> list;
  for (int i = 0; i < 100; ++i) {
    auto e = std::make_unique<Asn1Integer>();
    e->setInt(i);
    list.append(std::move(e));
  }
  ASSERT_EQ(list.count(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(list.at(static_cast<size_t>(i))->toInt(), i);
}

// ---- CHOICE. ----

// Text ::= CHOICE { printable PrintableString, utf8 UTF8String }
class Text : public Asn1Choice {
 public:
  Text() { addAlternatives({&printable, &utf8}, {"w_printable", "w_utf8"}); }
  Printable printable;
  Utf8 utf8;
};

TEST(ChoiceTest, TakesTheFirstAlternativeThatFits) {
  Text text;
  EXPECT_EQ(text.inner(), nullptr);
  ASSERT_EQ(decodeHex(text, "0C 02 41 42"), 0);
  EXPECT_EQ(text.inner(), &text.utf8);
  EXPECT_EQ(text.chosenIndex(), 1);
  EXPECT_FALSE(text.printable.isPresent());
  EXPECT_TRUE(text.utf8.isPresent());
  EXPECT_EQ(contentsOf(text.utf8), "AB");
  EXPECT_EQ(text.contentLength(), 2);
  EXPECT_EQ(encodeHex(text), "0C 02 41 42");

  ASSERT_EQ(decodeHex(text, "13 01 43"), 0);
  EXPECT_EQ(text.inner(), &text.printable);
  EXPECT_EQ(encodeHex(text), "13 01 43");
}

TEST(ChoiceTest, NoAlternativeFits) {
  Text text;
  ASSERT_EQ(decodeHex(text, "13 01 43"), 0);
  EXPECT_EQ(decodeHex(text, "04 01 43"), kMalformed);
  // The former choice stays.
  EXPECT_EQ(text.inner(), &text.printable);
  // An alternative that fits but runs past the input.
  EXPECT_EQ(decodeHex(text, "13 05 43"), kMalformed);
}

// Named ::= SEQUENCE { text Text OPTIONAL, tail OCTET STRING OPTIONAL }
class Named : public Asn1Sequence {
 public:
  Named() {
    text.setOptional(false);
    tail.setOptional(false);
    addComponents({&text, &tail});
    addNames({"w_text", "w_tail"});
  }
  Text text;
  Asn1OctetString tail;
};

TEST(ChoiceTest, OptionalChoiceThatDoesNotFit) {
  Named named;
  ASSERT_EQ(decodeHex(named, "30 03 04 01 43"), 0);
  EXPECT_FALSE(named.text.isPresent());
  EXPECT_TRUE(named.tail.isPresent());
  ASSERT_EQ(decodeHex(named, "30 03 13 01 43"), 0);
  EXPECT_TRUE(named.text.isPresent());
  EXPECT_FALSE(named.tail.isPresent());
  EXPECT_EQ(decodeHex(named, "30 03 02 01 43"), kMalformed);
  EXPECT_FALSE(named.text.isPresent());
}

TEST(ChoiceTest, ImplicitTagInBothForms) {
  struct Row {
    const char* name;
    const char* hex;
    int32_t status;
  };
  const Row rows[] = {
      {"constructed", "A2 04 13 02 41 42", 0},
      {"primitive", "82 04 13 02 41 42", 0},
      {"other number", "A3 04 13 02 41 42", kUnexpectedTag},
      {"untagged element", "13 02 41 42", kUnexpectedTag},
      {"two elements inside", "A2 07 13 02 41 42 0C 01 43", kMalformed},
      {"empty", "A2 00", kMalformed},
      {"element past the tag", "A2 03 13 02 41 42", kMalformed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Holder ::= SEQUENCE { text [2] Text }, the tag on the CHOICE.
    class Holder : public Asn1Sequence {
     public:
      Holder() {
        text.setContextTag(2, false);
        addComponents({&text});
        addNames({"w_text"});
      }
      Text text;
    } holder;
    std::vector<uint8_t> octets = fromHex(row.hex);
    std::vector<uint8_t> input = {0x30, static_cast<uint8_t>(octets.size())};
    input.insert(input.end(), octets.begin(), octets.end());
    EXPECT_EQ(decodeHex(holder, test::toHex(input)), row.status);
    if (row.status != 0) continue;
    EXPECT_EQ(holder.text.inner(), &holder.text.printable);
    EXPECT_EQ(contentsOf(holder.text.printable), "AB");
    EXPECT_EQ(encodeHex(holder), "30 06 A2 04 13 02 41 42");
  }
}

TEST(ChoiceTest, ImplicitTagSetsLengthWhenChosen) {
  Text text;
  text.setContextTag(0, false);
  const uint8_t ab[] = {'A', 'B'};
  text.utf8.setContents(ab, 2);
  text.setInner(&text.utf8);
  EXPECT_EQ(text.tag().length, 4);
  EXPECT_EQ(encodeStoredHex(text), "A0 04 0C 02 41 42");
}

TEST(ChoiceTest, ExplicitTag) {
  struct Row {
    const char* name;
    const char* hex;
    int32_t status;
  };
  const Row rows[] = {
      {"exact", "30 06 A1 04 0C 02 41 42", 0},
      {"wrapper one longer", "30 07 A1 05 0C 02 41 42 00", kMalformed},
      {"wrapper one shorter", "30 05 A1 03 0C 02 41", kMalformed},
      {"primitive wrapper", "30 06 81 04 0C 02 41 42", kUnexpectedTag},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Holder ::= SEQUENCE { text [1] EXPLICIT Text }
    class Holder : public Asn1Sequence {
     public:
      Holder() {
        text.setContextTag(1, true);
        addComponents({&text});
        addNames({"w_text"});
      }
      Text text;
    } holder;
    EXPECT_EQ(decodeHex(holder, row.hex), row.status);
    if (row.status == 0) {
      EXPECT_EQ(holder.text.inner(), &holder.text.utf8);
      EXPECT_EQ(encodeHex(holder), row.hex);
    }
  }
}

// A CHOICE inside a CHOICE: the inner one is an untagged holder alternative.
// Outer ::= CHOICE { number INTEGER, text Text }
class Outer : public Asn1Choice {
 public:
  Outer() { addAlternatives({&number, &text}, {"w_number", "w_text"}); }
  Asn1Integer number;
  Text text;
};

TEST(ChoiceTest, NestedChoice) {
  Outer outer;
  ASSERT_EQ(decodeHex(outer, "0C 01 5A"), 0);
  EXPECT_EQ(outer.inner(), &outer.text);
  EXPECT_EQ(outer.text.inner(), &outer.text.utf8);
  EXPECT_EQ(outer.encodedLength(), 3);
  EXPECT_EQ(encodeHex(outer), "0C 01 5A");
}

// ---- Lists. ----

TEST(ListTest, Vectors) {
  struct Row {
    const char* name;
    const char* hex;
    int32_t status;
    std::vector<int32_t> kept;
  };
  const Row rows[] = {
      {"two", "30 06 02 01 01 02 01 02", 0, {1, 2}},
      {"none", "30 00", 0, {}},
      {"second runs past the end", "30 05 02 01 01 02 05", kMalformed, {1}},
      {"third of another type", "30 09 02 01 01 02 01 02 01 01 FF", kUnexpectedTag, {1, 2}},
      {"second cut in its header", "30 04 02 01 01 02", kMalformed, {1}},
      {"first malformed", "30 03 02 81 01", kMalformed, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    IntegerList list;
    EXPECT_EQ(decodeHex(list, row.hex), row.status);
    ASSERT_EQ(list.count(), row.kept.size());
    for (size_t i = 0; i < row.kept.size(); ++i) EXPECT_EQ(list.at(i)->toInt(), row.kept[i]);
    if (row.status == 0) {
      EXPECT_EQ(encodeHex(list), row.hex);
    }
  }
}

TEST(ListTest, SecondDecodeReplacesElements) {
  IntegerList list;
  ASSERT_EQ(decodeHex(list, "30 06 02 01 01 02 01 02"), 0);
  ASSERT_EQ(decodeHex(list, "30 03 02 01 09"), 0);
  ASSERT_EQ(list.count(), 1u);
  EXPECT_EQ(list.at(0)->toInt(), 9);
  list.clear();
  EXPECT_EQ(list.count(), 0u);
  EXPECT_EQ(encodeHex(list), "30 00");
}

TEST(ListTest, SetOfKeepsArrivalOrder) {
  ListOf<Asn1Integer, Asn1SetOf> set;
  ASSERT_EQ(decodeHex(set, "31 06 02 01 09 02 01 01"), 0);
  ASSERT_EQ(set.count(), 2u);
  EXPECT_EQ(set.at(0)->toInt(), 9);
  EXPECT_EQ(encodeHex(set), "31 06 02 01 09 02 01 01");
  EXPECT_EQ(decodeHex(set, "30 00"), kUnexpectedTag);
}

// ---- Open types. ----

// Counted ::= an open type whose factory gives an INTEGER for the
// identifier 1-2-3, a BOOLEAN for 1-2-4 and nothing for anything else; it
// counts its calls.
class Counted : public Asn1OpenType {
 public:
  std::unique_ptr<Asn1Value> newValue(Asn1Value* context) override {
    ++calls;
    auto* id = static_cast<Asn1ObjectId*>(context);
    if (id && id->equalsText("1-2-3")) return std::make_unique<Asn1Integer>();
    if (id && id->equalsText("1-2-4")) return std::make_unique<Asn1Boolean>();
    return nullptr;
  }
  int calls = 0;
};

// Typed ::= SEQUENCE { type OBJECT IDENTIFIER, value ANY DEFINED BY type }
class Typed : public TypeAndValue {
 public:
  Typed() { attachValue(&holder, "w_type", "w_value"); }
  Counted holder;
};

TEST(OpenTypeTest, FactoryChoosesTheValue) {
  Typed typed;
  ASSERT_EQ(decodeHex(typed, "30 07 06 02 2A 03 02 01 05"), 0);
  ASSERT_NE(typed.value(), nullptr);
  EXPECT_EQ(static_cast<Asn1Integer*>(typed.value())->toInt(), 5);
  EXPECT_EQ(typed.holder.contentLength(), 1);
  EXPECT_EQ(encodeHex(typed), "30 07 06 02 2A 03 02 01 05");

  ASSERT_EQ(decodeHex(typed, "30 07 06 02 2A 04 01 01 FF"), 0);
  EXPECT_TRUE(static_cast<Asn1Boolean*>(typed.value())->isTrue());
  EXPECT_EQ(typed.holder.calls, 2);
}

TEST(OpenTypeTest, FactoryGivesNothing) {
  Typed required;
  EXPECT_EQ(decodeHex(required, "30 07 06 02 2A 05 02 01 05"), kNoFactoryValue);
  EXPECT_EQ(required.value(), nullptr);

  // Optional: absent, the octets are left over.
  Typed optional;
  optional.holder.setOptional(false);
  EXPECT_EQ(decodeHex(optional, "30 07 06 02 2A 05 02 01 05"), kMalformed);
  EXPECT_FALSE(optional.holder.isPresent());
  // And nothing to decode at all: absent and fine.
  ASSERT_EQ(decodeHex(optional, "30 04 06 02 2A 05"), 0);
  EXPECT_FALSE(optional.holder.isPresent());
}

TEST(OpenTypeTest, InnerValueFails) {
  Typed typed;
  // The factory's BOOLEAN meets an INTEGER: the open type keeps the value
  // its factory created.
  EXPECT_EQ(decodeHex(typed, "30 07 06 02 2A 04 02 01 05"), kUnexpectedTag);
  ASSERT_NE(typed.value(), nullptr);
  EXPECT_EQ(typed.value()->tagNumber(), 1);
  // Two elements where one is expected.
  EXPECT_EQ(decodeHex(typed, "30 0A 06 02 2A 03 02 01 05 02 01 06"), kMalformed);
}

// Empty ::= SEQUENCE { type OBJECT IDENTIFIER, value [0] IMPLICIT ANY }:
// contents of length 0 return at once, without asking the factory.
class TaggedTyped : public TypeAndValue {
 public:
  TaggedTyped() {
    holder.setContextTag(0, false);
    attachValue(&holder, "w_type", "w_value");
  }
  Counted holder;
};

TEST(OpenTypeTest, NothingToDecodeAsksNoFactory) {
  TaggedTyped typed;
  ASSERT_EQ(decodeHex(typed, "30 06 06 02 2A 03 80 00"), 0);
  EXPECT_EQ(typed.holder.calls, 0);
  EXPECT_EQ(typed.value(), nullptr);
  ASSERT_EQ(decodeHex(typed, "30 09 06 02 2A 03 A0 03 02 01 05"), 0);
  EXPECT_EQ(typed.holder.calls, 1);
  EXPECT_EQ(encodeHex(typed), "30 09 06 02 2A 03 A0 03 02 01 05");
}

TEST(OpenTypeTest, UntaggedHolderMeasuresAsItsInnerValue) {
  Typed typed;
  ASSERT_EQ(decodeHex(typed, "30 08 06 02 2A 03 02 02 01 00"), 0);
  EXPECT_EQ(typed.holder.encodedLength(), typed.value()->encodedLength());
  EXPECT_EQ(typed.holder.computeLength(), 4);
}

// ---- TypeAndValue setValue and getValue. ----

TEST(TypeAndValueTest, SetValue) {
  Typed typed;
  typed.type().setText("1-2-3");
  Asn1Integer source;
  source.setInt(70000);
  ASSERT_EQ(typed.setValue(&source), 0);
  ASSERT_NE(typed.value(), nullptr);
  EXPECT_EQ(static_cast<Asn1Integer*>(typed.value())->toInt(), 70000);
  EXPECT_EQ(encodeHex(typed), "30 09 06 02 2A 03 02 03 01 11 70");

  // From another open type: its value is copied.
  Typed other;
  ASSERT_EQ(decodeHex(other, "30 07 06 02 2A 03 02 01 0C"), 0);
  ASSERT_EQ(typed.setValue(&other.holder), 0);
  EXPECT_EQ(static_cast<Asn1Integer*>(typed.value())->toInt(), 12);

  typed.type().setText("1-2-9");
  EXPECT_EQ(typed.setValue(&source), kNoValueForCopy);
  EXPECT_EQ(typed.value(), nullptr);
}

TEST(TypeAndValueTest, GetValue) {
  Typed typed;
  Asn1Integer target;
  EXPECT_EQ(typed.getValue(&target), kEmptyHolderCopy);
  ASSERT_EQ(decodeHex(typed, "30 08 06 02 2A 03 02 02 FF 7F"), 0);
  ASSERT_EQ(typed.getValue(&target), 0);
  EXPECT_EQ(target.toInt(), -129);
  Asn1AnyValue any;
  ASSERT_EQ(typed.getValue(&any), 0);
  EXPECT_EQ(encodeHex(any), "02 02 FF 7F");
  // Into a CHOICE: the holder decodes the whole element.
  class Number : public Asn1Choice {
   public:
    Number() { addAlternatives({&flag, &number}, {"w_flag", "w_number"}); }
    Asn1Boolean flag;
    Asn1Integer number;
  } choice;
  ASSERT_EQ(typed.getValue(&choice), 0);
  EXPECT_EQ(choice.inner(), &choice.number);
  EXPECT_EQ(choice.number.toInt(), -129);

  // Fewer than two components.
  class Bare : public TypeAndValue {
  } bare;
  EXPECT_EQ(bare.getValue(&target), kNotFound);
}

// ---- Holders with nothing inside. ----

TEST(EmptyHolderTest, MeasuresEncodesAndRendersNothing) {
  for (int form = 0; form < 3; ++form) {
    SCOPED_TRACE(form);
    Text text;
    if (form == 1) text.setContextTag(0, false);
    if (form == 2) text.setContextTag(0, true);
    EXPECT_EQ(text.computeLength(), 0);
    EXPECT_EQ(text.encodedLength(), 0);
    EXPECT_EQ(text.contentLength(), 0);
    uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    text.encode(out);
    EXPECT_EQ(out[0], 0xEE);
    ByteString rendered("x");
    text.render(rendered, 0);
    text.render(rendered, 3);
    EXPECT_EQ(rendered.str(), "x");

    Counted open;
    if (form == 1) open.setContextTag(0, false);
    if (form == 2) open.setContextTag(0, true);
    EXPECT_EQ(open.computeLength(), 0);
    EXPECT_EQ(open.encodedLength(), 0);
    open.encode(out);
    EXPECT_EQ(out[0], 0xEE);
    open.render(rendered, 1);
    EXPECT_EQ(rendered.str(), "x");
  }
}

// In a SEQUENCE a present holder with nothing inside adds no octets.
TEST(EmptyHolderTest, InsideSequence) {
  Typed typed;
  typed.type().setText("1-2-3");
  EXPECT_EQ(encodeHex(typed), "30 04 06 02 2A 03");
}

// ---- Nesting. ----

// Nest ::= SEQUENCE { next NestOpen OPTIONAL }, where NestOpen is an open
// type whose factory always creates another Nest.
class Nest;
class NestOpen : public Asn1OpenType {
 public:
  std::unique_ptr<Asn1Value> newValue(Asn1Value*) override;
};
class Nest : public Asn1Sequence {
 public:
  Nest() {
    next.setOptional(false);
    addComponents({&next});
    addNames({"w_next"});
  }
  NestOpen next;
};
std::unique_ptr<Asn1Value> NestOpen::newValue(Asn1Value*) { return std::make_unique<Nest>(); }

// levels SEQUENCEs, each holding the next; the innermost is empty.
std::vector<uint8_t> nestedSequences(int levels) {
  std::vector<uint8_t> octets;
  for (int i = 0; i < levels; ++i) {
    const size_t n = octets.size();
    std::vector<uint8_t> header = {0x30};
    if (n < 128) {
      header.push_back(static_cast<uint8_t>(n));
    } else if (n < 256) {
      header.push_back(0x81);
      header.push_back(static_cast<uint8_t>(n));
    } else {
      header.push_back(0x82);
      header.push_back(static_cast<uint8_t>(n >> 8));
      header.push_back(static_cast<uint8_t>(n));
    }
    octets.insert(octets.begin(), header.begin(), header.end());
  }
  return octets;
}

TEST(NestingTest, HostileOpenTypeNestingStops) {
  const std::vector<uint8_t> deep = nestedSequences(1000);
  Nest nest;
  test::ExactBlock block(deep);
  EXPECT_EQ(nest.decode(block.data(), block.size()), kMalformed);
  // The bound does not outlive the failed decode.
  const std::vector<uint8_t> shallow = nestedSequences(10);
  test::ExactBlock shallowBlock(shallow);
  ASSERT_EQ(nest.decode(shallowBlock.data(), shallowBlock.size()), 0);
  int depth = 0;
  for (Asn1Value* v = &nest; v; ++depth) {
    Asn1Value* inner = static_cast<Nest*>(v)->next.inner();
    v = inner;
  }
  EXPECT_EQ(depth, 10);
  EXPECT_EQ(encodeHex(nest), test::toHex(shallow));
}

// Deep ::= SEQUENCE OF Deep: every level below the root is one decodeChild.
class Deep : public Asn1SequenceOf {
 public:
  std::unique_ptr<Asn1Value> newElement() override { return std::make_unique<Deep>(); }
};

TEST(NestingTest, BoundIsExact) {
  Deep ok;
  test::ExactBlock okBlock(nestedSequences(kMaxNestingDepth + 1));
  EXPECT_EQ(ok.decode(okBlock.data(), okBlock.size()), 0);
  Deep tooDeep;
  test::ExactBlock tooDeepBlock(nestedSequences(kMaxNestingDepth + 2));
  EXPECT_EQ(tooDeep.decode(tooDeepBlock.data(), tooDeepBlock.size()), kMalformed);
  Deep veryDeep;
  test::ExactBlock veryDeepBlock(nestedSequences(1000));
  EXPECT_EQ(veryDeep.decode(veryDeepBlock.data(), veryDeepBlock.size()), kMalformed);
}

}  // namespace
}  // namespace velt
