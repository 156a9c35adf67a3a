// The tool's base64 decoder, in the shape of the library's text codec: the
// library has none of its own and calls this one for the PEM text path.
#pragma once

#include <cstdint>

namespace velt_tool {

// Statuses of the decoder. Positive, so they never collide with the
// library's own (negative) codes, which the library passes back unchanged.
constexpr int32_t kBase64BadCharacter = 1;  // a character outside the alphabet
constexpr int32_t kBase64BadPadding = 2;    // "=" inside the text, or a lone final character
constexpr int32_t kBase64NoRoom = 3;        // the output does not fit

// status = base64Decode(text, textLength, out, &outLength): decodes the
// standard alphabet, skipping ASCII white space; padding is optional at the
// end. *outLength is the room in out on entry and the octets written on
// return. Never writes beyond the room.
int32_t base64Decode(const uint8_t* text, int32_t textLength, uint8_t* out, int32_t* outLength);

}  // namespace velt_tool
