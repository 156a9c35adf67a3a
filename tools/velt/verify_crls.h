// verify --crl: the revocation lists of each file given, read whole.
#pragma once

#include <string>
#include <vector>

#include "velt/inspect/crl.h"

namespace velt_tool {

// Every list of every file, appended to out; false with error set when a
// file cannot be read, holds no list, or holds one that does not decode.
bool readCrls(const std::vector<std::string>& files, std::vector<velt::inspect::Crl>& out,
              std::string& error);

}  // namespace velt_tool
