// The module's reader of one input file, for velt.load_file and each file
// of velt.scan: a regular file of at most the tool's input cap
// (kMaxInputBytes), read whole; anything else is refused unread, with the
// errno a Python OSError carries. Needs no GIL.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "velt/input.h"

namespace velt_python {

struct ReadFailure {
  int errorNumber = 0;  // an errno value: EISDIR, EFBIG, EINVAL, or the system's
  std::string message;  // the tool's words: "is a directory", "larger than 64 MiB, not read", ...
};

// The octets a read of path would take: its size when it is a regular file
// within maxBytes, else 0 (it will be refused unread).
size_t plannedReadSize(const std::string& path, size_t maxBytes = velt_tool::kMaxInputBytes);

// The whole content of path into out, or false and why not.
[[nodiscard]] bool readInputFile(const std::string& path, std::vector<uint8_t>& out,
                                 ReadFailure& failure,
                                 size_t maxBytes = velt_tool::kMaxInputBytes);

// Raises the OSError (its subclass for the errno: FileNotFoundError,
// PermissionError, IsADirectoryError, ...) of a failure at path.
[[noreturn]] void raiseOsError(int errorNumber, const std::string& message, const std::string& path);

void defineInputFileFunctions(pybind11::module_& m);

}  // namespace velt_python
