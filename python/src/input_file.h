// The module's inputs, read by the files layer as the tool reads them: a
// regular file of at most the input cap (kMaxInputBytes), read whole;
// anything else refused unread, with the errno a Python OSError carries.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>

#include "files/input.h"

namespace velt_python {

// The file at path; "-" is a file of that name, not standard input, and a
// FIFO or a device is refused. Needs no GIL.
velt::files::InputFile readInputFile(const std::string& path);

// The octets a read of path would take: its size when it is a regular file
// within the input cap, else 0 (it will be refused unread).
size_t plannedReadSize(const std::string& path);

// Raises the OSError (its subclass for the errno: FileNotFoundError,
// PermissionError, IsADirectoryError, ...) of a failure at path.
[[noreturn]] void raiseOsError(int errorNumber, const std::string& message, const std::string& path);

void defineInputFileFunctions(pybind11::module_& m);

}  // namespace velt_python
