// A certificate's extensions as struct sequences (the kind of
// os.stat_result): made with their fields in one go when the certificate's
// extensions are first read, each field then read at the cost of a tuple
// item.
#pragma once

#include <pybind11/pybind11.h>

#include "model_objects.h"

namespace velt_python {

// velt.model.Extension: (oid, name, critical, der, value, error).
pybind11::object extensionObject(const Owner& owner, const model::Extension& extension);
// The oid and name fields of an Extension object, which lookups compare.
bool extensionObjectIs(pybind11::handle extension, std::string_view key);

// A constant text of the core (Attribute::name and ::type, Deviation::code):
// one str for each, made once.
pybind11::object constantText(std::string_view text);

// A new struct sequence of type, its items set by the caller with set
// (each a new reference).
pybind11::object newStruct(PyTypeObject* type);
void set(const pybind11::object& s, Py_ssize_t index, pybind11::object value);
// A struct sequence type made from desc, and named name in module m.
PyTypeObject* defineStructType(pybind11::module_& m, const char* name, PyStructSequence_Desc& desc);

void defineStructObjects(pybind11::module_& m);

}  // namespace velt_python
