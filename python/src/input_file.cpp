#include "input_file.h"

#include <filesystem>
#include <system_error>

namespace py = pybind11;
namespace fs = std::filesystem;

namespace velt_python {

velt::files::InputFile readInputFile(const std::string& path) {
  // FIFOs and devices are refused unread: a call of the module must not
  // wait for a writer that may never come.
  return velt::files::readInput(path == "-" ? "./-" : path, velt::files::kMaxInputBytes,
                                velt::files::Streams::kRefuse);
}

size_t plannedReadSize(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return 0;
  const uintmax_t size = fs::file_size(path, ec);
  return ec || size > velt::files::kMaxInputBytes ? 0 : static_cast<size_t>(size);
}

void raiseOsError(int errorNumber, const std::string& message, const std::string& path) {
  // OSError(errno, text, filename) makes the subclass the errno calls for.
  const py::object error = py::reinterpret_borrow<py::object>(PyExc_OSError)(
      errorNumber, message,
      py::reinterpret_steal<py::object>(PyUnicode_DecodeFSDefault(path.c_str())));
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
  throw py::error_already_set();
}

namespace {

py::bytes readFileBinding(const std::string& path) {
  velt::files::InputFile file;
  {
    py::gil_scoped_release unlocked;
    file = readInputFile(path);
  }
  if (!file.ok) raiseOsError(file.errorNumber, file.error, path);
  return py::bytes(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
}

}  // namespace

void defineInputFileFunctions(py::module_& m) {
  m.def("read_file", &readFileBinding, py::arg("path"),
        "The octets of a regular file of at most 64 MiB; OSError for anything else.");
}

}  // namespace velt_python
