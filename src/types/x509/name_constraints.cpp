#include "types/x509/name_constraints.h"

namespace velt {

GeneralSubtree::GeneralSubtree() {
  minimum.setInt(0);
  declareComponents({{&base, "base"},
                     {&minimum, "minimum", implicitTag(0), Presence::kOptional},
                     {&maximum, "maximum", implicitTag(1), Presence::kOptional}});
}

NameConstraints::NameConstraints() {
  declareComponents({{&permittedSubtrees, "permittedSubtrees", implicitTag(0), Presence::kOptional},
                     {&excludedSubtrees, "excludedSubtrees", implicitTag(1), Presence::kOptional}});
}

}  // namespace velt
