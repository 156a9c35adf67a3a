/*
 * Ties each SmimeCapability to its component rows, handing over its parameters member.
 */
#include "types/x509/smime_capabilities.h"

namespace velt {

SmimeCapability::SmimeCapability() { attachTable(*this, &parameters); }

}  // namespace velt
