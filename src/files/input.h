// Reading inputs: files, or standard input for "-", never more than a fixed
// number of octets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velt::files {

// No certificate file comes near this; anything larger is refused unread.
constexpr size_t kMaxInputBytes = size_t{64} << 20;

struct InputFile {
  bool ok = false;
  std::vector<uint8_t> bytes;
  std::string error;  // why it could not be read, when !ok
  // The errno value of the failure (EISDIR for a directory, EINVAL for what
  // is not a regular file, EFBIG over the bound), for callers that raise it.
  int errorNumber = 0;
};

// The whole content of path ("-" for standard input), or the reason it could
// not be read: missing, unreadable, a directory, or larger than maxBytes.
InputFile readInput(const std::string& path, size_t maxBytes = kMaxInputBytes);

// The name shown in messages: the path as given, "<stdin>" for "-".
std::string displayName(const std::string& path);

}  // namespace velt::files
