// A certificate's findings as the member "lints" of `velt lint --json`,
// written for the tool and the Python module alike: {NAME: {"result": ...,
// "details", "path", "offset" where given}} for each lint chosen. Each
// lint's name and the text before its result are made once for a
// selection, and so is its whole member for a pass, NA or NE with nothing
// more to say; the findings' words go through the JSON writer. Built on the
// core's writer, so not a part of the installed linter (velt_lint_json).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "velt/lint.h"

namespace velt::lint {

class FindingsJson {
 public:
  // chosen: indexes of lints(), in the order the findings come.
  explicit FindingsJson(const std::vector<size_t>& chosen);
  // The same for indexes of another table (crlLints()).
  FindingsJson(const std::vector<size_t>& chosen, const std::vector<LintInfo>& table);

  // Appends ,"lints":{...} to out, the text of an object still open (its
  // last member written): findings[k] is chosen[k]'s.
  void append(const std::vector<Finding>& findings, std::string& out) const;

 private:
  std::vector<std::string> memberHeads_;  // ,"NAME":{"result":" (no comma before the first)
  std::vector<std::string> bare_;  // each lint's whole member for pass, NA and NE with nothing more
  size_t bareSize_ = 0;            // the members' length when every lint passes: room to reserve
};

}  // namespace velt::lint
