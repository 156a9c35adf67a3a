// JSON text, as the core's JsonWriter gives it, into Python objects (dict,
// list, str, int, float, bool, None): a generic conversion that knows
// nothing of the documents' members, so the module's dicts are the writer's
// documents however the contract grows. Faster than json.loads on these
// documents: member names are made once and kept, and plain ASCII strings
// are copied without a decoding pass. Needs the GIL.
#pragma once

#include <pybind11/pybind11.h>

#include <string_view>

namespace velt_python {

// The value of the JSON text; ValueError when it is no well-formed JSON (or
// nests deeper than the writer ever does).
pybind11::object jsonToPython(std::string_view text);

void defineJsonFunctions(pybind11::module_& m);

}  // namespace velt_python
