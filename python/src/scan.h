// velt.scan's native half: every certificate in files and folders, read and
// inspected by a pool of C++ threads while Python takes the documents in
// order. The GIL is held only to hand a batch over.
#pragma once

#include <pybind11/pybind11.h>

namespace velt_python {

void defineScan(pybind11::module_& m);

}  // namespace velt_python
