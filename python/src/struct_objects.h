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

void defineStructObjects(pybind11::module_& m);

}  // namespace velt_python
