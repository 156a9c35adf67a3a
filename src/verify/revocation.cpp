#include "revocation.h"

#include <string>
#include <string_view>

#include "inspect/value_text.h"
#include "signature.h"

namespace velt::verify {
namespace {

using velt::inspect::AuthorityKeyIdentifier;
using velt::inspect::BasicConstraints;
using velt::inspect::Crl;
using velt::inspect::Extension;
using velt::inspect::KeyUsage;
using velt::inspect::RevokedEntry;
using velt::inspect::SubjectKeyIdentifier;

constexpr uint32_t kCrlSign = 1u << 6;
constexpr int32_t kRemoveFromCrl = 8;

// The list extensions a complete list's reader knows (RFC 5280 5.2), and
// the entry extensions (5.3); the certificate issuer is an indirect list's,
// which is not read.
constexpr std::string_view kListExtensions[] = {
    "2.5.29.35",          // authorityKeyIdentifier
    "2.5.29.18",          // issuerAltName
    "2.5.29.20",          // cRLNumber
    "2.5.29.28",          // issuingDistributionPoint
    "2.5.29.46",          // freshestCRL
    "1.3.6.1.5.5.7.1.1",  // authorityInfoAccess
};
constexpr std::string_view kEntryExtensions[] = {
    "2.5.29.21",  // cRLReason
    "2.5.29.23",  // holdInstructionCode
    "2.5.29.24",  // invalidityDate
};

template <size_t N>
bool known(const std::string_view (&table)[N], const std::string& oid) {
  for (std::string_view k : table)
    if (k == oid) return true;
  return false;
}

// The first critical extension of the list or of its entries that the
// reader does not know: its component path, or "".
std::string unknownCritical(const Crl& list) {
  for (size_t i = 0; i < list.extensions.size(); ++i) {
    const Extension& e = list.extensions[i];
    if (e.critical && !known(kListExtensions, e.oid))
      return "tbsCertList.crlExtensions[" + std::to_string(i) + "]";
  }
  for (size_t i = 0; i < list.revoked.size(); ++i)
    for (size_t j = 0; j < list.revoked[i].extensions.size(); ++j) {
      const Extension& e = list.revoked[i].extensions[j];
      if (e.critical && !known(kEntryExtensions, e.oid))
        return "tbsCertList.revokedCertificates[" + std::to_string(i) + "].crlEntryExtensions[" +
               std::to_string(j) + "]";
    }
  return "";
}

template <typename T>
const T* valueOf(const std::vector<Extension>& extensions) {
  for (const Extension& e : extensions)
    if (const T* value = std::get_if<T>(&e.value)) return value;
  return nullptr;
}

bool isCa(const Certificate& c) {
  const BasicConstraints* bc = valueOf<BasicConstraints>(c.extensions);
  return bc && bc->cA;
}

// Whether the list's key identifier, when it and the issuer's are given,
// names another key: then the list is another key's, not this issuer's.
bool otherKey(const Crl& list, const Certificate& issuer) {
  const AuthorityKeyIdentifier* aki = valueOf<AuthorityKeyIdentifier>(list.extensions);
  const SubjectKeyIdentifier* ski = valueOf<SubjectKeyIdentifier>(issuer.extensions);
  return aki && aki->keyIdentifier && ski && *aki->keyIdentifier != ski->keyIdentifier;
}

// Whether the list is a complete, direct one whose scope holds the
// certificate (RFC 5280 6.3.3 (b)).
bool covers(const Crl& list, const Certificate& certificate, const Certificate& issuer) {
  if (list.deltaCrlIndicator) return false;
  if (!sameName(list.issuer, certificate.issuer) || otherKey(list, issuer)) return false;
  if (!list.issuingDistributionPoint) return true;
  const velt::inspect::IssuingDistributionPoint& idp = *list.issuingDistributionPoint;
  if (idp.indirectCRL || idp.onlyContainsAttributeCerts) return false;
  if (idp.onlyContainsUserCerts && isCa(certificate)) return false;
  if (idp.onlyContainsCACerts && !isCa(certificate)) return false;
  return true;
}

const RevokedEntry* entryOf(const Crl& list, const Certificate& certificate) {
  for (const RevokedEntry& entry : list.revoked)
    if (entry.serialNumber.hex == certificate.serialNumber.hex) return &entry;
  return nullptr;
}

std::string listName(const Crl& list) {
  std::string name = "the list of " + list.issuer.rfc4514;
  if (list.crlNumber) name += " number " + list.crlNumber->decimal().value_or(list.crlNumber->hex);
  return name;
}

// A fault of a list: it lies in none of the certificate's components.
Fault fault(size_t index, std::string code, std::string message) {
  return Fault{index, std::move(code), std::move(message), "", -1};
}

// The list checked for use at now: its signature, its signer's key usage,
// its dates and its critical extensions.
std::optional<Fault> checkList(const Crl& list, size_t index, const Certificate& issuer,
                               int64_t now) {
  const std::string name = listName(list);
  const std::string signature = checkSignature(list, issuer, SignatureRules::kPath);
  if (!signature.empty())
    return fault(index, "crl-bad-signature",
                 name + " does not verify with " + issuer.subject.rfc4514 + "'s key (" + signature + ")");
  const KeyUsage* usage = valueOf<KeyUsage>(issuer.extensions);
  if (usage && !(usage->bits & kCrlSign))
    return fault(index, "crl-issuer-not-crl-signer",
                 issuer.subject.rfc4514 + "'s keyUsage does not hold cRLSign, which " + name + " needs");
  if (list.thisUpdate.unixSeconds > now)
    return fault(index, "crl-not-yet-valid",
                 name + " is issued at " + velt::inspect::timeText(list.thisUpdate) +
                     ", after the time of validation");
  if (list.nextUpdate && list.nextUpdate->unixSeconds <= now)
    return fault(index, "crl-expired",
                 name + " was to be replaced at " + velt::inspect::timeText(*list.nextUpdate));
  const std::string critical = unknownCritical(list);
  if (!critical.empty())
    return fault(index, "crl-unknown-critical-extension",
                 name + " carries a critical extension this reader does not know, at " + critical);
  return std::nullopt;
}

}  // namespace

std::optional<Fault> checkRevocation(const std::vector<const Certificate*>& path,
                                     const std::vector<const Crl*>& lists, int64_t now) {
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const Certificate& certificate = *path[i];
    const Certificate& issuer = *path[i + 1];
    for (const Crl* list : lists) {
      if (!covers(*list, certificate, issuer)) continue;
      if (auto bad = checkList(*list, i, issuer, now)) return bad;
      const RevokedEntry* entry = entryOf(*list, certificate);
      // removeFromCRL belongs in delta lists; in a complete one it lifts
      // nothing and names no revocation either.
      if (!entry || entry->reasonCode == kRemoveFromCrl) continue;
      std::string message = "revoked at " + velt::inspect::timeText(entry->revocationDate) + " by " +
                            listName(*list);
      if (entry->reasonCode >= 0)
        message += ", reason " + std::string(velt::inspect::crlReasonText(entry->reasonCode)) +
                   " (code " + std::to_string(entry->reasonCode) + ")";
      else
        message += ", no reason given";
      return faultAt(i, certificate, Component::kSerialNumber, "revoked", message);
    }
  }
  return std::nullopt;
}

}  // namespace velt::verify
