// Arithmetic on public keys for the linter's SignatureCheck, by libcrypto's
// BIGNUM: Fermat's factorisation of an RSA modulus whose primes lie close,
// and a DSA key's subgroup.
#pragma once

#include <cstdint>
#include <vector>

#include "velt/lint.h"

namespace velt::signatures {

// Numbers beyond this many bits are not worked on: the Baseline
// Requirements' keys are a few thousand bits, and a square root or a power
// of a megabyte number costs minutes.
constexpr int kMaxArithmeticBits = 16384;

velt::lint::KeyAnswer fermatFactors(const std::vector<uint8_t>& modulus, int rounds);

velt::lint::KeyAnswer dsaKeyInSubgroup(const velt::inspect::DsaParameters& domain,
                                       const velt::inspect::Integer& y);

}  // namespace velt::signatures
