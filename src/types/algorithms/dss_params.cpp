#include "types/algorithms/dss_params.h"

namespace velt {

DssParms::DssParms() { declareComponents({{&p, "p"}, {&q, "q"}, {&g, "g"}}); }

}  // namespace velt
