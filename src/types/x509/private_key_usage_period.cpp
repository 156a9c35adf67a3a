#include "types/x509/private_key_usage_period.h"

namespace velt {

PrivateKeyUsagePeriod::PrivateKeyUsagePeriod() {
  addComponents({&notBefore, &notAfter});
  addNames({"w_notBefore", "w_notAfter"});
  setContextTagRange(list_, 0, 2, 0, false);
  setOptionalRange(list_, 0, 2, false);
}

}  // namespace velt
