// What each certificate of a path must be in its place, beyond RFC 5280
// section 6: the web PKI's profile (RFC 5280 section 4 as its "conforming
// CA" rules read, with the CA/Browser Forum's Baseline Requirements where
// they are stricter), as browsers and pyca/cryptography's verifier apply
// it. The anchor is held to the issuers' rules like any other issuer.
// Where the profile leaves room, the choices are in README.md.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "path_checks.h"

namespace velt::verify {
namespace {

using velt::inspect::AltNames;
using velt::inspect::AuthorityKeyIdentifier;
using velt::inspect::BasicConstraints;
using velt::inspect::Extension;
using velt::inspect::ExtendedKeyUsage;
using velt::inspect::KeyUsage;
using velt::inspect::NameConstraints;
using velt::inspect::NamedCurveParameters;
using velt::inspect::Time;

// The extensions whose criticality this layer honours: those it checks.
constexpr const char* kUnderstood[] = {
    oids::kBasicConstraints,   oids::kKeyUsage,          oids::kExtKeyUsage,
    oids::kSubjectAltName,     oids::kNameConstraints,   oids::kPolicyConstraints,
    oids::kCertificatePolicies, oids::kPolicyMappings,   oids::kInhibitAnyPolicy,
    oids::kSubjectKeyIdentifier, oids::kAuthorityKeyIdentifier};

// Extensions whose value must decode for the checks to be sound.
constexpr const char* kMustDecode[] = {
    oids::kBasicConstraints,    oids::kKeyUsage,        oids::kExtKeyUsage,
    oids::kSubjectAltName,      oids::kNameConstraints, oids::kPolicyConstraints,
    oids::kCertificatePolicies, oids::kPolicyMappings,  oids::kInhibitAnyPolicy,
    oids::kAuthorityKeyIdentifier};

enum class Need {
  kMay,
  kMust,
  kMustNot,
  kMustForServer,   // on the leaf when the purpose is the server's
  kMustWhenIssued,  // on the leaf unless it is its own anchor
};
enum class Criticality { kEither, kCritical, kNonCritical };

struct ExtensionRule {
  const char* oid;
  Need need;
  Criticality criticality;
  const char* missingCode;  // the reason's code when a required one is absent
};

// The subjectAltName's criticality depends on the subject (RFC 5280
// 4.2.1.6): profileFault checks it.
constexpr ExtensionRule kLeafRules[] = {
    {oids::kSubjectAltName, Need::kMustForServer, Criticality::kEither, "missing-extension"},
    {oids::kAuthorityKeyIdentifier, Need::kMustWhenIssued, Criticality::kNonCritical,
     "missing-extension"},
    {oids::kSubjectKeyIdentifier, Need::kMay, Criticality::kNonCritical, ""},
    {oids::kExtKeyUsage, Need::kMay, Criticality::kNonCritical, ""},
    {oids::kNameConstraints, Need::kMustNot, Criticality::kEither, ""},
};
constexpr ExtensionRule kIssuerRules[] = {
    {oids::kBasicConstraints, Need::kMust, Criticality::kCritical, "not-a-ca"},
    {oids::kKeyUsage, Need::kMust, Criticality::kEither, "missing-key-cert-sign"},
    {oids::kAuthorityKeyIdentifier, Need::kMay, Criticality::kNonCritical, ""},
    {oids::kSubjectKeyIdentifier, Need::kMay, Criticality::kNonCritical, ""},
    {oids::kExtKeyUsage, Need::kMay, Criticality::kNonCritical, ""},
};

// The curves the Baseline Requirements allow (P-256, P-384, P-521).
constexpr const char* kSigningCurves[] = {"1.2.840.10045.3.1.7", "1.3.132.0.34", "1.3.132.0.35"};
constexpr int32_t kMinimumRsaBits = 2048;
// UTCTime's years, 1950 to 2049 (RFC 5280 4.1.2.5): the range
// [kUtcTimeFrom, kGeneralizedTimeFrom) of instants, each end as seconds
// since 1970. Outside it only GeneralizedTime can write the date.
constexpr int64_t kUtcTimeFrom = -631152000;         // 1950-01-01T00:00:00Z
constexpr int64_t kGeneralizedTimeFrom = 2524608000;  // 2050-01-01T00:00:00Z
// Content octets of a serial number: 20, and one more for the leading
// zero octet of a 20-octet value whose top bit is set.
constexpr size_t kMaxSerialOctets = 21;

template <size_t N>
bool listed(const std::string& oid, const char* const (&list)[N]) {
  for (const char* entry : list)
    if (oid == entry) return true;
  return false;
}

// The index of the first extension whose identifier an earlier one has,
// or the count: sorted once, so that a hundred thousand extensions cost
// no more than their sort.
size_t firstRepeated(const std::vector<Extension>& extensions) {
  std::vector<std::pair<std::string_view, size_t>> order;
  order.reserve(extensions.size());
  for (size_t i = 0; i < extensions.size(); ++i) order.emplace_back(extensions[i].oid, i);
  std::sort(order.begin(), order.end());
  size_t first = extensions.size();
  for (size_t k = 1; k < order.size(); ++k)
    if (order[k].first == order[k - 1].first && order[k].second < first) first = order[k].second;
  return first;
}

std::optional<Fault> extensionFault(size_t index, const Certificate& c) {
  const size_t repeated = firstRepeated(c.extensions);
  for (size_t i = 0; i < c.extensions.size(); ++i) {
    const Extension& e = c.extensions[i];
    if (i == repeated)
      return faultAtExtension(index, c, i, "duplicate-extension",
                              "extension " + e.oid + " appears twice");
    if (e.error && listed(e.oid, kMustDecode))
      return faultAtExtension(index, c, i, "malformed-extension",
                              "extension " + e.oid + ": " + *e.error);
    if (e.critical && !listed(e.oid, kUnderstood))
      return faultAtExtension(index, c, i, "unknown-critical-extension",
                              "critical extension " + e.oid + " is not understood");
  }
  return std::nullopt;
}

template <size_t N>
std::optional<Fault> ruleFault(size_t index, size_t pathSize, const Certificate& c,
                               const Options& options, const ExtensionRule (&rules)[N]) {
  for (const ExtensionRule& rule : rules) {
    const int at = extensionIndex(c, rule.oid);
    if (at < 0) {
      const bool must = rule.need == Need::kMust ||
                        (rule.need == Need::kMustForServer && options.purpose == Purpose::kServer) ||
                        (rule.need == Need::kMustWhenIssued && pathSize > 1);
      if (must)
        return faultAt(index, c, Component::kCertificate, rule.missingCode,
                       std::string("the ") + (index == 0 ? "leaf" : "issuer") + " lacks extension " +
                           rule.oid);
      continue;
    }
    const size_t i = static_cast<size_t>(at);
    const bool critical = c.extensions[i].critical;
    if (rule.need == Need::kMustNot)
      return faultAtExtension(index, c, i, "extension-not-allowed",
                              std::string("extension ") + rule.oid + " is not allowed in a leaf");
    if ((rule.criticality == Criticality::kCritical && !critical) ||
        (rule.criticality == Criticality::kNonCritical && critical))
      return faultAtExtension(index, c, i, "extension-criticality",
                              std::string("extension ") + rule.oid + " must" +
                                  (critical ? " not" : "") + " be critical");
  }
  return std::nullopt;
}

// The keys the Baseline Requirements allow, the leaf's as the issuers':
// rsaEncryption of at least 2048 bits, a whole number of octets, or ECDSA
// over a named curve of those allowed.
std::optional<Fault> keyFault(size_t index, const Certificate& c) {
  const auto& key = c.subjectPublicKeyInfo;
  if (key.type == "RSA" || key.type == "RSA-PSS") {
    const int32_t bits = key.bits.value_or(0);
    if (bits < kMinimumRsaBits || bits % 8 != 0)
      return faultAt(index, c, Component::kSubjectPublicKeyInfo, "weak-key",
                     "an RSA key of " + std::to_string(bits) + " bits");
  }
  if (key.type == "RSA") return std::nullopt;
  if (key.type == "EC") {
    const auto* curve = std::get_if<NamedCurveParameters>(&key.algorithm.parameters);
    if (curve && listed(curve->curve.oid, kSigningCurves)) return std::nullopt;
  }
  return faultAt(index, c, Component::kSubjectPublicKeyInfo, "unsupported-key",
                 "a key of type " + key.type +
                     (key.curve.empty() ? std::string() : " (" + key.curve + ")"));
}

// RFC 5280 4.1.2.5: UTCTime for the years UTCTime can write (1950 to
// 2049), GeneralizedTime for the others, each in Zulu time with its
// seconds and no fraction ("YYMMDDHHMMSSZ", "YYYYMMDDHHMMSSZ").
bool encodedAsItShould(const Time& t) {
  const size_t length = t.generalized ? 15 : 13;
  const bool utcYears = t.unixSeconds >= kUtcTimeFrom && t.unixSeconds < kGeneralizedTimeFrom;
  return t.generalized == !utcYears && t.fraction.empty() &&
         t.text.size() == length && t.text.back() == 'Z';
}

std::optional<Fault> basicFault(size_t index, const Certificate& c) {
  const std::string& serial = c.serialNumber.hex;
  const size_t octets = serial.size() / 2;
  if (octets == 0 || octets > kMaxSerialOctets ||
      (octets == kMaxSerialOctets && serial.compare(0, 2, "00") != 0))
    return faultAt(index, c, Component::kSerialNumber, "bad-serial-number",
                   "a serial number of " + std::to_string(octets) + " octets");
  if (serial[0] >= '8')
    return faultAt(index, c, Component::kSerialNumber, "bad-serial-number",
                   "a negative serial number");
  if (c.innerSignatureAlgorithm)
    return faultAt(index, c, Component::kSignatureAlgorithm, "signature-algorithm-mismatch",
                   "the signed part names another signature algorithm than the certificate");
  if (c.issuer.rdns.empty())
    return faultAt(index, c, Component::kIssuer, "empty-name", "an empty issuer name");
  if (!encodedAsItShould(c.notBefore))
    return faultAt(index, c, Component::kNotBefore, "bad-time-encoding",
                   "notBefore in the wrong time type for its year");
  if (!encodedAsItShould(c.notAfter))
    return faultAt(index, c, Component::kNotAfter, "bad-time-encoding",
                   "notAfter in the wrong time type for its year");
  if (auto fault = keyFault(index, c)) return fault;
  return extensionFault(index, c);
}

bool allows(const ExtendedKeyUsage& eku, const std::string& oid) {
  for (const auto& p : eku.purposes)
    if (p.oid == oid || p.oid == oids::kAnyExtendedKeyUsage) return true;
  return false;
}

std::optional<Fault> issuerFault(size_t index, const Certificate& c, const Options& options) {
  if (c.subject.rdns.empty())
    return faultAt(index, c, Component::kSubject, "empty-name", "an issuer with an empty subject");
  const int bcAt = extensionIndex(c, oids::kBasicConstraints);
  const auto* bc = valueOf<BasicConstraints>(c, oids::kBasicConstraints);
  if (bc && !bc->cA)
    return faultAtExtension(index, c, static_cast<size_t>(bcAt), "not-a-ca",
                            "an issuer without basicConstraints cA true");
  const int kuAt = extensionIndex(c, oids::kKeyUsage);
  const auto* ku = valueOf<KeyUsage>(c, oids::kKeyUsage);
  if (ku && !(ku->bits & kKeyCertSign))
    return faultAtExtension(index, c, static_cast<size_t>(kuAt), "missing-key-cert-sign",
                            "an issuer whose keyUsage lacks keyCertSign");
  const int akiAt = extensionIndex(c, oids::kAuthorityKeyIdentifier);
  const auto* aki = valueOf<AuthorityKeyIdentifier>(c, oids::kAuthorityKeyIdentifier);
  if (aki && (!aki->keyIdentifier || aki->authorityCertIssuer || aki->authorityCertSerialNumber))
    return faultAtExtension(index, c, static_cast<size_t>(akiAt), "bad-authority-key-identifier",
                            "an issuer's authorityKeyIdentifier must hold keyIdentifier alone");
  const int ncAt = extensionIndex(c, oids::kNameConstraints);
  const auto* nc = valueOf<NameConstraints>(c, oids::kNameConstraints);
  if (nc && (!nc->permitted || nc->permitted->empty()) && (!nc->excluded || nc->excluded->empty()))
    return faultAtExtension(index, c, static_cast<size_t>(ncAt), "malformed-extension",
                            "nameConstraints with neither permitted nor excluded subtrees");
  const std::string purpose = purposeOid(options.purpose);
  const int ekuAt = extensionIndex(c, oids::kExtKeyUsage);
  const auto* eku = valueOf<ExtendedKeyUsage>(c, oids::kExtKeyUsage);
  if (!purpose.empty() && eku && !allows(*eku, purpose))
    return faultAtExtension(index, c, static_cast<size_t>(ekuAt), "issuer-eku-mismatch",
                            "an issuer whose extKeyUsage does not allow " + purpose);
  return std::nullopt;
}

std::optional<Fault> leafFault(const Certificate& c, const Options& options) {
  if (options.purpose != Purpose::kAny) {
    const int bcAt = extensionIndex(c, oids::kBasicConstraints);
    const auto* bc = valueOf<BasicConstraints>(c, oids::kBasicConstraints);
    if (bc && bc->cA)
      return faultAtExtension(0, c, static_cast<size_t>(bcAt), "leaf-is-ca",
                              "a leaf with basicConstraints cA true");
    const int kuAt = extensionIndex(c, oids::kKeyUsage);
    const auto* ku = valueOf<KeyUsage>(c, oids::kKeyUsage);
    if (ku && (ku->bits & kKeyCertSign))
      return faultAtExtension(0, c, static_cast<size_t>(kuAt), "leaf-is-ca",
                              "a leaf whose keyUsage asserts keyCertSign");
  }
  const int sanAt = extensionIndex(c, oids::kSubjectAltName);
  if (sanAt >= 0) {
    const Extension& san = c.extensions[static_cast<size_t>(sanAt)];
    const auto* names = std::get_if<AltNames>(&san.value);
    if (names && names->names.empty())
      return faultAtExtension(0, c, static_cast<size_t>(sanAt), "malformed-extension",
                              "a subjectAltName without names");
    // RFC 5280 4.2.1.6: critical exactly when the subject is empty.
    if (san.critical != c.subject.rdns.empty())
      return faultAtExtension(0, c, static_cast<size_t>(sanAt), "extension-criticality",
                              san.critical ? "a critical subjectAltName beside a subject"
                                           : "a subjectAltName not critical for an empty subject");
  }
  return std::nullopt;
}

}  // namespace

const char* purposeOid(Purpose p) {
  switch (p) {
    case Purpose::kServer: return "1.3.6.1.5.5.7.3.1";
    case Purpose::kClient: return "1.3.6.1.5.5.7.3.2";
    case Purpose::kAny: break;
  }
  return "";
}

std::optional<Fault> profileFault(size_t index, size_t pathSize, const Certificate& c,
                                  const Options& options) {
  if (auto fault = basicFault(index, c)) return fault;
  if (index == 0) {
    if (auto fault = ruleFault(index, pathSize, c, options, kLeafRules)) return fault;
    return leafFault(c, options);
  }
  if (auto fault = ruleFault(index, pathSize, c, options, kIssuerRules)) return fault;
  return issuerFault(index, c, options);
}

}  // namespace velt::verify
