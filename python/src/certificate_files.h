// From a file's octets to the DER certificates in it, for the module's
// loaders and its scan. The content decides the form (PEM when it holds
// armour lines, DER otherwise) and a PEM bundle yields every certificate
// block, exactly as the velt tool reads its inputs: both use the files
// layer's finder, so the module and `velt scan` see the same certificates.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <vector>

#include "files/certificates.h"

namespace velt_python {

using velt::files::CertificateItem;
using velt::files::ContentKind;
using velt::files::FileCertificates;

inline FileCertificates findCertificates(const std::vector<uint8_t>& data) {
  return velt::files::extractCertificates(data);
}

// "empty", "pem", "pem-without-certificates", "der" or "unknown".
const char* contentKindName(ContentKind kind);

void defineCertificateFileFunctions(pybind11::module_& m);

}  // namespace velt_python
