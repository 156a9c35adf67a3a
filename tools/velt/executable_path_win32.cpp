// The running executable's path on Windows, from its module.
#include <windows.h>

#include <filesystem>
#include <vector>

#include "velt/installed_files.h"

namespace velt_tool {

std::string executablePath() {
  std::vector<wchar_t> buffer(32768);
  const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (n == 0 || n >= buffer.size()) return std::string();
  return std::filesystem::path(std::wstring(buffer.data(), n)).u8string();
}

}  // namespace velt_tool
