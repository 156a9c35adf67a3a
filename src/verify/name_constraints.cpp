// Name constraints (RFC 5280 4.2.1.10, 6.1.3 (b) and (c)) for dNSName,
// rfc822Name, uniformResourceIdentifier, iPAddress and directoryName. Each
// issuer's constraints are checked on their own, which is the same as
// checking against the intersection 6.1.4 (g) builds. A constraint on any
// other form (otherName, x400Address, ediPartyName, registeredID) over a
// certificate holding a name of that form is refused, as the RFC asks of
// a form the application does not process; so is a subtree with minimum
// or maximum other than their defaults.
#include <arpa/inet.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "path_checks.h"

namespace velt::verify {
namespace {

using velt::inspect::GeneralName;
using velt::inspect::GeneralSubtree;
using velt::inspect::Name;
using velt::inspect::NameConstraints;
using Kind = GeneralName::Kind;

constexpr const char* kEmailAddress = "1.2.840.113549.1.9.1";
// The most comparisons of names with subtrees one issuer's constraints may
// ask for over one certificate: a million names against a million subtrees
// would otherwise take hours.
constexpr uint64_t kMaxNameChecks = uint64_t{1} << 20;

// DNS names and the hosts of addresses and URIs compare without regard
// to ASCII case: they are IA5 text, internationalised labels as A-labels.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string withoutRootDot(std::string s) {
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// A host within a domain constraint: equal, or with labels added on the
// left; a constraint written with a leading dot takes only the hosts
// below it; the empty constraint takes every host.
bool hostWithin(const std::string& hostRaw, const std::string& baseRaw) {
  const std::string host = withoutRootDot(lower(hostRaw));
  const std::string base = withoutRootDot(lower(baseRaw));
  if (base.empty()) return true;
  if (base.front() == '.') return host.size() > base.size() && endsWith(host, base);
  return host == base || (host.size() > base.size() && endsWith(host, "." + base));
}

// For an excluded subtree a wildcard name counts as every name it stands
// for: "*.example.com" is excluded by "a.example.com" (the wildcard's one
// label standing for "a"). Under a leading-dot constraint hostWithin
// already answers for the wildcard.
bool dnsMayFallWithin(const std::string& name, const std::string& baseRaw) {
  if (hostWithin(name, baseRaw)) return true;
  const std::string base = withoutRootDot(lower(baseRaw));
  if (name.compare(0, 2, "*.") != 0 || base.empty() || base.front() == '.') return false;
  const size_t dot = base.find('.');
  return dot != std::string::npos && dot > 0 &&
         withoutRootDot(lower(name.substr(1))) == base.substr(dot);
}

// rfc822Name constraints: a whole mailbox (its local part compared
// exactly, its host without regard to case), a host (every mailbox at
// it), or ".domain" (every mailbox at a host below it).
bool emailWithin(const std::string& address, const std::string& base) {
  const size_t at = address.rfind('@');
  if (at == std::string::npos) return false;
  const std::string host = lower(address.substr(at + 1));
  const size_t baseAt = base.rfind('@');
  if (baseAt != std::string::npos)
    return address.substr(0, at) == base.substr(0, baseAt) && host == lower(base.substr(baseAt + 1));
  if (!base.empty() && base.front() == '.') return host.size() > base.size() && endsWith(host, lower(base));
  return host == lower(base);
}

// The host of a URI with an authority ("scheme://user@host:port/path");
// empty when there is none or it is an IP address, which RFC 5280 asks to
// refuse under a URI constraint.
std::string uriHost(const std::string& uri) {
  const size_t colon = uri.find(':');
  if (colon == std::string::npos || colon == 0 || uri.compare(colon + 1, 2, "//") != 0) return "";
  const size_t start = colon + 3;
  const size_t end = uri.find_first_of("/?#", start);
  std::string authority = uri.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const size_t userinfo = authority.rfind('@');
  if (userinfo != std::string::npos) authority.erase(0, userinfo + 1);
  if (authority.empty() || authority.front() == '[') return "";
  const size_t port = authority.find(':');
  if (port != std::string::npos) authority.erase(port);
  unsigned char v4[4];
  if (inet_pton(AF_INET, authority.c_str(), v4) == 1) return "";
  return authority;
}

// URI constraints on the host: "host" that host alone, ".domain" the
// hosts below it (RFC 5280 4.2.1.10).
bool uriWithin(const std::string& uri, const std::string& base, bool* unusable) {
  const std::string host = uriHost(uri);
  if (host.empty()) {
    *unusable = true;
    return false;
  }
  if (!base.empty() && base.front() == '.') return hostWithin(host, base);
  return withoutRootDot(lower(host)) == withoutRootDot(lower(base));
}

// An address's octets from its text; empty when it is none.
std::vector<unsigned char> octetsOf(const std::string& text) {
  unsigned char buffer[16];
  if (inet_pton(AF_INET, text.c_str(), buffer) == 1) return {buffer, buffer + 4};
  if (inet_pton(AF_INET6, text.c_str(), buffer) == 1) return {buffer, buffer + 16};
  return {};
}

// The mask of an iPAddress constraint: "/24" as the model writes a
// prefix; empty when it does not read, or is none of the prefixes RFC 5280
// 4.2.1.10 asks for (CIDR, RFC 4632): the model writes another mask as an
// address ("/255.0.255.0"), and browsers and pyca/cryptography refuse it.
std::vector<unsigned char> maskOf(const std::string& text, size_t octets) {
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos ||
      std::stoul(text) > octets * 8)
    return {};
  std::vector<unsigned char> mask(octets, 0);
  for (size_t bit = 0; bit < std::stoul(text); ++bit)
    mask[bit / 8] = static_cast<unsigned char>(mask[bit / 8] | (0x80 >> (bit % 8)));
  return mask;
}

// An address within "network/prefix": the same family, and the same octets
// where the mask has ones. IPv4 and IPv6 never meet: an IPv4 address is
// outside every IPv6 subtree, an IPv4-mapped IPv6 address included.
bool ipWithin(const std::string& address, const std::string& base, bool* unusable) {
  const size_t slash = base.find('/');
  const std::vector<unsigned char> a = octetsOf(address);
  const std::vector<unsigned char> net =
      slash == std::string::npos ? std::vector<unsigned char>() : octetsOf(base.substr(0, slash));
  const std::vector<unsigned char> mask =
      net.empty() ? std::vector<unsigned char>() : maskOf(base.substr(slash + 1), net.size());
  if (a.empty() || mask.empty()) {
    *unusable = true;
    return false;
  }
  if (a.size() != net.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] & mask[i]) != (net[i] & mask[i])) return false;
  return true;
}

bool processed(Kind k) {
  return k == Kind::kDnsName || k == Kind::kIpAddress || k == Kind::kRfc822Name ||
         k == Kind::kDirectoryName || k == Kind::kUniformResourceIdentifier;
}

// One name of the certificate: its form, the value to compare and where
// it stands.
struct Subject {
  Kind kind;
  const Name* directory;
  std::string text;
  Component component;  // kSubject, or kCertificate for the subjectAltName
  int extension;        // the subjectAltName's index, -1 for the subject
};

bool within(const Subject& n, const GeneralName& base, bool excluded, bool* unusable) {
  switch (n.kind) {
    case Kind::kDnsName:
      return excluded ? dnsMayFallWithin(n.text, base.text) : hostWithin(n.text, base.text);
    case Kind::kRfc822Name: return emailWithin(n.text, base.text);
    case Kind::kUniformResourceIdentifier: return uriWithin(n.text, base.text, unusable);
    case Kind::kIpAddress: return ipWithin(n.text, base.text, unusable);
    case Kind::kDirectoryName: return nameWithin(*n.directory, base.directoryName());
    default: return false;
  }
}

Fault faultOf(size_t index, const Certificate& c, const Subject& n, std::string code,
              std::string message) {
  return n.extension < 0
             ? faultAt(index, c, n.component, std::move(code), std::move(message))
             : faultAtExtension(index, c, static_cast<size_t>(n.extension), std::move(code),
                                std::move(message));
}

std::string shown(const Subject& n) { return n.directory ? n.directory->rfc4514 : n.text; }

}  // namespace

std::optional<Fault> nameConstraintFault(size_t index, const Certificate& certificate,
                                         const NameConstraints& constraints) {
  std::vector<Subject> names;
  if (!certificate.subject.rdns.empty())
    names.push_back({Kind::kDirectoryName, &certificate.subject, "", Component::kSubject, -1});
  for (const auto& rdn : certificate.subject.rdns)
    for (const auto& attribute : rdn)
      if (attribute.oid == kEmailAddress && attribute.value)
        names.push_back({Kind::kRfc822Name, nullptr, *attribute.value, Component::kSubject, -1});
  const int san = extensionIndex(certificate, oids::kSubjectAltName);
  if (san >= 0) {
    const auto* alt = std::get_if<velt::inspect::AltNames>(
        &certificate.extensions[static_cast<size_t>(san)].value);
    if (alt)
      for (const GeneralName& g : alt->names)
        names.push_back({g.kind, g.kind == Kind::kDirectoryName ? &g.directoryName() : nullptr,
                         g.text, Component::kCertificate, san});
  }

  const std::vector<GeneralSubtree> none;
  const auto& permitted = constraints.permitted ? *constraints.permitted : none;
  const auto& excluded = constraints.excluded ? *constraints.excluded : none;
  if (static_cast<uint64_t>(names.size()) * (permitted.size() + excluded.size()) > kMaxNameChecks)
    return faultAt(index, certificate, Component::kCertificate, "budget-exhausted",
                   "more than " + std::to_string(kMaxNameChecks) +
                       " comparisons of names with name constraints");
  for (const auto* list : {&permitted, &excluded})
    for (const GeneralSubtree& s : *list)
      if (s.minimum != 0 || s.maximum)
        return faultAt(index, certificate, Component::kCertificate, "unsupported-name-constraints",
                       "a subtree with minimum or maximum");

  for (const Subject& n : names) {
    bool constrained = false;
    bool allowed = false;
    for (const auto* list : {&permitted, &excluded}) {
      for (const GeneralSubtree& s : *list) {
        if (s.base.kind != n.kind) continue;
        if (!processed(n.kind))
          return faultOf(index, certificate, n, "unsupported-name-constraints",
                         "constraints on a name form not processed (" + n.text + ")");
        bool unusable = false;
        const bool in = within(n, s.base, list == &excluded, &unusable);
        if (unusable)
          return faultOf(index, certificate, n, "name-constraints-violated",
                         "the name " + shown(n) + " cannot be held to the constraint " +
                             s.base.text);
        if (list == &permitted) {
          constrained = true;
          allowed = allowed || in;
        } else if (in) {
          return faultOf(index, certificate, n, "name-constraints-violated",
                         "the name " + shown(n) + " is excluded");
        }
      }
    }
    if (constrained && !allowed)
      return faultOf(index, certificate, n, "name-constraints-violated",
                     "the name " + shown(n) + " is not permitted");
  }
  return std::nullopt;
}

}  // namespace velt::verify
