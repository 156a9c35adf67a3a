#include "struct_objects.h"

#include <unordered_map>


namespace py = pybind11;

namespace velt_python {
namespace {

PyStructSequence_Field kExtensionFields[] = {
    {"oid", "the extension's dotted identifier"},
    {"name", "its name, None when unnamed"},
    {"critical", "whether it is marked critical"},
    {"der", "the extnValue's contents"},
    {"value", "the decoded value as its class of velt.model; None when unknown or undecodable"},
    {"error", "why a known extension's value did not decode, else None"},
    {nullptr, nullptr}};
PyStructSequence_Desc kExtensionDesc = {
    "velt.model.Extension",
    "One extension: oid, name, critical, der, value (its class of velt.model) and error.",
    kExtensionFields, 6};

PyTypeObject* extensionType = nullptr;

// The new structure, its items set by the caller (each a new reference).
py::object newStruct(PyTypeObject* type) {
  PyObject* out = PyStructSequence_New(type);
  if (!out) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(out);
}

void set(const py::object& s, Py_ssize_t index, py::object value) {
  PyStructSequence_SET_ITEM(s.ptr(), index, value.release().ptr());
}

}  // namespace

py::object constantText(std::string_view text) {
  static auto* texts = new std::unordered_map<const char*, py::object>();
  auto found = texts->find(text.data());
  if (found != texts->end()) return found->second;
  return texts->emplace(text.data(), textOf(text)).first->second;
}

py::object extensionObject(const Owner& owner, const model::Extension& extension) {
  py::object out = newStruct(extensionType);
  set(out, 0, textOf(extension.oid));
  set(out, 1, textOrNone(extension.name));
  set(out, 2, py::bool_(extension.critical));
  set(out, 3, bytesOf(extension.der));
  set(out, 4, extensionValueObject(owner, extension));
  set(out, 5, extension.error ? py::object(textOf(*extension.error)) : py::none());
  return out;
}

bool extensionObjectIs(py::handle extension, std::string_view key) {
  for (Py_ssize_t field : {0, 1}) {
    PyObject* text = PyStructSequence_GET_ITEM(extension.ptr(), field);
    if (!PyUnicode_Check(text)) continue;
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(text, &size);
    if (utf8 && std::string_view(utf8, static_cast<size_t>(size)) == key) return true;
  }
  return false;
}

void defineStructObjects(py::module_& m) {
  extensionType = PyStructSequence_NewType(&kExtensionDesc);
  if (!extensionType) throw py::error_already_set();
  m.attr("Extension") = py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(extensionType));
}

}  // namespace velt_python
