/*
 * Lets Python choose lints and run them on certificates, revocation lists and OCSP responses. A
 * choice given from Python is turned into indices into the lint table of one kind, and those
 * indices drive the run. Results leave by two paths: resultsDict builds a dict of LintResult
 * objects, while ScanLints fixes its choice once and then appends JSON text to a document for each
 * object. The findings come back in the order of the chosen indices, and the dict path relies on
 * this to name them. defineLintFunctions has to run before any result is built, since it creates
 * the result type.
 */
#include "lint_binding.h"

#include <string>
#include <utility>

#include "signatures/own_key.h"
#include "struct_objects.h"
#include "velt/lint.h"

namespace py = pybind11;

namespace velt_python {
namespace {

// The order of the fields is a contract with resultsDict, which sets them by position 0 to 3. The
// pair of null pointers ends the array, as CPython requires.
PyStructSequence_Field kLintResultFields[] = {
    {"result", "\"pass\", \"NA\", \"NE\", \"notice\", \"warn\", \"error\" or \"fatal\""},
    {"details", "what the lint found, in words; None when it says nothing"},
    {"path", "the component path at fault, as the inspection writes paths; None when none"},
    {"offset", "that component's byte offset in the object; None when unknown"},
    {nullptr, nullptr}};
// The 4 at the end is the number of fields visible when the object is used as a tuple, and must
// follow the field list above.
PyStructSequence_Desc kLintResultDesc = {
    "velt.model.LintResult",
    "One lint's answer on a certificate, a CRL or an OCSP response: result, details, path and offset (the members of its "
    "object in `velt lint --json`, None where the tool leaves one out).",
    kLintResultFields, 4};

// Null until defineLintFunctions stores the type here; resultsDict passes it to newStruct for each
// finding.
PyTypeObject* lintResultType = nullptr;

// The families are listed by hand, so a new one must be added here or chosenLints will take its
// name for that of a lint.
bool isFamily(const std::string& name) {
  for (velt::lint::Family f : {velt::lint::Family::kRfc, velt::lint::Family::kCabfBr, velt::lint::Family::kCommunity})
    if (name == velt::lint::familyName(f)) return true;
  return false;
}

using velt::lint::Kind;

// These overloads give the three object types one name to be called by, so resultsDict and
// ScanLints need not know which lint function fits. Only certificates also take a key check.
std::vector<velt::lint::Finding> findingsOf(const model::Certificate& certificate,
                                            const std::vector<size_t>& chosen) {
  return velt::lint::lint(certificate, chosen, velt::signatures::ownKeyCheck());
}
std::vector<velt::lint::Finding> findingsOf(const velt::inspect::Crl& crl, const std::vector<size_t>& chosen) {
  return velt::lint::lintCrl(crl, chosen);
}
std::vector<velt::lint::Finding> findingsOf(const model::OcspResponse& response,
                                            const std::vector<size_t>& chosen) {
  return velt::lint::lintOcsp(response, chosen);
}

// Searches the tables of all kinds, not just the one being run, so that a name valid for another
// kind can be told from a misspelt one.
bool isLint(const std::string& name) {
  for (Kind kind : velt::lint::kKinds)
    for (const velt::lint::LintInfo& l : velt::lint::lintsOf(kind))
      if (l.name == name) return true;
  return false;
}

py::object optionalText(const std::string& text) {
  if (text.empty()) return py::none();
  return textOf(text);
}

}  // namespace

// Accepts None, one str or an iterable of str, mixing lint and family names, and gives indices
// into the table of kind. None and an empty iterable both leave the selection empty. Names that
// exist nowhere raise ValueError, and items that are not str raise TypeError.
std::vector<size_t> chosenLints(const py::handle& include, Kind kind) {
  velt::lint::Selection selection;
  bool named = false;
  if (!include.is_none()) {
    std::vector<std::string> names;
    // A str is itself iterable, so it must be caught first; otherwise "abc" would be read as the
    // three names "a", "b" and "c".
    if (PyUnicode_Check(include.ptr()))
      names.push_back(include.cast<std::string>());
    else
      for (py::handle name : py::iter(include)) {
        if (!PyUnicode_Check(name.ptr())) throw py::type_error("include takes lint or family names (str)");
        names.push_back(name.cast<std::string>());
      }
    const std::vector<velt::lint::LintInfo>& table = velt::lint::lintsOf(kind);
    for (std::string& name : names) {
      if (isFamily(name)) {
        selection.families.push_back(std::move(name));
        continue;
      }
      if (!isLint(name)) throw py::value_error("no lint or family '" + name + "'");
      // Records that a real lint was named even if it belongs to another kind, in which case the
      // loop below adds nothing.
      named = true;
      for (const velt::lint::LintInfo& l : table)
        if (l.name == name) selection.include.push_back(name);
    }
  }
  std::vector<size_t> chosen;
  // When just lints of other kinds were named, the selection is empty, the same as for None, which
  // stands for every lint. Returning here keeps a CRL lint's name from running all certificate
  // lints.
  if (named && selection.include.empty()) return chosen;
  std::string unknown;
  if (!velt::lint::selectOf(kind, selection, chosen, unknown))
    throw py::value_error("no lint or family '" + unknown + "'");
  return chosen;
}

// None and False leave wanted_ and the json members untouched, so each append does nothing. True
// means every lint and is mapped to None, since a bool is neither a str nor iterable; anything
// else is passed on as the include choice.
ScanLints::ScanLints(const py::handle& lint) {
  if (lint.is_none() || (PyBool_Check(lint.ptr()) && lint.ptr() == Py_False)) return;
  wanted_ = true;
  const py::handle include = PyBool_Check(lint.ptr()) ? py::handle(py::none()) : lint;
  for (Kind kind : velt::lint::kKinds) {
    // The kind's numeric value is the index into kinds_, and the append overloads look their entry
    // up the same way.
    Chosen& chosen = kinds_[static_cast<size_t>(kind)];
    chosen.lints = chosenLints(include, kind);
    chosen.json.emplace(chosen.lints, velt::lint::lintsOf(kind));
  }
}

void ScanLints::append(const model::Certificate& certificate, std::string& document) const {
  const Chosen& c = kinds_[static_cast<size_t>(Kind::kCertificate)];
  if (c.json) c.json->append(findingsOf(certificate, c.lints), document);
}

void ScanLints::append(const velt::inspect::Crl& crl, std::string& document) const {
  const Chosen& c = kinds_[static_cast<size_t>(Kind::kCrl)];
  if (c.json) c.json->append(findingsOf(crl, c.lints), document);
}

void ScanLints::append(const model::OcspResponse& response, std::string& document) const {
  const Chosen& c = kinds_[static_cast<size_t>(Kind::kOcsp)];
  if (c.json) c.json->append(findingsOf(response, c.lints), document);
}

namespace {

template <typename Object>
py::dict resultsDict(const Object& object, Kind kind, const py::handle& include) {
  const std::vector<size_t> chosen = chosenLints(include, kind);
  std::vector<velt::lint::Finding> findings;
  {
    // The choice was read from Python before this point, because the lints run without the GIL and
    // must not touch Python objects.
    py::gil_scoped_release unlocked;
    findings = findingsOf(object, chosen);
  }
  const std::vector<velt::lint::LintInfo>& all = velt::lint::lintsOf(kind);
  py::dict out;
  // findings[k] answers the lint chosen[k], so the name is looked up through chosen: with chosen
  // {4, 9}, findings[1] is filed under the name of all[9], not all[1].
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

}  // namespace

py::dict lintDict(const model::Certificate& certificate, const py::handle& include) {
  return resultsDict(certificate, Kind::kCertificate, include);
}

py::dict lintDict(const velt::inspect::Crl& crl, const py::handle& include) {
  return resultsDict(crl, Kind::kCrl, include);
}

py::dict lintDict(const model::OcspResponse& response, const py::handle& include) {
  return resultsDict(response, Kind::kOcsp, include);
}

void defineLintFunctions(py::module_& m) {
  // Must come before any lint call, as the results are instances of this type.
  lintResultType = defineStructType(m, "LintResult", kLintResultDesc);
  m.def(
      "lints",
      [] {
        py::list out;
        // The certificate lints, then the revocation list lints, then the
        // response lints.
        for (Kind kind : velt::lint::kKinds) {
          for (const velt::lint::LintInfo& l : velt::lint::lintsOf(kind)) {
            py::dict row;
            row["name"] = textOf(l.name);
            row["kind"] = textOf(velt::lint::kindName(kind));
            row["family"] = textOf(velt::lint::familyName(l.family));
            row["source"] = textOf(l.source);
            row["citation"] = textOf(l.citation);
            row["effective"] = textOf(l.effective);
            row["ineffective"] = textOf(l.ineffective);
            row["description"] = textOf(l.description);
            out.append(std::move(row));
          }
        }
        return out;
      },
      "Every lint written, the certificate lints, the revocation list lints, then the OCSP "
      "response lints, each in name order: the rows `velt lint --list --json` gives, as dicts.");
  m.def(
      "chosen_lints",
      [](const py::object& include) {
        py::list out;
        // Called without a kind, so chosenLints uses its default, and the indices are looked up in
        // lints().
        for (size_t i : chosenLints(include)) out.append(constantText(velt::lint::lints()[i].name));
        return out;
      },
      py::arg("include") = py::none(),
      "The names of the lints include chooses (None: every lint), as Certificate.lint chooses them.");
}

}  // namespace velt_python
