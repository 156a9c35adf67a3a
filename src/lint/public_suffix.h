// The public suffix of a DNS name, by the ICANN section of the public
// suffix list compiled into the library at build time (rules, wildcard
// rules and exceptions, internationalised rules in their xn-- form).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velt::lint {

// Whether the table is there (the build found the list).
bool havePublicSuffixes();

// The number of labels at the right end of name (lower case, no trailing
// dot) that form its public suffix by the list's rules; 0 when no rule
// matches, not even its top-level label.
size_t publicSuffixLabels(std::string_view name);

// A DNS name in lower case without a trailing dot, its labels (views of
// text: a DomainName is not copied), and how many of them at the right
// form its public suffix: found by the list, or given when known.
struct DomainName {
  explicit DomainName(std::string_view name);
  DomainName(std::string_view name, size_t suffixLabels);
  DomainName(const DomainName&) = delete;
  DomainName& operator=(const DomainName&) = delete;

  // The label just left of the public suffix, "" when there is none.
  std::string_view registrable() const {
    return suffix && suffix < labels.size() ? labels[labels.size() - suffix - 1] : std::string_view();
  }

  std::string text;
  std::vector<std::string_view> labels;
  size_t suffix = 0;  // labels of the public suffix
};

}  // namespace velt::lint
