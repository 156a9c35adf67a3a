// velt verify --issuer: an OCSP response's signature by its CA or by a
// responder the CA delegated to.
#pragma once

#include "velt/options.h"

namespace velt_tool {

int runOcspVerify(const Options& options);

}  // namespace velt_tool
