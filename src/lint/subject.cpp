// The facts of a certificate that lints' applicability rests on, found once.
#include <algorithm>
#include <cstdint>

#include "lint/lint_unit.h"
#include "lint/public_suffix.h"

namespace velt::lint {
namespace {

// Identifiers ordered by length first: most of a lookup's comparisons end
// there, without comparing characters (the lints look up hundreds of
// identifiers in every certificate).
bool shorterOrBefore(std::string_view a, std::string_view b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

int Subject::certificateExtensionNumber(std::string_view oid) {
  constexpr std::string_view kArc = "2.5.29.";
  // Wraps for an identifier shorter than the arc; the size test that opens the next condition
  // rejects that case.
  const size_t digits = oid.size() - kArc.size();
  if (oid.size() <= kArc.size() || digits > 2 || oid.compare(0, kArc.size(), kArc) != 0) return -1;
  if (digits == 2 && oid[kArc.size()] == '0') return -1;
  int n = 0;
  for (char c : oid.substr(kArc.size())) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n < kCertificateExtensionSlots ? n : -1;
}

namespace {

using velt::inspect::AuthorityKeyIdentifier;
using velt::inspect::BasicConstraints;
using velt::inspect::ExtendedKeyUsage;
using velt::inspect::SubjectKeyIdentifier;

}  // namespace

Subject::Subject(const Certificate& certificate, const SignatureCheck* signatureCheck)
    : cert(certificate), signatures(signatureCheck), notBefore(certificate.notBefore.unixSeconds) {
  byOid_.reserve(cert.extensions.size());
  // -1 marks a number without an extension.
  for (int32_t& slot : firstOfNumber_) slot = -1;
  for (size_t i = 0; i < cert.extensions.size(); ++i) {
    byOid_.emplace_back(cert.extensions[i].oid, i);
    const int n = certificateExtensionNumber(cert.extensions[i].oid);
    // Only the first extension with a number is recorded, so find returns the first of duplicates.
    if (n >= 0 && firstOfNumber_[n] < 0 && i <= static_cast<size_t>(INT32_MAX)) firstOfNumber_[n] = static_cast<int32_t>(i);
  }
  // Stability keeps duplicates in certificate order, so the search in find also lands on the
  // first.
  std::stable_sort(byOid_.begin(), byOid_.end(),
                   [](const auto& a, const auto& b) { return shorterOrBefore(a.first, b.first); });

  // Lookups by identifier start here, after both indexes are complete.
  const auto* constraints = value<BasicConstraints>(oid::kBasicConstraints);
  ca = constraints && constraints->cA;

  const Extension* eku = find(oid::kExtKeyUsage);
  if (!eku) {
    // Without an extended key usage the certificate's purposes are not restricted, so it counts as
    // a TLS server's.
    tlsServer = true;
  } else if (const auto* usage = std::get_if<ExtendedKeyUsage>(&eku->value)) {
    for (const auto& purpose : usage->purposes)
      if (purpose.oid == oid::kServerAuth || purpose.oid == oid::kAnyExtendedKeyUsage)
        tlsServer = true;
  }
}

// Computes the labels once per extension, keyed by its address, so names must be the same object
// from call to call.
const std::vector<uint32_t>& Subject::publicSuffixLabels(const Extension& names) const {
  for (const auto& [extension, labels] : suffixLabels_)
    if (extension == &names) return *labels;
  // Held by pointer, so a reference returned earlier survives the growth of suffixLabels_.
  auto labels = std::make_unique<std::vector<uint32_t>>();
  if (const auto* alt = std::get_if<velt::inspect::AltNames>(&names.value)) {
    labels->reserve(alt->names.size());
    for (const auto& n : alt->names) {
      const bool dns = n.kind == velt::inspect::GeneralName::Kind::kDnsName && !n.text.empty();
      // Other names get 0, which keeps the indexes equal to those of alt->names.
      labels->push_back(dns ? static_cast<uint32_t>(std::min<size_t>(DomainName(n.text).suffix, UINT32_MAX)) : 0);
    }
  }
  suffixLabels_.emplace_back(&names, std::move(labels));
  return *suffixLabels_.back().second;
}

// selfSigned_ caches the answer: 0 is not yet known, 1 no, 2 yes.
bool Subject::selfSigned() const {
  if (selfSigned_ == 0) {
    bool yes = false;
    if (cert.issuer.der == cert.subject.der) {
      if (signatures) {
        yes = signatures->verifiesWithOwnKey(cert);
      } else {
        // Without a signature check: the key identifiers, when both are
        // given, must name the same key.
        const auto* aki = value<AuthorityKeyIdentifier>(oid::kAuthorityKeyIdentifier);
        const auto* ski = value<SubjectKeyIdentifier>(oid::kSubjectKeyIdentifier);
        // A missing identifier on either side counts as agreement; the order of the tests guards
        // the dereferences.
        yes = !aki || !aki->keyIdentifier || !ski || *aki->keyIdentifier == ski->keyIdentifier;
      }
    }
    selfSigned_ = yes ? 2 : 1;
  }
  return selfSigned_ == 2;
}

const Extension* Subject::find(std::string_view oid) const {
  const int n = certificateExtensionNumber(oid);
  // For a numbered identifier the slot is the full answer, absence included.
  if (n >= 0) return firstOfNumber_[n] < 0 ? nullptr : &cert.extensions[static_cast<size_t>(firstOfNumber_[n])];
  const auto it = std::lower_bound(byOid_.begin(), byOid_.end(), oid,
                                   [](const auto& entry, std::string_view o) { return shorterOrBefore(entry.first, o); });
  // lower_bound may stop at the next larger identifier, hence the comparison.
  if (it == byOid_.end() || it->first != oid) return nullptr;
  return &cert.extensions[it->second];
}

// The suffix is appended as given, so it brings its own dot or bracket.
std::string Subject::path(const Extension& extension, std::string_view suffix) const {
  std::string out = "tbsCertificate.extensions[" + std::to_string(indexOf(extension)) + "]";
  out += suffix;
  return out;
}

// Reads back the index that path wrote: "tbsCertificate.extensions[2].critical" gives the offset
// of extension 2, other paths -1.
int64_t Subject::extensionOffset(std::string_view path) const {
  constexpr std::string_view kPrefix = "tbsCertificate.extensions[";
  if (path.substr(0, kPrefix.size()) != kPrefix) return -1;
  size_t i = 0;
  size_t p = kPrefix.size();
  const size_t start = p;
  // Eighteen digits fit in 64 bits; a longer number leaves a digit where ']' is required and gives
  // -1.
  while (p < path.size() && path[p] >= '0' && path[p] <= '9' && p - start < 18)
    i = i * 10 + static_cast<size_t>(path[p++] - '0');
  if (p == start || p >= path.size() || path[p] != ']' || i >= cert.extensions.size()) return -1;
  return cert.extensions[i].offset;
}

// Builds the fatal finding for a value of the wrong alternative; an extension without a name is
// called by its identifier.
Finding unreadable(const Subject& subject, const Extension& extension) {
  Finding f;
  f.result = Result::kFatal;
  f.details = "the " + (extension.name.empty() ? extension.oid : extension.name) +
              " extension's value did not decode" + (extension.error ? ": " + *extension.error : "");
  f.path = subject.path(extension, ".extnValue");
  return f;
}

// Gives, for example, "tbsCertificate.subject.rdnSequence[0][1].value".
AttributePath::operator std::string() const {
  std::string out = "tbsCertificate.";
  out += field;
  out += ".rdnSequence[" + std::to_string(rdn) + "][" + std::to_string(index) + "].value";
  return out;
}

// An RDN may hold several attributes, so both levels are searched; the match may lack a value.
bool hasAttribute(const velt::inspect::Name& name, std::string_view type) {
  for (const auto& rdn : name.rdns)
    for (const auto& a : rdn)
      if (a.oid == type) return true;
  return false;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é", C3 A9, gives 1. The text
// is not validated.
size_t codePoints(std::string_view utf8) {
  size_t n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace velt::lint
