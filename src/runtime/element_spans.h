// Where decoded elements lie in the input. While an ElementSpanScope is
// active on the thread, decodeChild notes every child it decoded
// successfully, and the decoding entry its root: the octets of the child's own element (its header as it
// stood, non-minimal lengths included, and its contents; an explicit
// wrapper's header left out). A reader that must give a value's octets as
// they were received takes them from here rather than re-encoding the value,
// whose DER form may differ from a BER input.
//
// The root of a decode is noted as well. Spans point into the octets the
// decode read: for a binary input the caller's, which must outlive the
// scope's readers; a text input's decoded octets die with the decode.
//
// Without a scope the runtime does no more than test one thread-local
// pointer per decoded element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/fast_tls.h"

namespace velt {

class Asn1Value;

// A run of input octets; data is nullptr when there is none.
struct ElementSpan {
  const uint8_t* data = nullptr;
  size_t size = 0;
  bool empty() const { return data == nullptr; }
};

class ElementSpanScope {
 public:
  // inputSize, the size of the input the decode reads, sizes the table: a
  // child takes at least two octets of it.
  explicit ElementSpanScope(size_t inputSize);
  ~ElementSpanScope();
  ElementSpanScope(const ElementSpanScope&) = delete;
  ElementSpanScope& operator=(const ElementSpanScope&) = delete;

  // The scope of this thread, or nullptr.
  static ElementSpanScope* active() { return tActive; }

  // decodeChild, or the decode of a root: child was decoded from the
  // consumed octets at at (its explicit wrapper included, when it has one). A value noted again (a
  // value decoded a second time) keeps the latest octets.
  void noteDecoded(const Asn1Value& child, const uint8_t* at, int32_t consumed);

  // The octets value was decoded from while this scope was active; empty
  // when it was not decoded in this scope.
  ElementSpan spanOf(const Asn1Value& value) const;

 private:
  struct Slot {
    const Asn1Value* value;
    const uint8_t* data;
    size_t size;
  };

  size_t slotIndex(const Asn1Value* value) const;
  void grow();

  static thread_local ElementSpanScope* tActive VELT_FAST_TLS;

  ElementSpanScope* former_;
  // Open addressing keyed by the value's address; the slot count is a power
  // of two, at most half of the slots are used.
  std::vector<Slot> slots_;
  size_t used_ = 0;
  int shift_ = 0;  // 8 * sizeof(size_t) - log2(slot count)
};

}  // namespace velt
