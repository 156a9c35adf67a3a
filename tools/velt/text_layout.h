// The layout of the tool's texts for people: labelled fields whose values
// start in one column, nested sections indented by two spaces a level, and
// octet strings as colon-separated hex wrapped in lines of a fixed width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velt/inspect/model.h"

namespace velt_tool {

class TextLayout {
 public:
  // "label:" at the depth's indent, the value from the value column on (one
  // space after the label when the label reaches past it). Every line of a
  // value of several lines starts in the value column.
  void field(int depth, std::string_view label, std::string_view value);
  // A section heading or a line of text at the depth's indent.
  void line(int depth, std::string_view text);
  // Octets as hex lines, at the depth's indent.
  void hexLines(int depth, const velt::inspect::Bytes& octets);

  const std::string& text() const { return out_; }
  // The text, moved out: a long certificate's text is not copied to be
  // given back.
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

// Values start in this column (counted from 0).
constexpr size_t kValueColumn = 26;
// Octets on one hex line.
constexpr size_t kOctetsPerLine = 16;

// "3a:0f:..." (lower case); "" for no octets.
std::string colonHex(const uint8_t* octets, size_t n);
inline std::string colonHex(const velt::inspect::Bytes& octets) {
  return colonHex(octets.data(), octets.size());
}

// An INTEGER in hex and decimal: "10:01 (4097)".
std::string integerText(const velt::inspect::Integer& integer);

// Octets as a field's value: colon-separated hex on one line up to 20
// octets (a SHA-1 digest, a key identifier), else in lines of 16.
std::string fieldHex(const velt::inspect::Bytes& octets);

// "2040-09-17 16:00:00 UTC" ("2040-09-17 16:00:00.25 UTC" with a fraction).
std::string utcText(const velt::inspect::Time& time);

// A text from the input or the file system (a certificate's texts, a file
// name, a PEM label) as it may be shown on a terminal or in a message:
// control characters (C0, DEL, C1) and octets that are not UTF-8 (on
// Windows, whose console shows its code page, only the controls) become
// \xNN escapes, so no text can move the cursor or change the terminal's
// state; a backslash stays as it is. lineBreaks keeps newlines, for a text
// of several lines (a dump).
std::string shown(std::string_view text, bool lineBreaks = false);

// "name (dotted)", or the dotted identifier alone when it has no name.
std::string oidText(const std::string& oid, const std::string& name);
inline std::string oidText(const velt::inspect::NamedOid& oid) {
  return oidText(oid.oid, oid.name);
}

}  // namespace velt_tool
