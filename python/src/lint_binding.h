// The linter for Python: the lints a caller names chosen as `velt lint`
// chooses them, Certificate.lint's dict of LintResult, and the "lints"
// member velt.scan(lint=...) and velt.dask add to a parsed entry, written
// as `velt lint --json` writes it. Self-signed certificates are told by the
// signatures layer's check over libcrypto, the tool's.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "lint/findings_json.h"
#include "model_objects.h"
#include "velt/inspect/ocsp.h"

namespace velt_python {

// The lints chosen by include: None for every lint; a str or an iterable of
// str, each a lint's name or a family's ("rfc", "cabf_br", "community"), as
// `velt lint --include` and `--source` take them (names and families
// together: the named lints of the named families). ValueError for a name
// that is neither. Needs the GIL.
std::vector<size_t> chosenLints(const pybind11::handle& include);

// The lints a scan adds to each parsed entry's document: velt.scan's and
// velt.dask's lint argument (False or None: none; True: every lint; else
// the names chosenLints takes), checked where it is made (needs the GIL).
class ScanLints {
 public:
  ScanLints() = default;
  explicit ScanLints(const pybind11::handle& lint);

  bool wanted() const { return json_.has_value(); }
  // Appends the chosen lints' member "lints" to document, the text of an
  // object still open. Needs no GIL.
  void append(const model::Certificate& certificate, std::string& document) const;
  // The same for an OCSP response, judged by the lints of responses.
  void append(const model::OcspResponse& response, std::string& document) const;

 private:
  std::vector<size_t> chosen_;
  std::optional<velt::lint::FindingsJson> json_;
};

// Certificate.lint(include): {lint name: LintResult}, in the lints' order.
pybind11::dict lintDict(const model::Certificate& certificate, const pybind11::handle& include);

// velt.model.LintResult and the native lint functions.
void defineLintFunctions(pybind11::module_& m);

}  // namespace velt_python
