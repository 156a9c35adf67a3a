/*
 * Builds indented text reports by appending to one string that the caller reads or moves out at
 * the end, so output order is call order. The free functions turn octets, integers, times and
 * identifiers into strings, which a caller passes on as field values. A value may contain
 * newlines, as fieldHex's does, and field then aligns the lines. The layout appends text
 * unchanged, so control characters must go through shown beforehand.
 */
#include "velt/text_layout.h"

#include "inspect/utf8.h"
#include "inspect/value_text.h"

namespace velt_tool {

void TextLayout::field(int depth, std::string_view label, std::string_view value) {
  std::string head(static_cast<size_t>(2 * depth), ' ');
  head += label;
  head += ':';
  if (value.empty()) {
    out_ += head + "\n";
    return;
  }
  // A head of 16 characters is padded to 26; one of exactly 26 grows to 27, so a space always
  // parts label and value.
  head.resize(head.size() < kValueColumn ? kValueColumn : head.size() + 1, ' ');
  const std::string continuation(head.size(), ' ');
  size_t start = 0;
  bool first = true;
  for (;;) {
    // A value ending in a newline gives one last line of padding alone, since the search resumes
    // at the value's end.
    const size_t end = value.find('\n', start);
    out_ += first ? head : continuation;
    out_ += value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    out_ += '\n';
    if (end == std::string_view::npos) break;
    start = end + 1;
    first = false;
  }
}

void TextLayout::line(int depth, std::string_view text) {
  out_ += std::string(static_cast<size_t>(2 * depth), ' ');
  out_ += text;
  out_ += '\n';
}

void TextLayout::hexLines(int depth, const velt::inspect::Bytes& octets) {
  if (octets.empty()) {
    line(depth, "(empty)");
    return;
  }
  for (size_t i = 0; i < octets.size(); i += kOctetsPerLine) {
    const size_t n = octets.size() - i < kOctetsPerLine ? octets.size() - i : kOctetsPerLine;
    line(depth, colonHex(octets.data() + i, n));
  }
}

std::string colonHex(const uint8_t* octets, size_t n) {
  const std::string plain = velt::inspect::hexText(octets, n);
  std::string text;
  // Two digits become three characters with the colon: 20 octets give 40 digits, reserve 60 and
  // use 59.
  text.reserve(plain.size() * 3 / 2);
  for (size_t i = 0; i < plain.size(); i += 2) {
    if (i) text += ':';
    text.append(plain, i, 2);
  }
  return text;
}

std::string fieldHex(const velt::inspect::Bytes& octets) {
  // 20 octets stay on one line, while 21 split into lines of 16 and 5.
  if (octets.size() <= 20) return colonHex(octets);
  std::string text;
  for (size_t i = 0; i < octets.size(); i += kOctetsPerLine) {
    const size_t n = octets.size() - i < kOctetsPerLine ? octets.size() - i : kOctetsPerLine;
    if (i) text += '\n';
    text += colonHex(octets.data() + i, n);
  }
  return text;
}

std::string integerText(const velt::inspect::Integer& integer) {
  std::string text;
  for (size_t i = 0; i < integer.hex.size(); i += 2) {
    if (i) text += ':';
    text.append(integer.hex, i, 2);
  }
  if (text.empty()) text = "(empty)";
  return text + " (" + integer.decimal + ")";
}

std::string utcText(const velt::inspect::Time& time) {
  // The core's contract text "YYYY-MM-DDTHH:MM:SS[.f]Z", spelled for people.
  std::string text = velt::inspect::timeText(time);
  const size_t t = text.find('T');
  if (t != std::string::npos) text[t] = ' ';
  if (!text.empty() && text.back() == 'Z') text.pop_back();
  return text + " UTC";
}

std::string shown(std::string_view text, bool lineBreaks) {
  static const char kDigits[] = "0123456789abcdef";
  auto escape = [](std::string& out, unsigned char v) {
    out += "\\x";
    out += kDigits[v >> 4];
    out += kDigits[v & 0x0F];
  };
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because a negative char would pass the control test below and index kDigits out of
    // range.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' && lineBreaks) {
      out += '\n';
    } else if (c < 0x20 || c == 0x7F) {
      escape(out, c);
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      const size_t n = velt::inspect::utf8SequenceLength(text, i);
      // C1 controls are U+0080 to U+009F: C2 80 to C2 9F in UTF-8.
      if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
        // Steps over the lead octet, so C2 9B comes out as \x9b alone.
        escape(out, static_cast<unsigned char>(text[++i]));
      } else if (n == 0) {
#if defined(_WIN32)
        out += static_cast<char>(c);  // the console's code page, not UTF-8
#else
        escape(out, c);
#endif
      } else {
        out.append(text.substr(i, n));
        // The loop's own increment supplies the last step past the sequence.
        i += n - 1;
      }
    }
  }
  return out;
}

std::string oidText(const std::string& oid, const std::string& name) {
  return name.empty() ? oid : name + " (" + oid + ")";
}

}  // namespace velt_tool
