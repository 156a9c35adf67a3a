// DecodeContext: what one decode of the value tree reads with and reports
// to, passed down the decode as an argument (Asn1Value::decodeContents,
// decodeChild): the options, the nesting depth of the value at hand, and
// where failures are described and decoded elements noted, when anywhere.
//
// The entry points without a context (Asn1Value::decode, decodeAtDepth,
// copyFrom) read with the record profile, describe no failure, and take the
// span scope registered on the thread (ElementSpanScope), read once when the
// decode starts; nothing below reads it again.
#pragma once

#include <cstdint>

#include "runtime/decode_profile.h"

namespace velt {

class DiagnosticScope;
class ElementSpanScope;

struct DecodeContext {
  DecodeOptions options;
  // The nesting depth of the value being decoded: each decodeChild counts
  // one level, refused beyond kMaxNestingDepth (runtime/asn1_errors.h).
  int32_t depth = 0;
  DiagnosticScope* diagnostics = nullptr;  // describes a failure, or none
  ElementSpanScope* spans = nullptr;       // notes where values stood, or none

  bool fullProfile() const { return options.fullProfile(); }

  // A context of the options given, at depth, with no diagnostics and the
  // span scope active on this thread.
  static DecodeContext ofScopes(DecodeOptions options, int32_t depth = 0);
};

}  // namespace velt
