// ComponentList: the parallel arrays of component pointers and component
// names that every composite value carries. Generated types register their
// members here; lists keep their (owned) elements in the same array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <initializer_list>
#include <utility>

#include "runtime/arena.h"

namespace velt {

class Asn1Value;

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
  void append(std::initializer_list<const char*> names);

 private:
  const char* const* names_ = nullptr;
  uint32_t size_ = 0;
};

struct ComponentList {
  PointerArray<Asn1Value*, kInlineComponents> components;  // not owned by the list
  NameList names;                                          // stored without "w_"
};

// Appends each value to the list's components, in order.
inline void addComponents(ComponentList& list, std::initializer_list<Asn1Value*> values) {
  list.components.append(values.begin(), values.size());
}
// Appends each name, as NameList::append.
inline void addNames(ComponentList& list, std::initializer_list<const char*> names) {
  list.names.append(names);
}
// setOptional(present) on components [from, to).
void setOptionalRange(ComponentList& list, size_t from, size_t to, bool present);
// setContextTag(firstTag + i - from, isExplicit) on components [from, to).
void setContextTagRange(ComponentList& list, size_t from, size_t to, int firstTag,
                        bool isExplicit);

}  // namespace velt
