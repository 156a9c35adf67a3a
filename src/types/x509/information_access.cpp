/*
 * Ties each access description to its component table on construction.
 */
#include "types/x509/information_access.h"

namespace velt {

AccessDescription::AccessDescription() { declareTable(*this); }

}  // namespace velt
