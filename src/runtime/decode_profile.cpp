/*
 * Holds each thread's current decoding profile.
 */
#include "runtime/decode_profile.h"

namespace velt::detail {

// A thread that opens no scope stays on kRecord.
thread_local DecodeProfile tDecodeProfile VELT_FAST_TLS = DecodeProfile::kRecord;

}  // namespace velt::detail
