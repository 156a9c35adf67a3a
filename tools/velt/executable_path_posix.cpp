// The running executable's path on Linux, from /proc (the other POSIX
// systems velt is not built for give an empty path, and the configured one
// is used).
#include <unistd.h>

#include <vector>

#include "velt/installed_files.h"

namespace velt_tool {

std::string executablePath() {
  std::vector<char> buffer(4096);
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return std::string();
  return std::string(buffer.data(), static_cast<size_t>(n));
}

}  // namespace velt_tool
