// velt(1): the manual page, made from the help texts.
#pragma once

#include <string>

namespace velt_manual {

// The page in man(7) markup; schemaPath is where the JSON Schema is
// installed.
std::string manPage(const std::string& version, const std::string& schemaPath);

}  // namespace velt_manual
