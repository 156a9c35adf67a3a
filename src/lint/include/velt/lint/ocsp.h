// The lints of OCSP responses (velt/inspect/ocsp.h), in the one table of
// velt/lint.h: lints() lists them and select() chooses them by name and
// family as any other. On a certificate they are NA, and a certificate's
// lints are NA on a response.
#pragma once

#include <cstddef>
#include <vector>

#include "velt/inspect/ocsp.h"
#include "velt/lint.h"
#include "velt/lint/export.h"

namespace velt::lint {

// The chosen lints' answers on response, in the order of chosen (indexes
// of lints()). A lint is in force by the response's producedAt.
VELT_LINT_API std::vector<Finding> lint(const velt::inspect::OcspResponse& response,
                                        const std::vector<size_t>& chosen);

}  // namespace velt::lint
