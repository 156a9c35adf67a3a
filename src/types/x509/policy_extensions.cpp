/*
 * Constructors that pass each new object to declareTable, nothing more.
 */
#include "types/x509/policy_extensions.h"

namespace velt {

PolicyMapping::PolicyMapping() { declareTable(*this); }

PolicyConstraints::PolicyConstraints() { declareTable(*this); }

}  // namespace velt
