#include "inspect_binding.h"

#include <new>
#include <string>
#include <string_view>

#include "certificate_document.h"
#include "certificate_files.h"
#include "runtime/asn1_errors.h"
#include "files/code_meanings.h"

namespace py = pybind11;

namespace velt_python {
namespace {

struct Outcome {
  int32_t code = 0;
  velt::inspect::DecodeError error;
  std::string document;          // when code is 0, unless deferred
  bool deferred = false;         // a large certificate: its document made when asked for
  size_t certificateLength = 0;  // the certificate's own octets
};

// From this size on, a certificate's document is not made at load: its JSON
// text may be thirty times the certificate, and the Certificate object makes
// it again from the octets when first asked for.
constexpr size_t kDeferredDocumentSize = size_t{1} << 16;

// The outcome of an inspection: its document, or its error. Needs no GIL.
void conclude(const Inspection& inspection, Outcome& out, bool deferLarge = true) {
  if (!inspection.parsed) {
    out.error = inspection.error;
    out.code = out.error.code != 0 ? out.error.code : velt::kCertUndecodable;
    return;
  }
  out.certificateLength = inspection.certificate.der.size();
  if (deferLarge && out.certificateLength >= kDeferredDocumentSize) {
    out.deferred = true;
    return;
  }
  velt::inspect::JsonWriter json;
  json.beginObject();
  writeDocumentMembers(json, inspection);
  json.endObject();
  out.document = json.text();
}

void outOfMemory(Outcome& out) {
  out = Outcome();
  out.code = velt::kOutOfMemory;
  out.error.code = out.code;
  out.error.message = "memory exhausted";
}

void inspectOne(std::string_view der, Outcome& out, bool deferLarge) {
  try {
    Inspection inspection;
    inspectDer(reinterpret_cast<const uint8_t*>(der.data()), der.size(), inspection);
    conclude(inspection, out, deferLarge);
  } catch (const std::bad_alloc&) {
    outOfMemory(out);
  }
}

// The reason and its detail of an error, each only when set.
py::dict errorDetail(const velt::inspect::DecodeError& e) {
  py::dict detail;
  if (!e.reason.empty()) detail["reason"] = e.reason;
  if (e.needed) detail["needed"] = *e.needed;
  if (!e.component.empty()) detail["component"] = e.component;
  if (!e.expected.empty()) detail["expected"] = e.expected;
  if (!e.found.empty()) detail["found"] = e.found;
  if (e.line) detail["line"] = *e.line;
  if (e.column) detail["column"] = *e.column;
  return detail;
}

// (0, document, length) or (code, (message, path, offset, detail), 0).
py::tuple outcomeTuple(const Outcome& out) {
  if (out.code != 0) {
    const velt::inspect::DecodeError& e = out.error;
    return py::make_tuple(out.code, py::make_tuple(e.message, e.path, e.offset, errorDetail(e)),
                          0);
  }
  if (out.deferred) return py::make_tuple(0, py::none(), out.certificateLength);
  auto document = py::reinterpret_steal<py::str>(PyUnicode_DecodeUTF8(
      out.document.data(), static_cast<Py_ssize_t>(out.document.size()), "replace"));
  if (!document) throw py::error_already_set();
  return py::make_tuple(0, document, out.certificateLength);
}

py::tuple inspect(const py::bytes& data, bool deferLarge) {
  const std::string_view view = data;
  Outcome out;
  {
    py::gil_scoped_release unlocked;
    inspectOne(view, out, deferLarge);
  }
  return outcomeTuple(out);
}

// Every certificate of a file's octets, found and inspected in one release
// of the GIL: (kind, [(index, der or None, status, outcome)]), status the PEM
// block's (0 when it decoded), outcome inspect()'s (for a PEM block that gave
// no DER, its error).
py::tuple inspectData(const py::bytes& data) {
  const std::string_view view = data;
  FileCertificates found;
  std::vector<Outcome> outcomes;
  {
    py::gil_scoped_release unlocked;
    try {
      found = findCertificates(std::vector<uint8_t>(view.begin(), view.end()));
      outcomes.resize(found.items.size());
    } catch (const std::bad_alloc&) {
      found = FileCertificates();
      outcomes.assign(1, Outcome());
      outOfMemory(outcomes[0]);
    }
    for (size_t i = 0; i < found.items.size(); ++i) {
      try {
        Inspection inspection;
        inspectItem(found.items[i], inspection);
        conclude(inspection, outcomes[i]);
      } catch (const std::bad_alloc&) {
        outOfMemory(outcomes[i]);
      }
    }
  }
  if (found.items.empty() && !outcomes.empty()) throw std::bad_alloc();
  py::list items;
  for (size_t i = 0; i < found.items.size(); ++i) {
    const CertificateItem& item = found.items[i];
    py::object der = py::none();
    if (item.status == 0)
      der = py::bytes(reinterpret_cast<const char*>(item.der.data()), item.der.size());
    items.append(py::make_tuple(item.index, der, item.status, outcomeTuple(outcomes[i])));
  }
  return py::make_tuple(contentKindName(found.kind), items);
}

}  // namespace

void defineInspectFunctions(py::module_& m) {
  m.def("inspect", &inspect, py::arg("der"), py::arg("defer_large") = true,
        "Inspects one DER certificate: (0, JSON document, certificate length) or "
        "(code, (message, path, offset, detail), 0), detail a dict of the reason and its "
        "detail; the document is None for a certificate of 64 KiB or more unless "
        "defer_large is False.");
  // A PEM block's codes (its base64 statuses) are known as well as the
  // library's, as the tool explains both.
  m.def(
      "code_meaning",
      [](int32_t code) { return velt::files::codeMeaning(code, velt::files::Stage::kPem); },
      py::arg("code"), "What a library or PEM block code means; \"unknown code\" for any other.");
  m.def("inspect_data", &inspectData, py::arg("data"),
        "Every certificate of a file's octets (DER, or each certificate block of PEM), found "
        "and inspected: (kind, [(index, der or None, status, outcome)]).");
}

}  // namespace velt_python
