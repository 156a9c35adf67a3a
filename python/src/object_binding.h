// The objects beside certificates for Python: a class per kind the module
// reads (Request, for PKCS #10 requests), and the loaders' native half:
// one request's DER, and every object of a file's octets, each inspected as
// the files layer tells its kind (files/certificates.h, Reading::kObjects),
// the GIL released while they are read.
#pragma once

#include <pybind11/pybind11.h>

namespace velt_python {

void defineObjectClasses(pybind11::module_& m);

}  // namespace velt_python
