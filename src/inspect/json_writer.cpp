/*
 * Builds compact JSON by appending to one string. Each value and key passes through beginValue,
 * which decides on the comma from two pieces of state: a flag per open container and whether a key
 * was just written. Callers must pair each begin with its end and follow each key with one value.
 */
#include "inspect/json_writer.h"

#include <cmath>
#include <cstdio>

#include "inspect/utf8.h"

namespace velt::inspect {

// A key takes the comma for its whole member and sets afterKey_, so its value adds none: in
// {"a":1,"b":2} the comma is written by the second key. At the top level there is no container and
// no comma.
void JsonWriter::beginValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!hasMembers_.empty()) {
    if (hasMembers_.back()) out_.push_back(',');
    hasMembers_.back() = true;
  }
}

JsonWriter& JsonWriter::beginObject() {
  beginValue();
  out_.push_back('{');
  hasMembers_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  out_.push_back('}');
  // The test keeps an unmatched end from popping an empty vector, which is undefined.
  if (!hasMembers_.empty()) hasMembers_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  beginValue();
  out_.push_back('[');
  hasMembers_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  out_.push_back(']');
  if (!hasMembers_.empty()) hasMembers_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  beginValue();
  appendEscaped(name);
  out_.push_back(':');
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view utf8) {
  beginValue();
  appendEscaped(utf8);
  return *this;
}

JsonWriter& JsonWriter::number(int64_t n) {
  beginValue();
  out_.append(std::to_string(n));
  return *this;
}

JsonWriter& JsonWriter::number(double d) {
  beginValue();
  // JSON has no form for NaN or infinity. Finite values are rounded to one decimal, so 0.26
  // becomes 0.3.
  if (!std::isfinite(d)) {
    out_.append("null");
    return *this;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", d);
  out_.append(buffer);
  return *this;
}

JsonWriter& JsonWriter::boolean(bool b) {
  beginValue();
  out_.append(b ? "true" : "false");
  return *this;
}

JsonWriter& JsonWriter::null() {
  beginValue();
  out_.append("null");
  return *this;
}

void JsonWriter::appendEscaped(std::string_view utf8) {
  // Most texts (identifiers, hex, names in ASCII) need neither repair nor
  // escapes: they are copied as they stand.
  bool plain = true;
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    // DEL is escaped below, and octets from 0x80 up must first be checked as UTF-8, so both leave
    // the short path.
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
      plain = false;
      break;
    }
  }
  out_.push_back('"');
  if (plain) {
    out_.append(utf8);
    out_.push_back('"');
    return;
  }
  const std::string clean = sanitizeUtf8(utf8);
  for (const char ch : clean) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out_.append("\\\""); break;
      case '\\': out_.append("\\\\"); break;
      case '\b': out_.append("\\b"); break;
      case '\f': out_.append("\\f"); break;
      case '\n': out_.append("\\n"); break;
      case '\r': out_.append("\\r"); break;
      case '\t': out_.append("\\t"); break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04X", c);
          out_.append(escape);
        } else {
          out_.push_back(ch);
        }
    }
  }
  out_.push_back('"');
}

}  // namespace velt::inspect
