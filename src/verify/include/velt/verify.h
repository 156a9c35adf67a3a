// Path validation over the inspection model: from a leaf through the
// intermediates given to one of the roots given, in one profile (RFC 5280
// section 6 with the web PKI's stricter rules), signatures checked through
// libcrypto. Not part of the Windows DLL.
//
// What is checked, in each candidate path: signatures in the algorithms
// the Baseline Requirements allow (RSA PKCS #1 v1.5 and RSASSA-PSS, ECDSA,
// with SHA-256 to SHA-512; SHA-1 and MD5 refused as weak), each
// certificate against the profile of its place (certificate_profile.cpp:
// serial numbers, time types, key sizes, the extensions a leaf and an
// issuer must, may and must not carry, and their criticality), validity at
// the time, basic constraints and path length (self-issued intermediates
// not counted), unknown critical extensions, the depth, the leaf's
// extended key usage against the purpose and the required ones, the
// purpose through the chain (an issuer's EKU, when present, must allow
// it), the leaf's required key usages, and the server identity (RFC 6125
// / RFC 9525), name constraints on dNSName, iPAddress, rfc822Name,
// uniformResourceIdentifier and directoryName (constraints on other forms
// refused when the form is present), and certificate policies (RFC 5280's
// policy tree with the initial policy set anyPolicy and nothing inhibited
// at the start), and revocation against the complete revocation lists
// given (Options::crls; delta and indirect lists are not applied). The
// choices where the RFC leaves room: src/verify/README.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "velt/inspect/model.h"

namespace velt::inspect {
struct Crl;
}  // namespace velt::inspect

namespace velt::verify {

using velt::inspect::Certificate;

enum class Purpose { kServer, kClient, kAny };

// The budget against pathological inputs: candidate paths tried, and
// signature checks made (each pair of certificates is checked once).
constexpr size_t kDefaultMaxCandidates = 64;
constexpr size_t kDefaultMaxSignatureChecks = 256;
// The longest path built whatever the options say: leaf, intermediates,
// anchor.
constexpr size_t kMaxPathCertificates = 16;

struct Options {
  // A DNS name (A-labels for internationalised ones) or an IPv4 or IPv6
  // address; none: no server identity check.
  std::optional<std::string> name;
  // The time of validation in Unix seconds; none: now.
  std::optional<int64_t> at;
  Purpose purpose = Purpose::kServer;
  // Dotted identifiers the leaf's extendedKeyUsage must hold.
  std::vector<std::string> requiredEkus;
  // keyUsage bits (bit i of the BIT STRING as 1 << i) the leaf must have.
  uint32_t requiredKeyUsage = 0;
  // Intermediates allowed between the leaf and the anchor; none: no limit
  // beyond kMaxPathCertificates.
  std::optional<size_t> maxDepth;
  size_t maxCandidates = kDefaultMaxCandidates;
  size_t maxSignatureChecks = kDefaultMaxSignatureChecks;
  // Complete revocation lists (velt/inspect/crl.h) to check each path
  // against, not owned; none: revocation is not checked.
  std::vector<const velt::inspect::Crl*> crls;
};

// Why one candidate path (or the search itself) failed: code is one word
// of the vocabulary below, certificate the SHA-256 (lower-case hex) of the
// certificate at fault, path the component at fault
// ("tbsCertificate.validity.notAfter", "tbsCertificate.extensions[2]", ""
// for the certificate as a whole), offset the byte offset of that
// component in the certificate, -1 when it is not known.
//
// Codes: no-issuer, cycle, budget-exhausted, max-depth-exceeded,
// bad-signature, unsupported-signature-algorithm, weak-signature-algorithm,
// signature-algorithm-mismatch, bad-public-key, expired, not-yet-valid,
// not-a-ca, path-length-exceeded, missing-key-cert-sign, leaf-is-ca,
// unknown-critical-extension, malformed-extension, duplicate-extension,
// unsupported-name-constraints, name-constraints-violated,
// explicit-policy-unsatisfied, bad-policy-mapping, eku-mismatch,
// issuer-eku-mismatch, key-usage-mismatch, name-mismatch; and for the
// profile: missing-extension, extension-not-allowed, extension-criticality,
// bad-serial-number, bad-time-encoding, empty-name, weak-key,
// unsupported-key, bad-authority-key-identifier; with revocation lists:
// revoked, crl-bad-signature, crl-issuer-not-crl-signer, crl-not-yet-valid,
// crl-expired, crl-unknown-critical-extension.
struct Reason {
  std::string code;
  std::string message;
  std::string certificate;
  std::string path;
  int64_t offset = -1;
};

struct Result {
  bool valid = false;
  // Leaf first, anchor last, when valid: the certificates verify() was
  // given (no copies), valid while those are.
  std::vector<const Certificate*> chain;
  // One per candidate path tried (or one for the search), when not valid.
  std::vector<Reason> reasons;
};

// Never throws but std::bad_alloc.
Result verify(const Certificate& leaf, const std::vector<Certificate>& intermediates,
              const std::vector<Certificate>& roots, const Options& options);

// The same over certificates held in shared ownership, for callers that
// keep the chain beyond their lists (the Python module): the chain holds
// the holders given (no copies), leaf first.
using SharedCertificate = std::shared_ptr<const Certificate>;
struct SharedResult {
  bool valid = false;
  std::vector<SharedCertificate> chain;
  std::vector<Reason> reasons;
};
SharedResult verify(const SharedCertificate& leaf,
                    const std::vector<SharedCertificate>& intermediates,
                    const std::vector<SharedCertificate>& roots, const Options& options);

// Names and identifiers the command line and the bindings accept: an EKU
// name ("serverAuth", ...) or a dotted identifier to its dotted form; a
// keyUsage name ("digitalSignature", ...) to its bit. None when unknown.
std::optional<std::string> ekuOid(const std::string& nameOrOid);
std::optional<uint32_t> keyUsageBit(const std::string& name);

// RFC 5280 section 7.1: the Names' octets equal, or equal after the
// RFC 4518 preparation of PrintableString and UTF8String values (ASCII
// case folded, insignificant spaces removed); other string types compared
// by their octets.
bool sameName(const velt::inspect::Name& a, const velt::inspect::Name& b);

// Self-issued (RFC 5280's issuer and subject names the same) and signed
// with its own key.
bool selfSigned(const Certificate& certificate);

// RFC 6125 / RFC 9525 server identity against the subjectAltName: a DNS
// reference against dNSName entries, an IP address (IPv4 dotted or IPv6
// text) against iPAddress entries only.
bool matchesServerName(const Certificate& certificate, const std::string& name);

}  // namespace velt::verify
