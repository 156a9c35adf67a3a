// The public suffix of a DNS name, by the ICANN section of the public
// suffix list compiled into the library at build time (rules, wildcard
// rules and exceptions, internationalised rules in their xn-- form).
#pragma once

#include <cstddef>
#include <string_view>

namespace velt::lint {

// Whether the table is there (the build found the list).
bool havePublicSuffixes();

// The number of labels at the right end of name (lower case, no trailing
// dot) that form its public suffix by the list's rules; 0 when no rule
// matches, not even its top-level label.
size_t publicSuffixLabels(std::string_view name);

}  // namespace velt::lint
