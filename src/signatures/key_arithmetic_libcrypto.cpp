#include "signatures/key_arithmetic.h"

#include <openssl/bn.h>
#include <openssl/err.h>

#include <climits>
#include <memory>
#include <string>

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
// iteration down from a power of two above it.
bool isqrt(const BIGNUM* n, BIGNUM* r, BN_CTX* ctx) {
  if (BN_is_zero(n)) return BN_zero(r), true;
  Bn x = fresh(), y = fresh();
  if (!x || !y || !BN_set_bit(x.get(), (BN_num_bits(n) + 1) / 2)) return false;
  for (;;) {
    // y = (x + n / x) / 2
    if (!BN_div(y.get(), nullptr, n, x.get(), ctx) || !BN_add(y.get(), y.get(), x.get()) ||
        !BN_rshift1(y.get(), y.get()))
      return false;
    if (BN_cmp(y.get(), x.get()) >= 0) break;
    std::swap(x, y);
  }
  return BN_copy(r, x.get()) != nullptr;
}

// A square's residues modulo 64, 63, 65 and 11 are few: most numbers are
// seen to be no square from their residue modulo the product, which each
// step keeps by word arithmetic; the root is taken only for those that pass.
constexpr BN_ULONG kModuli[] = {64, 63, 65, 11};
constexpr BN_ULONG kResidueModulus = 64 * 63 * 65 * 11;

bool maybeSquare(BN_ULONG residue) {
  struct Squares {
    bool of[4][65] = {};
    Squares() {
      for (size_t m = 0; m < 4; ++m)
        for (BN_ULONG k = 0; k < kModuli[m]; ++k) of[m][(k * k) % kModuli[m]] = true;
    }
  };
  static const Squares kSquares;
  for (size_t m = 0; m < 4; ++m)
    if (!kSquares.of[m][residue % kModuli[m]]) return false;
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
  BN_ULONG aResidue = BN_mod_word(a.get(), kResidueModulus);
  BN_ULONG bResidue = BN_mod_word(b2.get(), kResidueModulus);
  if (aResidue == static_cast<BN_ULONG>(-1) || bResidue == static_cast<BN_ULONG>(-1)) return KeyAnswer::kUnknown;
  for (int i = 0; i < rounds; ++i) {
    if (maybeSquare(bResidue)) {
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
    bResidue = (bResidue + 2 * aResidue + 1) % kResidueModulus;
    aResidue = (aResidue + 1) % kResidueModulus;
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
