// The Windows test run expects the process's active ANSI code page to be 936
// (GBK): string conversion to and from CP_ACP is tested against GB octets.
// Under wine the code page follows the locale (LC_ALL=zh_CN.UTF-8); this
// program fails when the setting did not take, so no later result is read
// under the wrong code page.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

constexpr UINT kExpectedCodePage = 936;

// "中文" in GBK and in UTF-16.
constexpr char kGbText[] = "\xD6\xD0\xCE\xC4";
constexpr wchar_t kWideText[] = L"\x4E2D\x6587";

bool convertsGbText() {
  wchar_t wide[8] = {};
  const int wideCount = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, kGbText, -1, wide, 8);
  if (wideCount != 3 || std::wcscmp(wide, kWideText) != 0) {
    std::fprintf(stderr, "CP_ACP -> UTF-16 of D6 D0 CE C4 gave %d units\n", wideCount);
    return false;
  }
  char narrow[8] = {};
  const int narrowCount = WideCharToMultiByte(CP_ACP, 0, kWideText, -1, narrow, 8, nullptr, nullptr);
  if (narrowCount != 5 || std::memcmp(narrow, kGbText, 5) != 0) {
    std::fprintf(stderr, "UTF-16 -> CP_ACP of U+4E2D U+6587 gave %d bytes\n", narrowCount);
    return false;
  }
  return true;
}

}  // namespace

int main() {
  const UINT acp = GetACP();
  std::printf("active ANSI code page: %u\n", acp);
  if (acp != kExpectedCodePage) {
    std::fprintf(stderr,
                 "expected ANSI code page %u; run under wine with LC_ALL=zh_CN.UTF-8 "
                 "(and the zh_CN.UTF-8 locale generated: scripts/install-deps.sh)\n",
                 kExpectedCodePage);
    return 1;
  }
  if (!convertsGbText()) {
    return 1;
  }
  std::printf("GBK conversion through CP_ACP works\n");
  return 0;
}
