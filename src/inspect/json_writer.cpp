#include "inspect/json_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "inspect/utf8.h"

namespace velt::inspect {

namespace {

// What a character inside a JSON string becomes: 0 as it stands, 1 a
// short escape (its letter in kShortEscapes), 2 \u00XX, 3 an octet of a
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

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kUpperHexDigits[] = "0123456789ABCDEF";
constexpr char kReplacement[] = "\xEF\xBF\xBD";

}  // namespace

void JsonWriter::flush() {
  if (!sink_ || out_.empty()) return;
  sink_(out_);
  out_.clear();
}

JsonWriter& JsonWriter::beginObject() {
  beginValue();
  out_.push_back('{');
  separate_ = false;
  ++depth_;
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  out_.push_back('}');
  if (depth_) --depth_;
  separate_ = depth_ != 0;
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  beginValue();
  out_.push_back('[');
  separate_ = false;
  ++depth_;
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  out_.push_back(']');
  if (depth_) --depth_;
  separate_ = depth_ != 0;
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  beginValue();
  appendEscaped(name);
  out_.push_back(':');
  separate_ = false;
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view utf8) {
  beginValue();
  appendEscaped(utf8);
  separate_ = depth_ != 0;
  return *this;
}

JsonWriter& JsonWriter::hex(const uint8_t* octets, size_t n) {
  beginValue();
  const size_t start = out_.size();
  out_.resize(start + 2 * n + 2);
  char* p = &out_[start];
  *p++ = '"';
  for (size_t i = 0; i < n; ++i) {
    *p++ = kHexDigits[octets[i] >> 4];
    *p++ = kHexDigits[octets[i] & 0x0F];
  }
  *p = '"';
  separate_ = depth_ != 0;
  return *this;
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
  out_.append(first, static_cast<size_t>(digits + sizeof digits - first));
  separate_ = depth_ != 0;
  return *this;
}

JsonWriter& JsonWriter::number(double d) {
  beginValue();
  if (!std::isfinite(d)) {
    out_.append("null");
  } else {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", d);
    out_.append(buffer);
  }
  separate_ = depth_ != 0;
  return *this;
}

JsonWriter& JsonWriter::boolean(bool b) {
  beginValue();
  out_.append(b ? "true" : "false");
  separate_ = depth_ != 0;
  return *this;
}

JsonWriter& JsonWriter::null() {
  beginValue();
  out_.append("null");
  separate_ = depth_ != 0;
  return *this;
}

void JsonWriter::appendEscaped(std::string_view utf8) {
  // Most texts (keys, identifiers, names in ASCII) need neither repair nor
  // escapes: they are copied as they stand.
  const char* const s = utf8.data();
  const size_t n = utf8.size();
  size_t plain = 0;
  while (plain < n && kEscapes.of[static_cast<unsigned char>(s[plain])] == 0) ++plain;
  out_.push_back('"');
  out_.append(s, plain);
  // The rest in runs: each run of characters that stand as they are is
  // copied in one piece; an ill-formed UTF-8 octet becomes U+FFFD.
  size_t i = plain;
  while (i < n) {
    const auto c = static_cast<unsigned char>(s[i]);
    switch (kEscapes.of[c]) {
      case 0: {
        size_t end = i + 1;
        while (end < n && kEscapes.of[static_cast<unsigned char>(s[end])] == 0) ++end;
        out_.append(s + i, end - i);
        i = end;
        break;
      }
      case 1:
        out_.push_back('\\');
        out_.push_back(kEscapes.shortEscape[c]);
        ++i;
        break;
      case 2: {
        const char escape[6] = {'\\', 'u', '0', '0', kUpperHexDigits[c >> 4],
                                kUpperHexDigits[c & 0x0F]};
        out_.append(escape, sizeof escape);
        ++i;
        break;
      }
      default: {
        const size_t length = utf8SequenceLength(utf8, i);
        if (length == 0) {
          out_.append(kReplacement, 3);
          ++i;
        } else {
          out_.append(s + i, length);
          i += length;
        }
      }
    }
  }
  out_.push_back('"');
}

}  // namespace velt::inspect
