#include "runtime/element_spans.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "runtime/asn1_holder.h"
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
      former_(tActive) {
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
    Entry& entry = entryAt(i);
    uint32_t& head = buckets_[bucketOf(entry.value)];
    entry.next = head;
    head = static_cast<uint32_t>(i + 1);
  }
}

void ElementSpanScope::addBlock() {
  blocks_.emplace_back(new Entry[kBlockEntries]);
  capacity_ += kBlockEntries;
}

namespace {

// A holder without a header of its own (an untagged CHOICE or open type,
// or one under an explicit tag, whose wrapper a span leaves out) stands as
// the element of the value it holds: it is not noted, and its span is its
// inner value's.
bool standsAsItsInner(const Asn1Value& value) {
  return value.isHolder() && (value.isExplicit() || !value.isContextTagged());
}

}  // namespace

void ElementSpanScope::noteDecoded(const Asn1Value& value, const uint8_t* at, int32_t consumed) {
  if (standsAsItsInner(value)) return;
  const uintptr_t start = reinterpret_cast<uintptr_t>(input_);
  const uintptr_t where = reinterpret_cast<uintptr_t>(at);
  const size_t size = static_cast<size_t>(consumed);
  // Below the input, where - start wraps around to a large number.
  if (consumed < 0 || size > length_ || where - start > length_ - size) return;
  uint32_t offset = static_cast<uint32_t>(where - start);
  uint32_t own = static_cast<uint32_t>(size);
  // An explicitly tagged value's own element is the wrapper's contents,
  // which decodeChild has checked it fills exactly.
  if (value.isExplicit()) {
    const uint32_t inner = static_cast<uint32_t>(value.outerTag().length);
    if (inner <= own) {
      offset += own - inner;
      own = inner;
    }
  }
  if (count_ == capacity_) addBlock();
  uint32_t& head = buckets_[bucketOf(&value)];
  entryAt(count_++) = Entry{&value, offset, own, head};
  head = static_cast<uint32_t>(count_);
  if (count_ > (size_t{2} << bits_)) setBuckets(bits_ + 2);
}

void ElementSpanScope::forgetNotesAfter(size_t count) {
  // Each bucket's chain runs from its latest note: taking the notes off
  // from the latest leaves every chain as it stood.
  for (; count_ > count; --count_) {
    const Entry& entry = entryAt(count_ - 1);
    buckets_[bucketOf(entry.value)] = entry.next;
  }
}

ElementSpan ElementSpanScope::spanOf(const Asn1Value& value) const {
  const Asn1Value* noted = &value;
  while (noted && standsAsItsInner(*noted)) noted = static_cast<const Asn1Holder*>(noted)->inner();
  if (!noted) return ElementSpan{};
  for (uint32_t i = buckets_[bucketOf(noted)]; i != 0; i = entryAt(i - 1).next) {
    const Entry& entry = entryAt(i - 1);
    if (entry.value == noted) return ElementSpan{input_ + entry.offset, entry.size};
  }
  return ElementSpan{};
}

}  // namespace velt
