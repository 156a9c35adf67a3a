// A small writer of compact JSON: one document per line for the tool's
// --json outputs and the inspection's documents. Strings are taken as UTF-8;
// ill-formed sequences become U+FFFD and control characters are escaped, so
// every document is valid JSON in UTF-8. Everything is appended to one
// buffer: no value makes a string of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace velt::inspect {

// The word-at-a-time tests of the writer's texts, inline so that a member's
// name, most often a literal, is checked and copied where it is written.
namespace json_text {

// A high bit in every octet of w (eight characters) that cannot stand in a
// JSON string as it is: a control character, DEL, quote, backslash or an
// octet above 0x7F. Where w has any such octet the result is not zero (it
// may mark others beside it too).
inline uint64_t specialOctets(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHigh = 0x8080808080808080u;
  const auto zeroOctets = [](uint64_t x) { return (x - kOnes) & ~x & kHigh; };
  // DEL and up: an octet of 0x7F gains its high bit by the addition (a
  // carry out of 0xFF may mark the octet above too, which is allowed).
  return ((w | (w + kOnes)) & kHigh)          // DEL, 0x80 and up
         | ((w - 0x20 * kOnes) & ~w & kHigh)  // below 0x20
         | zeroOctets(w ^ (0x22 * kOnes))     // quote
         | zeroOctets(w ^ (0x5C * kOnes));    // backslash
}

inline uint64_t load8(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

inline uint64_t load4(const char* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

inline void store8(char* p, uint64_t w) { std::memcpy(p, &w, 8); }

inline void store4(char* p, uint64_t w) {
  const auto low = static_cast<uint32_t>(w);
  std::memcpy(p, &low, 4);
}

// Writes s[0..n), 1 <= n <= 16, at p + 1 between quotes when it is plain;
// whether it was (p has room for n + 2 characters either way). The text is
// read as two words that overlap, checked and copied as they are read: a
// member's name or a short value.
inline bool quoteShortPlain(const char* s, size_t n, char* p) {
  uint64_t special;
  if (n >= 8) {
    const uint64_t first = load8(s);
    const uint64_t last = load8(s + n - 8);
    special = specialOctets(first) | specialOctets(last);
    store8(p + 1, first);
    store8(p + 1 + n - 8, last);
  } else if (n >= 4) {
    const uint64_t first = load4(s);
    const uint64_t last = load4(s + n - 4);
    special = specialOctets(first | last << 32);
    store4(p + 1, first);
    store4(p + 1 + n - 4, last);
  } else {
    // One to three characters: the first, middle and last, the rest of the
    // word a plain letter.
    const auto a = static_cast<unsigned char>(s[0]);
    const auto b = static_cast<unsigned char>(s[n / 2]);
    const auto c = static_cast<unsigned char>(s[n - 1]);
    special = specialOctets(0x6161616161000000u | a | uint64_t{b} << 8 | uint64_t{c} << 16);
    p[1] = s[0];
    p[1 + n / 2] = s[n / 2];
    p[n] = s[n - 1];
  }
  if (special) return false;
  p[0] = '"';
  p[n + 1] = '"';
  return true;
}

}  // namespace json_text

class JsonWriter {
 public:
  // Where a long document goes a piece at a time, so that it is never held
  // whole: the writer hands what it has written to the sink whenever that
  // passes kPieceSize (a value longer than that, hex or a text, in pieces
  // too), and the rest on flush().
  using Sink = void (*)(std::string_view piece);
  static constexpr size_t kPieceSize = size_t{1} << 16;

  JsonWriter() = default;
  explicit JsonWriter(Sink sink) : sink_(sink), pieces_(sink != nullptr) {}
  // The pieces appended to target instead: a document made whole in the
  // caller's string, which the writer's own room never holds whole too.
  explicit JsonWriter(std::string& target) : target_(&target), pieces_(true) {}

  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  // The name of the next member of the current object.
  JsonWriter& key(std::string_view name) {
    beginValue();
    const size_t n = name.size();
    if (n >= 1 && n <= 16) {
      char* p = room(n + 3);
      if (json_text::quoteShortPlain(name.data(), n, p)) {
        p[n + 2] = ':';
        used_ += n + 3;
        separate_ = false;
        return *this;
      }
    }
    return escapedKey(name);
  }

  JsonWriter& string(std::string_view utf8) {
    beginValue();
    // A short plain text (most are) is checked and copied here.
    const size_t n = utf8.size();
    if (n >= 1 && n <= 16) {
      char* p = room(n + 2);
      if (json_text::quoteShortPlain(utf8.data(), n, p)) {
        used_ += n + 2;
        endValue();
        return *this;
      }
    }
    return longString(utf8);
  }
  // A string of the octets' lower-case hex, without separators.
  JsonWriter& hex(const uint8_t* octets, size_t n);
  JsonWriter& number(int64_t n);
  JsonWriter& number(double d);
  JsonWriter& boolean(bool b);
  JsonWriter& null();

  // Room for about n more characters, asked for once by a writer that knows
  // how long its document will be (with a sink, at most a piece's worth).
  void reserve(size_t n);

  // The document, or with a sink or target the part not yet handed on.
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
  // The same ended by a newline, as a line of the tool's outputs: still one
  // copy of the text.
  std::string takeLine() {
    std::string line;
    line.reserve(used_ + 1);
    line.append(room_.get(), used_).push_back('\n');
    used_ = 0;
    return line;
  }
  // Hands the rest to the sink or the target (nothing without one).
  void flush();

 private:
  // Writes the comma that separates this value from the one before, unless
  // the value follows its key or opens its object or array.
  void beginValue() {
    // Between values is where a piece may end: what separates and nests
    // them is kept apart from the text.
    if (inPieces() && used_ >= kPieceSize) flush();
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
  JsonWriter& escapedKey(std::string_view name);
  JsonWriter& longString(std::string_view utf8);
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
  std::string* target_ = nullptr;
  // Whether the text goes out in pieces (a sink or a target).
  bool pieces_ = false;
  bool inPieces() const { return pieces_; }
};

}  // namespace velt::inspect
