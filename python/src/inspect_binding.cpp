#include "inspect_binding.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "certificate_document.h"
#include "certificate_files.h"
#include "files/code_meanings.h"
#include "model_objects.h"
#include "registry/oid_names.h"
#include "runtime/asn1_errors.h"

namespace py = pybind11;

namespace velt_python {
namespace {

// A certificate's model, or why it did not decode. Made without the GIL.
struct Outcome {
  std::shared_ptr<HeldCertificate> held;
  velt::inspect::DecodeError error;
};

void outOfMemory(Outcome& out) {
  out = Outcome();
  out.error.code = velt::kOutOfMemory;
  out.error.message = "memory exhausted";
}

void conclude(velt::files::Inspection& inspection, Outcome& out) {
  if (!inspection.parsed) {
    out.error = std::move(inspection.error);
    if (out.error.code == 0) out.error.code = velt::kCertUndecodable;
    return;
  }
  out.held = heldCertificateOf(inspection);
}

void inspectOne(std::string_view der, Outcome& out) {
  try {
    Inspection inspection;
    inspectDer(reinterpret_cast<const uint8_t*>(der.data()), der.size(), inspection, false);
    conclude(inspection, out);
  } catch (const std::bad_alloc&) {
    outOfMemory(out);
  }
}

// A Certificate, or (code, message, path, offset, detail).
py::object outcomeObject(Outcome& out) {
  if (out.held) return certificateObject(std::move(out.held));
  const velt::inspect::DecodeError& e = out.error;
  return py::make_tuple(e.code, e.message, e.path, e.offset, errorDetail(e));
}

py::object inspect(const py::bytes& data) {
  const std::string_view view = data;
  Outcome out;
  {
    py::gil_scoped_release unlocked;
    inspectOne(view, out);
  }
  return outcomeObject(out);
}

// Every certificate of a file's octets, found and inspected in one release
// of the GIL: (kind, [(index, status, outcome)]), status the PEM block's (0
// when it decoded), outcome inspect()'s (for a PEM block that gave no DER,
// its error).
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
        inspectItem(found.items[i], inspection, false);
        conclude(inspection, outcomes[i]);
      } catch (const std::bad_alloc&) {
        outOfMemory(outcomes[i]);
      }
    }
  }
  if (found.items.empty() && !outcomes.empty()) throw std::bad_alloc();
  py::list items(found.items.size());
  for (size_t i = 0; i < found.items.size(); ++i) {
    py::tuple item = py::make_tuple(found.items[i].index, found.items[i].status, outcomeObject(outcomes[i]));
    PyList_SET_ITEM(items.ptr(), static_cast<Py_ssize_t>(i), item.release().ptr());
  }
  return py::make_tuple(contentKindName(found.kind), items);
}

}  // namespace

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

void defineInspectFunctions(py::module_& m) {
  m.def("inspect", &inspect, py::arg("der"),
        "Inspects one DER certificate: a Certificate, or (code, message, path, offset, detail), "
        "detail a dict of the reason and its detail. The GIL is released while it runs.");
  // A PEM block's codes (its base64 statuses) are known as well as the
  // library's, as the tool explains both.
  m.def(
      "code_meaning",
      [](int32_t code) { return velt::files::codeMeaning(code, velt::files::Stage::kPem); },
      py::arg("code"), "What a library or PEM block code means; \"unknown code\" for any other.");
  m.def("inspect_data", &inspectData, py::arg("data"),
        "Every certificate of a file's octets (DER, or each certificate block of PEM), found "
        "and inspected without the GIL: (kind, [(index, status, outcome)]).");
  m.def(
      "oid_name", [](const std::string& dotted) -> py::object {
        const char* name = velt::oidName(dotted);
        if (!name) return py::none();
        return py::str(name);
      },
      py::arg("dotted"), "The registry's name of a dotted identifier, None when it has none.");
}

}  // namespace velt_python
