#include "primitives/codepage_convert.h"

#include <cstring>

#include "primitives/high_bits.h"
#include "primitives/scratch_buffer.h"

namespace velt {
namespace {

// Most certificate text is ASCII, which every code page the system converts
// to keeps as it is. Whether the platform's conversion does so is checked
// once per code page, by converting all 128 characters; where it does, ASCII
// text is copied instead of converted, with exactly the octets the
// conversion would give.
bool convertsAsciiUnchanged(uint32_t codePage) {
  uint8_t wide[2 * 128];
  uint8_t narrow[128];
  for (int c = 0; c < 128; ++c) {
    wide[2 * c] = static_cast<uint8_t>(c);
    wide[2 * c + 1] = 0;
  }
  if (wideToMultiByte(codePage, wide, 128, narrow, 128) != 128) return false;
  for (int c = 0; c < 128; ++c)
    if (narrow[c] != c) return false;
  return true;
}

bool activeKeepsAscii() {
  static const bool keeps = convertsAsciiUnchanged(kCodePageActive);
  return keeps;
}

bool isAscii(const uint8_t* octets, int32_t count) { return !anyHighBit(octets, count); }

// Whether every UTF-16 unit (big-endian when swap is true) is below 0x80.
bool isAsciiWide(const uint8_t* wide, int32_t units, bool swap) {
  const int high = swap ? 0 : 1;
  for (int32_t i = 0; i < units; ++i)
    if (wide[2 * i + high] != 0 || wide[2 * i + 1 - high] >= 0x80) return false;
  return true;
}

// convertFromWide with an explicit output capacity: out needs capacity + 1
// octets.
int32_t fromWide(const uint8_t* wide, int32_t byteCount, uint8_t* out, int32_t capacity,
                 bool swap, uint32_t codePage) {
  if (byteCount < 0) byteCount = 0;
  if (capacity < 0) capacity = 0;
  const int32_t units = byteCount / 2;
  if (units > 0 && units <= capacity && codePage == kCodePageActive &&
      isAsciiWide(wide, units, swap) && activeKeepsAscii()) {
    const int low = swap ? 1 : 0;
    for (int32_t i = 0; i < units; ++i) out[i] = wide[2 * i + low];
    out[units] = 0;
    return units;
  }
  ScratchBuffer<uint8_t, 512> swapped(swap ? static_cast<size_t>(byteCount) : 0);
  const uint8_t* source = wide;
  if (swap && byteCount > 0) {
    // Big-endian UTF-16 becomes the platform's order in a copy; the caller's
    // octets stay as they are.
    std::memcpy(swapped.data(), wide, static_cast<size_t>(byteCount));
    swapBytePairs(swapped.data(), byteCount);
    source = swapped.data();
  }
  int32_t n = units > 0 ? wideToMultiByte(codePage, source, units, out, capacity) : 0;
  if (n < 0 || n > capacity) n = 0;
  out[n] = 0;
  return n;
}

}  // namespace

void swapBytePairs(uint8_t* octets, int32_t count) {
  for (int32_t k = 0; k + 1 < count; k += 2) {
    const uint8_t first = octets[k];
    octets[k] = octets[k + 1];
    octets[k + 1] = first;
  }
}

int32_t convertFromWide(const uint8_t* wide, int32_t byteCount, uint8_t* out, bool swap,
                        uint32_t codePage) {
  return fromWide(wide, byteCount, out, byteCount, swap, codePage);
}

int32_t convertToWide(const uint8_t* multiByte, int32_t count, uint8_t* out, bool swap,
                      uint32_t codePage) {
  if (count <= 0) return 0;
  int32_t units = multiByteToWide(codePage, multiByte, count, out, count);
  if (units < 0 || units > count) units = 0;
  if (swap) swapBytePairs(out, 2 * units);
  return 2 * units;
}

bool activeCodePageKeepsAscii() { return activeKeepsAscii(); }

int32_t utf8ToLocal(const uint8_t* utf8, int32_t count, uint8_t* out) {
  if (count <= 0) {
    out[0] = 0;
    return 0;
  }
  // ASCII is the same in UTF-8 and UTF-16, and the same again in the
  // active code page when it keeps ASCII.
  if (isAscii(utf8, count) && activeKeepsAscii()) {
    std::memcpy(out, utf8, static_cast<size_t>(count));
    out[count] = 0;
    return count;
  }
  // The result never needs more than count octets; bounding the conversion
  // by the caller's buffer rather than by the text's characters keeps that a
  // guarantee instead of an assumption about the code page.
  int32_t m = utf8ToMultiByte(kCodePageActive, utf8, count, out, count);
  if (m < 0 || m > count) m = 0;
  out[m] = 0;
  return m;
}

}  // namespace velt
