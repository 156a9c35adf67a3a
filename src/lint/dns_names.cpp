/*
 * Text tests on names, hosts, mailboxes and URIs that need no lookup. The tests of names and of
 * dotted IPv4 hosts first cut the text at its dots with labelsOf, then judge the labels one by
 * one; isMailbox hands the part after its "@" to isFqdn. A caller with a URI takes its host out
 * with uriHost first and can then ask isIpHost about it. No state is kept between calls.
 */
#include "lint/dns_names.h"

#include <vector>

namespace velt::lint {
namespace {

bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

// n dots give n + 1 labels, empty ones included: "a..b" gives "a", "" and "b", and an empty name
// gives one empty label, so the result is never empty. The labels are views into name and live no
// longer than its text.
std::vector<std::string_view> labelsOf(std::string_view name) {
  std::vector<std::string_view> labels;
  size_t start = 0;
  for (;;) {
    const size_t dot = name.find('.', start);
    labels.push_back(name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return labels;
}

}  // namespace

std::string dnsProblem(std::string_view name, DnsProblem problem) {
  // Length belongs to the whole name, so it is settled before the split into labels.
  if (problem == DnsProblem::kTooLong)
    return name.size() > 253 ? std::to_string(name.size()) + " characters" : "";
  const std::vector<std::string_view> labels = labelsOf(name);
  for (size_t i = 0; i < labels.size(); ++i) {
    const std::string_view label = labels[i];
    switch (problem) {
      case DnsProblem::kLabelTooLong:
        if (label.size() > 63) return "a label of " + std::to_string(label.size()) + " characters";
        break;
      case DnsProblem::kEmptyLabel:
        if (label.empty()) return "an empty label";
        break;
      case DnsProblem::kBadCharacter:
        // Only a whole "*" in first place is let through; in "a*.example" the star is still
        // reported as a bad character.
        if (i == 0 && label == "*") break;
        for (char c : label)
          if (!letter(c) && !digit(c) && c != '-') return "a label with the character '" + std::string(1, c) + "'";
        break;
      case DnsProblem::kWildcardNotLeftmost:
        if (i > 0 && label.find('*') != std::string_view::npos) return "a wildcard beyond the first label";
        break;
      case DnsProblem::kWildcardPartial:
        if (i == 0 && label != "*" && label.find('*') != std::string_view::npos)
          return "a first label with a wildcard and more";
        break;
      case DnsProblem::kTooLong:
        break;
    }
  }
  return "";
}

bool isFqdn(std::string_view name, bool leadingDot) {
  if (leadingDot && !name.empty() && name[0] == '.') name.remove_prefix(1);
  // One trailing dot goes before the length is measured, so 253 counts the name without it. A
  // second one stays and leaves an empty label, which fails below.
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  if (name.empty() || name.size() > 253) return false;
  const std::vector<std::string_view> labels = labelsOf(name);
  if (labels.size() < 2) return false;
  for (std::string_view label : labels) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!letter(c) && !digit(c) && c != '-') return false;
  }
  return true;
}

bool isIpHost(std::string_view host) {
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    for (char c : host.substr(1, host.size() - 2))
      if (!digit(c) && !((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) && c != ':' && c != '.') return false;
    return true;
  }
  const std::vector<std::string_view> parts = labelsOf(host);
  if (parts.size() != 4) return false;
  for (std::string_view p : parts) {
    // Three digits at most keep v at 999 or below, so it cannot overflow before the test against
    // 255.
    if (p.empty() || p.size() > 3) return false;
    int v = 0;
    for (char c : p) {
      if (!digit(c)) return false;
      v = v * 10 + (c - '0');
    }
    if (v > 255) return false;
  }
  return true;
}

bool uriHost(std::string_view uri, std::string_view& host) {
  const size_t colon = uri.find(':');
  if (colon == std::string_view::npos || uri.substr(colon + 1, 2) != "//") return false;
  std::string_view authority = uri.substr(colon + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  const size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  // A bracketed literal holds colons of its own, so it ends at its "]" and not at the first colon;
  // the brackets stay in host, as isIpHost expects them.
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    host = authority.substr(0, close == std::string_view::npos ? authority.size() : close + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  return true;
}

bool isMailbox(std::string_view text) {
  const size_t at = text.rfind('@');
  if (at == std::string_view::npos || at == 0 || at + 1 >= text.size()) return false;
  for (char c : text)
    if (c == ' ' || c == '<' || c == '>' || static_cast<unsigned char>(c) < 0x21 || c == 0x7F) return false;
  const std::string_view domain = text.substr(at + 1);
  return isFqdn(domain) || (domain.size() > 2 && domain.front() == '[' && domain.back() == ']');
}

bool hasUriScheme(std::string_view text) {
  if (text.empty() || !letter(text[0])) return false;
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ':') return true;
    if (!letter(c) && !digit(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

}  // namespace velt::lint
