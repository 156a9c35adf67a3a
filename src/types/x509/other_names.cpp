/*
 * Ties each HardwareModuleName to its component rows, hwType before hwSerialNum.
 */
#include "types/x509/other_names.h"

namespace velt {

HardwareModuleName::HardwareModuleName() { declareTable(*this); }

}  // namespace velt
