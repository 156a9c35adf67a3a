#include "inspect/json_writer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "inspect/utf8.h"

namespace velt::inspect {

namespace {

// What a character inside a JSON string becomes: 0 as it stands, 1 a
// short escape (its letter in shortEscape), 2 \u00XX, 3 an octet of a
// multi-octet UTF-8 sequence to check.
struct EscapeClasses {
  uint8_t of[256] = {};
  char shortEscape[256] = {};
  constexpr EscapeClasses() {
    for (int c = 0; c < 0x20; ++c) of[c] = 2;
    of[0x7F] = 2;
    for (int c = 0x80; c < 0x100; ++c) of[c] = 3;
    const char pairs[][2] = {{'"', '"'}, {'\\', '\\'}, {'\b', 'b'}, {'\f', 'f'},
                             {'\n', 'n'}, {'\r', 'r'},  {'\t', 't'}};
    for (const auto& pair : pairs) {
      of[static_cast<unsigned char>(pair[0])] = 1;
      shortEscape[static_cast<unsigned char>(pair[0])] = pair[1];
    }
  }
};
constexpr EscapeClasses kEscapes;

constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// The two lower-case hex digits of every octet.
struct HexPairs {
  char pair[256][2] = {};
  constexpr HexPairs() {
    constexpr char kDigits[] = "0123456789abcdef";
    for (int v = 0; v < 256; ++v) {
      pair[v][0] = kDigits[v >> 4];
      pair[v][1] = kDigits[v & 0x0F];
    }
  }
};
constexpr HexPairs kHexPairs;
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

using json_text::load4;
using json_text::load8;
using json_text::quoteShortPlain;
using json_text::specialOctets;

// The lower-case hex of n octets at p, four octets to a step.
inline void writeHexPairs(const uint8_t* octets, size_t n, char* p) {
  size_t i = 0;
  for (; i + 4 <= n; i += 4, p += 8) {
    char eight[8];
    std::memcpy(eight, kHexPairs.pair[octets[i]], 2);
    std::memcpy(eight + 2, kHexPairs.pair[octets[i + 1]], 2);
    std::memcpy(eight + 4, kHexPairs.pair[octets[i + 2]], 2);
    std::memcpy(eight + 6, kHexPairs.pair[octets[i + 3]], 2);
    std::memcpy(p, eight, 8);
  }
  for (; i < n; ++i, p += 2) std::memcpy(p, kHexPairs.pair[octets[i]], 2);
}

size_t plainLengthByOctet(const char* s, size_t i, size_t n) {
  while (i < n && kEscapes.of[static_cast<unsigned char>(s[i])] == 0) ++i;
  return i;
}

// The length of the start of s[0..n) that stands in a JSON string as it
// is. Eight characters are checked at once, the last ones by a word that
// overlaps those before (a member's name of four to seven characters is
// two overlapping halves), as most texts are plain; a word with a special
// character is read again an octet at a time.
inline size_t plainLength(const char* s, size_t n) {
  if (n >= 8) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
      if (specialOctets(load8(s + i))) return plainLengthByOctet(s, i, n);
    if (i == n || !specialOctets(load8(s + n - 8))) return n;
    return plainLengthByOctet(s, i, n);
  }
  if (n >= 4) {
    const uint64_t w = load4(s) | load4(s + n - 4) << 32;
    return specialOctets(w) ? plainLengthByOctet(s, 0, n) : n;
  }
  return plainLengthByOctet(s, 0, n);
}

}  // namespace

void JsonWriter::flush() {
  if (!inPieces() || used_ == 0) return;
  if (sink_)
    sink_(std::string_view(room_.get(), used_));
  else
    target_->append(room_.get(), used_);
  used_ = 0;
}

void JsonWriter::grow(size_t n) {
  // Sizes past what a size_t holds (a 32-bit system) are refused as a
  // string's would be, not wrapped around.
  if (n > SIZE_MAX - used_) throw std::length_error("JSON document too long");
  const size_t wanted = used_ + n;
  // Doubled, so that a character costs its share of a copy only a few
  // times over.
  size_t size = capacity_ < 256 ? 256 : capacity_ > SIZE_MAX / 2 ? SIZE_MAX : 2 * capacity_;
  if (size < wanted) size = wanted;
  std::unique_ptr<char[]> larger(new char[size]);
  if (used_) std::memcpy(larger.get(), room_.get(), used_);
  room_ = std::move(larger);
  capacity_ = size;
}

void JsonWriter::reserve(size_t n) {
  if (inPieces() && n > kPieceSize) n = kPieceSize;
  if (capacity_ - used_ < n) grow(n);
}

void JsonWriter::put(const char* s, size_t n) {
  std::memcpy(room(n), s, n);
  used_ += n;
}

JsonWriter& JsonWriter::beginObject() {
  beginValue();
  put('{');
  separate_ = false;
  ++depth_;
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  put('}');
  if (depth_) --depth_;
  endValue();
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  beginValue();
  put('[');
  separate_ = false;
  ++depth_;
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  put(']');
  if (depth_) --depth_;
  endValue();
  return *this;
}

JsonWriter& JsonWriter::escapedKey(std::string_view name) {
  appendEscaped(name);
  put(':');
  separate_ = false;
  return *this;
}

JsonWriter& JsonWriter::longString(std::string_view utf8) {
  appendEscaped(utf8);
  endValue();
  return *this;
}

JsonWriter& JsonWriter::hex(const uint8_t* octets, size_t n) {
  if (n > (SIZE_MAX - 2) / 2) throw std::length_error("JSON document too long");
  beginValue();
  if (inPieces() && n > kPieceSize / 2) {
    hexInPieces(octets, n);
  } else {
    char* p = room(2 * n + 2);
    *p++ = '"';
    writeHexPairs(octets, n, p);
    p[2 * n] = '"';
    used_ += 2 * n + 2;
  }
  endValue();
  return *this;
}

void JsonWriter::hexInPieces(const uint8_t* octets, size_t n) {
  // With a sink a long value goes out a piece at a time too, so that the
  // writer never holds more than about a piece.
  put('"');
  constexpr size_t kStep = kPieceSize / 2;
  for (size_t done = 0; done < n;) {
    const size_t k = n - done < kStep ? n - done : kStep;
    char* p = room(2 * k);
    writeHexPairs(octets + done, k, p);
    used_ += 2 * k;
    done += k;
    if (used_ >= kPieceSize) flush();
  }
  put('"');
}

JsonWriter& JsonWriter::number(int64_t n) {
  beginValue();
  char digits[24];
  char* first = digits + sizeof digits;
  // The magnitude in unsigned arithmetic: the most negative value has none
  // in int64_t.
  uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (n < 0) *--first = '-';
  put(first, static_cast<size_t>(digits + sizeof digits - first));
  endValue();
  return *this;
}

JsonWriter& JsonWriter::number(double d) {
  beginValue();
  if (!std::isfinite(d)) {
    put("null", 4);
  } else {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%.1f", d);
    put(buffer, n > 0 ? std::strlen(buffer) : 0);
  }
  endValue();
  return *this;
}

JsonWriter& JsonWriter::boolean(bool b) {
  beginValue();
  if (b)
    put("true", 4);
  else
    put("false", 5);
  endValue();
  return *this;
}

JsonWriter& JsonWriter::null() {
  beginValue();
  put("null", 4);
  endValue();
  return *this;
}

void JsonWriter::appendEscaped(std::string_view utf8) {
  // Most texts (keys, identifiers, names in ASCII) need neither repair nor
  // escapes: they are copied as they stand, with their quotes, in one piece.
  const char* const s = utf8.data();
  const size_t n = utf8.size();
  if (n >= 1 && n <= 16 && quoteShortPlain(s, n, room(n + 2))) {
    used_ += n + 2;
    return;
  }
  // With a sink a long text goes out a piece at a time, as hex() does.
  const bool pieces = inPieces() && n > kPieceSize;
  const size_t plain = pieces ? 0 : plainLength(s, n);
  if (plain == n && !pieces) {
    char* p = room(n + 2);
    *p = '"';
    std::memcpy(p + 1, s, n);
    p[n + 1] = '"';
    used_ += n + 2;
    return;
  }
  put('"');
  put(s, plain);
  // The rest in runs: each run of characters that stand as they are is
  // copied in one piece; an ill-formed UTF-8 octet becomes U+FFFD.
  size_t i = plain;
  while (i < n) {
    if (pieces && used_ >= kPieceSize) flush();
    const auto c = static_cast<unsigned char>(s[i]);
    switch (kEscapes.of[c]) {
      case 0: {
        const size_t run = plainLength(s + i, pieces && n - i > kPieceSize ? kPieceSize : n - i);
        put(s + i, run);
        i += run;
        break;
      }
      case 1: {
        const char escape[2] = {'\\', kEscapes.shortEscape[c]};
        put(escape, 2);
        ++i;
        break;
      }
      case 2: {
        const char escape[6] = {'\\', 'u', '0', '0', kUpperHexDigits[c >> 4],
                                kUpperHexDigits[c & 0x0F]};
        put(escape, sizeof escape);
        ++i;
        break;
      }
      default: {
        const size_t length = utf8SequenceLength(utf8, i);
        if (length == 0) {
          put(kReplacement, 3);
          ++i;
        } else {
          put(s + i, length);
          i += length;
        }
      }
    }
  }
  put('"');
}

}  // namespace velt::inspect
