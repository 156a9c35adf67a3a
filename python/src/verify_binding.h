// velt.verify's native half (verify_binding.cpp): _velt.verify, and
// _velt.has_verify false where the module is built without the verify
// layer.
#pragma once

#include <pybind11/pybind11.h>

namespace velt_python {

void defineVerifyFunctions(pybind11::module_& m);

}  // namespace velt_python
