// The lints whose check is arithmetic on the key, left to the caller's
// SignatureCheck: DSA's subgroup (with its representation, which needs
// none) on a toy group anyone can check by hand, and Fermat's method on
// moduli made here of two close factors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lint/lint_drafts.h"

#ifdef VELT_HAVE_SIGNATURES
#include <openssl/bn.h>

#include "signatures/own_key.h"
#endif

namespace {

using namespace velt::test::der;
using namespace velt::test::lint;
using velt::lint::Result;

// p = 23 = 2 * 11 + 1, q = 11, and g = 4, of order 11: y = 4^3 = 18 is in
// the subgroup, 5 (whose order is 22) and 21 = p - 2 are not.
Bytes dsaSubscriber(const char* y, bool withDomain = true) {
  // A DSA domain is p, q, g in that order: 0x17 = 23, 0x0b = 11 and 4. The integers are given as
  // hex octets, so a row's "12" means y = 18.
  const Bytes domain = seq({integer("17"), integer("0b"), integer("04")});
  // Without the domain the AlgorithmIdentifier holds its OID alone, which for DSA means parameters
  // inherited from the issuer. The key is a BIT STRING (0x03): one octet saying that no bits are
  // unused, then the INTEGER y.
  const Bytes spki = seq({withDomain ? algorithm("1.2.840.10040.4.1", domain) : algorithm("1.2.840.10040.4.1"),
                          tlv(0x03, cat({{0x00}, integer(y)}))});
  return with(subscriber(), [&](Draft& d) {
    d.parts.subjectPublicKeyInfo = spki;
    // The subgroup lint answers kNE on the base certificate's own dates, as the last row of
    // Subgroup shows, so the DSA rows are dated 2019.
    d.parts.validity = seq({utcTime("190101000000Z"), utcTime("191231235959Z")});
  });
}

// The accepted range is 2 to p - 2 = 21: 0x02 and 0x15 pass at its two ends, while 1, 22 (0x16)
// and 23 (0x17) fail just outside. Being in the subgroup plays no part, since 21 passes here and
// fails in Subgroup. "00 12" is judged by its value, still 18, and "ff" is -1.
TEST(DsaKeyLints, Representation) {
  runCases({
      {"y = 18", "e_dsa_unique_correct_representation", [] { return dsaSubscriber("12"); }, Result::kPass},
      {"y = p - 2", "e_dsa_unique_correct_representation", [] { return dsaSubscriber("15"); }, Result::kPass},
      {"y = 2", "e_dsa_unique_correct_representation", [] { return dsaSubscriber("02"); }, Result::kPass},
      {"y = 1", "e_dsa_unique_correct_representation", [] { return dsaSubscriber("01"); }, Result::kError},
      {"y = p - 1", "e_dsa_unique_correct_representation", [] { return dsaSubscriber("16"); }, Result::kError},
      {"y = p", "e_dsa_unique_correct_representation", [] { return dsaSubscriber("17"); }, Result::kError},
      {"y with a leading zero octet", "e_dsa_unique_correct_representation", [] { return dsaSubscriber("00 12"); },
       Result::kPass},
      {"y negative", "e_dsa_unique_correct_representation", [] { return dsaSubscriber("ff"); }, Result::kError},
      {"inherited domain", "e_dsa_unique_correct_representation", [] { return dsaSubscriber("12", false); },
       Result::kNA},
      {"an RSA key", "e_dsa_unique_correct_representation",
       [] {
         // The dates match those of dsaSubscriber, so the kind of key is what sets this row apart.
         return with(subscriber(), [](Draft& d) { d.parts.validity = seq({utcTime("190101000000Z"), utcTime("191231235959Z")}); });
       },
       Result::kNA},
  });
}

TEST(DsaKeyLints, SubgroupWithoutArithmetic) {
  // y = 18 is in the subgroup, yet without a check the answer is kNA and not a pass.
  runCases({{"no check given", "e_dsa_correct_order_in_subgroup", [] { return dsaSubscriber("12"); }, Result::kNA}});
}

TEST(RsaFermatLints, WithoutArithmetic) {
  runCases({{"no check given", "e_rsa_fermat_factorization", [] { return subscriber().build(); }, Result::kNA}});
}

#ifdef VELT_HAVE_SIGNATURES

TEST(DsaKeyLints, Subgroup) {
  const velt::lint::SignatureCheck* check = velt::signatures::ownKeyCheck();
  if (!check) GTEST_SKIP() << "no arithmetic in this build";
  runCases({
               {"y = 4^3", "e_dsa_correct_order_in_subgroup", [] { return dsaSubscriber("12"); }, Result::kPass},
               {"y = 5", "e_dsa_correct_order_in_subgroup", [] { return dsaSubscriber("05"); }, Result::kError},
               {"y = p - 2", "e_dsa_correct_order_in_subgroup", [] { return dsaSubscriber("15"); }, Result::kError},
               {"y negative", "e_dsa_correct_order_in_subgroup", [] { return dsaSubscriber("ff"); }, Result::kNA},
               {"issued after DSA's end", "e_dsa_correct_order_in_subgroup",
                [] {
                  // This is the key of the y = 5 row, which fails in 2019. Here the base dates
                  // stay, and the date decides before the arithmetic could.
                  return with(subscriber(), [](Draft& d) {
                    d.parts.subjectPublicKeyInfo = seq({algorithm("1.2.840.10040.4.1", seq({integer("17"), integer("0b"), integer("04")})),
                                                        tlv(0x03, cat({{0x00}, integer("05")}))});
                  });
                },
                Result::kNE},
           },
           check);
}

// The big-endian octets of m * m - d * d = (m - d)(m + d), m = 2^(bits - 1)
// + 12345 and d = 2^dBits (0 when dBits is negative: a square). Fermat's
// method starts at ceil(sqrt(n)), about d^2 / 2m below m: within its steps
// when d is below 2^515 or so.
Bytes closeProduct(int bits, int dBits) {
  BN_CTX* ctx = BN_CTX_new();
  BIGNUM *m = BN_new(), *d = BN_new(), *n = BN_new(), *t = BN_new();
  // BN_new gives zero, so a negative dBits simply leaves d at 0 and n becomes m * m. m is odd and
  // d, for the sizes used here, is even or 0, so both factors are odd. With d = 2^514 the distance
  // is 2^1028 / 2^1024 = 16 steps; with 2^530 it is 2^36.
  EXPECT_TRUE(BN_set_bit(m, bits - 1) && BN_add_word(m, 12345) && (dBits < 0 || BN_set_bit(d, dBits)) && BN_sqr(n, m, ctx) &&
              BN_sqr(t, d, ctx) && BN_sub(n, n, t));
  Bytes out(static_cast<size_t>(BN_num_bytes(n)));
  BN_bn2bin(n, out.data());
  for (BIGNUM* b : {m, d, n, t}) BN_free(b);
  BN_CTX_free(ctx);
  return out;
}

Bytes withModulus(Bytes modulus) {
  // A DER INTEGER is signed: a modulus whose top bit is set would read as negative without a zero
  // octet in front.
  if (modulus[0] & 0x80) modulus.insert(modulus.begin(), 0x00);
  return with(subscriber(), [&](Draft& d) {
    d.parts.subjectPublicKeyInfo = rsaSpki(seq({integer(modulus), integer("01 00 01")}));
  });
}

TEST(RsaFermatLints, Table) {
  const velt::lint::SignatureCheck* check = velt::signatures::ownKeyCheck();
  if (!check) GTEST_SKIP() << "no arithmetic in this build";
  runCases({
               {"factors 2^300 apart", "e_rsa_fermat_factorization", [] { return withModulus(closeProduct(1024, 300)); },
                Result::kError},
               {"factors 2^514 apart, found 16 steps up", "e_rsa_fermat_factorization",
                [] { return withModulus(closeProduct(1024, 514)); }, Result::kError},
               {"a square", "e_rsa_fermat_factorization", [] { return withModulus(closeProduct(1024, -1)); },
                Result::kError},
               {"factors 2^530 apart, 2^36 steps up", "e_rsa_fermat_factorization",
                [] { return withModulus(closeProduct(1024, 530)); }, Result::kPass},
               {"the clean subscriber's modulus", "e_rsa_fermat_factorization", [] { return subscriber().build(); },
                Result::kPass},
               {"factors far apart", "e_rsa_fermat_factorization", [] { return withModulus(closeProduct(1024, 1020)); },
                Result::kPass},
               {"a modulus beyond the arithmetic's bound", "e_rsa_fermat_factorization",
                [] {
                  // 2049 octets that begin with 0x5B make 16391 bits. The top bit is clear, so
                  // withModulus adds nothing, and the last octet keeps the number odd. The
                  // expected kNA keeps "too large to try" apart from "tried and not found".
                  Bytes big(2049, 0x5B);
                  big.back() = 0x01;
                  return withModulus(big);
                },
                Result::kNA},
           },
           check);
}

#endif

}  // namespace
