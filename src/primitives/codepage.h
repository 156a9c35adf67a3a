// The platform's code-page services, behind one small interface. Windows
// implements it with MultiByteToWideChar / WideCharToMultiByte
// (codepage_win32.cpp); elsewhere glibc iconv stands in, with the GB code
// page (CP936) as the active ANSI code page (codepage_posix.cpp). Both keep
// the contract the string rendering relies on:
//   - characters the target code page lacks become its default character '?';
//   - invalid UTF-8 and unpaired UTF-16 surrogates are replaced, and nothing
//     beyond the given input is read;
//   - a base character followed by combining marks becomes the precomposed
//     character where the code page has one (e + U+0301 gives the GB octets of
//     U+00E9);
//   - nothing is written beyond the given capacity; when the result would not
//     fit, the conversion fails and returns 0.
// UTF-16 is passed as little-endian octets (the order of the Windows wide
// character), so callers never alias octets as wide characters.
#pragma once

#include <cstdint>

namespace velt {

constexpr uint32_t kCodePageActive = 0;  // the process's active ANSI code page
constexpr uint32_t kCodePageGb = 936;
constexpr uint32_t kCodePageUtf8 = 65001;

// Converts units UTF-16 units (2 * units octets at utf16le) to codePage,
// writing at most capacity octets to out. Returns the octets written, 0 when
// the conversion fails or does not fit. No terminating zero is written.
int32_t wideToMultiByte(uint32_t codePage, const uint8_t* utf16le, int32_t units, uint8_t* out,
                        int32_t capacity);

// Converts count octets of UTF-8 to codePage, writing at most capacity
// octets to out: what multiByteToWide from UTF-8 and then wideToMultiByte
// give, without the UTF-16 between them where the platform can. Returns the
// octets written, 0 when the conversion fails or does not fit.
int32_t utf8ToMultiByte(uint32_t codePage, const uint8_t* utf8, int32_t count, uint8_t* out,
                        int32_t capacity);

// Converts count octets of codePage text to UTF-16, writing at most
// capacityUnits units (2 * capacityUnits octets, little-endian) to out.
// Returns the units written, 0 when the conversion fails or does not fit.
int32_t multiByteToWide(uint32_t codePage, const uint8_t* octets, int32_t count, uint8_t* out,
                        int32_t capacityUnits);

}  // namespace velt
