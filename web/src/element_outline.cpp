#include "element_outline.h"

#include <algorithm>

#include "inspect/json_writer.h"
#include "inspect/value_text.h"
#include "runtime/asn1_cursor.h"
#include "runtime/asn1_tag.h"

namespace velt::web {
namespace {

using velt::inspect::JsonWriter;

class Outline {
 public:
  Outline() { json_.beginArray(); }

  // The elements of size octets at p, which lie at base in the input.
  void walk(const uint8_t* p, int64_t size, int64_t base, int depth) {
    Asn1Cursor cursor(p, size);
    while (!cursor.empty() && count_ < kMaxOutlineElements) {
      const int64_t at = cursor.offset();
      ParsedHeader header;
      if (!cursor.peekHeader(&header)) {
        row(base + at, 0, cursor.size(), depth, "");
        return;
      }
      const uint8_t identifierClass = header.identifier & 0xC0;
      row(base + at, header.headerSize, header.length, depth,
          velt::inspect::elementTypeName(identifierClass, header.number));
      // An element cut short shows what it holds of its contents, and ends
      // the walk of its container. A primitive's contents are values, not
      // elements: the hex view shows them.
      const int64_t held = std::min<int64_t>(header.length, cursor.size() - header.headerSize);
      if ((header.identifier & kConstructed) && depth + 1 < kMaxOutlineDepth)
        walk(cursor.data() + header.headerSize, held, base + at + header.headerSize, depth + 1);
      if (!cursor.skip(header.elementSize())) return;
    }
  }

  std::string text() {
    json_.endArray();
    return json_.text();
  }

 private:
  void row(int64_t offset, int64_t headerSize, int64_t length, int depth, const std::string& type) {
    ++count_;
    json_.beginArray();
    json_.number(offset).number(headerSize).number(length).number(int64_t{depth});
    json_.string(type);
    json_.endArray();
  }

  JsonWriter json_;
  int count_ = 0;
};

}  // namespace

std::string elementOutline(const uint8_t* der, size_t size) {
  Outline outline;
  outline.walk(der, static_cast<int64_t>(size), 0, 0);
  return outline.text();
}

}  // namespace velt::web
