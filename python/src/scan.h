// velt.scan's native half: every certificate in files and folders, read and
// inspected by a pool of C++ threads while Python takes the entries in
// order (dicts, JSON texts or summary rows; the documents with the lints'
// member when asked). The GIL is held only to hand a
// batch over and to make the entries' Python objects. Also velt.dask's
// partitions: the entries of files found, inspected later on a partition's
// threads into JSON texts or the summary's columns.
#pragma once

#include <pybind11/pybind11.h>

namespace velt_python {

void defineScan(pybind11::module_& m);

}  // namespace velt_python
