// velt.load_crl's native half and the revocation list's classes: Crl, its
// lazily made RevokedCertificate entries and their list, each a view of
// the list's model (velt/inspect/crl.h) held once for all of them.
#pragma once

#include <pybind11/pybind11.h>

namespace velt_python {

void defineCrlClasses(pybind11::module_& m);

}  // namespace velt_python
