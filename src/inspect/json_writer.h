// A small writer of compact JSON: one document per line for the tool's
// --json outputs and the inspection's documents. Strings are taken as UTF-8;
// ill-formed sequences become U+FFFD and control characters are escaped, so
// every document is valid JSON in UTF-8. Everything is appended to one
// buffer: no value makes a string of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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

  // Room for about n more characters, asked for once by a writer that knows
  // how long its document will be (with a sink, at most a piece's worth).
  void reserve(size_t n);

  // The document, or with a sink the part not yet handed to it.
  const std::string& text() const {
    text_.assign(room_.get(), used_);
    return text_;
  }
  // The document, moved out: one copy of the text, none kept.
  std::string take() {
    std::string document(room_.get(), used_);
    used_ = 0;
    return document;
  }
  // Hands the rest to the sink (nothing without one).
  void flush();

 private:
  // Writes the comma that separates this value from the one before, unless
  // the value follows its key or opens its object or array.
  void beginValue() {
    // Between values is where a piece may end: what separates and nests
    // them is kept apart from the text.
    if (sink_ && used_ >= kPieceSize) flush();
    if (separate_) put(',');
  }
  // Where the next n characters go; the caller writes them and adds n to
  // used_.
  char* room(size_t n) {
    if (capacity_ - used_ < n) grow(n);
    return room_.get() + used_;
  }
  void grow(size_t n);
  void put(char c) {
    *room(1) = c;
    ++used_;
  }
  void put(const char* s, size_t n);
  void appendEscaped(std::string_view utf8);
  void hexInPieces(const uint8_t* octets, size_t n);
  // A value that has just ended: the next one at this depth is separated.
  void endValue() { separate_ = depth_ != 0; }

  // The text is written into room_, of capacity_ characters, the first
  // used_ of them written: through a pointer, sparing each piece a
  // string's bookkeeping, into room that is never filled in advance (a
  // string's room is, a character at a time). text() copies it out.
  std::unique_ptr<char[]> room_;
  size_t capacity_ = 0;
  size_t used_ = 0;
  mutable std::string text_;
  // Whether the next value or key needs a comma before it: a value has just
  // ended inside an object or array. No stack of the nesting is needed: a
  // value's end is followed by a comma, a key or an opening by none.
  bool separate_ = false;
  // Open objects and arrays: a value at the top ends with no comma after it.
  size_t depth_ = 0;
  Sink sink_ = nullptr;
};

}  // namespace velt::inspect
