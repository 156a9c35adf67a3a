// The linter for Python: the lints a caller names chosen as `velt lint`
// chooses them, the lint() dicts of LintResult of Certificate, Crl and
// OcspResponse (each judged by its kind's lints), and the "lints"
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
#include "velt/inspect/crl.h"
#include "velt/inspect/ocsp.h"
#include "velt/lint.h"

namespace velt_python {

// The lints of kind chosen by include: None for every lint; a str or an
// iterable of str, each a lint's name (of any kind) or a family's ("rfc",
// "cabf_br", "community"), as `velt lint --include` and `--source` take
// them (names and families together: the named lints of the named
// families; names given of which none is of kind choose none of its).
// ValueError for a name that is no lint's nor family's. Needs the GIL.
std::vector<size_t> chosenLints(const pybind11::handle& include,
                                velt::lint::Kind kind = velt::lint::Kind::kCertificate);

// The lints a scan adds to each parsed entry's document: velt.scan's and
// velt.dask's lint argument (False or None: none; True: every lint; else
// the names chosenLints takes), checked where it is made (needs the GIL).
// Each entry is judged by the lints of its kind.
class ScanLints {
 public:
  ScanLints() = default;
  explicit ScanLints(const pybind11::handle& lint);

  bool wanted() const { return wanted_; }
  // Appends the chosen lints' member "lints" to document, the text of an
  // object still open. Needs no GIL.
  void append(const model::Certificate& certificate, std::string& document) const;
  void append(const velt::inspect::Crl& crl, std::string& document) const;
  void append(const model::OcspResponse& response, std::string& document) const;

 private:
  struct Chosen {
    std::vector<size_t> lints;
    std::optional<velt::lint::FindingsJson> json;
  };
  bool wanted_ = false;
  Chosen kinds_[3];  // by velt::lint::Kind
};

// The lint(include) of Certificate, Crl and OcspResponse: {lint name:
// LintResult} of the object's kind's lints chosen, in name order.
pybind11::dict lintDict(const model::Certificate& certificate, const pybind11::handle& include);
pybind11::dict lintDict(const velt::inspect::Crl& crl, const pybind11::handle& include);
pybind11::dict lintDict(const model::OcspResponse& response, const pybind11::handle& include);

// velt.model.LintResult and the native lint functions.
void defineLintFunctions(pybind11::module_& m);

}  // namespace velt_python
