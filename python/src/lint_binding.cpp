#include "lint_binding.h"

#include <string>
#include <utility>

#include "signatures/own_key.h"
#include "struct_objects.h"
#include "velt/lint.h"
#include "velt/lint/ocsp.h"

namespace py = pybind11;

namespace velt_python {
namespace {

PyStructSequence_Field kLintResultFields[] = {
    {"result", "\"pass\", \"NA\", \"NE\", \"notice\", \"warn\", \"error\" or \"fatal\""},
    {"details", "what the lint found, in words; None when it says nothing"},
    {"path", "the component path at fault, as the inspection writes paths; None when none"},
    {"offset", "that component's byte offset in the certificate; None when unknown"},
    {nullptr, nullptr}};
PyStructSequence_Desc kLintResultDesc = {
    "velt.model.LintResult",
    "One lint's answer on a certificate: result, details, path and offset (the members of its "
    "object in `velt lint --json`, None where the tool leaves one out).",
    kLintResultFields, 4};

PyTypeObject* lintResultType = nullptr;

bool isFamily(const std::string& name) {
  for (velt::lint::Family f : {velt::lint::Family::kRfc, velt::lint::Family::kCabfBr, velt::lint::Family::kCommunity})
    if (name == velt::lint::familyName(f)) return true;
  return false;
}

std::vector<velt::lint::Finding> findingsOf(const model::Certificate& certificate,
                                            const std::vector<size_t>& chosen) {
  return velt::lint::lint(certificate, chosen, velt::signatures::ownKeyCheck());
}

py::object optionalText(const std::string& text) {
  if (text.empty()) return py::none();
  return textOf(text);
}

}  // namespace

std::vector<size_t> chosenLints(const py::handle& include) {
  velt::lint::Selection selection;
  if (!include.is_none()) {
    std::vector<std::string> names;
    if (PyUnicode_Check(include.ptr()))
      names.push_back(include.cast<std::string>());
    else
      for (py::handle name : py::iter(include)) {
        if (!PyUnicode_Check(name.ptr())) throw py::type_error("include takes lint or family names (str)");
        names.push_back(name.cast<std::string>());
      }
    for (std::string& name : names)
      (isFamily(name) ? selection.families : selection.include).push_back(std::move(name));
  }
  std::vector<size_t> chosen;
  std::string unknown;
  if (!velt::lint::select(selection, chosen, unknown))
    throw py::value_error("no lint or family '" + unknown + "'");
  return chosen;
}

ScanLints::ScanLints(const py::handle& lint) {
  if (lint.is_none() || (PyBool_Check(lint.ptr()) && lint.ptr() == Py_False)) return;
  chosen_ = chosenLints(PyBool_Check(lint.ptr()) ? py::handle(py::none()) : lint);
  json_.emplace(chosen_);
}

void ScanLints::append(const model::Certificate& certificate, std::string& document) const {
  if (json_) json_->append(findingsOf(certificate, chosen_), document);
}

void ScanLints::append(const model::OcspResponse& response, std::string& document) const {
  if (json_) json_->append(velt::lint::lint(response, chosen_), document);
}

py::dict lintDict(const model::Certificate& certificate, const py::handle& include) {
  const std::vector<size_t> chosen = chosenLints(include);
  std::vector<velt::lint::Finding> findings;
  {
    py::gil_scoped_release unlocked;
    findings = findingsOf(certificate, chosen);
  }
  const std::vector<velt::lint::LintInfo>& all = velt::lint::lints();
  py::dict out;
  for (size_t k = 0; k < findings.size(); ++k) {
    const velt::lint::Finding& f = findings[k];
    py::object result = newStruct(lintResultType);
    set(result, 0, constantText(velt::lint::resultName(f.result)));
    set(result, 1, optionalText(f.details));
    set(result, 2, optionalText(f.path));
    set(result, 3, f.offset < 0 ? py::object(py::none()) : py::object(py::int_(f.offset)));
    out[constantText(all[chosen[k]].name)] = std::move(result);
  }
  return out;
}

void defineLintFunctions(py::module_& m) {
  lintResultType = defineStructType(m, "LintResult", kLintResultDesc);
  m.def(
      "lints",
      [] {
        py::list out;
        // The certificate lints, then the revocation list lints.
        const size_t certificateLints = velt::lint::lints().size();
        std::vector<velt::lint::LintInfo> all = velt::lint::lints();
        all.insert(all.end(), velt::lint::crlLints().begin(), velt::lint::crlLints().end());
        for (size_t i = 0; i < all.size(); ++i) {
          const velt::lint::LintInfo& l = all[i];
          py::dict row;
          row["name"] = textOf(l.name);
          row["kind"] = textOf(i < certificateLints ? "certificate" : "crl");
          row["family"] = textOf(velt::lint::familyName(l.family));
          row["source"] = textOf(l.source);
          row["citation"] = textOf(l.citation);
          row["effective"] = textOf(l.effective);
          row["ineffective"] = textOf(l.ineffective);
          row["description"] = textOf(l.description);
          out.append(std::move(row));
        }
        return out;
      },
      "Every lint written, the certificate lints then the revocation list lints, each in name "
      "order: the rows `velt lint --list --json` gives, as dicts.");
  m.def(
      "chosen_lints",
      [](const py::object& include) {
        py::list out;
        for (size_t i : chosenLints(include)) out.append(constantText(velt::lint::lints()[i].name));
        return out;
      },
      py::arg("include") = py::none(),
      "The names of the lints include chooses (None: every lint), as Certificate.lint chooses them.");
}

}  // namespace velt_python
