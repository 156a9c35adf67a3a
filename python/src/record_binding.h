// velt.record's native half: the eight exported functions, called as any C
// caller calls them, their records handed to Python as plain values.
#pragma once

#include <pybind11/pybind11.h>

namespace velt_python {

void defineRecordFunctions(pybind11::module_& m);

}  // namespace velt_python
