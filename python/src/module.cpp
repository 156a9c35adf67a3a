// velt._velt: the native half of the velt package. The Python half
// (velt/__init__.py and its modules) builds the public API on it.
#include <pybind11/pybind11.h>

#include "certificate_files.h"
#include "crl_binding.h"
#include "input_file.h"
#include "inspect_binding.h"
#include "json_to_python.h"
#include "lint_binding.h"
#include "model_objects.h"
#include "ocsp_binding.h"
#include "object_binding.h"
#include "record_binding.h"
#include "scan.h"
#include "verify_binding.h"

PYBIND11_MODULE(_velt, m) {
  m.doc() = "velt's native module: the inspection layer, the scan, the exported functions.";
  velt_python::defineRecordFunctions(m);
  velt_python::defineCertificateFileFunctions(m);
  velt_python::defineCertificateClasses(m);
  velt_python::defineExtensionClasses(m);
  velt_python::defineInspectFunctions(m);
  velt_python::defineInputFileFunctions(m);
  velt_python::defineJsonFunctions(m);
  velt_python::defineScan(m);
  velt_python::defineLintFunctions(m);
  velt_python::defineOcspResponse(m);
  velt_python::defineObjectClasses(m);
  velt_python::defineVerifyFunctions(m);
  velt_python::defineCrlClasses(m);
}
