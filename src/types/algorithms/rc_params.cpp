#include "types/algorithms/rc_params.h"

namespace velt {

Rc2CbcParameter::Rc2CbcParameter() { declareTable(*this); }

Rc2Params::Rc2Params() {
  declareTable(*this);
  setInner(&rc2CbcParameter_);
}

const char* Rc5Version::render(ByteString& text, int /*indent*/) {
  // Wraps modulo 2^32 rather than overflow for an absurd version.
  Asn1Integer shown;
  shown.setInt(static_cast<int32_t>(static_cast<uint32_t>(toInt()) - 15u));
  return shown.renderHex(text);
}

// The version is preset to v1-0.
Rc5CbcParameters::Rc5CbcParameters() {
  version_.setInt(16);
  declareTable(*this);
}

}  // namespace velt
