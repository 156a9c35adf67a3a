/*
 * Constructor that passes the new object to declareTable.
 */
#include "types/x509/private_key_usage_period.h"

namespace velt {

PrivateKeyUsagePeriod::PrivateKeyUsagePeriod() { declareTable(*this); }

}  // namespace velt
