// velt.load*'s native half: DER in, the contract's JSON document out, the
// GIL released while the certificate is decoded and written.
#pragma once

#include <pybind11/pybind11.h>

#include "velt/inspect.h"

namespace velt_python {

void defineInspectFunctions(pybind11::module_& m);

// The reason of a refusal and its detail (needed, component, expected,
// found, line, column), each only when set: the dict the loaders' errors
// carry.
pybind11::dict errorDetail(const velt::inspect::DecodeError& e);

}  // namespace velt_python
