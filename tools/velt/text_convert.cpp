// The library's texts to UTF-8 through the core's code-page services
// (primitives/codepage.h): the active ANSI code page, which is the GB code
// page on the systems the library serves and stands for it elsewhere.
#include "velt/text_convert.h"

#include <cstdint>
#include <vector>

#include "primitives/codepage.h"

namespace velt_tool {
namespace {

bool isAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

std::string utf8Text(std::string_view libraryText) {
  if (isAscii(libraryText)) return std::string(libraryText);
  // Lengths of the code-page services are 32-bit; no text the library
  // gives comes near.
  if (libraryText.size() > (size_t{1} << 28)) return sanitizeUtf8(libraryText);
  const auto count = static_cast<int32_t>(libraryText.size());
  // A GB octet sequence gives at most one UTF-16 unit per octet, and a unit
  // at most three UTF-8 octets (a surrogate pair four for its two units).
  std::vector<uint8_t> wide(2 * libraryText.size());
  const int32_t units = velt::multiByteToWide(
      velt::kCodePageActive, reinterpret_cast<const uint8_t*>(libraryText.data()), count,
      wide.data(), count);
  if (units <= 0) return sanitizeUtf8(libraryText);
  std::string utf8(3 * static_cast<size_t>(units), '\0');
  const int32_t written =
      velt::wideToMultiByte(velt::kCodePageUtf8, wide.data(), units,
                            reinterpret_cast<uint8_t*>(&utf8[0]), static_cast<int32_t>(utf8.size()));
  if (written <= 0) return sanitizeUtf8(libraryText);
  utf8.resize(static_cast<size_t>(written));
  return sanitizeUtf8(utf8);
}

std::string terminalText(std::string_view libraryText) {
#if defined(_WIN32)
  // The Windows console shows the active code page as it stands.
  return std::string(libraryText);
#else
  return utf8Text(libraryText);
#endif
}

}  // namespace velt_tool
