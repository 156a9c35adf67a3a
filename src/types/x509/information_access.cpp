#include "types/x509/information_access.h"

namespace velt {

AccessDescription::AccessDescription() {
  declareComponents({{&accessMethod, "accessMethod"}, {&accessLocation, "accessLocation"}});
}

}  // namespace velt
