// Algorithm parameters of a type of their own, walked in place by that
// type's component table (the parameters factory names the type for both
// roads): the walk vouches exactly where the tree decodes, and where it
// refuses a shape it says so as the tree does.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "hostile/hostile_der.h"
#include "runtime/layout_walk.h"
#include "support/hex.h"
#include "types/algorithms/algorithm_identifier.h"

namespace velt {
namespace {

namespace h = hostile;
using h::Bytes;

// The identifier chosen decides which parameter shapes are accepted, so the same octets pass under
// one of these and fail under another. The bare OCTET STRING iv is taken under kDesCbc and refused
// under kRc2Cbc; a NULL is taken under kHmacWithSha1 and refused under kRc4.
constexpr const char* kOaep = "1.2.840.113549.1.1.7";
constexpr const char* kPSpecified = "1.2.840.113549.1.1.9";
constexpr const char* kPbmac1 = "1.2.840.113549.1.5.14";
constexpr const char* kHmacWithSha1 = "1.2.840.113549.2.7";
constexpr const char* kPbeSha1Des = "1.2.840.113549.1.5.10";
// The rows take three shapes under this identifier: a bare INTEGER, a SEQUENCE of INTEGER and IV,
// and a SEQUENCE of the IV alone. A bare OCTET STRING is refused.
constexpr const char* kRc2Cbc = "1.2.840.113549.3.2";
constexpr const char* kRc5CbcPad = "1.2.840.113549.3.9";
constexpr const char* kRc4 = "1.2.840.113549.3.4";
constexpr const char* kDesCbc = "1.3.14.3.2.7";
constexpr const char* kAes256Cbc = "2.16.840.1.101.3.4.1.42";
constexpr const char* kSha256 = "2.16.840.1.101.3.4.2.1";
constexpr const char* kDsa = "1.2.840.10040.4.1";

// Reduces the tree decoder's result to yes or no: decode returns 0 on success, and any other code
// counts as a refusal. A fresh AlgorithmIdentifier for each call keeps one row's decoded state out
// of the next.
bool treeDecodes(const Bytes& der) {
  AlgorithmIdentifier tree;
  return tree.decode(der.data(), static_cast<int32_t>(der.size()), nullptr, kFormatBinary) == 0;
}

// Runs the walk over the same octets that treeDecodes gets and reports only its refusal. The
// walk's own return value is dropped, so the reason has to arrive through the pointer; refusal
// starts as kNone, which is what the caller sees when the walk writes nothing.
WalkRefusal walked(const Bytes& der) {
  RecordsNothing nothing;
  WalkRefusal refusal = WalkRefusal::kNone;
  (void)walkLayout<AlgorithmIdentifier>(OctetSpan{der.data(), static_cast<int32_t>(der.size())},
                                        nothing, kRecordProfile, &refusal);
  return refusal;
}

TEST(ParameterWalkTest, EachParameterTypeAsTheTreeTakesIt) {
  using h::algorithm;
  using h::explicitTag;
  using h::hex;
  using h::integer;
  using h::seq;
  // These eight octets serve as the PBKDF2 and PBES1 salt and as the IV of every cipher row. The
  // AES row passes with them although an AES block has sixteen octets, so the rows test the shape
  // of the parameters and not whether a length suits the cipher.
  const Bytes iv = h::octetString(hex("01 02 03 04 05 06 07 08"));
  const Bytes sha256 = algorithm(kSha256);
  // Only the two components that the rows show to be needed: the salt and an iteration count of
  // 0x0800, which is 2048. Key length and PRF are left out here and get a row of their own.
  const Bytes pbkdf2 = algorithm(h::kPbkdf2, seq({iv, integer("08 00")}));
  // One expected refusal per row drives both checks below: kNone also demands that the tree
  // decodes, and anything else that it refuses. A new row therefore cannot record a difference
  // between the two roads.
  const struct {
    const char* what;
    Bytes der;
    WalkRefusal refusal;
  } rows[] = {
      // RSASSA-PSS: every component a DEFAULT behind its own explicit tag.
      {"PSS, all defaults", algorithm(h::kRsassaPss, seq({})), WalkRefusal::kNone},
      {"PSS, every component",
       algorithm(h::kRsassaPss,
                 seq({explicitTag(0, sha256), explicitTag(1, algorithm(h::kMgf1, sha256)),
                      explicitTag(2, integer("20")), explicitTag(3, integer("01"))})),
       WalkRefusal::kNone},
      {"PSS, salt length a NULL", algorithm(h::kRsassaPss, seq({explicitTag(2, h::nullValue())})),
       WalkRefusal::kMalformed},
      {"PSS, components out of order",
       algorithm(h::kRsassaPss,
                 seq({explicitTag(3, integer("01")), explicitTag(2, integer("20"))})),
       WalkRefusal::kMalformed},
      {"PSS, wrapper longer than its element",
       algorithm(h::kRsassaPss, hex("30 06 A2 04 02 81 01 20")), WalkRefusal::kMalformed},
      {"PSS, a second element after the parameters",
       algorithm(h::kRsassaPss, h::cat({seq({}), h::nullValue()})), WalkRefusal::kMalformed},
      {"PSS, parameters a SET", algorithm(h::kRsassaPss, h::set({})), WalkRefusal::kMalformed},
      {"MGF1 with a NULL for its hash", algorithm(h::kMgf1, h::nullValue()),
       WalkRefusal::kMalformed},
      // RSAES-OAEP, with pSpecified's OCTET STRING.
      {"OAEP, all defaults", algorithm(kOaep, seq({})), WalkRefusal::kNone},
      {"OAEP, a label",
       algorithm(kOaep, seq({explicitTag(2, algorithm(kPSpecified, h::octetString(hex("AB"))))})),
       WalkRefusal::kNone},
      {"OAEP, a label that is a NULL",
       algorithm(kOaep, seq({explicitTag(2, algorithm(kPSpecified, h::nullValue()))})),
       WalkRefusal::kMalformed},
      // Password-based schemes.
      {"PBES2 with PBKDF2 and an AES IV",
       algorithm(h::kPbes2, seq({pbkdf2, algorithm(kAes256Cbc, iv)})), WalkRefusal::kNone},
      {"PBKDF2, salt from another source, key length and PRF",
       algorithm(h::kPbkdf2, seq({algorithm(kSha256), integer("08 00"), integer("20"),
                                  algorithm(kHmacWithSha1, h::nullValue())})),
       WalkRefusal::kNone},
      {"PBKDF2, salt an INTEGER", algorithm(h::kPbkdf2, seq({integer("01"), integer("08 00")})),
       WalkRefusal::kMalformed},
      {"PBKDF2, no iteration count", algorithm(h::kPbkdf2, seq({iv})), WalkRefusal::kMalformed},
      {"PBMAC1", algorithm(kPbmac1, seq({pbkdf2, algorithm(kHmacWithSha1)})), WalkRefusal::kNone},
      {"PBES1", algorithm(kPbeSha1Des, seq({iv, integer("08 00")})), WalkRefusal::kNone},
      {"PBES1, components swapped", algorithm(kPbeSha1Des, seq({integer("08 00"), iv})),
       WalkRefusal::kMalformed},
      // Block ciphers.
      {"RC2, the bare INTEGER", algorithm(kRc2Cbc, integer("3A")), WalkRefusal::kNone},
      {"RC2, version and IV", algorithm(kRc2Cbc, seq({integer("3A"), iv})), WalkRefusal::kNone},
      {"RC2, IV alone", algorithm(kRc2Cbc, seq({iv})), WalkRefusal::kNone},
      {"RC2, an OCTET STRING", algorithm(kRc2Cbc, iv), WalkRefusal::kMalformed},
      {"RC5, with IV",
       algorithm(kRc5CbcPad, seq({integer("10"), integer("0C"), integer("40"), iv})),
       WalkRefusal::kNone},
      {"RC5, without IV", algorithm(kRc5CbcPad, seq({integer("10"), integer("0C"), integer("40")})),
       WalkRefusal::kNone},
      {"RC5, no block size", algorithm(kRc5CbcPad, seq({integer("10"), integer("0C")})),
       WalkRefusal::kMalformed},
      {"RC4, an INTEGER", algorithm(kRc4, integer("28")), WalkRefusal::kNone},
      {"RC4, a NULL", algorithm(kRc4, h::nullValue()), WalkRefusal::kMalformed},
      {"DES, the IV", algorithm(kDesCbc, iv), WalkRefusal::kNone},
      {"DES, the IV constructed", algorithm(kDesCbc, h::tlv(0x24, iv)), WalkRefusal::kMalformed},
      // The factory gives DSA no value, so the tree refuses its parameters.
      {"DSA with parameters", algorithm(kDsa, seq({integer("05"), integer("03"), integer("02")})),
       WalkRefusal::kMalformed},
      {"DSA without parameters", algorithm(kDsa), WalkRefusal::kNone},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Comparing the texts instead of the enum values makes a failure print readable names. The
    // std::string on one side forces a comparison of characters, not of addresses.
    EXPECT_EQ(walkRefusalText(walked(row.der)), std::string(walkRefusalText(row.refusal)))
        << test::toHex(row.der);
    // Without this check the refusal column would only describe the walk; here the tree has to
    // confirm the same row.
    EXPECT_EQ(treeDecodes(row.der), row.refusal == WalkRefusal::kNone) << test::toHex(row.der);
  }
}

// PSS inside MGF1 inside PSS ...: five levels of the tree's nesting a round.
// The walk counts them as the tree does and stops where the tree's bound
// refuses, whatever the core at the bottom: the cores reach one to five
// levels below their identifier, so that one of them meets the bound
// exactly whatever the count of rounds.
TEST(ParameterWalkTest, NestingBoundAsTheTreeCountsIt) {
  // The cores differ in depth by one level at a time, while a round adds five. With a single core
  // the bound could fall between two rounds and an error of one level would go unseen.
  const Bytes cores[] = {
      h::algorithm(kSha256),
      h::algorithm(kSha256, h::nullValue()),
      h::algorithm(h::kRsassaPss, h::seq({h::explicitTag(2, h::integer("20"))})),
      h::algorithm(h::kRsassaPss, h::seq({h::explicitTag(0, h::algorithm(kSha256))})),
      h::algorithm(h::kRsassaPss,
                   h::seq({h::explicitTag(0, h::algorithm(kSha256, h::nullValue()))})),
  };
  // These two flags collect what the tree did over all cores and rounds. They are needed because
  // the comparison in the loop would also hold if every nesting decoded, or none did.
  bool vouched = false;
  bool refused = false;
  for (const Bytes& core : cores) {
    Bytes algorithm = core;
    // The wrapping comes before the check, so the bare core is not tested here. Fourteen rounds of
    // five levels add 70 levels, which has to be enough to pass the tree's bound.
    for (int levels = 1; levels <= 14; ++levels) {
      SCOPED_TRACE(testing::Message() << "levels " << levels);
      // Each round wraps the previous result, so the value grows from the inside out. The h::
      // prefix is required: the local variable has the same name as the helper and hides it.
      algorithm = h::algorithm(h::kRsassaPss,
                               h::seq({h::explicitTag(1, h::algorithm(h::kMgf1, algorithm))}));
      // The tree's answer is the expectation, so no bound is written down here. If the bound
      // changes, the test still holds as long as some nesting decodes and some nesting is refused.
      const bool decodes = treeDecodes(algorithm);
      EXPECT_EQ(
          walkRefusalText(walked(algorithm)),
          std::string(walkRefusalText(decodes ? WalkRefusal::kNone : WalkRefusal::kMalformed)));
      vouched = vouched || decodes;
      refused = refused || !decodes;
    }
  }
  // Both outcomes must have occurred, or the loop never crossed the bound. If this fails after the
  // bound was raised, the number of rounds has to grow.
  EXPECT_TRUE(vouched);
  EXPECT_TRUE(refused);
}

}  // namespace
}  // namespace velt
