// RFC 5280 section 6.1 for one path, with the web PKI's stricter rules:
// every certificate meets the profile of its place (certificate_profile.cpp;
// every issuer, the anchor included, a CA allowed to sign certificates),
// every one is within its validity, and the leaf's usages and names are
// those asked for.
//
// Policies: policy_tree.cpp.
// Name constraints: name_constraints.cpp.
#include <string>
#include <variant>

#include "path_checks.h"

namespace velt::verify {
namespace {

using velt::inspect::BasicConstraints;
using velt::inspect::ExtendedKeyUsage;
using velt::inspect::KeyUsage;
using velt::inspect::NameConstraints;

// The leaf's extKeyUsage must name the purpose itself: the Baseline
// Requirements refuse anyExtendedKeyUsage in a subscriber's certificate.
bool names(const ExtendedKeyUsage& eku, const std::string& oid) {
  for (const auto& p : eku.purposes)
    if (p.oid == oid) return true;
  return false;
}

size_t at(const Certificate& c, const char* oid) {
  return static_cast<size_t>(extensionIndex(c, oid));
}

}  // namespace

bool selfIssued(const Certificate& certificate) {
  return sameName(certificate.issuer, certificate.subject);
}

std::optional<Fault> checkPath(const std::vector<const Certificate*>& path,
                               const Options& options, int64_t now) {
  const size_t anchor = path.size() - 1;
  if (options.maxDepth && path.size() >= 2 && path.size() - 2 > *options.maxDepth)
    return Fault{0, "max-depth-exceeded",
                 std::to_string(path.size() - 2) + " intermediates, at most " +
                     std::to_string(*options.maxDepth) + " allowed",
                 "", -1};

  // Non-self-issued intermediates seen so far, from the leaf up (6.1.4 (l)
  // counts the same from the anchor down).
  int64_t intermediatesBelow = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const Certificate& c = *path[i];
    if (auto fault = profileFault(i, path.size(), c, options)) return fault;
    if (now < c.notBefore.unixSeconds)
      return faultAt(i, c, Component::kNotBefore, "not-yet-valid",
                     "the certificate is not valid before its notBefore");
    if (now > c.notAfter.unixSeconds)
      return faultAt(i, c, Component::kNotAfter, "expired",
                     "the certificate expired at its notAfter");
    if (i == 0) continue;

    // The profile has made sure of basicConstraints with cA true.
    const auto* bc = valueOf<BasicConstraints>(c, oids::kBasicConstraints);
    if (bc && bc->pathLenConstraint && intermediatesBelow > *bc->pathLenConstraint)
      return faultAtExtension(i, c, at(c, oids::kBasicConstraints), "path-length-exceeded",
                              std::to_string(intermediatesBelow) +
                                  " intermediates below, pathLenConstraint " +
                                  std::to_string(*bc->pathLenConstraint));
    if (extensionIndex(c, oids::kNameConstraints) >= 0) {
      const auto* nc = valueOf<NameConstraints>(c, oids::kNameConstraints);
      if (!nc)
        return faultAtExtension(i, c, at(c, oids::kNameConstraints),
                                "unsupported-name-constraints",
                                "name constraints that do not decode");
      // 6.1.3 (b), (c): every certificate below, self-issued intermediates
      // aside.
      for (size_t below = 0; below < i; ++below) {
        if (below != 0 && selfIssued(*path[below])) continue;
        if (auto fault = nameConstraintFault(below, *path[below], *nc)) return fault;
      }
    }
    if (i != anchor && !selfIssued(c)) ++intermediatesBelow;
  }
  if (auto fault = checkPolicies(path)) return fault;

  const Certificate& leaf = *path[0];
  const std::string purpose = purposeOid(options.purpose);
  const auto* eku = valueOf<ExtendedKeyUsage>(leaf, oids::kExtKeyUsage);
  if (!purpose.empty() && eku && !names(*eku, purpose))
    return faultAtExtension(0, leaf, at(leaf, oids::kExtKeyUsage), "eku-mismatch",
                            "the leaf's extKeyUsage does not name " + purpose);
  for (const std::string& required : options.requiredEkus)
    if (eku && !names(*eku, required))
      return faultAtExtension(0, leaf, at(leaf, oids::kExtKeyUsage), "eku-mismatch",
                              "the leaf's extKeyUsage does not name " + required);
  const auto* ku = valueOf<KeyUsage>(leaf, oids::kKeyUsage);
  if (ku && (ku->bits & options.requiredKeyUsage) != options.requiredKeyUsage)
    return faultAtExtension(0, leaf, at(leaf, oids::kKeyUsage), "key-usage-mismatch",
                            "the leaf's keyUsage lacks a required usage");
  if (options.name && !matchesServerName(leaf, *options.name)) {
    const int san = extensionIndex(leaf, oids::kSubjectAltName);
    Fault fault = san < 0 ? faultAt(0, leaf, Component::kCertificate, "name-mismatch", "")
                          : faultAtExtension(0, leaf, static_cast<size_t>(san), "name-mismatch", "");
    fault.message = "no subjectAltName entry matches " + *options.name;
    return fault;
  }
  return std::nullopt;
}

}  // namespace velt::verify
