// The layout walk: a read of an encoding where it lies, by the types' own
// compile-time component tables (ComponentTable, runtime/component_list.h),
// which checks what the tree's decode would check from the headers alone and
// tells a recorder where each component's octets lie, without building a
// value. It is a template walk, unrolled at compile time over the rows: no
// virtual call, no value, no allocation.
//
// What each type contributes, written once next to the type:
//   - a leaf (a primitive) its identifier octet, T::kIdentifier, and its
//     content rule where the tree has one, T::contentsAccepted(octets, n,
//     &note, options) (a BOOLEAN of one octet, NULL empty, an OBJECT IDENTIFIER the
//     tree accepts, its arc count the note);
//   - a SEQUENCE its ComponentTable; SEQUENCE OF / SET OF their element
//     type (ListOf::ElementType) and identifier;
//   - a CHOICE its table of alternatives, tagged or not; a CHOICE that makes
//     only the chosen alternative its TaggedAlternatives (by context tag
//     number) or T::takesIdentifier(octet) (a CHOICE of primitives; an open
//     type of any one element);
//   - an identifier-and-open-type pair (TypeAndValue) its table and an
//     OpenTypeLayout, which hands the choice of the value's type to the
//     type's factory (algorithm parameters, attribute values: the factory's
//     type for the identifier, in whatever valid form, walked by its own
//     table); an open type keyed otherwise a ContentsLayout.
//
// Tags are the rows': explicit wrappers around any value, holders
// included; implicit tags in place of a leaf's, a structure's or a CHOICE's
// own (around the chosen alternative, as the tree reads a tagged holder).
//
// The walk follows every header form the tree reads, through the one cursor
// (runtime/asn1_cursor.h): identifiers of up to three octets, compared by
// class, form and the number they carry; lengths of any count of octets,
// longer than needed or not; 0x80, read as the length 0. Where it refuses,
// the tree refuses the input too (WalkRefusal::kMalformed), and where it
// vouches, the tree decodes it with the octets recorded; the records golden
// test (tests/api/records_golden_test.cpp) and the exported functions'
// corpus hold the two to it.
//
// Recorders: the walk calls rec.at(MemberTag<&T::member>{}, element) for
// each component it has read, and walks the component's own components with
// the recorder rec.inside(MemberTag<&T::member>{}) returns; a list element
// is walked with rec.element(). RecordsNothing does nothing for all of
// them, so a member no recorder asks for costs nothing.
#pragma once

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "primitives/asn1_object_id.h"
#include "runtime/asn1_cursor.h"
#include "runtime/asn1_errors.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_tag.h"
#include "runtime/component_list.h"
#include "runtime/decode_profile.h"
#include "runtime/octet_span.h"
#include "runtime/type_and_value.h"
#include "runtime/walk_refusal.h"

namespace velt {

// One element as the walk read it. Plain: the walk makes one per element
// and fills it on reading.
struct WalkElement {
  OctetSpan contents;
  int32_t headerSize;
  int32_t note;  // what the leaf's content rule noted; set only by such a rule
                 // (an open type's identifier: see walkTypeAndValue)
  uint8_t identifier;

  int32_t size() const { return headerSize + contents.size; }
};

// The state of one walk: the options it reads with (the profile of the
// identifiers' content rule), why it refused, once it has, and whether it
// met an open type's identifier not in the shortest form (which readers of
// the recorded identifiers then look up by text, as the tree's values do).
class LayoutWalk {
 public:
  explicit LayoutWalk(DecodeOptions options) : options_(options) {}
  DecodeOptions options() const { return options_; }
  WalkRefusal refusal() const { return refusal_; }
  // Notes the reason and gives false, for `return walk.refuse(...)`.
  bool refuse(WalkRefusal refusal) {
    refusal_ = refusal;
    return false;
  }
  bool metLongIdentifier() const { return metLongIdentifier_; }
  void noteLongIdentifier() { metLongIdentifier_ = true; }

 private:
  DecodeOptions options_;
  WalkRefusal refusal_ = WalkRefusal::kNone;
  bool metLongIdentifier_ = false;
};

// The recorder keys of an identifier-and-open-type pair: the identifier and
// the value's element.
struct TypeKeyTag {};
struct OpenValueTag {};

// Records nothing; recorders derive from it and overload what they record.
struct RecordsNothing {
  template <typename Key>
  void at(Key, const WalkElement&) {}
  template <typename Key>
  RecordsNothing inside(Key) {
    return {};
  }
  RecordsNothing element() { return {}; }
};

// How the present value of an identifier-and-open-type pair T is walked,
// after its identifier has been read and checked (key.note: 0 for the
// shortest form, else its arc count, see walkTypeAndValue):
//   template <typename Rec>
//   static bool walkValue(LayoutWalk&, Asn1Cursor& rest, const WalkElement& key, Rec&,
//                         int32_t depth);
// reads the rest of the pair's contents, to their end; depth is the pair's
// nesting depth (see walkContents), the value's two more.
template <typename T>
struct OpenTypeLayout;

// A CHOICE that makes only its chosen alternative, picked by the context
// tag number of the element (GeneralName), gives the types of its
// alternatives in the order of that number, each [n] IMPLICIT:
//   template <> struct TaggedAlternatives<T> { using Types = std::tuple<...>; };
// The tree's decode makes its alternatives from the same list.
template <typename T>
struct TaggedAlternatives;

// A type whose contents the rows alone do not say, as a component after an
// open type's key that is no identifier (an X.400 extension attribute's
// value, chosen by the integer before it), walks them itself:
//   static bool walk(LayoutWalk&, const WalkElement& element, int32_t depth);
// element is the type's own, read and taken; depth its nesting depth.
// Nothing inside it is recorded.
template <typename T>
struct ContentsLayout;

// A nesting depth known at compile time (see layout::walkContents).
template <int32_t kDepth>
using FixedDepth = std::integral_constant<int32_t, kDepth>;

namespace layout {

// One level below a depth, of the same kind.
template <int32_t kDepth>
constexpr FixedDepth<kDepth + 1> deeper(FixedDepth<kDepth>) {
  return {};
}
constexpr int32_t deeper(int32_t depth) { return depth + 1; }
// A depth as a count, for an open type's layout.
template <int32_t kDepth>
constexpr int32_t depthCount(FixedDepth<kDepth>) {
  return kDepth;
}
constexpr int32_t depthCount(int32_t depth) { return depth; }

// The identifier of a header as the walk compares it with a type's: the
// identifier octet itself when it is the only one; for a longer identifier,
// its class and form with the tag number it carries, since the tree's header
// check compares the number it parsed, in whatever form (a number of 31 or
// more stays 0x1F, which no type the walk reads has).
VELT_CURSOR_INLINE uint8_t identifierOf(const ParsedHeader& header) {
  if (header.identifierSize == 1) return header.identifier;
  const int32_t number = header.number < 0x1F ? header.number : 0x1F;
  return static_cast<uint8_t>((header.identifier & 0xE0) | number);
}

// What nextIdentifier gives where no element's header is: an identifier no
// type takes.
constexpr uint8_t kNoIdentifier = 0xFF;

// The identifier of the element at the cursor, as identifierOf gives it,
// without moving; kNoIdentifier at the end or where no header parses.
VELT_CURSOR_INLINE uint8_t nextIdentifier(const Asn1Cursor& cursor) {
  if (cursor.empty()) return kNoIdentifier;
  const uint8_t first = *cursor.data();
  if ((first & 0x1F) != 0x1F) return first;
  ParsedHeader header;
  return cursor.peekHeader(&header) ? identifierOf(header) : kNoIdentifier;
}

// The element at the cursor, of any identifier and in any header form the
// cursor reads (the tree's); moves past it.
VELT_CURSOR_INLINE bool readElement(LayoutWalk& walk, Asn1Cursor& cursor, WalkElement* e) {
  ParsedHeader header;
  Asn1Cursor contents;
  if (!cursor.readElement(&header, &contents)) return walk.refuse(WalkRefusal::kMalformed);
  e->contents = OctetSpan{contents.data(), static_cast<int32_t>(contents.size())};
  e->headerSize = header.headerSize;
  e->identifier = identifierOf(header);
  return true;
}

template <typename T, typename = void>
struct HasContentRule : std::false_type {};
template <typename T>
struct HasContentRule<T, std::void_t<decltype(&T::contentsAccepted)>> : std::true_type {};

// A holder of one element it takes by its identifier alone: a CHOICE of
// primitives that makes only the chosen one (DirectoryString), an open type
// of any one element (UninterpretedValue). Its element is one level below it.
template <typename T, typename = void>
struct IsPrimitiveChoice : std::false_type {};
template <typename T>
struct IsPrimitiveChoice<T, std::void_t<decltype(&T::takesIdentifier)>> : std::true_type {};

template <typename T, typename = void>
struct IsList : std::false_type {};
template <typename T>
struct IsList<T, std::void_t<typename T::ElementType>> : std::true_type {};

template <typename T>
constexpr bool kIsTableChoice = HasComponentTable<T>::value && std::is_base_of_v<Asn1Choice, T>;

template <typename T, typename = void>
struct HasTaggedAlternatives : std::false_type {};
template <typename T>
struct HasTaggedAlternatives<T, std::void_t<typename TaggedAlternatives<T>::Types>>
    : std::true_type {};

template <typename T, typename = void>
struct HasContentsLayout : std::false_type {};
template <typename T>
struct HasContentsLayout<T, std::void_t<decltype(&ContentsLayout<T>::walk)>> : std::true_type {};

// Whether an implicit tag in place of T's own takes the constructed form
// only: a SEQUENCE's, a SET's or a list's, whose own tag is constructed. A
// primitive's, and a holder's, whose contents are then the element it
// holds, take either form, as the tree's header check does.
template <typename T>
constexpr bool kConstructedOnly = std::is_base_of_v<Asn1Sequence, T>;

template <typename T>
using RowsOf = std::remove_const_t<decltype(ComponentTable<T>::kRows)>;
template <typename T>
constexpr size_t kRowCount = std::tuple_size_v<RowsOf<T>>;
template <typename T, size_t kIndex>
constexpr auto kMemberOf = std::tuple_element_t<kIndex, RowsOf<T>>::kMember;
template <typename T, size_t kIndex>
using MemberValue =
    typename MemberPointerTraits<std::remove_cv_t<decltype(kMemberOf<T, kIndex>)>>::ValueType;
template <typename T, size_t kIndex>
constexpr ComponentTag kTagOf = std::get<kIndex>(ComponentTable<T>::kRows).tag;

// The identifier octet of a context tag: primitive or constructed.
constexpr uint8_t contextIdentifier(int number, bool constructed) {
  return static_cast<uint8_t>(0x80 | (constructed ? 0x20 : 0) | number);
}

template <typename T>
VELT_CURSOR_INLINE bool takes(uint8_t identifier);

// Whether an element whose first identifier octet is identifier may be a
// Value tagged kNumber (untagged when negative), explicitly or implicitly:
// untagged, as Value itself takes it; explicitly, the constructed wrapper
// only; implicitly, the tag in place of Value's own, in the forms the tree
// takes (kConstructedOnly).
template <typename Value, int kNumber, bool kExplicit>
VELT_CURSOR_INLINE bool tagTakes(uint8_t identifier) {
  if constexpr (kNumber < 0) {
    return takes<Value>(identifier);
  } else {
    static_assert(kNumber < 31, "the walk takes tag numbers below 31");
    constexpr uint8_t constructed = contextIdentifier(kNumber, true);
    if constexpr (kExplicit || kConstructedOnly<Value>) return identifier == constructed;
    return identifier == constructed || identifier == contextIdentifier(kNumber, false);
  }
}

// The Value inside an element that tagTakes<Value, kNumber, kExplicit>
// took, into value: the element itself where the tag is Value's own or in
// its place; else the one element that fills the wrapper exactly. The tree
// reads a wrapper's element in any header form where a holder takes it (a
// CHOICE, an open type), but compares the wrapper's length with the
// shortest header of any other value, so that only that header is taken.
template <typename Value, int kNumber, bool kExplicit>
VELT_CURSOR_INLINE bool untag(LayoutWalk& walk, const WalkElement& outer, WalkElement* value);

template <typename T, size_t kIndex>
VELT_CURSOR_INLINE bool alternativesTake(uint8_t identifier) {
  if constexpr (kIndex == kRowCount<T>) {
    return false;
  } else {
    constexpr ComponentTag tag = kTagOf<T, kIndex>;
    return tagTakes<MemberValue<T, kIndex>, tag.number, tag.isExplicit>(identifier) ||
           alternativesTake<T, kIndex + 1>(identifier);
  }
}

// Whether an element whose first identifier octet is identifier may be a T
// (untagged): what decides an OPTIONAL component's absence and a CHOICE's
// alternative.
template <typename T>
VELT_CURSOR_INLINE bool takes(uint8_t identifier) {
  if constexpr (kIsTableChoice<T>) {
    return alternativesTake<T, 0>(identifier);
  } else if constexpr (HasTaggedAlternatives<T>::value) {
    // Alternative n is [n] IMPLICIT, of either form here; its own rule on
    // the form is checked once it is picked.
    constexpr size_t count = std::tuple_size_v<typename TaggedAlternatives<T>::Types>;
    return (identifier & 0xC0) == 0x80 && (identifier & 0x1F) < count;
  } else if constexpr (IsPrimitiveChoice<T>::value) {
    return T::takesIdentifier(identifier);
  } else {
    return identifier == T::kIdentifier;
  }
}

// depth, through the walk: the nesting depth of the element whose contents
// are walked, counted as the tree's decode counts it (each component,
// alternative and list element one level below its parent, an open type's
// value one below the open type; the walked root 0). Where the walk is
// unrolled from a root it is a compile-time constant (a FixedDepth, whose
// checks cost nothing); where types nest through open types (parameters
// inside parameters, which a hostile input can nest without end) the open
// type's layout goes on with a count, an int32_t, checked at each level.

// Whether the tree reads an element at this depth: beyond its nesting bound
// it refuses the element, and no component that may be absent takes its
// place (none of the types shares a tag with the component after it), so
// the whole is refused.
template <int32_t kDepth>
VELT_CURSOR_INLINE bool within(LayoutWalk& /*walk*/, FixedDepth<kDepth>) {
  static_assert(kDepth <= kMaxNestingDepth, "an unrolled walk stays within the nesting bound");
  return true;
}
VELT_CURSOR_INLINE bool within(LayoutWalk& walk, int32_t depth) {
  return depth <= kMaxNestingDepth || walk.refuse(WalkRefusal::kMalformed);
}
template <typename T, typename Rec, typename Depth>
inline bool walkContents(LayoutWalk& walk, WalkElement& e, Rec& rec, Depth depth);

template <typename Value, int kNumber, bool kExplicit>
VELT_CURSOR_INLINE bool untag(LayoutWalk& walk, const WalkElement& outer, WalkElement* value) {
  constexpr bool holder = std::is_base_of_v<Asn1Holder, Value>;
  if constexpr (kNumber < 0 || (!kExplicit && !holder)) {
    *value = outer;
    return true;
  } else {
    Asn1Cursor inner(outer.contents.data, outer.contents.size);
    if (!readElement(walk, inner, value)) return false;
    if (!inner.empty() || !takes<Value>(value->identifier))
      return walk.refuse(WalkRefusal::kMalformed);
    if constexpr (!holder) {
      if (value->headerSize != 1 + lengthFieldSize(value->contents.size))
        return walk.refuse(WalkRefusal::kMalformed);
    }
    return true;
  }
}

// One component of a SEQUENCE: absent, or read, checked and recorded.
template <typename T, size_t kIndex, typename Rec, typename Depth>
VELT_CURSOR_INLINE bool walkRow(LayoutWalk& walk, Asn1Cursor& cursor, Rec& rec, Depth depth) {
  constexpr auto row = std::get<kIndex>(ComponentTable<T>::kRows);
  constexpr auto member = kMemberOf<T, kIndex>;
  using Value = MemberValue<T, kIndex>;
  constexpr int number = row.tag.number;
  constexpr bool isExplicit = row.tag.isExplicit;
  // An OPTIONAL component whose tag is another is absent, as the tree's
  // decodeChild rules it out.
  if constexpr (row.presence != Presence::kRequired) {
    if (!tagTakes<Value, number, isExplicit>(nextIdentifier(cursor))) return true;
  }
  WalkElement outer;
  if (!within(walk, deeper(depth)) || !readElement(walk, cursor, &outer)) return false;
  if (!tagTakes<Value, number, isExplicit>(outer.identifier))
    return walk.refuse(WalkRefusal::kMalformed);
  WalkElement e;
  if (!untag<Value, number, isExplicit>(walk, outer, &e)) return false;
  auto inner = rec.inside(MemberTag<member>{});
  if (!walkContents<Value>(walk, e, inner, deeper(depth))) return false;
  rec.at(MemberTag<member>{}, e);
  return true;
}

template <typename T, typename Rec, typename Depth, size_t... kIndex>
VELT_CURSOR_INLINE bool walkRows(LayoutWalk& walk, Asn1Cursor& cursor, Rec& rec, Depth depth,
                                 std::index_sequence<kIndex...>) {
  return (walkRow<T, kIndex>(walk, cursor, rec, depth) && ...);
}

// A CHOICE's element: the first alternative that takes its identifier.
template <typename T, size_t kIndex, typename Rec, typename Depth>
VELT_CURSOR_INLINE bool walkAlternative(LayoutWalk& walk, WalkElement& e, Rec& rec, Depth depth) {
  if constexpr (kIndex == kRowCount<T>) {
    return walk.refuse(WalkRefusal::kMalformed);
  } else {
    using Value = MemberValue<T, kIndex>;
    constexpr auto member = kMemberOf<T, kIndex>;
    constexpr ComponentTag tag = kTagOf<T, kIndex>;
    if (!tagTakes<Value, tag.number, tag.isExplicit>(e.identifier))
      return walkAlternative<T, kIndex + 1>(walk, e, rec, depth);
    if (!within(walk, deeper(depth))) return false;
    WalkElement value;
    if (!untag<Value, tag.number, tag.isExplicit>(walk, e, &value)) return false;
    auto inner = rec.inside(MemberTag<member>{});
    if (!walkContents<Value>(walk, value, inner, deeper(depth))) return false;
    rec.at(MemberTag<member>{}, value);
    return true;
  }
}

// SEQUENCE OF / SET OF: every element of the element type, in order.
template <typename T, typename Rec, typename Depth>
inline bool walkList(LayoutWalk& walk, WalkElement& e, Rec& rec, Depth depth) {
  using Element = typename T::ElementType;
  Asn1Cursor cursor(e.contents.data, e.contents.size);
  while (!cursor.empty()) {
    WalkElement element;
    if (!within(walk, deeper(depth)) || !readElement(walk, cursor, &element)) return false;
    if (!takes<Element>(element.identifier)) return walk.refuse(WalkRefusal::kMalformed);
    auto inner = rec.element();
    if (!walkContents<Element>(walk, element, inner, deeper(depth))) return false;
  }
  return true;
}

// An identifier and an open type, as the type's table has them: the
// identifier, then the value, absent where the table allows, else as the
// type's OpenTypeLayout says. The layout's factory looks the identifier up
// by its octets where they are in the shortest form and by its arcs' text
// otherwise, as the tree's factory does: the identifier's note is 0 for the
// former, its arc count for the latter.
template <typename T, typename Rec, typename Depth>
VELT_CURSOR_INLINE bool walkTypeAndValue(LayoutWalk& walk, WalkElement& e, Rec& rec, Depth depth) {
  static_assert(kRowCount<T> == 2 && std::is_same_v<MemberValue<T, 0>, Asn1ObjectId> &&
                    std::is_base_of_v<Asn1OpenType, MemberValue<T, 1>>,
                "an identifier and an open type");
  constexpr auto valueRow = std::get<1>(ComponentTable<T>::kRows);
  Asn1Cursor cursor(e.contents.data, e.contents.size);
  WalkElement key;
  if (!within(walk, deeper(depth)) || !readElement(walk, cursor, &key)) return false;
  if (key.identifier != Asn1ObjectId::kIdentifier) return walk.refuse(WalkRefusal::kMalformed);
  key.note = 0;
  if (!Asn1ObjectId::isValidCanonicalOctets(key.contents.data, key.contents.size)) {
    // Apart from the common road, so that the key stays in registers there.
    int32_t arcs = 0;
    if (!Asn1ObjectId::contentsAccepted(key.contents.data, key.contents.size, &arcs,
                                        walk.options()))
      return walk.refuse(WalkRefusal::kMalformed);
    key.note = arcs;
    walk.noteLongIdentifier();
  }
  rec.at(TypeKeyTag{}, key);
  if constexpr (valueRow.presence != Presence::kRequired) {
    if (cursor.empty()) return true;
  }
  // The value sits inside the open type, one level below the identifier.
  return within(walk, deeper(deeper(depth))) &&
         OpenTypeLayout<T>::walkValue(walk, cursor, key, rec, depthCount(depth));
}

// The element of a CHOICE of TaggedAlternatives, taken by it: the
// alternative its tag number picks, [n] IMPLICIT in place of the
// alternative's own tag, in the forms that alternative takes. Nothing
// inside is recorded.
template <typename T, size_t kIndex, typename Depth>
VELT_CURSOR_INLINE bool walkTaggedAlternative(LayoutWalk& walk, const WalkElement& e, Depth depth) {
  using Value = std::tuple_element_t<kIndex, typename TaggedAlternatives<T>::Types>;
  constexpr int number = static_cast<int>(kIndex);
  if (!tagTakes<Value, number, false>(e.identifier)) return walk.refuse(WalkRefusal::kMalformed);
  if (!within(walk, deeper(depth))) return false;
  WalkElement value;
  if (!untag<Value, number, false>(walk, e, &value)) return false;
  RecordsNothing nothing;
  return walkContents<Value>(walk, value, nothing, deeper(depth));
}

template <typename T, typename Depth, size_t... kIndex>
inline bool walkTaggedAlternatives(LayoutWalk& walk, const WalkElement& e, Depth depth,
                                   std::index_sequence<kIndex...>) {
  using Walker = bool (*)(LayoutWalk&, const WalkElement&, Depth);
  static constexpr Walker kAlternatives[] = {&walkTaggedAlternative<T, kIndex, Depth>...};
  // The tag number is below the count: takes<T> checked it.
  return kAlternatives[e.identifier & 0x1F](walk, e, depth);
}

// The contents of an element already read and taken as a T.
template <typename T, typename Rec, typename Depth>
inline bool walkContents(LayoutWalk& walk, WalkElement& e, Rec& rec, Depth depth) {
  if constexpr (std::is_base_of_v<TypeAndValue, T>) {
    return walkTypeAndValue<T>(walk, e, rec, depth);
  } else if constexpr (HasContentsLayout<T>::value) {
    (void)rec;
    return ContentsLayout<T>::walk(walk, e, depthCount(depth));
  } else if constexpr (IsList<T>::value) {
    return walkList<T>(walk, e, rec, depth);
  } else if constexpr (kIsTableChoice<T>) {
    return walkAlternative<T, 0>(walk, e, rec, depth);
  } else if constexpr (HasTaggedAlternatives<T>::value) {
    (void)rec;
    return walkTaggedAlternatives<T>(
        walk, e, depth,
        std::make_index_sequence<std::tuple_size_v<typename TaggedAlternatives<T>::Types>>());
  } else if constexpr (HasComponentTable<T>::value) {
    Asn1Cursor cursor(e.contents.data, e.contents.size);
    if (!walkRows<T>(walk, cursor, rec, depth, std::make_index_sequence<kRowCount<T>>()))
      return false;
    return cursor.empty() || walk.refuse(WalkRefusal::kMalformed);
  } else if constexpr (HasContentRule<T>::value) {
    return T::contentsAccepted(e.contents.data, e.contents.size, &e.note, walk.options()) ||
           walk.refuse(WalkRefusal::kMalformed);
  } else if constexpr (IsPrimitiveChoice<T>::value) {
    // The element the holder holds, one level below it; its contents are
    // those of a string or of any value, unchecked.
    (void)e;
    (void)rec;
    return within(walk, deeper(depth));
  } else {
    (void)walk;
    (void)e;
    (void)rec;
    (void)depth;
    return true;
  }
}

}  // namespace layout

// Walks one element of type T at the cursor and moves past it, as the tree
// reads it depth levels below the root of a larger decode (the root itself
// by default).
template <typename T, typename Rec, typename Depth = FixedDepth<0>>
inline bool walkElement(LayoutWalk& walk, Asn1Cursor& cursor, Rec& rec, Depth depth = {}) {
  WalkElement e;
  if (!layout::readElement(walk, cursor, &e)) return false;
  if (!layout::takes<T>(e.identifier)) return walk.refuse(WalkRefusal::kMalformed);
  return layout::walkContents<T>(walk, e, rec, depth);
}

// Walks octets that are exactly one element of type T (an extension's
// value, say), telling rec where its components lie. True when the walk
// vouches for them: decoding them into a T then succeeds, with the same
// octets in every recorded component. False when it does not, with the
// reason in refusal when given; the caller then decodes the tree.
template <typename T, typename Rec>
[[nodiscard]] inline bool walkLayout(OctetSpan octets, Rec& rec, DecodeOptions options,
                                     WalkRefusal* refusal = nullptr) {
  LayoutWalk walk(options);
  Asn1Cursor cursor(octets.data, octets.size);
  const bool vouched =
      walkElement<T>(walk, cursor, rec) && (cursor.empty() || walk.refuse(WalkRefusal::kMalformed));
  if (refusal) *refusal = walk.refusal();
  return vouched;
}

// Reads the header of one element of type T at the cursor, without walking
// its contents, and moves past it.
template <typename T>
inline bool readElementOf(LayoutWalk& walk, Asn1Cursor& cursor, WalkElement* element) {
  if (!layout::readElement(walk, cursor, element)) return false;
  return layout::takes<T>(element->identifier) || walk.refuse(WalkRefusal::kMalformed);
}

}  // namespace velt
