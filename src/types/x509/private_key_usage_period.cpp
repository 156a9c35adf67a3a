#include "types/x509/private_key_usage_period.h"

namespace velt {

PrivateKeyUsagePeriod::PrivateKeyUsagePeriod() {
  declareComponents({{&notBefore, "notBefore", implicitTag(0), Presence::kOptional},
                     {&notAfter, "notAfter", implicitTag(1), Presence::kOptional}});
}

}  // namespace velt
