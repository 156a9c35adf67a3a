// The shape of a caller-supplied text codec. The library holds none: callers
// bring base64 (or anything else) for the text input and output forms.
#pragma once

#include <cstdint>

namespace velt {

// status = codec(input, inputLength, output, &outputLength). On entry
// *outputLength is the room in output; on return the octets produced.
// 0 is success, anything else an error that is passed back unchanged.
using TextCodec = int32_t (*)(const uint8_t* input, int32_t inputLength, uint8_t* output,
                              int32_t* outputLength);

}  // namespace velt
