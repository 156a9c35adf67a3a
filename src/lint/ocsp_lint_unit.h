// What an OCSP response's lint is made of: the lints of every object other
// than a certificate (object_lint_unit.h) over the response itself.
#pragma once

#include "lint/object_lint_unit.h"
#include "velt/inspect/ocsp.h"

namespace velt::lint {

using velt::inspect::OcspResponse;

using ResponseLint = ObjectLint<OcspResponse>;
using ResponseLintTable = ObjectLintTable<OcspResponse>;

// Whether the response carries the basic members (a response of a status
// other than successful has none to judge).
inline bool hasBasicResponse(const OcspResponse& response) { return response.basic; }

ResponseLintTable rfcResponseLints();

}  // namespace velt::lint
