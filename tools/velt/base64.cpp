// Base64 decoding for the PEM text path.
#include "velt/base64.h"

namespace velt_tool {
namespace {

constexpr int kWhiteSpace = -2;
constexpr int kPad = -3;
constexpr int kInvalid = -1;

// The value of an alphabet character, or one of the markers above.
int sextet(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  if (c == '=') return kPad;
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') return kWhiteSpace;
  return kInvalid;
}

}  // namespace

int32_t base64Decode(const uint8_t* text, int32_t textLength, uint8_t* out, int32_t* outLength) {
  if (!outLength || textLength < 0 || (textLength > 0 && !text)) return kBase64BadCharacter;
  const int32_t room = *outLength;
  int32_t written = 0;
  uint32_t group = 0;  // up to four sextets
  int pending = 0;     // sextets in group
  int pads = 0;        // "=" seen; only white space and "=" may follow

  auto put = [&](uint8_t octet) {
    if (written >= room || !out) return false;
    out[written++] = octet;
    return true;
  };

  for (int32_t i = 0; i < textLength; ++i) {
    const int v = sextet(text[i]);
    if (v == kWhiteSpace) continue;
    if (v == kInvalid) return kBase64BadCharacter;
    if (v == kPad) {
      // "=" completes a group of two or three sextets, never starts one.
      if (pending + pads < 2) return kBase64BadPadding;
      if (++pads + pending > 4) return kBase64BadPadding;
      continue;
    }
    if (pads > 0) return kBase64BadPadding;
    group = (group << 6) | static_cast<uint32_t>(v);
    if (++pending == 4) {
      if (!put(static_cast<uint8_t>(group >> 16)) || !put(static_cast<uint8_t>(group >> 8)) ||
          !put(static_cast<uint8_t>(group)))
        return kBase64NoRoom;
      group = 0;
      pending = 0;
    }
  }
  if (pads > 0 && pending + pads != 4) return kBase64BadPadding;
  // A final group of two or three sextets carries one or two octets; a lone
  // sextet carries none and means the text was cut.
  if (pending == 1) return kBase64BadPadding;
  if (pending == 2) {
    if (!put(static_cast<uint8_t>(group >> 4))) return kBase64NoRoom;
  } else if (pending == 3) {
    if (!put(static_cast<uint8_t>(group >> 10)) || !put(static_cast<uint8_t>(group >> 2)))
      return kBase64NoRoom;
  }
  *outLength = written;
  return 0;
}

}  // namespace velt_tool
