#include "primitives/asn1_primitive.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace velt {

void Asn1Primitive::allocContents(int32_t n) {
  releaseContents();
  if (n > kInlineContents) {
    block_ = static_cast<uint8_t*>(allocateBlock(static_cast<size_t>(n)));  // may throw
    setSubclassBit(true);
  }
}

void Asn1Primitive::setContents(const uint8_t* octets, int32_t count) {
  if (count < 0) count = 0;
  allocContents(count);
  if (count) std::memcpy(mutableContents(), octets, static_cast<size_t>(count));
  setContentLength(count);
}

int32_t Asn1Primitive::decodeContents(DecodeContext& dc, Asn1Value* /*context*/) {
  const int32_t status = checkContents(dc);
  if (status != 0) return status;
  const int32_t n = tag_.length;
  allocContents(n);
  if (n > 0) std::memcpy(mutableContents(), readCursor_, static_cast<size_t>(n));
  readCursor_ += n;
  return 0;
}

void Asn1Primitive::encodeContents() {
  const int32_t n = tag_.length;
  if (n > 0) std::memcpy(writeCursor_, contents(), static_cast<size_t>(n));
  writeCursor_ += n;
}

const char* Asn1Primitive::render(ByteString& text, int /*indent*/) { return renderHex(text); }

const char* Asn1Primitive::copyContentsToText(ByteString& text, bool append) const {
  if (!append) text.clear();
  if (tag_.length > 0) text.append(contents(), static_cast<size_t>(tag_.length));
  return text.c_str();
}

const char* Asn1Primitive::renderHex(ByteString& text) const {
  const int32_t n = tag_.length;
  if (n <= 0) return text.c_str();
  // Owned until the end, also when the append below runs out of memory.
  struct Free {
    void operator()(char* p) const { std::free(p); }
  };
  std::unique_ptr<char, Free> buffer(
      static_cast<char*>(std::calloc(static_cast<size_t>(n) * 3, 1)));
  if (!buffer) throw std::bad_alloc();
  hexEncode(contents(), n, buffer.get(), true, ' ');
  text.append(buffer.get());
  return text.c_str();
}

namespace {

// The two digits of every octet value, made at compile time: an octet is
// written with one lookup instead of two digit lookups and shifts (the
// summary writes every serial number this way).
struct HexPairs {
  char pairs[256][2];
};

constexpr HexPairs makeHexPairs(const char* digits) {
  HexPairs t{};
  for (int v = 0; v < 256; ++v) {
    t.pairs[v][0] = digits[v >> 4];
    t.pairs[v][1] = digits[v & 0x0F];
  }
  return t;
}

constexpr HexPairs kUpperHexPairs = makeHexPairs("0123456789ABCDEF");
constexpr HexPairs kLowerHexPairs = makeHexPairs("0123456789abcdef");

}  // namespace

char* hexEncode(const uint8_t* octets, int32_t count, char* out, bool upperCase,
                char separator) {
  if (count <= 0) return out;
  const HexPairs& table = upperCase ? kUpperHexPairs : kLowerHexPairs;
  char* p = out;
  if (separator == '\0') {
    for (int32_t i = 0; i < count; ++i, p += 2) std::memcpy(p, table.pairs[octets[i]], 2);
  } else {
    // Every octet but the last is followed by the separator.
    for (int32_t i = 0; i + 1 < count; ++i, p += 3) {
      std::memcpy(p, table.pairs[octets[i]], 2);
      p[2] = separator;
    }
    std::memcpy(p, table.pairs[octets[count - 1]], 2);
    p += 2;
  }
  *p = '\0';
  return out;
}

}  // namespace velt
