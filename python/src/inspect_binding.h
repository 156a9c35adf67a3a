// velt.load*'s native half: DER in, the contract's JSON document out, the
// GIL released while the certificate is decoded and written.
#pragma once

#include <pybind11/pybind11.h>

namespace velt_python {

void defineInspectFunctions(pybind11::module_& m);

}  // namespace velt_python
