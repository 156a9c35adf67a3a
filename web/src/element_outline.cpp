#include "element_outline.h"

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

  void walk(Asn1Cursor cursor, int depth) {
    while (!cursor.empty() && count_ < kMaxOutlineElements) {
      const int64_t offset = cursor.offset();
      ParsedHeader header;
      Asn1Cursor contents;
      if (!cursor.readElement(&header, &contents)) {
        row(offset, 0, cursor.size(), depth, "");
        return;
      }
      const uint8_t identifierClass = header.identifier & 0xC0;
      row(offset, header.headerSize, header.length, depth,
          velt::inspect::elementTypeName(identifierClass, header.number));
      // A primitive's contents are values, not elements; the hex view shows
      // them.
      if ((header.identifier & kConstructed) && depth + 1 < kMaxOutlineDepth)
        walk(contents, depth + 1);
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
  outline.walk(Asn1Cursor(der, static_cast<int64_t>(size)), 0);
  return outline.text();
}

}  // namespace velt::web
