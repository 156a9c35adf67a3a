#include "runtime/element_spans.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "runtime/asn1_value.h"

namespace velt {

thread_local ElementSpanScope* ElementSpanScope::tActive VELT_FAST_TLS = nullptr;

namespace {

// A certificate decodes about one element per nine octets: a bucket per
// eight octets (16 at least) is set up, and the buckets are rebuilt four
// times as many when the entries outnumber them twice.
constexpr size_t kOctetsPerBucket = 8;
constexpr int kMinBucketBits = 4;
constexpr int kMaxBucketBits = 28;

int initialBucketBits(size_t inputSize) {
  int bits = kMinBucketBits;
  while (bits < kMaxBucketBits && (size_t{1} << bits) < inputSize / kOctetsPerBucket) ++bits;
  return bits;
}

}  // namespace

ElementSpanScope::ElementSpanScope(const uint8_t* input, size_t length)
    // Offsets are kept in 32 bits; a decode reads less than 2^31 octets.
    : input_(input),
      length_(length > UINT32_MAX ? UINT32_MAX : length),
      former_(tActive),
      entries_(inlineEntries_) {
  setBuckets(initialBucketBits(length_));
  tActive = this;
}

ElementSpanScope::~ElementSpanScope() { tActive = former_; }

void ElementSpanScope::setBuckets(int bits) {
  const size_t count = size_t{1} << bits;
  if (bits <= kInlineBucketBits) {
    buckets_ = inlineBuckets_;
  } else {
    heapBuckets_.reset(new uint32_t[count]);
    buckets_ = heapBuckets_.get();
  }
  std::memset(buckets_, 0, count * sizeof(uint32_t));
  bits_ = bits;
  // In the order noted, so that each bucket's chain runs from the latest.
  for (size_t i = 0; i < count_; ++i) {
    uint32_t& head = buckets_[bucketOf(entries_[i].value)];
    entries_[i].next = head;
    head = static_cast<uint32_t>(i + 1);
  }
}

void ElementSpanScope::growEntries() {
  const size_t capacity = 2 * capacity_;
  std::unique_ptr<Entry[]> larger(new Entry[capacity]);
  std::memcpy(larger.get(), entries_, count_ * sizeof(Entry));
  heapEntries_ = std::move(larger);
  entries_ = heapEntries_.get();
  capacity_ = capacity;
}

ElementSpan ElementSpanScope::spanOf(const Asn1Value& value) const {
  for (uint32_t i = buckets_[bucketOf(&value)]; i != 0; i = entries_[i - 1].next) {
    const Entry& entry = entries_[i - 1];
    if (entry.value == &value) return ElementSpan{input_ + entry.offset, entry.size};
  }
  return ElementSpan{};
}

}  // namespace velt
