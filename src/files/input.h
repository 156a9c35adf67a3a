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

// Whether a FIFO or a character device is read (an input named by the user,
// read as standard input is) or refused unopened (a file found in a
// folder, which must never make a scan wait).
enum class Streams { kRead, kRefuse };

// The whole content of path ("-" for standard input), or the reason it could
// not be read: missing, unreadable, a directory, a socket, a block device,
// a stream refused, or larger than maxBytes.
InputFile readInput(const std::string& path, size_t maxBytes = kMaxInputBytes,
                    Streams streams = Streams::kRead);

// The name shown in messages: the path as given, "<stdin>" for "-".
std::string displayName(const std::string& path);

}  // namespace velt::files
