// Lints of the subject's key and its key usage: RFC 5280 4.2.1.3 and the
// algorithm profiles of RFC 3279, RFC 4055 and RFC 8813.
#include "lint/lint_unit.h"

namespace velt::lint {
namespace {

using velt::inspect::KeyUsage;
using velt::inspect::RawParameters;

// Dereferences the extension untested, so it is for checks whose condition includes hasKeyUsage.
std::string keyUsagePath(const Subject& s) { return s.path(*s.find(oid::kKeyUsage), ".extnValue"); }

// Asks for presence, not for a decoded value: an undecodable key usage still reaches the checks,
// where keyUsage turns it into a fatal finding.
bool hasKeyUsage(const Subject& s) { return s.find(oid::kKeyUsage) != nullptr; }

// The key usage's bits; nullptr (and a fatal finding in f) when it did not decode.
const KeyUsage* keyUsage(const Subject& s, Finding& f) {
  const Extension& e = *s.find(oid::kKeyUsage);
  const auto* ku = std::get_if<KeyUsage>(&e.value);
  // f is written only on failure. A caller returns f as soon as it gets nullptr, and otherwise
  // ignores it and makes its own finding.
  if (!ku) f = unreadable(s, e);
  return ku;
}

// The key's type is judged by its algorithm identifier alone. An RSA key marked for PSS has
// another identifier, so the RSA lints do not apply to it.
bool rsaKey(const Subject& s) { return s.cert.subjectPublicKeyInfo.algorithm.oid == oid::kRsaEncryption; }
bool ecKey(const Subject& s) { return s.cert.subjectPublicKeyInfo.algorithm.oid == oid::kEcPublicKey; }

// This condition and the next differ only in s.ca, so an RSA key is held to one of the two sets of
// allowed bits, not both.
bool rsaWithKeyUsageCa(const Subject& s) { return rsaKey(s) && hasKeyUsage(s) && s.ca; }
bool rsaWithKeyUsageEe(const Subject& s) { return rsaKey(s) && hasKeyUsage(s) && !s.ca; }
bool ecWithKeyUsage(const Subject& s) { return ecKey(s) && hasKeyUsage(s); }

// A failure naming the bits of usage outside allowed.
template <uint32_t Allowed>
Finding onlyBits(const Subject& s) {
  Finding f;
  const KeyUsage* ku = keyUsage(s, f);
  if (!ku) return f;
  // What is left are the bits set but not allowed: digitalSignature with keyEncipherment, against
  // kEcEndEntity, leaves keyEncipherment. A key usage with no bits leaves nothing and passes;
  // usageWithoutBits judges that case.
  const uint32_t extra = ku->bits & ~Allowed;
  if (extra == 0) return pass();
  // Indexed by bit number, so the order has to follow the key usage's own numbering, from
  // digitalSignature at 0 to decipherOnly at 8.
  static const char* const kNames[] = {"digitalSignature", "nonRepudiation", "keyEncipherment",
                                       "dataEncipherment", "keyAgreement", "keyCertSign",
                                       "cRLSign", "encipherOnly", "decipherOnly"};
  std::string names;
  // Bits from 9 up have no name and are given by number, which also keeps the index inside kNames:
  // bits 2 and 9 read as "keyEncipherment, 9". The temporary behind c_str lives until the
  // statement ends, after the copy is made.
  for (uint32_t i = 0; i < 32; ++i)
    if (extra & (1u << i))
      names += (names.empty() ? "" : ", ") + std::string(i < 9 ? kNames[i] : std::to_string(i).c_str());
  return failure("key usage not allowed for this key: " + names, keyUsagePath(s));
}

constexpr uint32_t kRsaEndEntity =
    ku::kDigitalSignature | ku::kNonRepudiation | ku::kKeyEncipherment | ku::kDataEncipherment;
constexpr uint32_t kRsaCa = kRsaEndEntity | ku::kKeyCertSign | ku::kCrlSign;
// A complement, so all but the two encipherment bits are allowed, even those beyond the nine named
// ones; usageLength reports the latter.
constexpr uint32_t kEcAny = ~(ku::kKeyEncipherment | ku::kDataEncipherment);

// kRsaCa allows both groups of bits, so onlyBits passes keyCertSign with keyEncipherment. This
// check rejects the combination; either group alone passes.
Finding rsaCaEncipherment(const Subject& s) {
  Finding f;
  const KeyUsage* ku = keyUsage(s, f);
  if (!ku) return f;
  if ((ku->bits & (ku::kKeyCertSign | ku::kCrlSign)) &&
      (ku->bits & (ku::kKeyEncipherment | ku::kDataEncipherment)))
    return failure("keyCertSign or cRLSign with keyEncipherment or dataEncipherment", keyUsagePath(s));
  return pass();
}

// The rule runs one way: a CA without keyCertSign passes.
Finding certSignWithoutCa(const Subject& s) {
  Finding f;
  const KeyUsage* ku = keyUsage(s, f);
  if (!ku) return f;
  if ((ku->bits & ku::kKeyCertSign) && !s.ca)
    return failure("keyCertSign without basicConstraints cA", keyUsagePath(s));
  return pass();
}

Finding usageWithoutBits(const Subject& s) {
  Finding f;
  const KeyUsage* ku = keyUsage(s, f);
  if (!ku) return f;
  if (ku->bits == 0) return failure("no key usage bit set", keyUsagePath(s));
  return pass();
}

Finding rsaParametersNull(const Subject& s) {
  const auto* raw = std::get_if<RawParameters>(&s.cert.subjectPublicKeyInfo.algorithm.parameters);
  // NULL in DER is the two bytes 05 00. Absent parameters, or ones held as another type, give a
  // null raw and fail as well. The size is tested before the bytes are indexed.
  if (!raw || raw->der.size() != 2 || raw->der[0] != 0x05 || raw->der[1] != 0x00)
    return failure("rsaEncryption's parameters are not NULL",
                   "tbsCertificate.subjectPublicKeyInfo.algorithm.parameters");
  return pass();
}

Finding usageLength(const Subject& s) {
  Finding f;
  const KeyUsage* ku = keyUsage(s, f);
  if (!ku) return f;
  // 0x1FF covers bits 0 to 8, so a value of 0x100 (decipherOnly) passes and 0x200 fails.
  if (ku->bits & ~0x1FFu) return failure("a bit beyond decipherOnly (bit 8) is set", keyUsagePath(s));
  return pass();
}

bool ecEndEntityWithKeyUsage(const Subject& s) { return ecWithKeyUsage(s) && !s.ca; }

// onlyBits looks at each bit by itself, so encipherOnly and decipherOnly pass here even without
// keyAgreement.
constexpr uint32_t kEcEndEntity =
    ku::kDigitalSignature | ku::kNonRepudiation | ku::kKeyAgreement | ku::kEncipherOnly | ku::kDecipherOnly;

// Lints may overlap: an end entity's elliptic curve key with keyEncipherment fails both
// onlyBits<kEcEndEntity> and onlyBits<kEcAny>.
const Lint kLints[] = {
    {{"e_key_usage_incorrect_length", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.3", "2008-05-01", "",
      "Key usage names nine bits: none beyond decipherOnly is set."},
     hasKeyUsage, usageLength},
    {{"n_ecdsa_ee_invalid_ku", Family::kRfc, "RFC5480", "RFC 5480 Section 3", "2012-07-01", "",
      "An end entity's elliptic curve key is used for digitalSignature, nonRepudiation and "
      "keyAgreement (with encipherOnly or decipherOnly) only."},
     ecEndEntityWithKeyUsage, onlyBits<kEcEndEntity>},
    {{"e_ext_key_usage_cert_sign_without_ca", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.3 & 4.2.1.9",
      "2002-04-01", "", "The keyCertSign key usage comes with basicConstraints cA true."},
     hasKeyUsage, certSignWithoutCa},
    {{"e_ext_key_usage_without_bits", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.3", "2008-05-01", "",
      "A key usage extension sets one bit at least."},
     hasKeyUsage, usageWithoutBits},
    {{"e_rsa_allowed_ku_ca", Family::kRfc, "RFC3279", "RFC 3279: 2.3.1", "2002-04-01", "",
      "A CA's RSA key is used only for digitalSignature, nonRepudiation, keyEncipherment, "
      "dataEncipherment, keyCertSign and cRLSign."},
     rsaWithKeyUsageCa, onlyBits<kRsaCa>},
    {{"e_rsa_allowed_ku_ee", Family::kRfc, "RFC3279", "RFC 3279: 2.3.1", "2002-04-01", "",
      "An end entity's RSA key is used only for digitalSignature, nonRepudiation, keyEncipherment "
      "and dataEncipherment."},
     rsaWithKeyUsageEe, onlyBits<kRsaEndEntity>},
    {{"e_rsa_allowed_ku_no_encipherment_ca", Family::kRfc, "RFC3279", "RFC 3279: 2.3.1",
      "2002-04-01", "",
      "A CA's RSA key that signs certificates or CRLs is not also used for encipherment."},
     rsaWithKeyUsageCa, rsaCaEncipherment},
    {{"e_ecdsa_allowed_ku", Family::kRfc, "RFC8813", "RFC 8813 Section 3", "2020-08-01", "",
      "An elliptic curve key is not used for keyEncipherment or dataEncipherment."},
     ecWithKeyUsage, onlyBits<kEcAny>},
    {{"e_spki_rsa_encryption_parameter_not_null", Family::kRfc, "RFC5280", "RFC 4055, Section 1.2",
      "2008-05-01", "", "An rsaEncryption key's algorithm has NULL parameters."},
     rsaKey, rsaParametersNull},
};

}  // namespace

LintTable rfcKeyLints() { return tableOf(kLints); }

}  // namespace velt::lint
