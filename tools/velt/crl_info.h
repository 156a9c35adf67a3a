// velt info on an input of revocation lists: each list whole, as text for
// people or as the contract's "crl" object, one per line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velt_tool {

// Shows every list of the file; false when one was rejected (and reported).
bool showCrls(const std::string& file, std::vector<uint8_t>&& octets, bool json);

}  // namespace velt_tool
