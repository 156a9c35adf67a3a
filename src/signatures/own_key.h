// The linter's question whether a certificate's signature verifies with its
// own key (what makes it self-signed), answered by OpenSSL's libcrypto for
// the tool and the Python module alike; nullptr where the platform has none.
#pragma once

#include "velt/lint.h"

namespace velt::signatures {

// One check for the whole process, safe to ask from any thread.
const velt::lint::SignatureCheck* ownKeyCheck();

}  // namespace velt::signatures
