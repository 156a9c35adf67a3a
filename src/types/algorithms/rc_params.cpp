#include "types/algorithms/rc_params.h"

namespace velt {

//   RC2-CBC-Parameter ::= SEQUENCE {
//     rc2ParameterVersion  INTEGER OPTIONAL,
//     iv                   OCTET STRING (SIZE(8)) }
// The IV size is not checked.
Rc2CbcParameter::Rc2CbcParameter() {
  declareComponents(
      {{&rc2ParameterVersion_, "rc2ParameterVersion", Presence::kOptional}, {&iv_, "iv"}});
}

//   RC2Params ::= CHOICE {
//     msParameter       INTEGER,
//     rc2CBCParameter   RC2-CBC-Parameter }
// The bare INTEGER form is the one some producers write in place of the
// SEQUENCE; a fresh value holds the SEQUENCE form.
Rc2Params::Rc2Params() {
  declareAlternatives({{&msParameter_, "msParameter"}, {&rc2CbcParameter_, "rc2CBCParameter"}});
  setInner(&rc2CbcParameter_);
}

const char* Rc5Version::render(ByteString& text, int /*indent*/) {
  // Wraps modulo 2^32 rather than overflow for an absurd version.
  Asn1Integer shown;
  shown.setInt(static_cast<int32_t>(static_cast<uint32_t>(toInt()) - 15u));
  return shown.renderHex(text);
}

//   RC5-CBC-Parameters ::= SEQUENCE {
//     version          INTEGER {v1-0(16)} (v1-0),
//     rounds           INTEGER (8..127),
//     blockSizeInBits  INTEGER (64 | 128),
//     iv               OCTET STRING OPTIONAL }
// No value constraint is checked.
Rc5CbcParameters::Rc5CbcParameters() {
  version_.setInt(16);
  declareComponents({{&version_, "version"},
                     {&rounds_, "rounds"},
                     {&blockSizeInBits_, "blockSizeInBits"},
                     {&iv_, "iv", Presence::kOptional}});
}

}  // namespace velt
