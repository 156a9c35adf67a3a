#include "certificate_files.h"

#include <string>

namespace py = pybind11;

namespace velt_python {

const char* contentKindName(ContentKind kind) {
  switch (kind) {
    case ContentKind::kEmpty: return "empty";
    case ContentKind::kPem: return "pem";
    case ContentKind::kPemWithoutCertificates: return "pem-without-certificates";
    case ContentKind::kDer: return "der";
    case ContentKind::kUnknown: return "unknown";
    case ContentKind::kLogEntries: return "log-entries";
  }
  return "unknown";
}

namespace {

// (kind, [(index, der or None, status)]): status is 0 when der holds the
// entry's certificate, else the code of the files layer's rejection (a PEM
// block that gave no DER, octets after a certificate, another object).
py::tuple splitCertificates(const py::bytes& data) {
  const std::string_view view = data;
  FileCertificates found;
  {
    py::gil_scoped_release unlocked;
    found = findCertificates(std::vector<uint8_t>(view.begin(), view.end()));
  }
  py::list items;
  for (const CertificateItem& item : found.items) {
    py::object der = py::none();
    if (item.status == 0)
      der = py::bytes(reinterpret_cast<const char*>(item.der.data()), item.der.size());
    items.append(py::make_tuple(item.index, der, item.status));
  }
  return py::make_tuple(contentKindName(found.kind), items);
}

}  // namespace

void defineCertificateFileFunctions(py::module_& m) {
  m.def("split_certificates", &splitCertificates, py::arg("data"),
        "The certificates in a file's octets (each of DER back to back, or of every "
        "certificate block of PEM): (kind, [(index, der or None, status)]).");
}

}  // namespace velt_python
