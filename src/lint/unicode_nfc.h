// Unicode normalisation form C (UAX #15) of code points, on the character
// database's canonical decompositions, combining classes and composition
// exclusions, compiled into the library at build time from Debian's
// unicode-data package; without them the lints that ask are left out.
#pragma once

#include <cstdint>
#include <vector>

namespace velt::lint {

// Whether the tables are there (the build found the character database).
bool haveNormalization();

// Whether the code points are in normalisation form C: the canonical
// decomposition, put in canonical order and composed again, gives them back.
bool isNfc(const std::vector<uint32_t>& text);

}  // namespace velt::lint
