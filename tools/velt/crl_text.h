// The whole revocation list for a person (velt info): aligned sections as a
// certificate's, every revoked entry one line with its reason and dates
// below it, every extension decoded.
#pragma once

#include <string>

#include "velt/inspect/crl.h"

namespace velt_tool {

std::string crlText(const std::string& label, const velt::inspect::Crl& crl,
                    const velt::inspect::Fingerprints& fingerprints);

}  // namespace velt_tool
