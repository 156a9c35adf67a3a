// velt.load_ocsp_response's native half: the OcspResponse class over the
// inspection's model of a response, and the function that reads one.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>

#include "velt/inspect/ocsp.h"

namespace velt_python {

// A response's model, shared by its Python object and the certificates it
// carries (each its own HeldCertificate, made when first read).
struct HeldOcsp {
  velt::inspect::OcspResponse response;
};

// The Python OcspResponse of a parsed response (velt.load_objects' entries).
pybind11::object ocspResponseObject(std::shared_ptr<HeldOcsp> held);

void defineOcspResponse(pybind11::module_& m);

}  // namespace velt_python
