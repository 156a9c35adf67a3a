// A small writer of compact JSON: one document per line for the tool's
// --json outputs and the inspection's documents. Strings are taken as UTF-8;
// ill-formed sequences become U+FFFD and control characters are escaped, so
// every document is valid JSON in UTF-8. Everything is appended to one
// buffer: no value makes a string of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velt::inspect {

class JsonWriter {
 public:
  // Where a long document goes a piece at a time, so that it is never held
  // whole: the writer hands what it has written to the sink whenever that
  // passes kPieceSize, and the rest on flush().
  using Sink = void (*)(std::string_view piece);
  static constexpr size_t kPieceSize = size_t{1} << 16;

  JsonWriter() = default;
  explicit JsonWriter(Sink sink) : sink_(sink) {}

  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  // The name of the next member of the current object.
  JsonWriter& key(std::string_view name);

  JsonWriter& string(std::string_view utf8);
  // A string of the octets' lower-case hex, without separators.
  JsonWriter& hex(const uint8_t* octets, size_t n);
  JsonWriter& number(int64_t n);
  JsonWriter& number(double d);
  JsonWriter& boolean(bool b);
  JsonWriter& null();

  // The document, or with a sink the part not yet handed to it.
  const std::string& text() const { return out_; }
  // Hands the rest to the sink (nothing without one).
  void flush();

 private:
  // Writes the comma that separates this value from the one before, unless
  // the value follows its key or opens its object or array.
  void beginValue() {
    // Between values is where a piece may end: what separates and nests
    // them is kept apart from the text.
    if (sink_ && out_.size() >= kPieceSize) flush();
    if (separate_) out_.push_back(',');
  }
  void appendEscaped(std::string_view utf8);

  std::string out_;
  // Whether the next value or key needs a comma before it: a value has just
  // ended inside an object or array. No stack of the nesting is needed: a
  // value's end is followed by a comma, a key or an opening by none.
  bool separate_ = false;
  // Open objects and arrays: a value at the top ends with no comma after it.
  size_t depth_ = 0;
  Sink sink_ = nullptr;
};

}  // namespace velt::inspect
