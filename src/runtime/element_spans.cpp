#include "runtime/element_spans.h"

#include <cstdint>
#include <utility>

#include "runtime/asn1_value.h"

namespace velt {

thread_local ElementSpanScope* ElementSpanScope::tActive VELT_FAST_TLS = nullptr;

namespace {

// The table starts with a slot per two input octets (a child per four is
// common), between 16 and 1024 slots, and doubles when half full.
constexpr int kMinSlotBits = 4;
constexpr int kMaxInitialSlotBits = 10;

int initialSlotBits(size_t inputSize) {
  int bits = kMinSlotBits;
  while (bits < kMaxInitialSlotBits && (size_t{1} << bits) < inputSize / 2) ++bits;
  return bits;
}

// Multiplicative hashing: the top bits of the address times 2^N / phi.
constexpr size_t kGoldenRatio =
    sizeof(size_t) == 8 ? static_cast<size_t>(0x9E3779B97F4A7C15ull) : static_cast<size_t>(0x9E3779B9u);

}  // namespace

ElementSpanScope::ElementSpanScope(size_t inputSize) : former_(tActive) {
  const int bits = initialSlotBits(inputSize);
  slots_.assign(size_t{1} << bits, Slot{nullptr, nullptr, 0});
  shift_ = static_cast<int>(8 * sizeof(size_t)) - bits;
  tActive = this;
}

ElementSpanScope::~ElementSpanScope() { tActive = former_; }

size_t ElementSpanScope::slotIndex(const Asn1Value* value) const {
  const size_t mask = slots_.size() - 1;
  size_t i = (reinterpret_cast<uintptr_t>(value) * kGoldenRatio) >> shift_;
  while (slots_[i].value && slots_[i].value != value) i = (i + 1) & mask;
  return i;
}

void ElementSpanScope::grow() {
  const std::vector<Slot> noted = std::move(slots_);
  slots_.assign(noted.size() * 2, Slot{nullptr, nullptr, 0});
  --shift_;
  for (const Slot& slot : noted)
    if (slot.value) slots_[slotIndex(slot.value)] = slot;
}

void ElementSpanScope::noteDecoded(const Asn1Value& child, const uint8_t* at, int32_t consumed) {
  size_t size = consumed > 0 ? static_cast<size_t>(consumed) : 0;
  // An explicitly tagged value's own element is the wrapper's contents,
  // which decodeChild has checked it fills exactly.
  if (child.isExplicit()) {
    const size_t inner = static_cast<size_t>(child.outerTag().length);
    if (inner <= size) {
      at += size - inner;
      size = inner;
    }
  }
  if (2 * (used_ + 1) > slots_.size()) grow();
  Slot& slot = slots_[slotIndex(&child)];
  if (!slot.value) ++used_;
  slot = Slot{&child, at, size};
}

ElementSpan ElementSpanScope::spanOf(const Asn1Value& value) const {
  const Slot& slot = slots_[slotIndex(&value)];
  if (!slot.value) return ElementSpan{};
  return ElementSpan{slot.data, slot.size};
}

}  // namespace velt
