#include "primitives/decimal_text.h"

#include <algorithm>
#include <vector>

namespace velt {
namespace {

// Least significant limb first: in base 2^32 for the number as read, in
// base 10^18 for its decimal.
using Binary = std::vector<uint32_t>;
using Limbs = std::vector<uint64_t>;

constexpr uint32_t kBillion = 1000000000u;
constexpr uint64_t kBase = uint64_t{kBillion} * kBillion;
// Below this many limbs the schoolbook methods are the faster.
constexpr size_t kSchoolbookLimbs = 32;

template <typename Limb>
size_t significant(const Limb* limbs, size_t n) {
  while (n > 0 && limbs[n - 1] == 0) --n;
  return n;
}

template <typename Vector>
void trim(Vector& limbs) { limbs.resize(significant(limbs.data(), limbs.size())); }

// The number's base-2^32 limbs written at out, which has room for
// count * bitsPerDigit / 32 + 1 of them, less subtrahend; the count of
// significant limbs.
size_t packLimbs(const uint8_t* digits, size_t count, int bitsPerDigit, uint32_t subtrahend,
                 uint32_t* out) {
  const uint32_t mask = (1u << bitsPerDigit) - 1;
  size_t n = 0;
  uint64_t pending = 0;
  int bits = 0;
  for (size_t i = count; i-- > 0;) {
    pending |= static_cast<uint64_t>(digits[i] & mask) << bits;
    bits += bitsPerDigit;
    if (bits >= 32) {
      out[n++] = static_cast<uint32_t>(pending);
      pending >>= 32;
      bits -= 32;
    }
  }
  if (bits > 0) out[n++] = static_cast<uint32_t>(pending);
  uint64_t borrow = subtrahend;
  for (size_t i = 0; borrow && i < n; ++i) {
    const uint64_t limb = out[i];
    out[i] = static_cast<uint32_t>(limb - borrow);
    borrow = limb < borrow ? 1 : 0;
  }
  return significant(out, n);
}

size_t limbRoom(size_t count, int bitsPerDigit) {
  return count * static_cast<size_t>(bitsPerDigit) / 32 + 1;
}

Binary binaryLimbs(const uint8_t* digits, size_t count, int bitsPerDigit, uint32_t subtrahend) {
  Binary out(limbRoom(count, bitsPerDigit));
  out.resize(packLimbs(digits, count, bitsPerDigit, subtrahend, out.data()));
  return out;
}

// Numbers of up to this many limbs (256 bits: a serial number, a long
// arc) are converted on the stack, with no vector.
constexpr size_t kShortLimbs = 8;

// The decimal of limbs[0..n), n <= kShortLimbs, by repeated division by
// 10^9; the limbs are used up.
std::string shortDecimal(uint32_t* limbs, size_t n) {
  uint32_t chunks[kShortLimbs * 32 / 29 + 1];  // base 10^9, least significant first
  size_t c = 0;
  while (n > 0) {
    uint64_t remainder = 0;
    for (size_t i = n; i-- > 0;) {
      const uint64_t v = remainder << 32 | limbs[i];
      limbs[i] = static_cast<uint32_t>(v / kBillion);
      remainder = v % kBillion;
    }
    chunks[c++] = static_cast<uint32_t>(remainder);
    n = significant(limbs, n);
  }
  if (c == 0) return "0";
  char text[sizeof chunks / sizeof chunks[0] * 9];
  char* p = text;
  // The top chunk without leading zeros, every other in nine digits.
  char top[10];
  char* first = top + sizeof top;
  for (uint32_t v = chunks[c - 1]; v; v /= 10) *--first = static_cast<char>('0' + v % 10);
  for (const char* q = first; q < top + sizeof top; ++q) *p++ = *q;
  for (size_t i = c - 1; i-- > 0;) {
    uint32_t v = chunks[i];
    for (int d = 8; d >= 0; --d) {
      p[d] = static_cast<char>('0' + v % 10);
      v /= 10;
    }
    p += 9;
  }
  return std::string(text, static_cast<size_t>(p - text));
}

// The base-10^18 limbs of a short binary number, by repeated division by
// 10^9 (whose remainders fit a word beside a limb).
Limbs schoolbookDecimal(const uint32_t* limbs, size_t n) {
  Binary rest(limbs, limbs + significant(limbs, n));
  Limbs out;
  bool odd = false;
  while (!rest.empty()) {
    uint64_t remainder = 0;
    for (size_t i = rest.size(); i-- > 0;) {
      const uint64_t v = remainder << 32 | rest[i];
      rest[i] = static_cast<uint32_t>(v / kBillion);
      remainder = v % kBillion;
    }
    if (odd)
      out.back() += remainder * kBillion;
    else
      out.push_back(remainder);
    odd = !odd;
    trim(rest);
  }
  return out;
}

#if defined(__SIZEOF_INT128__)
__extension__ using Wide = unsigned __int128;

// r[0..2n) = a * b in base 10^18, column by column: a column's products
// (each below 10^36, at most kSchoolbookLimbs of them) are summed in 128
// bits, so that it costs one division.
void schoolbookProduct(const uint64_t* a, const uint64_t* b, size_t n, uint64_t* r) {
  Wide carried = 0;
  for (size_t k = 0; k + 1 < 2 * n; ++k) {
    Wide sum = carried;
    const size_t first = k < n ? 0 : k - n + 1;
    const size_t last = k < n ? k : n - 1;
    for (size_t i = first; i <= last; ++i) sum += static_cast<Wide>(a[i]) * b[k - i];
    carried = sum / kBase;
    r[k] = static_cast<uint64_t>(sum - carried * kBase);
  }
  r[2 * n - 1] = static_cast<uint64_t>(carried);
}
#else
// Without 128-bit integers (32-bit targets): each limb taken as two halves
// of base 10^9, so that every partial product fits 64 bits; a column's sum
// is kept in its own units, the next column's and the one after.
void schoolbookProduct(const uint64_t* a, const uint64_t* b, size_t n, uint64_t* r) {
  uint64_t into = 0;       // carried into this column, in its units
  uint64_t intoNext = 0;   // carried into the next one, in its units
  for (size_t k = 0; k + 1 < 2 * n; ++k) {
    uint64_t low = into % kBase;
    uint64_t high = into / kBase + intoNext;  // the next column's units
    uint64_t over = 0;                        // the column after next's
    const size_t first = k < n ? 0 : k - n + 1;
    const size_t last = k < n ? k : n - 1;
    for (size_t i = first; i <= last; ++i) {
      const uint64_t x1 = a[i] / kBillion, x0 = a[i] % kBillion;
      const uint64_t y1 = b[k - i] / kBillion, y0 = b[k - i] % kBillion;
      const uint64_t middle = x1 * y0 + x0 * y1;  // in units of 10^9
      low += x0 * y0 + middle % kBillion * kBillion;
      high += middle / kBillion + x1 * y1 + low / kBase;
      low %= kBase;
      over += high / kBase;
      high %= kBase;
    }
    r[k] = low;
    into = high;
    intoNext = over;
  }
  r[2 * n - 1] = into;
}
#endif

// r[offset..end) += a[0..n) in base 10^18; the sum must fit below end.
void addAt(uint64_t* r, size_t end, size_t offset, const uint64_t* a, size_t n) {
  uint64_t carry = 0;
  size_t i = 0;
  for (; i < n; ++i) {
    const uint64_t t = r[offset + i] + a[i] + carry;
    carry = t >= kBase;
    r[offset + i] = carry ? t - kBase : t;
  }
  for (size_t k = offset + i; carry && k < end; ++k) {
    const uint64_t t = r[k] + 1;
    carry = t >= kBase;
    r[k] = carry ? 0 : t;
  }
}

// a[0..na) -= b[0..nb) in base 10^18; a must be at least b.
void subtractFrom(uint64_t* a, size_t na, const uint64_t* b, size_t nb) {
  uint64_t borrow = 0;
  size_t i = 0;
  for (; i < nb; ++i) {
    const uint64_t subtrahend = b[i] + borrow;
    borrow = a[i] < subtrahend;
    a[i] = borrow ? a[i] + kBase - subtrahend : a[i] - subtrahend;
  }
  for (; borrow && i < na; ++i) {
    borrow = a[i] == 0;
    a[i] = borrow ? kBase - 1 : a[i] - 1;
  }
}

// r[0..2n) = a * b, both of n limbs in base 10^18 (Karatsuba: three half
// products in place of four).
void multiply(const uint64_t* a, const uint64_t* b, size_t n, uint64_t* r) {
  if (n <= kSchoolbookLimbs) {
    schoolbookProduct(a, b, n, r);
    return;
  }
  const size_t low = n / 2;
  const size_t high = n - low;
  multiply(a, b, low, r);                          // low halves at r[0..2 low)
  multiply(a + low, b + low, high, r + 2 * low);   // high halves at r[2 low..2n)
  Limbs sumA(high + 1, 0), sumB(high + 1, 0);
  std::copy(a + low, a + n, sumA.begin());
  std::copy(b + low, b + n, sumB.begin());
  addAt(sumA.data(), high + 1, 0, a, low);
  addAt(sumB.data(), high + 1, 0, b, low);
  Limbs middle(2 * (high + 1));
  multiply(sumA.data(), sumB.data(), high + 1, middle.data());
  subtractFrom(middle.data(), middle.size(), r, 2 * low);
  subtractFrom(middle.data(), middle.size(), r + 2 * low, 2 * high);
  addAt(r, 2 * n, low, middle.data(), significant(middle.data(), middle.size()));
}

Limbs product(const Limbs& a, const Limbs& b) {
  const size_t n = std::max(a.size(), b.size());
  Limbs x(a), y(b), out(2 * n);
  x.resize(n, 0);
  y.resize(n, 0);
  multiply(x.data(), y.data(), n, out.data());
  trim(out);
  return out;
}

// powers[k] is 2^(32 * kSchoolbookLimbs * 2^k) in base 10^18, each the
// square of the one before.
const Limbs& powerOf(size_t level, std::vector<Limbs>& powers) {
  if (powers.empty()) {
    Binary one(kSchoolbookLimbs + 1, 0);
    one.back() = 1;
    powers.push_back(schoolbookDecimal(one.data(), one.size()));
  }
  while (powers.size() <= level) powers.push_back(product(powers.back(), powers.back()));
  return powers[level];
}

// The base-10^18 limbs of a binary number: the halves converted apart and
// joined as high * 2^(32 half) + low.
Limbs decimalLimbs(const uint32_t* limbs, size_t n, std::vector<Limbs>& powers) {
  n = significant(limbs, n);
  if (n <= kSchoolbookLimbs) return schoolbookDecimal(limbs, n);
  size_t level = 0;
  size_t half = kSchoolbookLimbs;
  while (2 * half < n) {
    half *= 2;
    ++level;
  }
  Limbs out = product(decimalLimbs(limbs + half, n - half, powers), powerOf(level, powers));
  const Limbs low = decimalLimbs(limbs, half, powers);
  if (out.size() < low.size()) out.resize(low.size(), 0);
  out.push_back(0);
  addAt(out.data(), out.size(), 0, low.data(), low.size());
  trim(out);
  return out;
}

std::string decimalOf(const Binary& binary) {
  std::vector<Limbs> powers;
  const Limbs chunks = decimalLimbs(binary.data(), binary.size(), powers);
  if (chunks.empty()) return "0";
  std::string out = std::to_string(chunks.back());
  out.reserve(out.size() + 18 * (chunks.size() - 1));
  for (size_t i = chunks.size() - 1; i-- > 0;) {
    // Every chunk below the top one in eighteen digits, leading zeros kept.
    char digits[18];
    uint64_t chunk = chunks[i];
    for (int d = 17; d >= 0; --d) {
      digits[d] = static_cast<char>('0' + chunk % 10);
      chunk /= 10;
    }
    out.append(digits, sizeof digits);
  }
  return out;
}

}  // namespace

std::string decimalOfDigits(const uint8_t* digits, size_t count, int bitsPerDigit,
                            uint32_t subtrahend) {
  if (limbRoom(count, bitsPerDigit) <= kShortLimbs) {
    uint32_t limbs[kShortLimbs];
    const size_t n = packLimbs(digits, count, bitsPerDigit, subtrahend, limbs);
    return shortDecimal(limbs, n);
  }
  return decimalOf(binaryLimbs(digits, count, bitsPerDigit, subtrahend));
}

}  // namespace velt
