// The project's one base64 codec (the standard alphabet of RFC 4648), in the
// shape of the runtime's text codecs (text_codec.h), so that callers hand it
// to decode and encode for the text and armoured forms; the tool reads PEM
// with it and the tests build their texts with it. The runtime itself still
// takes the codec from its caller: decoding text without one stays
// kNoTextDecoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velt {

// status = base64Decode(text, textLength, out, &outLength): decodes the
// standard alphabet, skipping ASCII white space (space, tab, CR, LF, FF,
// VT); "=" padding is optional at the end but, when present, must complete
// the last group. *outLength is the room in out on entry and the octets
// written on return. Never writes beyond the room. Statuses:
// kBase64BadCharacter, kBase64BadPadding, kBufferTooSmall (the octets do
// not fit), kNullArgument.
[[nodiscard]] int32_t base64Decode(const uint8_t* text, int32_t textLength, uint8_t* out,
                                   int32_t* outLength);

// status = base64Encode(octets, length, out, &outLength): the padded text on
// one line, no terminating zero. *outLength is the room on entry and the
// characters written on return; kBufferTooSmall when they do not fit.
[[nodiscard]] int32_t base64Encode(const uint8_t* octets, int32_t length, uint8_t* out,
                                   int32_t* outLength);

// The most octets a text of textLength characters decodes to.
constexpr size_t base64DecodedRoom(size_t textLength) { return textLength / 4 * 3 + 2; }
// The characters the padded text of length octets takes.
constexpr size_t base64EncodedLength(size_t length) { return (length + 2) / 3 * 4; }

// The same codec on strings: 0 and the octets, or the decoder's status; on a
// bad character or padding, *faultAt (when given) is the position in text
// where it goes wrong (for a text cut short, its last character that is
// not white space).
[[nodiscard]] int32_t base64Decode(std::string_view text, std::vector<uint8_t>& out,
                                   size_t* faultAt = nullptr);
std::string base64Encode(const uint8_t* octets, size_t length);
inline std::string base64Encode(const std::vector<uint8_t>& octets) {
  return base64Encode(octets.data(), octets.size());
}

}  // namespace velt
