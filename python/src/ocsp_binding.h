// velt.load_ocsp_response's native half: the OcspResponse class over the
// inspection's model of a response, and the function that reads one.
#pragma once

#include <pybind11/pybind11.h>

namespace velt_python {

void defineOcspResponse(pybind11::module_& m);

}  // namespace velt_python
