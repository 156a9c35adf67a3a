// Facts of the values names carry that more than one family reads: whether
// an IP address lies in a block of IANA's special-purpose registries, and
// whether a text is a country code of ISO 3166-1.
#pragma once

#include <string_view>

namespace velt::lint {

// Whether text (an IPv4 address in dotted decimal, or an IPv6 address as
// RFC 4291 writes it) is an address; reserved tells whether it lies in a
// block of the IPv4 or IPv6 Special-Purpose Address Registry.
bool parseIpAddress(std::string_view text, bool& reserved);

// Whether text is a network as "address/prefix" (a name constraint's
// iPAddress as the model writes it); meetsReserved tells whether it shares
// an address with a block of those registries.
bool parseIpNetwork(std::string_view text, bool& meetsReserved);

// Whether code is an ISO 3166-1 alpha-2 code assigned to a country, or XX
// (which the Baseline Requirements allow when no country applies).
bool isCountryCode(std::string_view code);

}  // namespace velt::lint
