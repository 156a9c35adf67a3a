// Baseline Requirements lints of keys and signatures (6.1.5, 6.1.6, 7.1.3,
// and the subscriber key usage of 7.1.2.7.11): the key types and curves
// allowed, the sizes older certificates were held to, DSA's domain and
// public key (its subgroup by the signature check's arithmetic), SHA-1's
// end.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lint/lint_unit.h"

namespace velt::lint {
namespace {

using velt::inspect::DsaParameters;
using velt::inspect::KeyUsage;
using velt::inspect::NamedCurveParameters;

constexpr std::string_view kDsa = "1.2.840.10040.4.1";
// Checks that point deeper into the key wrap this in std::string before appending, because a const
// char* and a literal cannot be joined with +.
constexpr const char* kKeyPath = "tbsCertificate.subjectPublicKeyInfo";
// 2011-01-01T00:00:00Z: certificates that expired before it were held to
// the smaller RSA sizes.
constexpr int64_t kYear2011 = 1293840000;
// 2017-01-01T00:00:00Z: SHA-1 subscriber certificates were to expire before it.
constexpr int64_t kYear2017 = 1483228800;

// Hands out a reference into s.cert, not a copy, so callers may keep it only as long as the
// certificate lives.
const std::string& keyAlgorithm(const Subject& s) { return s.cert.subjectPublicKeyInfo.algorithm.oid; }

// The decision rests on the algorithm's identifier; the decoded type name only words the message.
Finding keyTypeAllowed(const Subject& s) {
  const std::string& a = keyAlgorithm(s);
  if (a != oid::kRsaEncryption && a != oid::kEcPublicKey && a != kDsa)
    return failure("a key of type " + s.cert.subjectPublicKeyInfo.type, kKeyPath);
  return pass();
}

bool ecKey(const Subject& s) { return keyAlgorithm(s) == oid::kEcPublicKey; }

Finding curveAllowed(const Subject& s) {
  // get_if gives nullptr when the parameters are absent or of another kind. Such a key skips the
  // loop and gets the same failure as a named curve outside the list.
  const auto* named = std::get_if<NamedCurveParameters>(&s.cert.subjectPublicKeyInfo.algorithm.parameters);
  static constexpr std::string_view kCurves[] = {"1.2.840.10045.3.1.7", "1.3.132.0.34", "1.3.132.0.35"};
  if (named)
    for (std::string_view c : kCurves)
      if (named->curve.oid == c) return pass();
  return failure("the curve is not P-256, P-384 or P-521", std::string(kKeyPath) + ".algorithm.parameters");
}

// Takes the certificate kind as a template argument so that each instance is a plain bool(const
// Subject&), the shape the table stores. The bound is strict: a certificate whose notAfter is
// exactly 1293840000 no longer counts as old, and a key that was not decoded as RSA is left out.
template <bool (*Kind)(const Subject&)>
bool oldRsa(const Subject& s) {
  return Kind(s) && s.cert.subjectPublicKeyInfo.rsa && s.cert.notAfter.unixSeconds < kYear2011;
}
bool isRoot(const Subject& s) { return s.root(); }
bool isSubCa(const Subject& s) { return s.subCa(); }
bool isSubscriber(const Subject& s) { return s.subscriber(); }

template <int32_t Bits>
Finding modulusAtLeast(const Subject& s) {
  // An unknown size counts as 0 bits and therefore fails rather than passing unnoticed.
  const int32_t bits = s.cert.subjectPublicKeyInfo.bits.value_or(0);
  if (bits < Bits) return failure("an RSA modulus of " + std::to_string(bits) + " bits", kKeyPath);
  return pass();
}

bool dsaKey(const Subject& s) { return keyAlgorithm(s) == kDsa; }

// The domain parameters of a DSA key, nullptr when absent (inherited).
const DsaParameters* dsaDomain(const Subject& s) {
  // Parameters decoded together with the key win; those of the AlgorithmIdentifier are the
  // fallback. Either way the pointer leads into the certificate and is not owned by the caller.
  const auto& key = s.cert.subjectPublicKeyInfo;
  if (key.dsa && key.dsa->parameters) return &*key.dsa->parameters;
  return std::get_if<DsaParameters>(&key.algorithm.parameters);
}

// The bits of an INTEGER's magnitude from its hex.
int64_t bitsOf(const std::string& hex) {
  // Leading zero digits do not count, which also drops the 00 octet DER puts before a positive
  // number with its top bit set. The digits must be lower case: the letter arithmetic below is
  // relative to 'a'.
  const size_t first = hex.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  const char c = hex[first];
  const int v = c <= '9' ? c - '0' : c - 'a' + 10;
  // The first nonzero digit gives 1 to 4 bits and each digit after it gives 4. For "0800" the
  // first is the 8 at index 1, so the result is (4 - 1 - 1) * 4 + 4 = 12 bits.
  const int top = v >= 8 ? 4 : v >= 4 ? 3 : v >= 2 ? 2 : 1;
  return static_cast<int64_t>(hex.size() - first - 1) * 4 + top;
}

// The other DSA checks answer notApplicable when dsaDomain finds nothing, so among them absent
// parameters are reported here alone.
Finding dsaParametersPresent(const Subject& s) {
  if (!dsaDomain(s)) return failure("a DSA key without domain parameters", std::string(kKeyPath) + ".algorithm");
  return pass();
}

// Looks at p alone and sets no upper bound: a p of 4096 bits passes here, while dsaSizes, which
// wants exact pairs, rejects it.
Finding dsaAtLeast2048(const Subject& s) {
  const DsaParameters* d = dsaDomain(s);
  if (!d) return notApplicable("no domain parameters");
  if (bitsOf(d->p.hex) < 2048) return failure("p of " + std::to_string(bitsOf(d->p.hex)) + " bits", kKeyPath);
  return pass();
}

// An INTEGER's content octets in hex as a magnitude: leading zeros left
// out, "" for zero.
std::string magnitudeOf(const std::string& hex) {
  const size_t first = hex.find_first_not_of('0');
  return first == std::string::npos ? "" : hex.substr(first);
}

// Both arguments must be lower case and free of leading zeros, as magnitudeOf leaves them. Then
// the longer one is the larger ("ff" is below "100"), and at equal length text order is numeric
// order, because the digits 0-9 come before a-f in ASCII.
int compareMagnitudes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

// A magnitude less one; "" stays "".
std::string lessOne(std::string m) {
  // Borrows from the right: each trailing 0 becomes f until a nonzero digit can be lowered. "100"
  // turns into "0ff", and magnitudeOf cuts that to "ff", so the result can be compared again. 'a'
  // needs its own case because '9' is not the character just before it.
  size_t i = m.size();
  while (i > 0) {
    char& c = m[--i];
    if (c != '0') {
      c = c == 'a' ? '9' : static_cast<char>(c - 1);
      break;
    }
    c = 'f';
  }
  return magnitudeOf(m);
}

// 6.1.6 (FIPS 186-4, NIST SP 800-89 5.3.1): the public key y has its one
// representation in the field, 2 <= y <= p - 2.
Finding dsaKeyRepresentation(const Subject& s) {
  const DsaParameters* d = dsaDomain(s);
  const auto& key = s.cert.subjectPublicKeyInfo.dsa;
  if (!d || !key) return notApplicable("no domain parameters, or no key");
  const std::string& y = key->y.hex;
  const std::string path = std::string(kKeyPath) + ".subjectPublicKey";
  // A first hex digit of 8 or more, letters included, means the INTEGER's sign bit is set. This
  // has to be asked before magnitudeOf, which ignores the sign and would read the number as a
  // large positive one.
  if (!y.empty() && y[0] >= '8') return failure("y is negative", path);
  const std::string m = magnitudeOf(y);
  // Catches zero as well: its magnitude is "", which is shorter than "2" and so compares as
  // smaller.
  if (compareMagnitudes(m, "2") < 0) return failure("y is below 2", path);
  if (!d->p.hex.empty() && d->p.hex[0] >= '8') return failure("p is negative", std::string(kKeyPath) + ".algorithm");
  // Taking one off twice gives p - 2. With p = 7 the bound is 5, so y = 5 passes and y = 6 fails.
  // For a p of 2 or less the bound is "", and every y that got this far is above it.
  if (compareMagnitudes(m, lessOne(lessOne(magnitudeOf(d->p.hex)))) > 0) return failure("y is above p - 2", path);
  return pass();
}

// 6.1.6: and y has the order q in the group, y^q mod p = 1; by the
// caller's arithmetic.
Finding dsaKeyOrder(const Subject& s) {
  const DsaParameters* d = dsaDomain(s);
  const auto& key = s.cert.subjectPublicKeyInfo.dsa;
  if (!d || !key) return notApplicable("no domain parameters, or no key");
  // The modular exponentiation is not done here but by an object the caller may supply. Without
  // one the check has no answer, which is reported as not applicable and not as a pass.
  if (!s.signatures) return notApplicable("no arithmetic check was given");
  switch (s.signatures->dsaKeyInSubgroup(*d, key->y)) {
    case KeyAnswer::kYes: return pass();
    case KeyAnswer::kNo: return failure("y^q mod p is not 1", std::string(kKeyPath) + ".subjectPublicKey");
    // An undecided answer leaves the switch and ends as notApplicable below, so a key is failed
    // only on a definite no.
    case KeyAnswer::kUnknown: break;
  }
  return notApplicable("the arithmetic check could not tell (a number out of its range)");
}

Finding dsaSizes(const Subject& s) {
  const DsaParameters* d = dsaDomain(s);
  if (!d) return notApplicable("no domain parameters");
  // Sizes come from the numbers' actual bits, not from the length of their encoding, and must
  // match exactly: a p of 2047 bits fails, and so does 3072 paired with 224.
  const int64_t l = bitsOf(d->p.hex), n = bitsOf(d->q.hex);
  if ((l == 2048 && (n == 224 || n == 256)) || (l == 3072 && n == 256)) return pass();
  return failure("p of " + std::to_string(l) + " bits and q of " + std::to_string(n) +
                     " bits: not (2048, 224), (2048, 256) or (3072, 256)",
                 kKeyPath);
}

// Selects by the outer signatureAlgorithm identifier. The last identifier listed here is not in
// signatureAlgorithmAllowed's list, so a subscriber certificate signed with it fails that check
// whatever its expiry.
bool sha1Subscriber(const Subject& s) {
  static constexpr std::string_view kSha1[] = {"1.2.840.113549.1.1.5", "1.2.840.10045.4.1",
                                               "1.2.840.10040.4.3", "1.3.14.3.2.29"};
  if (!s.subscriber()) return false;
  for (std::string_view o : kSha1)
    if (s.cert.signatureAlgorithm.oid == o) return true;
  return false;
}

Finding sha1Expiry(const Subject& s) {
  // The bound itself fails: a notAfter of 2017-01-01T00:00:00Z is reported, and one second earlier
  // passes.
  if (s.cert.notAfter.unixSeconds >= kYear2017)
    return failure("signed with SHA-1 and valid into 2017 or later", "tbsCertificate.validity.notAfter");
  return pass();
}

// The last condition is more than a filter: eccKeyUsage dereferences the result of the same find
// without testing it.
bool ecSubscriberWithKeyUsage(const Subject& s) { return s.subscriber() && ecKey(s) && s.find(oid::kKeyUsage); }

// One body serves both key usage lints: any bit of Forbidden that is set fails with the text Why.
// A string literal cannot be a template argument, so the texts are named constexpr arrays.
template <uint32_t Forbidden, const char* Why>
Finding eccKeyUsage(const Subject& s) {
  const Extension& e = *s.find(oid::kKeyUsage);
  const auto* ku = std::get_if<KeyUsage>(&e.value);
  // The extension is there but was not decoded as a KeyUsage, so there are no bits to judge.
  if (!ku) return unreadable(s, e);
  if (ku->bits & Forbidden) return failure(Why, s.path(e, ".extnValue"));
  return pass();
}
// The table passes the complement, so each bit outside these two is forbidden, including bits that
// have no name here.
constexpr uint32_t kEccAllowed = ku::kDigitalSignature | ku::kKeyAgreement;
constexpr char kEccOther[] = "a key usage other than digitalSignature and keyAgreement";
constexpr char kEccAgreement[] = "keyAgreement is set";

// The primes below 752 in groups whose products stay below 2^55, so that
// one pass over the modulus per group (remainder times 256 plus an octet)
// stays within 64 bits.
// The primes below 752 in groups whose products stay below 2^48, so that
// a residue shifted by 16 bits fits 64.
struct PrimeGroup {
  uint64_t product = 1;
  std::vector<uint32_t> primes;
};

// Built on the first call and then shared. Initialisation of a local static is thread-safe, and
// the reference stays valid for the rest of the program's normal run.
const std::vector<PrimeGroup>& smallPrimeGroups() {
  static const std::vector<PrimeGroup> kGroups = [] {
    // Starts with one empty group of product 1, so that back() is valid and the first prime can
    // simply be multiplied in.
    std::vector<PrimeGroup> groups(1);
    for (uint32_t n = 2; n < 752; ++n) {
      bool prime = true;
      for (uint32_t d = 2; d * d <= n && prime; ++d) prime = n % d != 0;
      if (!prime) continue;
      // Tested before multiplying, so a product stays below 2^48. The test itself cannot overflow:
      // a product below 2^48 times an n below 2^10 is below 2^58.
      if (groups.back().product * n >= (uint64_t{1} << 48)) groups.emplace_back();
      groups.back().product *= n;
      groups.back().primes.push_back(n);
    }
    return groups;
  }();
  return kGroups;
}

// The modulus's residue modulo each group's product, read 16 bits at a
// time, every group at each step: the divisions of one step do not wait
// on each other, those of one group would.
Finding noSmallFactors(const Subject& s) {
  // Dereferences the optional RSA key, so it may run only where rsaDecoded holds.
  const auto& modulus = s.cert.subjectPublicKeyInfo.rsa->modulus;
  // Without this an empty modulus would leave each residue at 0 and be reported as divisible by 2.
  if (modulus.empty()) return pass();
  const std::vector<PrimeGroup>& groups = smallPrimeGroups();
  std::vector<uint64_t> rests(groups.size(), 0);
  size_t i = 0;
  // With an odd number of octets the first is taken alone, so the rest splits into pairs. For 01
  // 02 03 the residue starts at 1 and the next chunk is 0x0203, which together make 0x10203.
  if (modulus.size() % 2) {
    for (uint64_t& r : rests) r = modulus[0];
    i = 1;
  }
  for (; i < modulus.size(); i += 2) {
    const uint64_t chunk = static_cast<uint64_t>(modulus[i]) << 8 | modulus[i + 1];
    // Appends 16 bits to the number read so far and reduces it at once. A residue is below 2^48,
    // so the shifted value still fits 64 bits; raising the group limit would break this.
    for (size_t g = 0; g < groups.size(); ++g) rests[g] = (rests[g] << 16 | chunk) % groups[g].product;
  }
  // Each p divides its group's product, so the residue has the same remainder by p as the modulus.
  // With the product 210 (2 * 3 * 5 * 7) and the modulus 1001, the residue is 161, and 161 % 7 is
  // 0 just as 1001 % 7 is. Primes ascend within and across groups, so the smallest factor is the
  // one named.
  for (size_t g = 0; g < groups.size(); ++g)
    for (uint32_t p : groups[g].primes)
      if (rests[g] % p == 0) return failure("the RSA modulus is divisible by " + std::to_string(p), kKeyPath);
  return pass();
}
bool rsaDecoded(const Subject& s) { return s.cert.subjectPublicKeyInfo.rsa.has_value(); }

// Whole identifiers are compared, not prefixes, so a neighbour in a listed arc does not slip in.
// Only the identifier is read; the algorithm's parameters play no part.
Finding signatureAlgorithmAllowed(const Subject& s) {
  static constexpr std::string_view kAllowed[] = {
      "1.2.840.113549.1.1.5",  "1.2.840.113549.1.1.10", "1.2.840.113549.1.1.11", "1.2.840.113549.1.1.12",
      "1.2.840.113549.1.1.13", "1.2.840.10045.4.1",     "1.2.840.10045.4.3.2",   "1.2.840.10045.4.3.3",
      "1.2.840.10045.4.3.4",   "1.2.840.10040.4.3",     "2.16.840.1.101.3.4.3.2"};
  for (std::string_view a : kAllowed)
    if (s.cert.signatureAlgorithm.oid == a) return pass();
  return failure("the signature algorithm " + s.cert.signatureAlgorithm.oid + " is not among those allowed",
                 "signatureAlgorithm");
}

// The subject key's AlgorithmIdentifier as encoded is one of the octet
// sequences the requirements list: rsaEncryption with NULL parameters, or
// id-ecPublicKey with P-256, P-384 or P-521. Read as written: any other
// key's identifier (DSA's included) has no listed encoding.
Finding spkiAlgorithmEncoding(const Subject& s) {
  using namespace std::string_view_literals;
  // The sv suffix keeps each literal's full length. The sequences contain zero octets, at which a
  // string_view made from a plain const char* would stop.
  static constexpr std::string_view kEncodings[] = {
      "\x30\x0d\x06\x09\x2a\x86\x48\x86\xf7\x0d\x01\x01\x01\x05\x00"sv,
      "\x30\x13\x06\x07\x2a\x86\x48\xce\x3d\x02\x01\x06\x08\x2a\x86\x48\xce\x3d\x03\x01\x07"sv,
      "\x30\x10\x06\x07\x2a\x86\x48\xce\x3d\x02\x01\x06\x05\x2b\x81\x04\x00\x22"sv,
      "\x30\x10\x06\x07\x2a\x86\x48\xce\x3d\x02\x01\x06\x05\x2b\x81\x04\x00\x23"sv};
  const velt::inspect::OctetRange range = s.cert.subjectPublicKeyInfo.algorithmDer;
  // The range is checked against the certificate's octets before a view is made over them. An
  // empty or overreaching range gives no verdict instead of a failure.
  if (range.size == 0 || range.offset + range.size > s.cert.der.size())
    return notApplicable("the key's element is unknown");
  const std::string_view encoded(reinterpret_cast<const char*>(s.cert.der.data() + range.offset),
                                 range.size);
  for (std::string_view e : kEncodings)
    if (encoded == e) return pass();
  return failure("the key's AlgorithmIdentifier is encoded as none of the listed sequences",
                 "tbsCertificate.subjectPublicKeyInfo.algorithm", static_cast<int64_t>(range.offset));
}

constexpr const char* kBr = "CABFBaselineRequirements";

// Each row pairs a description with a predicate, or nullptr, and the check. The predicate can be a
// precondition: noSmallFactors relies on rsaDecoded, and eccKeyUsage on ecSubscriberWithKeyUsage,
// before they dereference. Keep such pairs together when adding or changing rows.
const Lint kLints[] = {
    {{"e_algorithm_identifier_improper_encoding", Family::kCabfBr, kBr, "BRs: 7.1.3.1", "2020-08-20", "",
      "The subject key's AlgorithmIdentifier is encoded as one of the listed octet sequences."},
     nullptr, spkiAlgorithmEncoding},
    {{"w_rsa_mod_factors_smaller_than_752", Family::kCabfBr, kBr, "BRs: 6.1.6", "2013-02-21", "",
      "An RSA modulus should have no prime factor below 752."},
     rsaDecoded, noSmallFactors},
    {{"e_signature_algorithm_not_supported", Family::kCabfBr, kBr, "BRs: 6.1.5", "0000-01-01", "",
      "The certificate is signed with RSA PKCS #1 v1.5 or PSS, ECDSA or DSA over SHA-1 or the SHA-2 "
      "family the requirements list."},
     nullptr, signatureAlgorithmAllowed},
    {{"e_public_key_type_not_allowed", Family::kCabfBr, kBr, "BRs: 6.1.5", "2012-07-01", "",
      "The subject's key is an RSA, elliptic curve or DSA key."},
     nullptr, keyTypeAllowed},
    {{"e_ec_improper_curves", Family::kCabfBr, kBr, "BRs: 6.1.5", "0000-01-01", "",
      "An elliptic curve key lies on the named curve P-256, P-384 or P-521."},
     ecKey, curveAllowed},
    {{"e_old_root_ca_rsa_mod_less_than_2048_bits", Family::kCabfBr, kBr, "BRs: 6.1.5", "0000-01-01", "",
      "A root certificate that expired before 2011 has an RSA modulus of 2048 bits at least."},
     oldRsa<isRoot>, modulusAtLeast<2048>},
    {{"e_old_sub_ca_rsa_mod_less_than_1024_bits", Family::kCabfBr, kBr, "BRs: 6.1.5", "0000-01-01", "",
      "A subordinate CA certificate that expired before 2011 has an RSA modulus of 1024 bits at least."},
     oldRsa<isSubCa>, modulusAtLeast<1024>},
    {{"e_old_sub_cert_rsa_mod_less_than_1024_bits", Family::kCabfBr, kBr, "BRs: 6.1.5", "0000-01-01", "",
      "A subscriber certificate that expired before 2011 has an RSA modulus of 1024 bits at least."},
     oldRsa<isSubscriber>, modulusAtLeast<1024>},
    {{"e_dsa_params_missing", Family::kCabfBr, kBr, "BRs v1.7.0: 6.1.6", "2012-07-01", "2020-08-20",
      "A DSA key gives its domain parameters."},
     dsaKey, dsaParametersPresent},
    {{"e_dsa_shorter_than_2048_bits", Family::kCabfBr, kBr, "BRs v1.7.0: 6.1.5", "0000-01-01", "2020-08-20",
      "A DSA key's modulus p has 2048 bits at least."},
     dsaKey, dsaAtLeast2048},
    {{"e_dsa_improper_modulus_or_divisor_size", Family::kCabfBr, kBr, "BRs v1.7.0: 6.1.5", "0000-01-01", "",
      "A DSA key's p and q have 2048 and 224, 2048 and 256, or 3072 and 256 bits."},
     dsaKey, dsaSizes},
    {{"e_dsa_unique_correct_representation", Family::kCabfBr, kBr, "BRs v1.7.0: 6.1.6", "2012-07-01",
      "2020-08-20", "A DSA public key y lies between 2 and p - 2."},
     dsaKey, dsaKeyRepresentation},
    {{"e_dsa_correct_order_in_subgroup", Family::kCabfBr, kBr, "BRs v1.7.0: 6.1.6", "2012-07-01", "2020-08-20",
      "A DSA public key y has the order q: y^q mod p is 1."},
     dsaKey, dsaKeyOrder},
    {{"w_sub_cert_sha1_expiration_too_long", Family::kCabfBr, kBr, "BRs: 7.1.3", "2015-01-16", "",
      "A subscriber certificate signed with SHA-1 should expire before 2017."},
     sha1Subscriber, sha1Expiry},
    {{"e_cabf_ecc_allowed_key_usages", Family::kCabfBr, kBr, "Section 7.1.2.7.11", "2023-09-15", "",
      "A subscriber's elliptic curve key is used for digitalSignature and keyAgreement only."},
     ecSubscriberWithKeyUsage, eccKeyUsage<~kEccAllowed, kEccOther>},
    {{"w_cabf_ecc_ku_keyagreement_present", Family::kCabfBr, kBr, "Section 7.1.2.7.11", "2023-09-15", "",
      "A subscriber's elliptic curve key should not be used for keyAgreement."},
     ecSubscriberWithKeyUsage, eccKeyUsage<ku::kKeyAgreement, kEccAgreement>},
};

}  // namespace

LintTable cabfBrKeyLints() { return tableOf(kLints); }

}  // namespace velt::lint
