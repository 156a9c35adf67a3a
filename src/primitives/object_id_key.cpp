#include "primitives/object_id_key.h"

#include <cstring>

#include "primitives/scratch_buffer.h"

namespace velt {

ObjectIdKey::ObjectIdKey(const char* dashedText) : text_(dashedText ? dashedText : "") {
  Asn1ObjectId probe;
  probe.setText(text_);
  const int32_t n = probe.contentLength();
  if (n > 0 && n <= kMaxOctets && probe.isCanonical() &&
      std::strcmp(probe.dashedText(), text_) == 0) {
    std::memcpy(octets_, probe.contents(), static_cast<size_t>(n));
    length_ = n;
    fingerprint_ = fingerprint(octets_, n);
    hasOctets_ = true;
  }
}

bool ObjectIdKey::matches(const Asn1ObjectId& id) const {
  return findFirst(this, 1, id) == 0;
}

namespace {

// Identifiers are short and mostly differ in their last octets (2-5-4-3 and
// 2-5-4-6 are 55 04 03 and 55 04 06), so they are compared from the end.
bool sameOctets(const uint8_t* a, const uint8_t* b, int32_t n) {
  for (int32_t i = n - 1; i >= 0; --i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

int ObjectIdKey::findFirstCanonical(const ObjectIdKey* keys, size_t count,
                                    const uint8_t* octets, int32_t n) {
  // A key without octets has a text that no encoding formats as, so it
  // cannot be this identifier's text.
  const uint32_t print = fingerprint(octets, n);
  for (size_t i = 0; i < count; ++i) {
    const ObjectIdKey& key = keys[i];
    if (key.hasOctets_ && key.fingerprint_ == print && key.length_ == n &&
        sameOctets(octets, key.octets_, n))
      return static_cast<int>(i);
  }
  return -1;
}

bool ObjectIdKey::matchesOctets(const uint8_t* octets, int32_t n, int32_t arcCount) const {
  if (n > 0 && Asn1ObjectId::isCanonicalOctets(octets, n))
    return findFirstCanonical(this, 1, octets, n) == 0;
  ScratchBuffer<char, 256> text(Asn1ObjectId::textCapacityFor(arcCount));
  Asn1ObjectId::formatOctets(octets, n, arcCount, text.data());
  return std::strcmp(text.data(), text_) == 0;
}

int ObjectIdKey::findFirst(const ObjectIdKey* keys, size_t count, const Asn1ObjectId& id) {
  const int32_t n = id.contentLength();
  const uint8_t* octets = id.contents();
  if (n > 0 && id.isCanonical()) return findFirstCanonical(keys, count, octets, n);
  for (size_t i = 0; i < count; ++i)
    if (id.equalsText(keys[i].text_)) return static_cast<int>(i);
  return -1;
}

ObjectIdKeyIndex::ObjectIdKeyIndex(const ObjectIdKey* keys, size_t count) : keys_(keys) {
  size_t capacity = 16;
  int bits = 4;
  while (capacity < 2 * count) {  // at most half full
    capacity *= 2;
    ++bits;
  }
  mask_ = capacity - 1;
  shift_ = 32 - bits;
  slots_.assign(capacity, -1);
  for (size_t k = 0; k < count; ++k) {
    const ObjectIdKey& key = keys[k];
    // A key without octets matches no identifier in the shortest form; a
    // later key with the octets of an earlier one is never the first.
    if (!key.hasOctets() || findFirstCanonical(key.octets(), key.octetCount()) >= 0) continue;
    size_t i = hash(key.octets(), key.octetCount()) >> shift_;
    while (slots_[i] >= 0) i = (i + 1) & mask_;
    slots_[i] = static_cast<int32_t>(k);
  }
}

// Keys mostly differ in their last two octets and their length, the
// fingerprint's contents: hashing those alone costs the same for every
// length, and a probe compares the rest.
uint32_t ObjectIdKeyIndex::hash(const uint8_t* octets, int32_t n) {
  const uint32_t print = static_cast<uint32_t>(n) ^ static_cast<uint32_t>(octets[n - 1]) << 8 ^
                         static_cast<uint32_t>(n > 1 ? octets[n - 2] : 0) << 16;
  // Multiplicative hashing: the high bits of the product mix every bit of
  // the fingerprint, and the index takes them (shift_).
  return print * 0x9E3779B1u;
}

namespace {

// Equal octets, compared eight at a time where there are eight.
bool sameOctetsWide(const uint8_t* a, const uint8_t* b, int32_t n) {
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return false;
  }
  for (; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

int ObjectIdKeyIndex::findFirstCanonical(const uint8_t* octets, int32_t n) const {
  if (n <= 0) return -1;
  for (size_t i = hash(octets, n) >> shift_;; i = (i + 1) & mask_) {
    const int32_t k = slots_[i];
    if (k < 0) return -1;
    const ObjectIdKey& key = keys_[k];
    if (key.octetCount() == n && sameOctetsWide(octets, key.octets(), n)) return k;
  }
}

}  // namespace velt
