// velt.load_crl's native half and the revocation list's classes: Crl, its
// lazily made RevokedCertificate entries and their list, each a view of
// the list's model (velt/inspect/crl.h) held once for all of them.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>

#include "velt/inspect/crl.h"

namespace velt_python {

// One list's model and its digests, owned by every object that shows a
// part of it.
struct HeldCrl {
  velt::inspect::Crl crl;
  velt::inspect::Fingerprints fingerprints;
};

// The Python Crl of a parsed list: for velt.load_crl and velt.load_objects.
pybind11::object crlObject(std::shared_ptr<const HeldCrl> held);
// The holder of a velt.model.Crl's model; nullptr when object is no Crl.
const std::shared_ptr<const HeldCrl>* crlHolder(pybind11::handle object);

void defineCrlClasses(pybind11::module_& m);

}  // namespace velt_python
