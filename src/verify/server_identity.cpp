// The server identity (RFC 6125, RFC 9525): the reference name against the
// subjectAltName alone, never the subject's common name. DNS names compare
// without regard to ASCII case, internationalised ones as their A-labels;
// a wildcard is a whole left-most label "*" standing for exactly one label,
// and never over fewer than two labels ("*.com" matches nothing). An IP
// address matches iPAddress entries only, by its octets.
#include <arpa/inet.h>

#include <cstring>
#include <string>
#include <vector>

#include "velt/verify.h"

namespace velt::verify {
namespace {

using velt::inspect::GeneralName;

// The address's octets (4 or 16), or empty when text is no IP address.
std::vector<unsigned char> addressOctets(const std::string& text) {
  unsigned char buffer[16];
  if (inet_pton(AF_INET, text.c_str(), buffer) == 1) return {buffer, buffer + 4};
  if (inet_pton(AF_INET6, text.c_str(), buffer) == 1) return {buffer, buffer + 16};
  return {};
}

std::string lower(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool labelsWellFormed(const std::string& name, bool allowWildcard) {
  if (name.empty() || name.size() > 253) return false;
  size_t start = 0;
  for (;;) {
    const size_t dot = name.find('.', start);
    const std::string label = name.substr(start, dot == std::string::npos ? std::string::npos
                                                                          : dot - start);
    if (label.empty() || label.size() > 63) return false;
    const bool wildcard = allowWildcard && start == 0 && label == "*";
    if (!wildcard) {
      for (char c : label) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
      }
      if (label.front() == '-' || label.back() == '-') return false;
    }
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}

bool dnsMatches(const std::string& presentedRaw, const std::string& reference) {
  std::string presented = lower(presentedRaw);
  if (!presented.empty() && presented.back() == '.') presented.pop_back();
  if (!labelsWellFormed(presented, true)) return false;
  if (presented.compare(0, 2, "*.") != 0) return presented == reference;
  const std::string suffix = presented.substr(1);  // ".example.com"
  if (suffix.find('.', 1) == std::string::npos) return false;  // "*.com"
  if (reference.size() <= suffix.size()) return false;
  if (reference.compare(reference.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  const std::string first = reference.substr(0, reference.size() - suffix.size());
  return !first.empty() && first.find('.') == std::string::npos;
}

}  // namespace

bool matchesServerName(const Certificate& certificate, const std::string& name) {
  const std::vector<unsigned char> address = addressOctets(name);
  std::string reference = lower(name);
  if (address.empty()) {
    if (!reference.empty() && reference.back() == '.') reference.pop_back();
    if (!labelsWellFormed(reference, false)) return false;
  }
  for (const auto& extension : certificate.extensions) {
    const auto* alt = std::get_if<velt::inspect::AltNames>(&extension.value);
    if (extension.oid != "2.5.29.17" || !alt) continue;
    for (const GeneralName& g : alt->names) {
      if (address.empty() && g.kind == GeneralName::Kind::kDnsName) {
        if (dnsMatches(g.text, reference)) return true;
      } else if (!address.empty() && g.kind == GeneralName::Kind::kIpAddress) {
        if (addressOctets(g.text) == address) return true;
      }
    }
  }
  return false;
}

}  // namespace velt::verify
