#include "types/x509/name_constraints.h"

namespace velt {

GeneralSubtree::GeneralSubtree() {
  minimum.setInt(0);
  addComponents({&base, &minimum, &maximum});
  addNames({"w_base", "w_minimum", "w_maximum"});
  setContextTagRange(list_, 1, 3, 0, false);
  setOptionalRange(list_, 1, 3, false);
}

NameConstraints::NameConstraints() {
  addComponents({&permittedSubtrees, &excludedSubtrees});
  addNames({"w_permittedSubtrees", "w_excludedSubtrees"});
  setContextTagRange(list_, 0, 2, 0, false);
  setOptionalRange(list_, 0, 2, false);
}

}  // namespace velt
