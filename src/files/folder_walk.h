// The files under the inputs a scan is given: named files as they are,
// folders walked depth first, their files taken in path order. Links to
// folders are followed unless they lead back to a folder on the way down
// (a loop) or to one walked already. What the walk cannot read or follow
// is noted for the caller to name and count; FIFOs, sockets and devices in
// folders are passed over unopened, so that no scan waits on one.
#pragma once

#include <string>
#include <vector>

namespace velt::files {

struct WalkFile {
  std::string path;
  bool named = false;  // given as an input, not found in a folder
};

struct WalkProblem {
  enum class Kind {
    kFolder,  // a folder that could not be listed
    kEntry,   // an entry that could not be told or followed: a dangling
              // link, a loop, a kind that could not be read
  };
  Kind kind = Kind::kEntry;
  std::string path;
  std::string message;
};

// An entry the walk passes over unopened, and why ("FIFO", "socket",
// "device", "folder walked already").
struct PassedOver {
  std::string path;
  const char* why = "";
};

struct Walk {
  std::vector<WalkFile> files;
  std::vector<WalkProblem> problems;  // in walk order
  std::vector<PassedOver> passedOver;
};

// "-" and every input that is not a folder are named files.
Walk walkInputs(const std::vector<std::string>& inputs);

}  // namespace velt::files
