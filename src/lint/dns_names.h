// The rules of a DNS name's text (RFC 1034 and 1035, as RFC 5280 4.2.1.6
// and the Baseline Requirements 7.1.4.2 take them) and of a URI's scheme
// (RFC 3986), shared by the families that apply them to different names.
#pragma once

#include <string>
#include <string_view>

namespace velt::lint {

enum class DnsProblem {
  kTooLong,       // more than 253 characters
  kLabelTooLong,  // a label of more than 63 characters
  kEmptyLabel,    // two dots in a row, or one at an end
  kBadCharacter,  // a label character other than a letter, a digit or a hyphen
  kWildcardNotLeftmost,  // "*" in a label other than the first
  kWildcardPartial,      // a first label holding "*" and more ("a*.example")
};

// Why name breaks the rule, "" when it keeps it. The wildcard "*" as a
// whole first label counts as a label for the other rules.
std::string dnsProblem(std::string_view name, DnsProblem problem);

// Whether text begins with a URI scheme: ALPHA *( ALPHA / DIGIT / "+" /
// "-" / "." ) ":".
bool hasUriScheme(std::string_view text);

// Whether name is a fully qualified domain name: two labels or more, each
// of letters, digits and hyphens, not beginning or ending with a hyphen; a
// trailing dot allowed. leadingDot: ".example.com" (a domain in a name
// constraint) is one too.
bool isFqdn(std::string_view name, bool leadingDot = false);

// Whether host is an IPv4 address in dotted decimal or a bracketed IP
// literal ("[2001:db8::1]").
bool isIpHost(std::string_view host);

// The host of a URI with an authority ("scheme://user@host:port/..."),
// false when the URI has no authority.
bool uriHost(std::string_view uri, std::string_view& host);

// Whether text is a mailbox as RFC 5280 4.2.1.6 takes RFC 5322's
// addr-spec: a local part and a domain joined by "@", no spaces, no angle
// brackets or display name.
bool isMailbox(std::string_view text);

}  // namespace velt::lint
