#include "types/x509/information_access.h"

namespace velt {

AccessDescription::AccessDescription() {
  addComponents({&accessMethod, &accessLocation});
  addNames({"w_accessMethod", "w_accessLocation"});
}

}  // namespace velt
