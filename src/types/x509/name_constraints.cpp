/*
 * Constructors that declare the component tables and default minimum to 0.
 */
#include "types/x509/name_constraints.h"

namespace velt {

GeneralSubtree::GeneralSubtree() {
  minimum.setInt(0);
  declareTable(*this);
}

NameConstraints::NameConstraints() { declareTable(*this); }

}  // namespace velt
