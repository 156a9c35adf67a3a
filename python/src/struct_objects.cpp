/*
 * Builds the struct sequence objects that Python sees for certificate extensions, with small
 * helpers for making such types, filling their fields and reusing texts. defineStructObjects must
 * run before extensionObject, which needs the type it stores. Field positions are plain numbers
 * shared by the field table, extensionObject and extensionObjectIs, so they have to change
 * together.
 */
#include "struct_objects.h"

#include <string>
#include <unordered_map>
#include <utility>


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
// The final 6 is how many fields show when the object is used as a tuple; here that is all those
// listed before the null terminator.
PyStructSequence_Desc kExtensionDesc = {
    "velt.model.Extension",
    "One extension: oid, name, critical, der, value (its class of velt.model) and error.",
    kExtensionFields, 6};

PyTypeObject* extensionType = nullptr;

// The identifier's and name's texts of a named extension, made once for
// each: the named ones are the registry's, so the texts kept are bounded.
std::pair<py::object, py::object> extensionTexts(const model::Extension& extension) {
  // Unnamed identifiers come from the certificate and could be anything, so they are made afresh
  // and never enter the map.
  if (extension.name.empty()) return {textOf(extension.oid), py::none()};
  static auto* texts = new std::unordered_map<std::string, std::pair<py::object, py::object>>();
  auto found = texts->find(extension.oid);
  if (found == texts->end())
    found = texts->emplace(extension.oid, std::make_pair(textOf(extension.oid), textOf(extension.name))).first;
  return found->second;
}

}  // namespace

py::object newStruct(PyTypeObject* type) {
  PyObject* out = PyStructSequence_New(type);
  if (!out) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(out);
}

// The slot takes over the reference that release gives up. A value already there would not be
// released, so fill each slot once, on a struct fresh from newStruct.
void set(const py::object& s, Py_ssize_t index, py::object value) {
  PyStructSequence_SET_ITEM(s.ptr(), index, value.release().ptr());
}

PyTypeObject* defineStructType(py::module_& m, const char* name, PyStructSequence_Desc& desc) {
  PyTypeObject* type = PyStructSequence_NewType(&desc);
  if (!type) throw py::error_already_set();
  // The module attribute takes a reference of its own; the one from creation stays with the
  // returned pointer, keeping the type alive even if the attribute is deleted.
  m.attr(name) = py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(type));
  return type;
}

// The cache key is the address of the characters, not their content, so the text must be a
// constant that stays in place unchanged. A reused buffer would get back the str first made for
// that address, as would a view of another length starting there.
py::object constantText(std::string_view text) {
  static auto* texts = new std::unordered_map<const char*, py::object>();
  auto found = texts->find(text.data());
  if (found != texts->end()) return found->second;
  return texts->emplace(text.data(), textOf(text)).first->second;
}

py::object extensionObject(const Owner& owner, const model::Extension& extension) {
  py::object out = newStruct(extensionType);
  auto [oid, name] = extensionTexts(extension);
  set(out, 0, std::move(oid));
  set(out, 1, std::move(name));
  set(out, 2, py::bool_(extension.critical));
  set(out, 3, bytesOf(extension.der));
  set(out, 4, extensionValueObject(owner, extension));
  set(out, 5, extension.error ? py::object(textOf(*extension.error)) : py::none());
  return out;
}

bool extensionObjectIs(py::handle extension, std::string_view key) {
  // Position 0 is the identifier and 1 the name, so either one matches the key. An unnamed
  // extension has None for its name, which the str check skips.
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
  extensionType = defineStructType(m, "Extension", kExtensionDesc);
}

}  // namespace velt_python
