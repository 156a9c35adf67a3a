#include "types/algorithms/dss_params.h"

namespace velt {

DssParms::DssParms() {
  addComponents({&p, &q, &g});
  addNames({"p", "q", "g"});
}

}  // namespace velt
