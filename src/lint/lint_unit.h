// What a lint is made of, and what it reads: the certificate with the facts
// every lint's applicability asks for, found once per certificate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "velt/inspect/model.h"
#include "velt/lint.h"

namespace velt::lint {

using velt::inspect::Certificate;
using velt::inspect::Extension;

// Identifiers the lints ask for.
namespace oid {
constexpr std::string_view kSubjectDirectoryAttributes = "2.5.29.9";
constexpr std::string_view kSubjectKeyIdentifier = "2.5.29.14";
constexpr std::string_view kKeyUsage = "2.5.29.15";
constexpr std::string_view kSubjectAltName = "2.5.29.17";
constexpr std::string_view kIssuerAltName = "2.5.29.18";
constexpr std::string_view kBasicConstraints = "2.5.29.19";
constexpr std::string_view kNameConstraints = "2.5.29.30";
constexpr std::string_view kCrlDistributionPoints = "2.5.29.31";
constexpr std::string_view kCertificatePolicies = "2.5.29.32";
constexpr std::string_view kAnyPolicy = "2.5.29.32.0";
constexpr std::string_view kPolicyMappings = "2.5.29.33";
constexpr std::string_view kAuthorityKeyIdentifier = "2.5.29.35";
constexpr std::string_view kPolicyConstraints = "2.5.29.36";
constexpr std::string_view kExtKeyUsage = "2.5.29.37";
constexpr std::string_view kAnyExtendedKeyUsage = "2.5.29.37.0";
constexpr std::string_view kFreshestCrl = "2.5.29.46";
constexpr std::string_view kInhibitAnyPolicy = "2.5.29.54";
constexpr std::string_view kAuthorityInfoAccess = "1.3.6.1.5.5.7.1.1";
constexpr std::string_view kSubjectInfoAccess = "1.3.6.1.5.5.7.1.11";
constexpr std::string_view kServerAuth = "1.3.6.1.5.5.7.3.1";
constexpr std::string_view kClientAuth = "1.3.6.1.5.5.7.3.2";
constexpr std::string_view kOcspSigning = "1.3.6.1.5.5.7.3.9";
constexpr std::string_view kCps = "1.3.6.1.5.5.7.2.1";
constexpr std::string_view kUserNotice = "1.3.6.1.5.5.7.2.2";
constexpr std::string_view kOcsp = "1.3.6.1.5.5.7.48.1";
constexpr std::string_view kCaIssuers = "1.3.6.1.5.5.7.48.2";
constexpr std::string_view kSctList = "1.3.6.1.4.1.11129.2.4.2";
constexpr std::string_view kPrecertificatePoison = "1.3.6.1.4.1.11129.2.4.3";
constexpr std::string_view kRsaEncryption = "1.2.840.113549.1.1.1";
constexpr std::string_view kEcPublicKey = "1.2.840.10045.2.1";
constexpr std::string_view kEmailAddress = "1.2.840.113549.1.9.1";
constexpr std::string_view kCommonName = "2.5.4.3";
constexpr std::string_view kCountryName = "2.5.4.6";
constexpr std::string_view kSerialNumberAttribute = "2.5.4.5";
constexpr std::string_view kSurname = "2.5.4.4";
constexpr std::string_view kLocality = "2.5.4.7";
constexpr std::string_view kState = "2.5.4.8";
constexpr std::string_view kStreet = "2.5.4.9";
constexpr std::string_view kOrganization = "2.5.4.10";
constexpr std::string_view kOrganizationalUnit = "2.5.4.11";
constexpr std::string_view kPostalCode = "2.5.4.17";
constexpr std::string_view kGivenName = "2.5.4.42";
// The Baseline Requirements' reserved policy identifiers.
constexpr std::string_view kDomainValidated = "2.23.140.1.2.1";
constexpr std::string_view kOrganizationValidated = "2.23.140.1.2.2";
constexpr std::string_view kIndividualValidated = "2.23.140.1.2.3";
constexpr std::string_view kExtendedValidation = "2.23.140.1.1";
inline constexpr std::string_view kReservedPolicies[] = {kExtendedValidation, kDomainValidated,
                                                         kOrganizationValidated, kIndividualValidated};
constexpr std::string_view kOcspNoCheck = "1.3.6.1.5.5.7.48.1.5";
}  // namespace oid

// keyUsage bits (RFC 5280, 4.2.1.3), bit i as 1 << i.
namespace ku {
constexpr uint32_t kDigitalSignature = 1u << 0;
constexpr uint32_t kNonRepudiation = 1u << 1;
constexpr uint32_t kKeyEncipherment = 1u << 2;
constexpr uint32_t kDataEncipherment = 1u << 3;
constexpr uint32_t kKeyAgreement = 1u << 4;
constexpr uint32_t kKeyCertSign = 1u << 5;
constexpr uint32_t kCrlSign = 1u << 6;
constexpr uint32_t kEncipherOnly = 1u << 7;
constexpr uint32_t kDecipherOnly = 1u << 8;
}  // namespace ku

// The certificate and its facts.
class Subject {
 public:
  Subject(const Certificate& certificate, const SignatureCheck* signatures);
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  const Certificate& cert;
  const SignatureCheck* const signatures;  // nullptr when the caller gave none
  bool ca = false;           // basicConstraints with cA true
  bool tlsServer = false;    // serverAuth, anyExtendedKeyUsage, or no extKeyUsage
  int64_t notBefore = 0;

  // Issuer equals subject, and its own key verifies it. Decided when first
  // asked: a signature is verified only for a certificate whose issuer is
  // its subject, and only when a lint chosen asks (most lints' questions
  // end at ca first).
  bool selfSigned() const;
  bool root() const { return ca && selfSigned(); }         // a self-signed CA
  bool subCa() const { return ca && !selfSigned(); }       // a CA that is not self-signed
  bool subscriber() const { return !ca && !selfSigned(); } // neither a CA nor self-signed

  // The first extension of the type, nullptr when none.
  const Extension* find(std::string_view oid) const;
  // Its index in the certificate's list, for paths.
  size_t indexOf(const Extension& extension) const {
    return static_cast<size_t>(&extension - cert.extensions.data());
  }
  // The first extension of the type's decoded value, nullptr when the
  // extension is absent or its value did not decode.
  template <typename T>
  const T* value(std::string_view oid) const {
    const Extension* e = find(oid);
    return e ? std::get_if<T>(&e->value) : nullptr;
  }
  // "tbsCertificate.extensions[i]" and the suffix.
  std::string path(const Extension& extension, std::string_view suffix = "") const;
  // For each name of an alternative names extension whose value decoded,
  // the labels of its public suffix when it is a dNSName (DomainName's),
  // found when a lint first asks: a dozen lints read them, and the list's
  // lookups are what splitting a name costs.
  const std::vector<uint32_t>& publicSuffixLabels(const Extension& names) const;
  // For a path within an extension ("tbsCertificate.extensions[i]..."),
  // that extension's offset in the input; -1 for any other path.
  int64_t extensionOffset(std::string_view path) const;

 private:
  // N of "2.5.29.N" below kCertificateExtensionSlots, -1 for any other
  // identifier: nearly every extension a certificate carries and a lint
  // looks up is one of these, found by its number.
  static constexpr int kCertificateExtensionSlots = 64;
  static int certificateExtensionNumber(std::string_view oid);

  // (identifier, index) of each extension, by identifier's length and then
  // its text, first ones first.
  std::vector<std::pair<std::string_view, size_t>> byOid_;
  // publicSuffixLabels() found, by extension (each list on the heap, so
  // that a list handed out stays where it is).
  mutable std::vector<std::pair<const Extension*, std::unique_ptr<std::vector<uint32_t>>>> suffixLabels_;
  // The index of the first extension "2.5.29.N", -1 when none.
  int32_t firstOfNumber_[kCertificateExtensionSlots];
  // selfSigned() once decided: 0 not yet, 1 no, 2 yes. The Subject lives
  // for one certificate's run on one thread.
  mutable uint8_t selfSigned_ = 0;
};

struct Lint {
  LintInfo info;
  // Whether the lint applies (NA otherwise); nullptr: always.
  bool (*applies)(const Subject&);
  // The check: kPass, kNA, kFatal, or kError for a failure, which the run
  // turns into the severity of the lint's prefix.
  Finding (*check)(const Subject&);
};

inline Finding pass() { return {}; }
inline Finding notApplicable(std::string details) {
  return {Result::kNA, std::move(details), "", -1};
}
inline Finding failure(std::string details, std::string path = "", int64_t offset = -1) {
  return {Result::kError, std::move(details), std::move(path), offset};
}
template <const std::string_view& Oid>
bool present(const Subject& s) {
  return s.find(Oid) != nullptr;
}

// The extension's criticality as the profile asks (Critical: marked so).
template <const std::string_view& Oid, bool Critical>
Finding criticality(const Subject& s) {
  const Extension& e = *s.find(Oid);
  if (e.critical != Critical)
    return failure(std::string("the extension is ") + (e.critical ? "critical" : "not critical"),
                   s.path(e, ".critical"));
  return pass();
}

// Applies and the extension Oid is present.
template <bool (*Applies)(const Subject&), const std::string_view& Oid>
bool withExtension(const Subject& s) {
  return Applies(s) && s.find(Oid);
}

// The extension Oid is present (Present) or absent.
template <const std::string_view& Oid, bool Present>
Finding extensionPresence(const Subject& s) {
  const Extension* e = s.find(Oid);
  if (Present && !e) return failure("no extension " + std::string(Oid), "tbsCertificate.extensions");
  if (!Present && e) return failure("an extension " + std::string(Oid), s.path(*e));
  return pass();
}

// The extension the lint reads did not decode: what it checks cannot be read.
Finding unreadable(const Subject& subject, const Extension& extension);

// Where an attribute of the subject or the issuer stands
// ("tbsCertificate.subject.rdnSequence[i][j].value"), made text only when a
// finding names it: the lints visit every attribute of every certificate.
struct AttributePath {
  std::string_view field;  // "subject", "issuer"
  size_t rdn;
  size_t index;
  operator std::string() const;  // NOLINT: a finding's path
};

// Calls visit(attribute, path) on each attribute of the name (field: which
// one), or each of the type when type is not empty, stopping at the first
// finding that is not a pass.
template <typename Visit>
Finding eachAttribute(const velt::inspect::Name& name, std::string_view field, std::string_view type, Visit visit) {
  for (size_t i = 0; i < name.rdns.size(); ++i)
    for (size_t j = 0; j < name.rdns[i].size(); ++j) {
      const velt::inspect::Attribute& a = name.rdns[i][j];
      if (!type.empty() && a.oid != type) continue;
      Finding f = visit(a, AttributePath{field, i, j});
      if (f.result != Result::kPass) return f;
    }
  return pass();
}

// Whether the name holds an attribute of the type.
bool hasAttribute(const velt::inspect::Name& name, std::string_view type);

// The code points of a UTF-8 text.
size_t codePoints(std::string_view utf8);

// The registry's pieces the other objects' lints (object_lint_unit.h)
// share: "YYYY-MM-DD" as seconds ("" and 0000-01-01, no bound, as
// fallback); the severity a failing lint's name prefix gives; the
// selection of select() over another table of lints in name order.
int64_t dateSeconds(std::string_view date, int64_t fallback);
Result failureSeverity(std::string_view name);
bool selectFrom(const std::vector<LintInfo>& all, const Selection& selection,
                std::vector<size_t>& chosen, std::string& unknown);

// The lint tables of each family's files, gathered by the registry.
struct LintTable {
  const Lint* lints;
  size_t count;
};
template <size_t N>
constexpr LintTable tableOf(const Lint (&lints)[N]) {
  return {lints, N};
}
LintTable rfcCertificateLints();
LintTable rfcExtensionLints();
LintTable rfcKeyLints();
LintTable rfcNameLints();
LintTable rfcEncodingLints();
LintTable cabfBrCaLints();
LintTable cabfBrNameLints();
LintTable cabfBrExtensionLints();
LintTable cabfBrKeyLints();
LintTable communityLints();
// Empty when the build had no public suffix list.
LintTable domainLints();
LintTable cabfBrSubscriberLints();
LintTable cabfBrOnionLints();
// Empty when the build had no Unicode character database.
LintTable rfcNormalizationLints();

}  // namespace velt::lint
