// The whole certificate for a person (velt info): aligned sections, UTF-8
// texts, times in UTC, every extension decoded; a rejected certificate as
// its code, meaning, component path and offset. A request is shown in the
// same forms, its kind first (as a precertificate's is).
#pragma once

#include <string>

#include "velt/layers.h"

namespace velt_tool {

// label: the certificate's name in messages (file, with [index] in a bundle).
std::string certificateText(const std::string& label, const Inspection& inspection);

}  // namespace velt_tool
