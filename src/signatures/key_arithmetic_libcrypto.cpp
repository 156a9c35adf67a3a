#include "signatures/key_arithmetic.h"

#include <openssl/bn.h>
#include <openssl/err.h>

#include <climits>
#include <cstdint>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace velt::signatures {
namespace {

using velt::lint::KeyAnswer;

struct BnFree {
  void operator()(BIGNUM* n) const { BN_free(n); }
};
struct CtxFree {
  void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;
using Ctx = std::unique_ptr<BN_CTX, CtxFree>;

Bn fresh() { return Bn(BN_new()); }

// An INTEGER's content octets in hex, nullptr when negative, empty or
// larger than the bound.
Bn fromHex(const std::string& hex) {
  if (hex.empty() || hex.size() > static_cast<size_t>(kMaxArithmeticBits / 4) + 2 || hex[0] >= '8')
    return nullptr;
  BIGNUM* n = nullptr;
  if (BN_hex2bn(&n, hex.c_str()) != static_cast<int>(hex.size())) {
    BN_free(n);
    return nullptr;
  }
  return Bn(n);
}

// The integer square root: the largest r with r * r <= n, by Newton's
// iteration down from a number above it: the root of n's upper bits
// (exact in a double) rounded up and shifted back, some 25 bits right, so
// that a 2048-bit modulus takes 6 steps rather than 11. (Rooting the upper
// half first costs more: the divisions' fixed costs outweigh their size.)
bool isqrt(const BIGNUM* n, BIGNUM* r, BN_CTX* ctx) {
  if (BN_is_zero(n)) return BN_zero(r), true;
  Bn x = fresh(), y = fresh();
  if (!x || !y) return false;
  // The upper bits within a word (of 32 bits where BN_ULONG has no more).
  constexpr int kTopBits = sizeof(BN_ULONG) >= 8 ? 52 : 30;
  const int bits = BN_num_bits(n);
  int shift = bits > kTopBits ? bits - kTopBits : 0;
  shift += shift & 1;
  if (!BN_rshift(x.get(), n, shift)) return false;
  const BN_ULONG top = BN_get_word(x.get());
  if (top == static_cast<BN_ULONG>(-1)) return false;
  // (floor(sqrt(top)) + 2)^2 > top + 1, so the start squared exceeds n.
  const auto start = static_cast<BN_ULONG>(std::sqrt(static_cast<double>(top))) + 2;
  if (!BN_set_word(x.get(), start) || !BN_lshift(x.get(), x.get(), shift / 2)) return false;
  for (;;) {
    // y = (x + n / x) / 2, until it stops falling.
    if (!BN_div(y.get(), nullptr, n, x.get(), ctx) || !BN_add(y.get(), y.get(), x.get()) ||
        !BN_rshift1(y.get(), y.get()))
      return false;
    if (BN_cmp(y.get(), x.get()) >= 0) break;
    std::swap(x, y);
  }
  return BN_copy(r, x.get()) != nullptr;
}

// A square's residues modulo 64, 63, 65, 11, 17, 19, 23, 29 and 31 are
// few: nearly every number is seen to be no square from them, which each
// step keeps by adding and subtracting words; the root is taken only for
// the one in thirty thousand that pass.
constexpr uint32_t kModuli[] = {64, 63, 65, 11, 17, 19, 23, 29, 31};
constexpr size_t kModulusCount = sizeof kModuli / sizeof kModuli[0];

bool maybeSquare(const uint32_t residues[kModulusCount]) {
  struct Squares {
    bool of[kModulusCount][65] = {};
    Squares() {
      for (size_t m = 0; m < kModulusCount; ++m)
        for (uint32_t k = 0; k < kModuli[m]; ++k) of[m][(k * k) % kModuli[m]] = true;
    }
  };
  static const Squares kSquares;
  for (size_t m = 0; m < kModulusCount; ++m)
    if (!kSquares.of[m][residues[m]]) return false;
  return true;
}

KeyAnswer fermat(const std::vector<uint8_t>& modulus, int rounds) {
  if (modulus.empty() || modulus.size() > static_cast<size_t>(kMaxArithmeticBits / 8) ||
      modulus.size() > static_cast<size_t>(INT_MAX))
    return KeyAnswer::kUnknown;
  Ctx ctx(BN_CTX_new());
  Bn n(BN_bin2bn(modulus.data(), static_cast<int>(modulus.size()), nullptr));
  Bn a = fresh(), b2 = fresh(), root = fresh(), scratch = fresh();
  if (!ctx || !n || !a || !b2 || !root || !scratch || BN_is_zero(n.get())) return KeyAnswer::kUnknown;
  // a = ceil(sqrt(n)); n = (a - b)(a + b) as soon as a * a - n is a square
  // b * b. Each step adds one to a, so 2a + 1 to a * a - n.
  if (!isqrt(n.get(), a.get(), ctx.get()) || !BN_sqr(b2.get(), a.get(), ctx.get())) return KeyAnswer::kUnknown;
  if (BN_cmp(b2.get(), n.get()) < 0 && !BN_add_word(a.get(), 1)) return KeyAnswer::kUnknown;
  if (!BN_sqr(b2.get(), a.get(), ctx.get()) || !BN_sub(b2.get(), b2.get(), n.get())) return KeyAnswer::kUnknown;
  // The residues from two words: the moduli's products in two groups,
  // each within 32 bits.
  uint32_t aResidues[kModulusCount], bResidues[kModulusCount];
  constexpr BN_ULONG kProducts[] = {64ul * 63 * 65 * 11, 17ul * 19 * 23 * 29 * 31};
  for (size_t g = 0; g < 2; ++g) {
    const BN_ULONG ra = BN_mod_word(a.get(), kProducts[g]), rb = BN_mod_word(b2.get(), kProducts[g]);
    if (ra == static_cast<BN_ULONG>(-1) || rb == static_cast<BN_ULONG>(-1)) return KeyAnswer::kUnknown;
    for (size_t m = g == 0 ? 0 : 4; m < (g == 0 ? 4 : kModulusCount); ++m) {
      aResidues[m] = static_cast<uint32_t>(ra % kModuli[m]);
      bResidues[m] = static_cast<uint32_t>(rb % kModuli[m]);
    }
  }
  for (int i = 0; i < rounds; ++i) {
    if (maybeSquare(bResidues)) {
      // a + i, and (a + i)^2 - n.
      if (!BN_copy(scratch.get(), a.get()) || !BN_add_word(scratch.get(), static_cast<BN_ULONG>(i)) ||
          !BN_sqr(b2.get(), scratch.get(), ctx.get()) || !BN_sub(b2.get(), b2.get(), n.get()) ||
          !isqrt(b2.get(), root.get(), ctx.get()))
        return KeyAnswer::kUnknown;
      Bn square = fresh();
      if (!square || !BN_sqr(square.get(), root.get(), ctx.get())) return KeyAnswer::kUnknown;
      // a - b = 1 is the trivial factorisation 1 * n.
      if (BN_cmp(square.get(), b2.get()) == 0) {
        if (!BN_sub(scratch.get(), scratch.get(), root.get())) return KeyAnswer::kUnknown;
        if (!BN_is_one(scratch.get())) return KeyAnswer::kYes;
      }
    }
    // b2 += 2a + 1, a += 1, each residue below its modulus m: the sum is
    // below 3m.
    for (size_t m = 0; m < kModulusCount; ++m) {
      uint32_t b = bResidues[m] + 2 * aResidues[m] + 1;
      while (b >= kModuli[m]) b -= kModuli[m];
      bResidues[m] = b;
      aResidues[m] = aResidues[m] + 1 == kModuli[m] ? 0 : aResidues[m] + 1;
    }
  }
  return KeyAnswer::kNo;
}

KeyAnswer subgroup(const velt::inspect::DsaParameters& domain, const velt::inspect::Integer& y) {
  Bn p = fromHex(domain.p.hex), q = fromHex(domain.q.hex), yy = fromHex(y.hex);
  Ctx ctx(BN_CTX_new());
  Bn r = fresh();
  if (!p || !q || !yy || !ctx || !r || BN_cmp(p.get(), BN_value_one()) <= 0 || BN_is_zero(q.get()))
    return KeyAnswer::kUnknown;
  if (!BN_mod_exp(r.get(), yy.get(), q.get(), p.get(), ctx.get())) return KeyAnswer::kUnknown;
  return BN_is_one(r.get()) ? KeyAnswer::kYes : KeyAnswer::kNo;
}

}  // namespace

KeyAnswer fermatFactors(const std::vector<uint8_t>& modulus, int rounds) {
  const KeyAnswer answer = fermat(modulus, rounds);
  ERR_clear_error();
  return answer;
}

KeyAnswer dsaKeyInSubgroup(const velt::inspect::DsaParameters& domain, const velt::inspect::Integer& y) {
  const KeyAnswer answer = subgroup(domain, y);
  ERR_clear_error();
  return answer;
}

}  // namespace velt::signatures
