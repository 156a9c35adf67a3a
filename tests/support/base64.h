// A base64 codec of the tests' own (the library holds none): the text codec
// the decoding tests hand to the library, and the decoder of PEM files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velt {
namespace test {

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Base64 with padding, on one line.
inline std::string base64Encode(const std::vector<uint8_t>& in) {
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    const uint32_t a = in[i];
    const uint32_t b = i + 1 < in.size() ? in[i + 1] : 0;
    const uint32_t c = i + 2 < in.size() ? in[i + 2] : 0;
    const uint32_t v = (a << 16) | (b << 8) | c;
    out += kBase64Alphabet[(v >> 18) & 63];
    out += kBase64Alphabet[(v >> 12) & 63];
    out += i + 1 < in.size() ? kBase64Alphabet[(v >> 6) & 63] : '=';
    out += i + 2 < in.size() ? kBase64Alphabet[v & 63] : '=';
  }
  return out;
}

// Decodes base64 up to the first padding character, skipping line breaks,
// spaces and tabs; false on any other character outside the alphabet.
inline bool base64Decode(const std::string& text, std::vector<uint8_t>* out) {
  out->clear();
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      v = c - '0' + 52;
    else if (c == '+')
      v = 62;
    else if (c == '/')
      v = 63;
    else if (c == '=')
      break;
    else if (c == '\r' || c == '\n' || c == ' ' || c == '\t')
      continue;
    else
      return false;
    buffer = (buffer << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out->push_back(static_cast<uint8_t>(buffer >> bits));
    }
  }
  return true;
}

}  // namespace test
}  // namespace velt
