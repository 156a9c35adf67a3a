/*
 * Binds p, q and g, in that order, to their component table.
 */
#include "types/algorithms/dss_params.h"

namespace velt {

DssParms::DssParms() { declareTable(*this); }

}  // namespace velt
