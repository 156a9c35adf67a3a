// The tool's answer to the linter's question whether a certificate's
// signature verifies with its own key; nullptr where the platform has none.
#pragma once

#include "velt/lint.h"

namespace velt_tool {

const velt::lint::SignatureCheck* signatureCheck();

}  // namespace velt_tool
