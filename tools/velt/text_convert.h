// The library's texts are in the GB code page (code page 936, GBK): the
// strings of certificates it converts, the key usage bit names and the dates
// of its renderings. The tool shows them in UTF-8 on Linux terminals and
// writes UTF-8 into every JSON document.
#pragma once

#include <string>
#include <string_view>

#include "inspect/utf8.h"

namespace velt_tool {

// The text for the terminal: converted to UTF-8 on POSIX systems; left as it
// is on Windows, where the console shows the active code page.
std::string terminalText(std::string_view libraryText);

// The text as UTF-8 on every platform, for JSON. Octets that do not decode
// become U+FFFD; the result is always valid UTF-8.
std::string utf8Text(std::string_view libraryText);

using velt::inspect::sanitizeUtf8;

}  // namespace velt_tool
