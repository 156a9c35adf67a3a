// RFC 5280 section 6.1 for one path, with the web PKI's stricter rules:
// every issuer, the anchor included, must be a CA allowed to sign
// certificates, be within its validity, and allow the purpose when it
// limits its extended key usage.
//
// Policies: policy_tree.cpp.
// Name constraints: name_constraints.cpp, for the forms it names.
#include <set>
#include <string>
#include <variant>

#include "path_checks.h"

namespace velt::verify {
namespace {

using velt::inspect::BasicConstraints;
using velt::inspect::ExtendedKeyUsage;
using velt::inspect::Extension;
using velt::inspect::KeyUsage;
using velt::inspect::NameConstraints;

constexpr const char* kBasicConstraints = "2.5.29.19";
constexpr const char* kKeyUsage = "2.5.29.15";
constexpr const char* kExtKeyUsage = "2.5.29.37";
constexpr const char* kSubjectAltName = "2.5.29.17";
constexpr const char* kNameConstraints = "2.5.29.30";
constexpr const char* kPolicyConstraints = "2.5.29.36";
constexpr const char* kAnyExtendedKeyUsage = "2.5.29.37.0";
constexpr uint32_t kKeyCertSign = 1u << 5;

// The extensions whose criticality this layer honours: those it checks.
constexpr const char* kUnderstood[] = {
    kBasicConstraints, kKeyUsage,   kExtKeyUsage,  kSubjectAltName, kNameConstraints,
    kPolicyConstraints, "2.5.29.32" /* certificatePolicies */, "2.5.29.33" /* policyMappings */,
    "2.5.29.54" /* inhibitAnyPolicy */, "2.5.29.14" /* subjectKeyIdentifier */,
    "2.5.29.35" /* authorityKeyIdentifier */};

// Extensions whose value must decode for the checks to be sound.
constexpr const char* kMustDecode[] = {
    kBasicConstraints, kKeyUsage,          kExtKeyUsage,
    kSubjectAltName,   kNameConstraints,   kPolicyConstraints,
    "2.5.29.32" /* certificatePolicies */, "2.5.29.33" /* policyMappings */,
    "2.5.29.54" /* inhibitAnyPolicy */};

bool listed(const std::string& oid, const char* const* begin, const char* const* end) {
  for (auto p = begin; p != end; ++p)
    if (oid == *p) return true;
  return false;
}

std::string at(size_t i) { return "tbsCertificate.extensions[" + std::to_string(i) + "]"; }

template <typename T>
const T* valueOf(const Certificate& c, const char* oid) {
  for (const Extension& e : c.extensions)
    if (e.oid == oid) return std::get_if<T>(&e.value);
  return nullptr;
}
bool has(const Certificate& c, const char* oid) {
  for (const Extension& e : c.extensions)
    if (e.oid == oid) return true;
  return false;
}

std::optional<Fault> extensionFault(size_t index, const Certificate& c) {
  std::set<std::string> seen;
  for (size_t i = 0; i < c.extensions.size(); ++i) {
    const Extension& e = c.extensions[i];
    if (!seen.insert(e.oid).second)
      return Fault{index, "duplicate-extension", "extension " + e.oid + " appears twice", at(i)};
    if (e.error && listed(e.oid, std::begin(kMustDecode), std::end(kMustDecode)))
      return Fault{index, "malformed-extension", "extension " + e.oid + ": " + *e.error, at(i)};
    if (e.critical && !listed(e.oid, std::begin(kUnderstood), std::end(kUnderstood)))
      return Fault{index, "unknown-critical-extension",
                   "critical extension " + e.oid + " is not understood", at(i)};
  }
  return std::nullopt;
}

std::string purposeOid(Purpose p) {
  switch (p) {
    case Purpose::kServer: return "1.3.6.1.5.5.7.3.1";
    case Purpose::kClient: return "1.3.6.1.5.5.7.3.2";
    case Purpose::kAny: break;
  }
  return "";
}

bool allows(const ExtendedKeyUsage& eku, const std::string& oid) {
  for (const auto& p : eku.purposes)
    if (p.oid == oid || p.oid == kAnyExtendedKeyUsage) return true;
  return false;
}

}  // namespace

bool selfIssued(const Certificate& certificate) {
  return sameName(certificate.issuer, certificate.subject);
}

std::optional<Fault> checkPath(const std::vector<const Certificate*>& path,
                               const Options& options, int64_t now) {
  const size_t anchor = path.size() - 1;
  const std::string purpose = purposeOid(options.purpose);
  if (options.maxDepth && path.size() >= 2 && path.size() - 2 > *options.maxDepth)
    return Fault{0, "max-depth-exceeded",
                 std::to_string(path.size() - 2) + " intermediates, at most " +
                     std::to_string(*options.maxDepth) + " allowed",
                 ""};

  // Non-self-issued intermediates seen so far, from the leaf up (6.1.4 (l)
  // counts the same from the anchor down).
  int64_t intermediatesBelow = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const Certificate& c = *path[i];
    if (auto fault = extensionFault(i, c)) return fault;
    if (now < c.notBefore.unixSeconds)
      return Fault{i, "not-yet-valid", "the certificate is not valid before its notBefore",
                   "tbsCertificate.validity.notBefore"};
    if (now > c.notAfter.unixSeconds)
      return Fault{i, "expired", "the certificate expired at its notAfter",
                   "tbsCertificate.validity.notAfter"};
    if (i == 0) continue;

    const auto* bc = valueOf<BasicConstraints>(c, kBasicConstraints);
    if (!bc || !bc->cA)
      return Fault{i, "not-a-ca", "an issuer without basicConstraints cA true",
                   "tbsCertificate.extensions.basicConstraints"};
    if (bc->pathLenConstraint && intermediatesBelow > *bc->pathLenConstraint)
      return Fault{i, "path-length-exceeded",
                   std::to_string(intermediatesBelow) + " intermediates below, pathLenConstraint " +
                       std::to_string(*bc->pathLenConstraint),
                   "tbsCertificate.extensions.basicConstraints.pathLenConstraint"};
    const auto* ku = valueOf<KeyUsage>(c, kKeyUsage);
    if (ku && !(ku->bits & kKeyCertSign))
      return Fault{i, "missing-key-cert-sign", "an issuer whose keyUsage lacks keyCertSign",
                   "tbsCertificate.extensions.keyUsage"};
    const auto* eku = valueOf<ExtendedKeyUsage>(c, kExtKeyUsage);
    if (!purpose.empty() && eku && !allows(*eku, purpose))
      return Fault{i, "issuer-eku-mismatch", "an issuer whose extKeyUsage does not allow " + purpose,
                   "tbsCertificate.extensions.extKeyUsage"};
    if (has(c, kNameConstraints)) {
      const auto* nc = valueOf<NameConstraints>(c, kNameConstraints);
      if (!nc)
        return Fault{i, "unsupported-name-constraints", "name constraints that do not decode",
                     "tbsCertificate.extensions.nameConstraints"};
      // 6.1.3 (b), (c): every certificate below, self-issued intermediates
      // aside.
      for (size_t below = 0; below < i; ++below) {
        if (below != 0 && selfIssued(*path[below])) continue;
        if (auto fault = nameConstraintFault(*path[below], *nc))
          return Fault{below, fault->first, fault->second,
                       below == 0 ? "tbsCertificate.extensions.subjectAltName"
                                  : "tbsCertificate.subject"};
      }
    }
    if (i != anchor && !selfIssued(c)) ++intermediatesBelow;
  }
  if (auto fault = checkPolicies(path)) return fault;

  const Certificate& leaf = *path[0];
  const auto* eku = valueOf<ExtendedKeyUsage>(leaf, kExtKeyUsage);
  if (!purpose.empty() && eku && !allows(*eku, purpose))
    return Fault{0, "eku-mismatch", "the leaf's extKeyUsage does not allow " + purpose,
                 "tbsCertificate.extensions.extKeyUsage"};
  for (const std::string& required : options.requiredEkus)
    if (eku && !allows(*eku, required))
      return Fault{0, "eku-mismatch", "the leaf's extKeyUsage does not hold " + required,
                   "tbsCertificate.extensions.extKeyUsage"};
  const auto* ku = valueOf<KeyUsage>(leaf, kKeyUsage);
  if (ku && (ku->bits & options.requiredKeyUsage) != options.requiredKeyUsage)
    return Fault{0, "key-usage-mismatch", "the leaf's keyUsage lacks a required usage",
                 "tbsCertificate.extensions.keyUsage"};
  const auto* bc = valueOf<BasicConstraints>(leaf, kBasicConstraints);
  if (options.purpose == Purpose::kServer && path.size() > 1 && bc && bc->cA)
    return Fault{0, "leaf-is-ca", "a server certificate with basicConstraints cA true",
                 "tbsCertificate.extensions.basicConstraints"};
  if (options.name && !matchesServerName(leaf, *options.name))
    return Fault{0, "name-mismatch", "no subjectAltName entry matches " + *options.name,
                 "tbsCertificate.extensions.subjectAltName"};
  return std::nullopt;
}

}  // namespace velt::verify
