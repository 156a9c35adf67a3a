// The checks of one candidate path, its signatures aside: each
// certificate against the profile (certificate_profile.cpp), validity,
// path length, name constraints, policies, the leaf's usages and the
// server identity.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "locations.h"
#include "velt/verify.h"

namespace velt::verify {

// The first fault found, with the index in path (0 the leaf) of the
// certificate at fault in Reason::certificate's place (the caller fills in
// the digest), or none.
struct Fault {
  size_t index = 0;
  std::string code;
  std::string message;
  std::string path;
  int64_t offset = -1;
};

inline Fault faultAt(size_t index, const Certificate& c, Component component, std::string code,
                     std::string message) {
  Location where = locate(c, component);
  return Fault{index, std::move(code), std::move(message), std::move(where.path), where.offset};
}
inline Fault faultAtExtension(size_t index, const Certificate& c, size_t extension,
                              std::string code, std::string message) {
  Location where = locateExtension(c, extension);
  return Fault{index, std::move(code), std::move(message), std::move(where.path), where.offset};
}

std::optional<Fault> checkPath(const std::vector<const Certificate*>& path,
                               const Options& options, int64_t now);

// What a certificate must be in its place on a path of pathSize
// certificates: the leaf (index 0) or an issuer, the anchor included.
std::optional<Fault> profileFault(size_t index, size_t pathSize, const Certificate& certificate,
                                  const Options& options);

// RFC 5280 6.1.3 (d) to (f), 6.1.4 (a), (b), (h) to (j), 6.1.5 for the
// path (its anchor last, not processed, as the RFC has it).
std::optional<Fault> checkPolicies(const std::vector<const Certificate*>& path);

// RFC 5280 4.2.1.10's directoryName subtree: base's RDNs begin name's.
bool nameWithin(const velt::inspect::Name& name, const velt::inspect::Name& base);

// One issuer's nameConstraints against the names of the certificate at
// index in path (its subject, the subject's emailAddress attributes, its
// subjectAltName): none when they are within, else the fault.
std::optional<Fault> nameConstraintFault(size_t index, const Certificate& certificate,
                                         const velt::inspect::NameConstraints& constraints);

// The certificate's issuer and subject names are the same (RFC 5280's
// self-issued).
bool selfIssued(const Certificate& certificate);

// The purpose's extended key usage identifier, "" for Purpose::kAny.
const char* purposeOid(Purpose purpose);

template <typename T>
const T* valueOf(const Certificate& c, const char* oid) {
  const int i = extensionIndex(c, oid);
  return i < 0 ? nullptr : std::get_if<T>(&c.extensions[static_cast<size_t>(i)].value);
}

namespace oids {
constexpr const char* kBasicConstraints = "2.5.29.19";
constexpr const char* kKeyUsage = "2.5.29.15";
constexpr const char* kExtKeyUsage = "2.5.29.37";
constexpr const char* kSubjectAltName = "2.5.29.17";
constexpr const char* kNameConstraints = "2.5.29.30";
constexpr const char* kPolicyConstraints = "2.5.29.36";
constexpr const char* kCertificatePolicies = "2.5.29.32";
constexpr const char* kPolicyMappings = "2.5.29.33";
constexpr const char* kInhibitAnyPolicy = "2.5.29.54";
constexpr const char* kSubjectKeyIdentifier = "2.5.29.14";
constexpr const char* kAuthorityKeyIdentifier = "2.5.29.35";
constexpr const char* kAnyExtendedKeyUsage = "2.5.29.37.0";
}  // namespace oids

constexpr uint32_t kKeyCertSign = 1u << 5;

}  // namespace velt::verify
