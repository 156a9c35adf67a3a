// The lints of OCSP responses, from RFC 6960.
#include <cstdint>
#include <string>

#include "lint/ocsp_lint_unit.h"

namespace velt::lint {
namespace {

// RFC 6960, section 2.4: thisUpdate is the time the status given was known
// to be correct, producedAt the time the responder signed the response; a
// status cannot be known correct later than it was signed.
Finding thisUpdateNotAfterProducedAt(const OcspResponse& response) {
  for (size_t i = 0; i < response.responses.size(); ++i) {
    const velt::inspect::Time& thisUpdate = response.responses[i].thisUpdate;
    if (thisUpdate.unixSeconds <= response.producedAt.unixSeconds) continue;
    const int64_t later = thisUpdate.unixSeconds - response.producedAt.unixSeconds;
    return failure("thisUpdate lies " + std::to_string(later) + " seconds after producedAt",
                   "responseBytes.response.tbsResponseData.responses[" + std::to_string(i) +
                       "].thisUpdate");
  }
  return pass();
}

constexpr ResponseLint kLints[] = {
    {{"e_this_update_not_after_produced_at", Family::kRfc, "RFC6960", "RFC 6960: 2.4",
      "2013-06-01", "",
      "In each single response, thisUpdate is not later than the response's producedAt"},
     hasBasicResponse, thisUpdateNotAfterProducedAt},
};

}  // namespace

ResponseLintTable rfcResponseLints() { return objectTableOf(kLints); }

}  // namespace velt::lint
