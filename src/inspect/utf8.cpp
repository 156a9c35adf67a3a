/*
 * Judges, repairs and produces UTF-8 octet by octet. One function judges the sequence at a
 * position; the prefix scan and the repair both advance by its answer, so they agree on what is
 * well-formed. The encoder goes the other way, from a code point to octets, and writes the same
 * replacement character for what UTF-8 cannot carry.
 */
#include "inspect/utf8.h"

#include <cstring>

namespace velt::inspect {
namespace {

constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";

}  // namespace

size_t utf8SequenceLength(std::string_view s, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = at(i);
  if (b < 0x80) return 1;
  size_t need;
  // lo and hi bound the second octet only; the lead octets E0, ED, F0 and F4 narrow them to shut
  // out overlong forms, surrogates and values above U+10FFFF. E0 80 80 fails because 80 is below
  // A0.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (size_t k = 1; k <= need; ++k) {
    if (i + k >= s.size()) return 0;
    const unsigned char c = at(i + k);
    if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return 0;
  }
  return need + 1;
}

size_t wellFormedUtf8Length(std::string_view text) {
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // ASCII, which most texts are, eight octets at a time.
    if (n - i >= 8) {
      uint64_t w;
      // memcpy reads the eight octets at any alignment; the mask tests the top bit of each, so the
      // byte order does not matter.
      std::memcpy(&w, text.data() + i, 8);
      if (!(w & 0x8080808080808080u)) {
        i += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t k = utf8SequenceLength(text, i);
    if (k == 0) break;
    i += k;
  }
  return i;
}

std::string sanitizeUtf8(std::string_view text) {
  // Most texts are well-formed: the well-formed start is copied in one
  // piece, and only from the first ill-formed octet on is the text rebuilt.
  size_t i = wellFormedUtf8Length(text);
  if (i == text.size()) return std::string(text);
  std::string result;
  result.reserve(text.size() + 2);
  result.append(text.substr(0, i));
  while (i < text.size()) {
    const size_t n = utf8SequenceLength(text, i);
    if (n == 0) {
      result.append(kReplacementUtf8);
      // One octet is skipped, not the whole failed sequence, so the next may start one of its own:
      // E2 82 41 gives two U+FFFD and then "A".
      ++i;
    } else {
      result.append(text.substr(i, n));
      i += n;
    }
  }
  return result;
}

void appendUtf8(std::string& out, uint32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    out.append(kReplacementUtf8);
  } else if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace velt::inspect
