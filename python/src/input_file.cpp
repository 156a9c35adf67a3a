#include "input_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace py = pybind11;
namespace fs = std::filesystem;

namespace velt_python {
namespace {

constexpr size_t kChunk = 64 * 1024;

bool fail(ReadFailure& failure, int errorNumber, std::string message) {
  failure.errorNumber = errorNumber;
  failure.message = std::move(message);
  return false;
}

std::string sizeText(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

size_t plannedReadSize(const std::string& path, size_t maxBytes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return 0;
  const uintmax_t size = fs::file_size(path, ec);
  return ec || size > maxBytes ? 0 : static_cast<size_t>(size);
}

bool readInputFile(const std::string& path, std::vector<uint8_t>& out, ReadFailure& failure,
                   size_t maxBytes) {
  out.clear();
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec) return fail(failure, ec.value(), "cannot open: " + ec.message());
  // What is not a regular file is refused before it is opened: opening a
  // FIFO waits for a writer, and a device may never end.
  if (status.type() == fs::file_type::directory) return fail(failure, EISDIR, "is a directory");
  if (status.type() != fs::file_type::regular)
    return fail(failure, EINVAL, "not a regular file, not read");
  // A file over the cap is refused without a read: its size says enough.
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) return fail(failure, ec.value(), "cannot read: " + ec.message());
  if (size > maxBytes) return fail(failure, EFBIG, "larger than " + sizeText(maxBytes) + ", not read");
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int error = errno ? errno : EACCES;
    return fail(failure, error, std::string("cannot open: ") + std::strerror(error));
  }
  // Read to the end, not to the size seen: a file that grew meanwhile is
  // held to the cap all the same. Room for the file and the read that finds
  // its end, so the buffer does not grow past it by doubling.
  out.reserve(static_cast<size_t>(size) + kChunk);
  for (;;) {
    const size_t used = out.size();
    out.resize(used + kChunk);
    in.read(reinterpret_cast<char*>(out.data() + used), static_cast<std::streamsize>(kChunk));
    out.resize(used + static_cast<size_t>(in.gcount()));
    if (out.size() > maxBytes) {
      std::vector<uint8_t>().swap(out);
      return fail(failure, EFBIG, "larger than " + sizeText(maxBytes) + ", not read");
    }
    if (in.eof()) return true;
    if (!in) {
      std::vector<uint8_t>().swap(out);
      return fail(failure, EIO, "cannot read: read error");
    }
  }
}

void raiseOsError(int errorNumber, const std::string& message, const std::string& path) {
  // OSError(errno, text, filename) makes the subclass the errno calls for.
  const py::object error = py::reinterpret_borrow<py::object>(PyExc_OSError)(
      errorNumber, message, py::reinterpret_steal<py::object>(PyUnicode_DecodeFSDefault(path.c_str())));
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
  throw py::error_already_set();
}

namespace {

py::bytes readFileBinding(const std::string& path) {
  std::vector<uint8_t> data;
  ReadFailure failure;
  bool ok;
  {
    py::gil_scoped_release unlocked;
    ok = readInputFile(path, data, failure);
  }
  if (!ok) raiseOsError(failure.errorNumber, failure.message, path);
  return py::bytes(reinterpret_cast<const char*>(data.data()), data.size());
}

}  // namespace

void defineInputFileFunctions(py::module_& m) {
  m.def("read_file", &readFileBinding, py::arg("path"),
        "The octets of a regular file of at most 64 MiB; OSError for anything else.");
}

}  // namespace velt_python
