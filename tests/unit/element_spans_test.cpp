// Tests of the element spans: the octets of every value a holder decoded
// as they stood (long-form lengths kept, an explicit wrapper's header left
// out), the root included, elements that no holder holds not noted, nothing
// noted without a scope or outside the scope's input, a value decoded again
// found at its latest octets, and lists long enough to outgrow the scope's
// own room.
#include "runtime/element_spans.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "primitives/asn1_integer.h"
#include "primitives/asn1_scalar.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "support/hex.h"

namespace velt {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes spanBytes(const ElementSpanScope& scope, const Asn1Value& value) {
  const ElementSpan span = scope.spanOf(value);
  return span.empty() ? Bytes{} : Bytes(span.data, span.data + span.size);
}

// An open type whose value is always of type T.
template <typename T>
class Holding : public Asn1OpenType {
 public:
  std::unique_ptr<Asn1Value> newValue(Asn1Value*) override { return std::make_unique<T>(); }
  const Asn1Value& held() const { return *inner(); }
};

// Pair ::= SEQUENCE { a ANY, b [0] EXPLICIT ANY, c INTEGER }, a and b
// holding INTEGERs.
class Pair : public Asn1Sequence {
 public:
  Pair() {
    b.setContextTag(0, true);
    addComponents({&a, &b, &c});
    addNames({"a", "b", "c"});
  }
  Holding<Asn1Integer> a;
  Holding<Asn1Integer> b;
  Asn1Integer c;
};

TEST(ElementSpans, HeldValuesAsTheyStood) {
  // a with a long-form length (02 81 01 05); b's wrapper A0 03 left out; c,
  // held by no holder, not noted.
  const Bytes input = test::fromHex("30 81 0C 02 81 01 05 A0 03 02 01 07 02 01 09");
  ElementSpanScope scope(input.data(), input.size());
  Pair pair;
  ASSERT_EQ(pair.decode(input.data(), static_cast<int32_t>(input.size())), 0);
  EXPECT_EQ(spanBytes(scope, pair), input);
  EXPECT_EQ(spanBytes(scope, pair.a.held()), test::fromHex("02 81 01 05"));
  EXPECT_EQ(spanBytes(scope, pair.b.held()), test::fromHex("02 01 07"));
  EXPECT_TRUE(scope.spanOf(pair.c).empty());
}

TEST(ElementSpans, NothingWithoutAScopeOrOutsideItsInput) {
  const Bytes input = test::fromHex("30 0B 02 01 05 A0 03 02 01 07 02 01 09");
  Pair before;
  ASSERT_EQ(before.decode(input.data(), static_cast<int32_t>(input.size())), 0);
  const Bytes other = test::fromHex("00");
  ElementSpanScope scope(other.data(), other.size());
  EXPECT_TRUE(scope.spanOf(before.a.held()).empty());
  Pair outside;
  ASSERT_EQ(outside.decode(input.data(), static_cast<int32_t>(input.size())), 0);
  EXPECT_TRUE(scope.spanOf(outside).empty());
  EXPECT_TRUE(scope.spanOf(outside.a.held()).empty());
}

TEST(ElementSpans, AValueDecodedAgainKeepsItsLatestOctets) {
  // The open type makes a new value for each decode; an INTEGER component
  // decoded twice in place is held by the same open type each time.
  const Bytes input = test::fromHex(
      "30 0B 02 01 05 A0 03 02 01 07 02 01 09  30 0D 02 82 00 01 06 A0 03 02 01 08 02 01 09");
  ElementSpanScope scope(input.data(), input.size());
  Pair pair;
  ASSERT_EQ(pair.decode(input.data(), 13), 0);
  ASSERT_EQ(pair.decode(input.data() + 13, 15), 0);
  EXPECT_EQ(spanBytes(scope, pair.a.held()), test::fromHex("02 82 00 01 06"));
  EXPECT_EQ(spanBytes(scope, pair), Bytes(input.begin() + 13, input.end()));
}

TEST(ElementSpans, NestedScopesAndLongLists) {
  // 2000 INTEGERs, each with a long-form length: more entries than the
  // scope holds inline and more than its first buckets take.
  constexpr size_t kCount = 2000;
  Bytes contents;
  for (size_t i = 0; i < kCount; ++i) {
    const uint8_t element[] = {0x02, 0x81, 0x02, static_cast<uint8_t>(i >> 8 & 0x7F),
                               static_cast<uint8_t>(i)};
    contents.insert(contents.end(), element, element + sizeof element);
  }
  Bytes input = {0x30, 0x82, static_cast<uint8_t>(contents.size() >> 8),
                 static_cast<uint8_t>(contents.size())};
  input.insert(input.end(), contents.begin(), contents.end());
  ElementSpanScope outer(input.data(), input.size());
  ListOf<Holding<Asn1Integer>> list;
  {
    ElementSpanScope inner(input.data(), 16);
    EXPECT_EQ(ElementSpanScope::active(), &inner);
  }
  EXPECT_EQ(ElementSpanScope::active(), &outer);
  ASSERT_EQ(list.decode(input.data(), static_cast<int32_t>(input.size())), 0);
  ASSERT_EQ(list.count(), kCount);
  for (size_t i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    const ElementSpan span = outer.spanOf(list.at(i)->held());
    ASSERT_EQ(span.data, input.data() + 4 + 5 * i);
    ASSERT_EQ(span.size, 5u);
  }
  EXPECT_EQ(spanBytes(outer, list), input);
}

TEST(ElementSpans, DenseElementsOutgrowTheFirstBuckets) {
  // 20000 NULLs of two octets: more notes than a quarter of the input's
  // octets, so the buckets are set up again while the decode goes on.
  constexpr size_t kCount = 20000;
  Bytes input = {0x30, 0x83, static_cast<uint8_t>(2 * kCount >> 16),
                 static_cast<uint8_t>(2 * kCount >> 8), static_cast<uint8_t>(2 * kCount)};
  for (size_t i = 0; i < kCount; ++i) {
    input.push_back(0x05);
    input.push_back(0x00);
  }
  ElementSpanScope scope(input.data(), input.size());
  ListOf<Holding<Asn1Null>> list;
  ASSERT_EQ(list.decode(input.data(), static_cast<int32_t>(input.size())), 0);
  ASSERT_EQ(list.count(), kCount);
  for (size_t i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    const ElementSpan span = scope.spanOf(list.at(i)->held());
    ASSERT_EQ(span.data, input.data() + 5 + 2 * i);
    ASSERT_EQ(span.size, 2u);
  }
}

}  // namespace
}  // namespace velt
