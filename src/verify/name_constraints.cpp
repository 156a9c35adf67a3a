// Name constraints (RFC 5280 4.2.1.10, 6.1.3 (b) and (c)) for the forms
// the web uses: dNSName, iPAddress, rfc822Name and directoryName. Each
// issuer's constraints are checked on their own, which is the same as
// checking against the intersection 6.1.4 (g) builds. A constraint on any
// other form (or with minimum or maximum other than their defaults) over
// a certificate holding a name of that form is refused, as the RFC asks
// of a form the application does not process.
#include <arpa/inet.h>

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

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A DNS name within a dNSName constraint: equal, or with labels added on
// the left; a constraint written with a leading dot takes only the names
// below it; the empty constraint takes every name.
bool dnsWithin(const std::string& nameRaw, const std::string& baseRaw) {
  std::string name = lower(nameRaw);
  std::string base = lower(baseRaw);
  if (!name.empty() && name.back() == '.') name.pop_back();
  if (!base.empty() && base.back() == '.') base.pop_back();
  if (base.empty()) return true;
  if (base.front() == '.') return name.size() > base.size() && endsWith(name, base);
  return name == base || (name.size() > base.size() && endsWith(name, "." + base));
}

// For an excluded subtree a wildcard name counts as every name it stands
// for: "*.example.com" is excluded by "a.example.com".
bool dnsMayFallWithin(const std::string& name, const std::string& base) {
  if (dnsWithin(name, base)) return true;
  if (name.compare(0, 2, "*.") != 0) return false;
  const std::string b = lower(base.front() == '.' ? base.substr(1) : base);
  const size_t dot = b.find('.');
  return dot != std::string::npos && dot > 0 && lower(name.substr(1)) == b.substr(dot);
}

// rfc822Name constraints: a whole mailbox, a host, or ".domain" for the
// hosts below it.
bool emailWithin(const std::string& address, const std::string& base) {
  const size_t at = address.rfind('@');
  if (at == std::string::npos) return false;
  const std::string host = lower(address.substr(at + 1));
  if (base.find('@') != std::string::npos) {
    const size_t bat = base.rfind('@');
    return address.substr(0, at) == base.substr(0, bat) && host == lower(base.substr(bat + 1));
  }
  if (!base.empty() && base.front() == '.') return endsWith(host, lower(base)) && host.size() > base.size();
  return host == lower(base);
}

// An address's octets from its text; empty when it is none.
std::vector<unsigned char> octetsOf(const std::string& text) {
  unsigned char buffer[16];
  if (inet_pton(AF_INET, text.c_str(), buffer) == 1) return {buffer, buffer + 4};
  if (inet_pton(AF_INET6, text.c_str(), buffer) == 1) return {buffer, buffer + 16};
  return {};
}

// "10.0.0.0/8" against an address; false (and *unreadable set) for a
// constraint that does not read as address and prefix.
bool ipWithin(const std::string& address, const std::string& base, bool* unreadable) {
  const size_t slash = base.find('/');
  const std::vector<unsigned char> a = octetsOf(address);
  const std::vector<unsigned char> net = octetsOf(base.substr(0, slash));
  if (slash == std::string::npos || net.empty() || a.empty()) {
    *unreadable = true;
    return false;
  }
  const std::string prefixText = base.substr(slash + 1);
  if (prefixText.empty() || prefixText.size() > 3 ||
      prefixText.find_first_not_of("0123456789") != std::string::npos) {
    *unreadable = true;
    return false;
  }
  const size_t prefix = std::stoul(prefixText);
  if (prefix > net.size() * 8) {
    *unreadable = true;
    return false;
  }
  if (a.size() != net.size()) return false;
  for (size_t bit = 0; bit < prefix; ++bit) {
    const unsigned char mask = static_cast<unsigned char>(0x80 >> (bit % 8));
    if ((a[bit / 8] & mask) != (net[bit / 8] & mask)) return false;
  }
  return true;
}

bool processed(Kind k) {
  return k == Kind::kDnsName || k == Kind::kIpAddress || k == Kind::kRfc822Name ||
         k == Kind::kDirectoryName;
}

// One name of the certificate: its form and the value to compare.
struct Subject {
  Kind kind;
  const GeneralName* general;  // nullptr for the subject DN and its emails
  const Name* directory;
  std::string text;
};

bool within(const Subject& n, const GeneralName& base, bool excluded, bool* unreadable) {
  switch (n.kind) {
    case Kind::kDnsName:
      return excluded ? dnsMayFallWithin(n.text, base.text) : dnsWithin(n.text, base.text);
    case Kind::kRfc822Name: return emailWithin(n.text, base.text);
    case Kind::kIpAddress: return ipWithin(n.text, base.text, unreadable);
    case Kind::kDirectoryName: return nameWithin(*n.directory, base.directoryName());
    default: return false;
  }
}

}  // namespace

std::optional<std::pair<std::string, std::string>> nameConstraintFault(
    const Certificate& certificate, const NameConstraints& constraints) {
  std::vector<Subject> names;
  if (!certificate.subject.rdns.empty())
    names.push_back({Kind::kDirectoryName, nullptr, &certificate.subject, ""});
  for (const auto& rdn : certificate.subject.rdns)
    for (const auto& attribute : rdn)
      if (attribute.oid == kEmailAddress && attribute.value)
        names.push_back({Kind::kRfc822Name, nullptr, nullptr, *attribute.value});
  for (const auto& extension : certificate.extensions) {
    const auto* alt = std::get_if<velt::inspect::AltNames>(&extension.value);
    if (extension.oid != "2.5.29.17" || !alt) continue;
    for (const GeneralName& g : alt->names)
      names.push_back({g.kind, &g, g.kind == Kind::kDirectoryName ? &g.directoryName() : nullptr,
                       g.text});
  }

  const std::vector<GeneralSubtree> none;
  const auto& permitted = constraints.permitted ? *constraints.permitted : none;
  const auto& excluded = constraints.excluded ? *constraints.excluded : none;
  for (const auto* list : {&permitted, &excluded})
    for (const GeneralSubtree& s : *list)
      if (s.minimum != 0 || s.maximum)
        return std::make_pair(std::string("unsupported-name-constraints"),
                              std::string("a subtree with minimum or maximum"));

  for (const Subject& n : names) {
    bool constrained = false;
    bool allowed = false;
    bool unreadable = false;
    for (const auto* list : {&permitted, &excluded}) {
      for (const GeneralSubtree& s : *list) {
        if (s.base.kind != n.kind) continue;
        if (!processed(n.kind))
          return std::make_pair(std::string("unsupported-name-constraints"),
                                "constraints on a name form not processed (" + n.text + ")");
        const bool in = within(n, s.base, list == &excluded, &unreadable);
        if (unreadable)
          return std::make_pair(std::string("unsupported-name-constraints"),
                                "an iPAddress constraint that does not read: " + s.base.text);
        if (list == &permitted) {
          constrained = true;
          allowed = allowed || in;
        } else if (in) {
          return std::make_pair(std::string("name-constraints-violated"),
                                "the name " + (n.directory ? n.directory->rfc4514 : n.text) +
                                    " is excluded");
        }
      }
    }
    if (constrained && !allowed)
      return std::make_pair(std::string("name-constraints-violated"),
                            "the name " + (n.directory ? n.directory->rfc4514 : n.text) +
                                " is not permitted");
  }
  return std::nullopt;
}

}  // namespace velt::verify
