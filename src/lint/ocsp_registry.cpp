// The OCSP response's lints in name order, their selection and their run
// (object_lint_unit.h), in force by the response's producedAt.
#include "lint/ocsp_lint_unit.h"

namespace velt::lint {
namespace {

const ObjectRegistry<OcspResponse>& responseRegistry() {
  static const ObjectRegistry<OcspResponse> kRegistry{rfcResponseLints()};
  return kRegistry;
}

}  // namespace

const std::vector<LintInfo>& ocspLints() { return responseRegistry().infos(); }

bool selectOcspLints(const Selection& selection, std::vector<size_t>& chosen, std::string& unknown) {
  return selectFrom(ocspLints(), selection, chosen, unknown);
}

std::vector<Finding> lintOcsp(const OcspResponse& response, const std::vector<size_t>& chosen) {
  return responseRegistry().run(response, response.producedAt.unixSeconds, chosen);
}

}  // namespace velt::lint
