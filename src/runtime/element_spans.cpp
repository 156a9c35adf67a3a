#include "runtime/element_spans.h"

#include <cstdint>

#include "runtime/asn1_value.h"

namespace velt {

thread_local ElementSpanScope* ElementSpanScope::tActive VELT_FAST_TLS = nullptr;

namespace {

// A certificate decodes about one element per nine octets, a dense one one
// per six: room for that many entries is reserved, and a bucket per eight
// octets (16 at least) set up; the buckets are rebuilt four times as many
// when the entries outnumber them twice.
constexpr size_t kOctetsPerEntry = 6;
constexpr size_t kOctetsPerBucket = 8;
constexpr int kMinBucketBits = 4;

int initialBucketBits(size_t inputSize) {
  int bits = kMinBucketBits;
  while (bits < 24 && (size_t{1} << bits) < inputSize / kOctetsPerBucket) ++bits;
  return bits;
}

// Multiplicative hashing: the top bits of the address times 2^N / phi.
constexpr int kWordBits = static_cast<int>(8 * sizeof(uintptr_t));
constexpr uintptr_t kGoldenRatio = sizeof(uintptr_t) == 8
                                       ? static_cast<uintptr_t>(0x9E3779B97F4A7C15ull)
                                       : static_cast<uintptr_t>(0x9E3779B9u);

}  // namespace

ElementSpanScope::ElementSpanScope(const uint8_t* input, size_t length)
    // Offsets are kept in 32 bits; a decode reads less than 2^31 octets.
    : input_(input), length_(length > UINT32_MAX ? UINT32_MAX : length), former_(tActive) {
  entries_.reserve(length_ / kOctetsPerEntry + 4);
  rebuildBuckets(initialBucketBits(length_));
  tActive = this;
}

ElementSpanScope::~ElementSpanScope() { tActive = former_; }

size_t ElementSpanScope::bucketOf(const Asn1Value* value) const {
  return static_cast<size_t>((reinterpret_cast<uintptr_t>(value) * kGoldenRatio) >>
                             (kWordBits - bits_));
}

void ElementSpanScope::rebuildBuckets(int bits) {
  bits_ = bits;
  buckets_.assign(size_t{1} << bits, 0);
  // In the order noted, so that each bucket's chain runs from the latest.
  for (size_t i = 0; i < entries_.size(); ++i) {
    uint32_t& head = buckets_[bucketOf(entries_[i].value)];
    entries_[i].next = head;
    head = static_cast<uint32_t>(i + 1);
  }
}

void ElementSpanScope::noteDecoded(const Asn1Value& value, const uint8_t* at, int32_t consumed) {
  const uintptr_t start = reinterpret_cast<uintptr_t>(input_);
  const uintptr_t where = reinterpret_cast<uintptr_t>(at);
  if (where < start || consumed < 0 || static_cast<size_t>(consumed) > length_ ||
      where - start > length_ - static_cast<size_t>(consumed))
    return;
  size_t offset = static_cast<size_t>(where - start);
  size_t size = static_cast<size_t>(consumed);
  // An explicitly tagged value's own element is the wrapper's contents,
  // which decodeChild has checked it fills exactly.
  if (value.isExplicit()) {
    const size_t inner = static_cast<size_t>(value.outerTag().length);
    if (inner <= size) {
      offset += size - inner;
      size = inner;
    }
  }
  uint32_t& head = buckets_[bucketOf(&value)];
  entries_.push_back(Entry{&value, static_cast<uint32_t>(offset), static_cast<uint32_t>(size), head});
  head = static_cast<uint32_t>(entries_.size());
  if (entries_.size() > 2 * buckets_.size()) rebuildBuckets(bits_ + 2);
}

ElementSpan ElementSpanScope::spanOf(const Asn1Value& value) const {
  for (uint32_t i = buckets_[bucketOf(&value)]; i != 0; i = entries_[i - 1].next) {
    const Entry& entry = entries_[i - 1];
    if (entry.value == &value) return ElementSpan{input_ + entry.offset, entry.size};
  }
  return ElementSpan{};
}

}  // namespace velt
