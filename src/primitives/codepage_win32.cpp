// Code-page services on Windows: the system's own conversions. The active
// ANSI code page (CP_ACP) is the one the calling application reads.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <vector>

#include "primitives/codepage.h"

namespace velt {

int32_t wideToMultiByte(uint32_t codePage, const uint8_t* utf16le, int32_t units, uint8_t* out,
                        int32_t capacity) {
  if (units <= 0 || capacity <= 0) return 0;
  std::vector<wchar_t> wide(static_cast<size_t>(units));
  for (int32_t i = 0; i < units; ++i) {
    wide[static_cast<size_t>(i)] =
        static_cast<wchar_t>(utf16le[2 * i] | (static_cast<unsigned>(utf16le[2 * i + 1]) << 8));
  }
  // UTF-8 accepts no flags but 0 (composition means nothing there); every
  // other code page composes a base character and its combining marks where
  // it has the precomposed character, and writes its default character for
  // what it lacks.
  const DWORD flags = codePage == kCodePageUtf8 ? 0 : WC_COMPOSITECHECK;
  const int n = WideCharToMultiByte(codePage, flags, wide.data(), units,
                                    reinterpret_cast<LPSTR>(out), capacity, nullptr, nullptr);
  return n > 0 ? n : 0;
}

int32_t multiByteToWide(uint32_t codePage, const uint8_t* octets, int32_t count, uint8_t* out,
                        int32_t capacityUnits) {
  if (count <= 0 || capacityUnits <= 0) return 0;
  std::vector<wchar_t> wide(static_cast<size_t>(capacityUnits));
  const int n = MultiByteToWideChar(codePage, 0, reinterpret_cast<LPCSTR>(octets), count,
                                    wide.data(), capacityUnits);
  if (n <= 0) return 0;
  for (int i = 0; i < n; ++i) {
    const unsigned unit = static_cast<unsigned>(wide[static_cast<size_t>(i)]);
    out[2 * i] = static_cast<uint8_t>(unit & 0xFF);
    out[2 * i + 1] = static_cast<uint8_t>(unit >> 8);
  }
  return n;
}

// The system converts UTF-8 to another code page through UTF-16 only.
int32_t utf8ToMultiByte(uint32_t codePage, const uint8_t* utf8, int32_t count, uint8_t* out,
                        int32_t capacity) {
  if (count <= 0 || capacity <= 0) return 0;
  std::vector<uint8_t> wide(2 * static_cast<size_t>(count));
  const int32_t units = multiByteToWide(kCodePageUtf8, utf8, count, wide.data(), count);
  return units > 0 ? wideToMultiByte(codePage, wide.data(), units, out, capacity) : 0;
}

}  // namespace velt
