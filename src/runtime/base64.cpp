#include "runtime/base64.h"

#include "runtime/asn1_errors.h"

namespace velt {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int kWhiteSpace = -2;
constexpr int kPad = -3;
constexpr int kInvalid = -1;

// The value of an alphabet character, or one of the markers above.
constexpr int sextetOf(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  if (c == '=') return kPad;
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') return kWhiteSpace;
  return kInvalid;
}

// sextetOf for every octet, looked up: the chain of comparisons cost a PEM
// bundle's scan a fifth of its time, on the one thread that finds a file's
// certificates before any is inspected.
struct SextetTable {
  int8_t values[256] = {};
  constexpr SextetTable() {
    for (int c = 0; c < 256; ++c) values[c] = static_cast<int8_t>(sextetOf(static_cast<uint8_t>(c)));
  }
};
constexpr SextetTable kSextets;

int sextet(uint8_t c) { return kSextets.values[c]; }

// Writes the padded text of length octets: base64EncodedLength(length)
// characters.
void encodeGroups(const uint8_t* octets, size_t length, uint8_t* out) {
  for (size_t i = 0; i < length; i += 3) {
    const size_t left = length - i;
    const uint32_t v = (uint32_t{octets[i]} << 16) | (left > 1 ? uint32_t{octets[i + 1]} << 8 : 0) |
                       (left > 2 ? uint32_t{octets[i + 2]} : 0);
    *out++ = static_cast<uint8_t>(kAlphabet[(v >> 18) & 63]);
    *out++ = static_cast<uint8_t>(kAlphabet[(v >> 12) & 63]);
    *out++ = static_cast<uint8_t>(left > 1 ? kAlphabet[(v >> 6) & 63] : '=');
    *out++ = static_cast<uint8_t>(left > 2 ? kAlphabet[v & 63] : '=');
  }
}

// base64Decode; on a bad character or padding, *faultAt is where the text
// goes wrong: the character, or for a text cut short the last one read.
int32_t decode(const uint8_t* text, int32_t textLength, uint8_t* out, int32_t* outLength,
               int32_t* faultAt) {
  if (!outLength || textLength < 0 || (textLength > 0 && !text)) return kNullArgument;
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

  int32_t last = 0;  // the last character that is not white space
  auto fault = [&](int32_t at, int32_t status) {
    *faultAt = at;
    return status;
  };
  for (int32_t i = 0; i < textLength; ++i) {
    const int v = sextet(text[i]);
    if (v == kWhiteSpace) continue;
    last = i;
    if (v == kInvalid) return fault(i, kBase64BadCharacter);
    if (v == kPad) {
      // "=" completes a group of two or three sextets, never starts one.
      if (pending + pads < 2) return fault(i, kBase64BadPadding);
      if (++pads + pending > 4) return fault(i, kBase64BadPadding);
      continue;
    }
    if (pads > 0) return fault(i, kBase64BadPadding);
    group = (group << 6) | static_cast<uint32_t>(v);
    if (++pending == 4) {
      if (!put(static_cast<uint8_t>(group >> 16)) || !put(static_cast<uint8_t>(group >> 8)) ||
          !put(static_cast<uint8_t>(group)))
        return kBufferTooSmall;
      group = 0;
      pending = 0;
    }
  }
  if (pads > 0 && pending + pads != 4) return fault(last, kBase64BadPadding);
  // A final group of two or three sextets carries one or two octets; a lone
  // sextet carries none and means the text was cut.
  if (pending == 1) return fault(last, kBase64BadPadding);
  if (pending == 2) {
    if (!put(static_cast<uint8_t>(group >> 4))) return kBufferTooSmall;
  } else if (pending == 3) {
    if (!put(static_cast<uint8_t>(group >> 10)) || !put(static_cast<uint8_t>(group >> 2)))
      return kBufferTooSmall;
  }
  *outLength = written;
  return 0;
}

}  // namespace

int32_t base64Decode(const uint8_t* text, int32_t textLength, uint8_t* out, int32_t* outLength) {
  int32_t faultAt = 0;
  return decode(text, textLength, out, outLength, &faultAt);
}

int32_t base64Encode(const uint8_t* octets, int32_t length, uint8_t* out, int32_t* outLength) {
  if (!outLength || length < 0 || (length > 0 && !octets)) return kNullArgument;
  const size_t need = base64EncodedLength(static_cast<size_t>(length));
  if (*outLength < 0 || need > static_cast<size_t>(*outLength) || (need > 0 && !out))
    return kBufferTooSmall;
  encodeGroups(octets, static_cast<size_t>(length), out);
  *outLength = static_cast<int32_t>(need);
  return 0;
}

int32_t base64Decode(std::string_view text, std::vector<uint8_t>& out, size_t* faultAt) {
  out.clear();
  // Lengths of the text codec are 32-bit; no text the project reads is near.
  if (text.size() > static_cast<size_t>(INT32_MAX)) return kBufferTooSmall;
  out.resize(base64DecodedRoom(text.size()));
  int32_t produced = static_cast<int32_t>(out.size());
  int32_t at = 0;
  const int32_t status = decode(reinterpret_cast<const uint8_t*>(text.data()),
                                static_cast<int32_t>(text.size()), out.data(), &produced, &at);
  out.resize(status == 0 ? static_cast<size_t>(produced) : 0);
  if (faultAt) *faultAt = static_cast<size_t>(at);
  return status;
}

std::string base64Encode(const uint8_t* octets, size_t length) {
  std::string text(base64EncodedLength(length), '\0');
  if (length > 0) encodeGroups(octets, length, reinterpret_cast<uint8_t*>(&text[0]));
  return text;
}

}  // namespace velt
