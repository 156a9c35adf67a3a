/*
 * Turns UTF-8 octets into code points and converts between code points and the ASCII text of an
 * A-label. Encoder and decoder mirror each other: they start from the same n and bias and call
 * adapt() after each delta with the same point count, so the digit thresholds they derive stay in
 * step. The encoder writes the "xn--" prefix itself, while the decoder expects it already removed.
 * Both functions that fill a caller's vector append to it, and may leave partial output there when
 * they return false.
 */
#include "lint/punycode.h"

#include <cstddef>

namespace velt::lint {
namespace {

// RFC 3492, 5: the parameters for IDNA.
constexpr uint32_t kBase = 36;
constexpr uint32_t kTmin = 1;
constexpr uint32_t kTmax = 26;
constexpr uint32_t kSkew = 38;
constexpr uint32_t kDamp = 700;
constexpr uint32_t kInitialBias = 72;
constexpr uint32_t kInitialN = 0x80;
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

// RFC 3492, 6.1.
uint32_t adapt(uint32_t delta, uint32_t points, bool first) {
  delta = first ? delta / kDamp : delta / 2;
  delta += delta / points;
  uint32_t k = 0;
  // The limit is 455. Each division by 35 stands for one more digit in the next delta, so it moves
  // the bias up by one full base.
  while (delta > ((kBase - kTmin) * kTmax) / 2) {
    delta /= kBase - kTmin;
    k += kBase;
  }
  return k + (kBase - kTmin + 1) * delta / (delta + kSkew);
}

uint32_t threshold(uint32_t k, uint32_t bias) {
  // Comparing before subtracting keeps the unsigned k - bias from wrapping. With the initial bias
  // of 72, k = 36 and 72 give 1, and k = 108 gives 26.
  return k <= bias ? kTmin : k >= bias + kTmax ? kTmax : k - bias;
}

char digitOf(uint32_t d) { return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26)); }

// A digit's value, kBase for a character that is none (either case reads
// as the same digit).
uint32_t valueOf(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a');
  if (c >= 'A' && c <= 'Z') return static_cast<uint32_t>(c - 'A');
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0') + 26;
  return kBase;
}

bool scalar(uint32_t cp) { return cp <= kMaxCodePoint && (cp < 0xD800 || cp > 0xDFFF); }

}  // namespace

bool utf8CodePoints(std::string_view text, std::vector<uint32_t>& out) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A continuation octet (0x80 to 0xBF) or one from 0xF8 up gives 0 and cannot begin a sequence.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || text.size() - i < n) return false;
    uint32_t cp = n == 1 ? c : c & (0x7Fu >> n);
    for (size_t k = 1; k < n; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = cp << 6 | (next & 0x3F);
    }
    // The least value each length may carry, indexed by n: C0 80 decodes to 0, below 0x80, and is
    // refused as over-long.
    constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || !scalar(cp)) return false;
    out.push_back(cp);
    i += n;
  }
  return true;
}

std::string punycodeEncode(const std::vector<uint32_t>& input) {
  std::string out;
  for (uint32_t cp : input)
    if (cp < 0x80) out += static_cast<char>(cp);
  const auto basic = static_cast<uint32_t>(out.size());
  uint32_t handled = basic;
  if (basic > 0) out += '-';
  uint32_t n = kInitialN, delta = 0, bias = kInitialBias;
  while (handled < input.size()) {
    uint32_t m = UINT32_MAX;
    for (uint32_t cp : input)
      if (cp >= n && cp < m) m = cp;
    delta += (m - n) * (handled + 1);
    n = m;
    for (uint32_t cp : input) {
      if (cp < n) ++delta;
      if (cp != n) continue;
      // For the single code point 0xFC, delta is 124: the digits are 19, 3 and 0, written "tda".
      uint32_t q = delta;
      for (uint32_t k = kBase;; k += kBase) {
        const uint32_t t = threshold(k, bias);
        if (q < t) break;
        out += digitOf(t + (q - t) % (kBase - t));
        q = (q - t) / (kBase - t);
      }
      out += digitOf(q);
      bias = adapt(delta, handled + 1, handled == basic);
      delta = 0;
      ++handled;
    }
    ++delta;
    ++n;
  }
  return "xn--" + out;
}

bool punycodeDecode(std::string_view encoded, std::vector<uint32_t>& out) {
  // RFC 3492, 6.2: the basic code points are those before the last
  // delimiter; the deltas follow it.
  const size_t start = out.size();
  const size_t delimiter = encoded.rfind('-');
  size_t in = 0;
  if (delimiter != std::string_view::npos) {
    for (size_t i = 0; i < delimiter; ++i) {
      const auto c = static_cast<unsigned char>(encoded[i]);
      if (c >= 0x80) return false;
      out.push_back(c);
    }
    in = delimiter + 1;
  }
  uint32_t n = kInitialN, i = 0, bias = kInitialBias;
  while (in < encoded.size()) {
    const uint32_t old = i;
    uint32_t w = 1;
    for (uint32_t k = kBase;; k += kBase) {
      if (in >= encoded.size()) return false;
      const uint32_t digit = valueOf(encoded[in++]);
      // Dividing by w tests for overflow before digit * w is computed, since a wrapped product
      // would pass unnoticed.
      if (digit >= kBase || digit > (UINT32_MAX - i) / w) return false;
      i += digit * w;
      const uint32_t t = threshold(k, bias);
      if (digit < t) break;
      if (w > UINT32_MAX / (kBase - t)) return false;
      w *= kBase - t;
    }
    const auto points = static_cast<uint32_t>(out.size() - start + 1);
    // After an insertion i is at least 1, so old is 0 for the first delta alone.
    bias = adapt(i - old, points, old == 0);
    if (i / points > UINT32_MAX - n) return false;
    // One delta carries both value and position: "tda" gives i = 124 with points = 1, so n becomes
    // 128 + 124 = 0xFC, inserted at 0.
    n += i / points;
    i %= points;
    if (!scalar(n)) return false;
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(start + i), n);
    ++i;
  }
  return true;
}

bool isALabel(std::string_view label) {
  return label.size() >= 4 && (label[0] == 'x' || label[0] == 'X') &&
         (label[1] == 'n' || label[1] == 'N') && label[2] == '-' && label[3] == '-';
}

}  // namespace velt::lint
