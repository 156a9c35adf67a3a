#include "inspect_binding.h"

#include <new>
#include <string>
#include <string_view>

#include "certificate_document.h"
#include "runtime/asn1_errors.h"

namespace py = pybind11;

namespace velt_python {
namespace {

// (0, json, length) with the document (every member but file, index and
// status) and the length of the certificate's own octets; or
// (code, (message, path, offset), 0) when it does not decode.
py::tuple inspect(const py::bytes& data) {
  const std::string_view view = data;
  velt::inspect::JsonWriter json;
  velt::inspect::DecodeError error;
  int32_t code = 0;
  size_t certificateLength = 0;
  {
    py::gil_scoped_release unlocked;
    try {
      velt::inspect::Certificate certificate;
      code = inspectDer(reinterpret_cast<const uint8_t*>(view.data()), view.size(), certificate,
                        error);
      if (code == 0) {
        certificateLength = certificate.der.size();
        json.beginObject();
        writeDocumentMembers(json, certificate);
        json.endObject();
      }
    } catch (const std::bad_alloc&) {
      code = velt::kOutOfMemory;
      error.code = code;
      error.message = "memory exhausted";
    }
  }
  if (code != 0) return py::make_tuple(code, py::make_tuple(error.message, error.path, error.offset), 0);
  const std::string& text = json.text();
  auto document = py::reinterpret_steal<py::str>(
      PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace"));
  if (!document) throw py::error_already_set();
  return py::make_tuple(0, document, certificateLength);
}

}  // namespace

void defineInspectFunctions(py::module_& m) {
  m.def("inspect", &inspect, py::arg("der"),
        "Inspects one DER certificate: (0, JSON document, certificate length) or "
        "(code, (message, path, offset), 0).");
}

}  // namespace velt_python
