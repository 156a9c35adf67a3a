// Where decoded elements lie in the input. While an ElementSpanScope takes a
// decode's notes (its DecodeContext's spans: the scope active on the thread
// when the decode started without a context), decodeChild notes every value
// a holder (an open
// type, a CHOICE) decoded successfully as its inner value, and the decoding
// entry its root: the octets of the value's
// own element (its header as it stood, non-minimal lengths included, and
// its contents; an explicit wrapper's header left out). A reader that must
// give a value's octets as they were received takes them from here rather
// than re-encoding the value, whose DER form may differ from a BER input.
//
// Only elements inside the scope's input are noted (a text input's decoded
// octets, which die with the decode, are not). Without a scope the runtime
// does no more than test the context's pointer per decoded element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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
  // The input the decodes read; the scope's readers keep it alive.
  ElementSpanScope(const uint8_t* input, size_t length);
  ~ElementSpanScope();
  ElementSpanScope(const ElementSpanScope&) = delete;
  ElementSpanScope& operator=(const ElementSpanScope&) = delete;

  // The scope of this thread, or nullptr: where a decode started without a
  // context notes (DecodeContext::ofScopes), and what readers after it ask.
  static ElementSpanScope* active() { return tActive; }

  // decodeChild, or the decode of a root: value was decoded from the
  // consumed octets at at (its explicit wrapper included, when it has
  // one). A value noted again (decoded a second time) keeps the latest.
  // Out of line, so that the decode without a scope carries no more than
  // the test of the context's pointer.
  void noteDecoded(const Asn1Value& value, const uint8_t* at, int32_t consumed);

  // The octets value was decoded from while this scope was active; empty
  // when it was not decoded in this scope.
  ElementSpan spanOf(const Asn1Value& value) const;

  // The notes taken so far, and forgetting every note after the first
  // count of them: a reader done with the elements decoded since (a list's
  // elements read one at a time) gives their room back to the next.
  size_t noteCount() const { return count_; }
  void forgetNotesAfter(size_t count);

 private:
  // Offsets from input_: an element of the input lies within 32 bits.
  struct Entry {
    const Asn1Value* value;
    uint32_t offset;
    uint32_t size;
    uint32_t next;  // 1 + the index of the bucket's former entry, 0 for none
  };
  // Room inside the scope itself: a certificate of a few kilobytes and an
  // extension's value are noted without an allocation. Beyond it, entries go
  // in blocks of a fixed size that never move, so that the room held is
  // never more than the entries and one block.
  static constexpr size_t kInlineEntries = 128;
  static constexpr int kInlineBucketBits = 7;
  static constexpr int kBlockBits = 12;
  static constexpr size_t kBlockEntries = size_t{1} << kBlockBits;

  Entry& entryAt(size_t i) {
    if (i < kInlineEntries) return inlineEntries_[i];
    i -= kInlineEntries;
    return blocks_[i >> kBlockBits][i & (kBlockEntries - 1)];
  }
  const Entry& entryAt(size_t i) const { return const_cast<ElementSpanScope*>(this)->entryAt(i); }

  // Multiplicative hashing: the top bits of the address times 2^N / phi.
  size_t bucketOf(const Asn1Value* value) const {
    constexpr int kWordBits = static_cast<int>(8 * sizeof(uintptr_t));
    constexpr uintptr_t kGoldenRatio = sizeof(uintptr_t) == 8
                                           ? static_cast<uintptr_t>(0x9E3779B97F4A7C15ull)
                                           : static_cast<uintptr_t>(0x9E3779B9u);
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(value) * kGoldenRatio) >>
                               (kWordBits - bits_));
  }
  void setBuckets(int bits);
  void addBlock();

  static thread_local ElementSpanScope* tActive VELT_FAST_TLS;

  const uint8_t* input_;
  size_t length_;
  ElementSpanScope* former_;
  // Chained hashing keyed by the value's address: entries in the order
  // noted, each bucket holding 1 + the index of its latest entry (0 when
  // empty), so that a value noted again is found at its latest first. Only
  // the buckets in use are cleared when a scope starts.
  size_t count_ = 0;
  size_t capacity_ = kInlineEntries;
  uint32_t* buckets_ = nullptr;
  int bits_ = 0;  // log2 of the bucket count
  std::vector<std::unique_ptr<Entry[]>> blocks_;
  std::unique_ptr<uint32_t[]> heapBuckets_;
  Entry inlineEntries_[kInlineEntries];
  uint32_t inlineBuckets_[size_t{1} << kInlineBucketBits];
};

}  // namespace velt
