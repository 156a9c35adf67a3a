// ComponentList: the parallel arrays of component pointers and component
// names that every composite value carries. Generated types declare their
// components once, in a table of rows (member, name, tag, presence) that
// the list, the names and the flags are all made from; lists keep their
// (owned) elements in the same array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

#include "runtime/arena.h"
#include "runtime/asn1_value.h"

namespace velt {

// A growable array of pointers that keeps its first kInline entries inside
// the object, so that a generated type's fixed component list costs no heap
// block. Lists grow past it into one block, from the current arena when
// there is one (runtime/arena.h).
template <typename T, size_t kInline>
class PointerArray {
 public:
  PointerArray() = default;
  PointerArray(const PointerArray&) = delete;
  PointerArray& operator=(const PointerArray&) = delete;
  ~PointerArray() {
    if (data_ != inline_) releaseBlock(data_);
  }

  void push_back(T value) {
    if (size_ == capacity_) grow(size_ + 1u);
    data_[size_++] = value;
  }
  // Appends count values, growing at most once.
  void append(const T* values, size_t count) {
    T* out = extend(count);
    for (size_t i = 0; i < count; ++i) out[i] = values[i];
  }
  // Makes room for count more entries at the end and counts them in; the
  // caller fills them.
  T* extend(size_t count) {
    if (capacity_ - size_ < count) grow(size_ + count);
    T* out = data_ + size_;
    size_ += static_cast<uint32_t>(count);
    return out;
  }
  // Room for count entries in all, so that appending up to there takes no
  // further block (a list that knows its element count asks once).
  void reserve(size_t count) {
    if (count > capacity_) grow(count, true);
  }
  void clear() { size_ = 0; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T operator[](size_t i) const { return data_[i]; }
  T& operator[](size_t i) { return data_[i]; }
  T* begin() const { return data_; }
  T* end() const { return data_ + size_; }

 private:
  void grow(size_t needed, bool exact = false) {
    if (needed > kMaxEntries) throw std::bad_alloc();
    size_t capacity = needed;
    if (!exact && capacity_ * size_t{2} > needed)
      capacity = capacity_ * size_t{2} > kMaxEntries ? kMaxEntries : capacity_ * size_t{2};
    T* bigger = static_cast<T*>(allocateBlock(capacity * sizeof(T)));  // may throw
    for (size_t i = 0; i < size_; ++i) bigger[i] = data_[i];
    if (data_ != inline_) releaseBlock(data_);
    data_ = bigger;
    capacity_ = static_cast<uint32_t>(capacity);
  }

  // Counts are kept in 32 bits; no list of a decodable input comes near.
  static constexpr size_t kMaxEntries = 0x7FFFFFFF / sizeof(T);

  T inline_[kInline];  // entries from size_ on are never read
  T* data_ = inline_;
  uint32_t size_ = 0;
  uint32_t capacity_ = kInline;
};

// Three inline entries cover an extension (identifier, criticality,
// value), an attribute (type and value), the one-element set of a name and
// most small SEQUENCEs; a composite with more components registers them
// into one block at construction. A tree holds a component list per
// composite, so the inline room is paid per input element.
constexpr size_t kInlineComponents = 3;

// The component names of a composite: the same for every value of a type,
// so a list points at one shared, permanent copy of them (made the first
// time a type registers them, then found again) instead of holding its own.
class NameList {
 public:
  NameList() = default;
  NameList(const NameList&) = delete;
  NameList& operator=(const NameList&) = delete;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char* operator[](size_t i) const { return names_[i]; }
  const char* const* begin() const { return names_; }
  const char* const* end() const { return names_ + size_; }

  // Appends names; a name whose second character is '_' is kept from its
  // third character on ("w_type" becomes "type"). Throws std::bad_alloc
  // only when the shared copies outgrow their static room and the heap
  // has none.
  void append(std::initializer_list<const char*> names) { append(names.begin(), names.size()); }
  void append(const char* const* names, size_t count);

 private:
  const char* const* names_ = nullptr;
  uint32_t size_ = 0;
};

struct ComponentList {
  PointerArray<Asn1Value*, kInlineComponents> components;  // not owned by the list
  NameList names;                                          // stored without "w_"
};

// How a component is tagged: not at all, or with a context tag number,
// implicitly (in place of the component's own tag) or explicitly (around it).
struct ComponentTag {
  int16_t number = -1;
  bool isExplicit = false;
};
constexpr ComponentTag kUntagged{};
constexpr ComponentTag implicitTag(int number) { return {static_cast<int16_t>(number), false}; }
constexpr ComponentTag explicitTag(int number) { return {static_cast<int16_t>(number), true}; }

enum class Presence : uint8_t {
  kRequired,
  kOptional,         // OPTIONAL or DEFAULT: absent until a decode finds it
  kOptionalPresent,  // OPTIONAL or DEFAULT with a preset value: present until
                     // a decode finds it absent
};

// One row of a composite type's component table: the member, its name as
// rendered, its tag and its presence. A type lists its components once, in
// order, and the list, the names and every flag are made from that.
struct Component {
  Component(Asn1Value* value, const char* name, ComponentTag tag = kUntagged,
            Presence presence = Presence::kRequired)
      : value(value), name(name), tag(tag), presence(presence) {}
  Component(Asn1Value* value, const char* name, Presence presence)
      : value(value), name(name), presence(presence) {}

  Asn1Value* value;  // null only for a slot a subclass fills later, untagged
  const char* name;
  ComponentTag tag;
  Presence presence = Presence::kRequired;
};

// Appends the rows' values and names to the list, in order, and gives each
// value its tag and presence: declareComponents(list, {{&a, "a"}, ...}).
// Generated types declare their tables at compile time (ComponentTable
// below), and declareTable makes their lists through this; the runtime rows
// serve values that build a list of their own (tests, open types).
template <size_t kRows>
void declareComponents(ComponentList& list, const Component (&rows)[kRows]);

// The lower-level pieces the table is made of, for values that build their
// list by hand (open types, tests).
// Appends each value to the list's components, in order.
inline void addComponents(ComponentList& list, std::initializer_list<Asn1Value*> values) {
  list.components.append(values.begin(), values.size());
}
// Appends each name, as NameList::append.
inline void addNames(ComponentList& list, std::initializer_list<const char*> names) {
  list.names.append(names);
}
// Makes the components from index from up to, but not including, index to
// optional, present or absent. A range that reaches past the list stops at
// its end.
inline void setOptionalRange(ComponentList& list, size_t from, size_t to, bool present) {
  if (to > list.components.size()) to = list.components.size();
  for (size_t i = from; i < to; ++i) list.components[i]->setOptional(present);
}
// Gives the components from index from up to, but not including, index to
// the consecutive context tags firstTag, firstTag + 1, ..., all in one mode.
// A range that reaches past the list stops at its end.
inline void setContextTagRange(ComponentList& list, size_t from, size_t to, int32_t firstTag,
                               bool isExplicit) {
  if (to > list.components.size()) to = list.components.size();
  for (size_t i = from; i < to; ++i)
    list.components[i]->setContextTag(firstTag + static_cast<int32_t>(i - from), isExplicit);
}


namespace detail {

inline Asn1Value* declaredValue(const Component& row) {
  Asn1Value* value = row.value;
  if (row.tag.number >= 0) value->setContextTag(row.tag.number, row.tag.isExplicit);
  if (row.presence != Presence::kRequired)
    value->setOptional(row.presence == Presence::kOptionalPresent);
  return value;
}

template <size_t kRows, size_t... kIndex>
inline void declareRows(ComponentList& list, const Component (&rows)[kRows],
                        std::index_sequence<kIndex...>) {
  // One step per row, unrolled at compile time, so that the table costs
  // what the stores it stands for cost.
  Asn1Value** values = list.components.extend(kRows);
  ((values[kIndex] = declaredValue(rows[kIndex])), ...);
  const char* const names[kRows] = {rows[kIndex].name...};
  list.names.append(names, kRows);
}

}  // namespace detail

template <size_t kRows>
inline void declareComponents(ComponentList& list, const Component (&rows)[kRows]) {
  detail::declareRows(list, rows, std::make_index_sequence<kRows>());
}

// The compile-time form of a component table, the one way a generated type
// declares its components (a deferred CHOICE, which makes only its chosen
// alternative and so has no member per alternative, has none): one row per
// component, naming the member itself, so that the list a value makes and the in-place walk unrolled
// over the same rows (runtime/layout_walk.h, for the types it reads) cannot
// differ. A type declares its table after the class (the class must be
// complete for its member pointers):
//
//   template <> struct ComponentTable<Validity> {
//     static constexpr auto kRows = std::make_tuple(
//         Row<&Validity::notBefore>{"notBefore"}, Row<&Validity::notAfter>{"notAfter"});
//   };
//
// and its constructor makes its list from it with declareTable(*this).
template <auto kMemberPointer>
struct Row {
  static constexpr auto kMember = kMemberPointer;
  constexpr Row(const char* name, ComponentTag tag = kUntagged,
                Presence presence = Presence::kRequired)
      : name(name), tag(tag), presence(presence) {}
  constexpr Row(const char* name, Presence presence) : name(name), presence(presence) {}

  const char* name;
  ComponentTag tag;
  Presence presence = Presence::kRequired;
};

// The table of a type, when it has one of this kind.
template <typename T>
struct ComponentTable;

// Whether T declares a compile-time table.
template <typename T, typename = void>
struct HasComponentTable : std::false_type {};
template <typename T>
struct HasComponentTable<T, std::void_t<decltype(ComponentTable<T>::kRows)>> : std::true_type {};

// The class and the value type of a member pointer.
template <typename>
struct MemberPointerTraits;
template <typename Class, typename Value>
struct MemberPointerTraits<Value Class::*> {
  using ClassType = Class;
  using ValueType = Value;
};

// The member a row names, as a type: what the walk's recorders are keyed by.
template <auto kMemberPointer>
struct MemberTag {
  static constexpr auto kMember = kMemberPointer;
};

namespace detail {

template <typename Object, typename Rows, size_t... kIndex>
inline void declareTableRows(ComponentList& list, Object& object, const Rows& rows,
                             std::index_sequence<kIndex...>) {
  const Component components[] = {
      Component(&(object.*(std::tuple_element_t<kIndex, Rows>::kMember)),
                std::get<kIndex>(rows).name, std::get<kIndex>(rows).tag,
                std::get<kIndex>(rows).presence)...};
  declareComponents(list, components);
}

}  // namespace detail

// Appends object's components to its list from its type's compile-time
// table, as declareComponents does from a runtime one.
template <typename Object>
inline void declareTable(ComponentList& list, Object& object) {
  using Rows = std::remove_const_t<decltype(ComponentTable<Object>::kRows)>;
  detail::declareTableRows(list, object, ComponentTable<Object>::kRows,
                           std::make_index_sequence<std::tuple_size_v<Rows>>());
}

}  // namespace velt
