/*
 * Checks the text that the inspection's writers make, without building a tree of it. A Reader
 * descends recursively through the JSON: value() picks the kind from the first character, object()
 * and array() extend the current path before each child and cut it back afterwards, and typed()
 * looks that path up in the table of shapes. The first failure is stored with its offset and path,
 * and false then travels up through the open calls. The plain-text check shares the UTF-8 test
 * with the Reader. The stream comparison keeps its progress in one global, so expectStream must
 * come before the pieces, and streamDiffers after the last.
 */
#include "json_check.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <vector>

namespace velt {
namespace fuzz {
namespace {

// One bit for each kind, so that a shape can allow several: kString | kNull is 1 | 8 = 9, and a
// number there gives 9 & 2 = 0 and is refused.
enum Type : unsigned {
  kString = 1,
  kNumber = 2,
  kBoolean = 4,
  kNull = 8,
  kObject = 16,
  kArray = 32,
};

enum class Pattern { kAny, kHex, kDecimal, kOid, kTime };

// The schema's main shapes, by path ("." between keys, "[]" for an array's
// elements): the types a value there may have and the text it must match.
struct Shape {
  // Compared as a whole with the Reader's path, so an array inside an array reads "[][]". A path
  // without an entry is not checked for its type, and an entry whose member is absent is no
  // failure; presence is the business of kRequired.
  std::string_view path;
  unsigned types;
  Pattern pattern;
};
constexpr Shape kShapes[] = {
    {"version", kNumber, Pattern::kAny},
    {"serialNumber", kObject, Pattern::kAny},
    {"serialNumber.hex", kString, Pattern::kHex},
    {"serialNumber.decimal", kString | kNull, Pattern::kDecimal},
    {"signatureAlgorithm", kObject, Pattern::kAny},
    {"signatureAlgorithm.oid", kString, Pattern::kOid},
    {"signatureValue", kString, Pattern::kHex},
    {"issuer", kObject, Pattern::kAny},
    {"issuer.rfc4514", kString, Pattern::kAny},
    {"issuer.rdns", kArray, Pattern::kAny},
    {"issuer.rdns[]", kArray, Pattern::kAny},
    {"issuer.rdns[][]", kObject, Pattern::kAny},
    {"issuer.rdns[][].oid", kString, Pattern::kOid},
    {"issuer.rdns[][].der", kString, Pattern::kHex},
    {"subject", kObject, Pattern::kAny},
    {"subject.rfc4514", kString, Pattern::kAny},
    {"subject.rdns", kArray, Pattern::kAny},
    {"subject.rdns[][].der", kString, Pattern::kHex},
    {"validity", kObject, Pattern::kAny},
    {"validity.notBefore", kString | kNull, Pattern::kTime},
    {"validity.notAfter", kString | kNull, Pattern::kTime},
    {"subjectPublicKeyInfo", kObject, Pattern::kAny},
    {"subjectPublicKeyInfo.algorithm.oid", kString, Pattern::kOid},
    {"subjectPublicKeyInfo.bits", kNumber | kNull, Pattern::kAny},
    {"subjectPublicKeyInfo.publicKey", kString, Pattern::kHex},
    {"extensions", kArray, Pattern::kAny},
    {"extensions[]", kObject, Pattern::kAny},
    {"extensions[].oid", kString, Pattern::kOid},
    {"extensions[].name", kString | kNull, Pattern::kAny},
    {"extensions[].critical", kBoolean, Pattern::kAny},
    {"extensions[].der", kString, Pattern::kHex},
    {"extensions[].error", kString, Pattern::kAny},
    {"extensions[].value[].timestamp", kString | kNull, Pattern::kTime},
    {"fingerprints", kObject, Pattern::kAny},
};

// The members an object at a path must have.
struct Required {
  std::string_view path;
  std::vector<std::string_view> keys;
};
// The empty path is the document itself. Keys beyond those listed are allowed, so a new member in
// the writer needs no change here until it is to be demanded.
const Required kRequired[] = {
    {"",
     {"version", "serialNumber", "signatureAlgorithm", "signatureValue", "issuer", "subject",
      "validity", "subjectPublicKeyInfo", "extensions", "deviations", "fingerprints"}},
    {"serialNumber", {"hex", "decimal"}},
    {"signatureAlgorithm", {"oid", "name", "parameters"}},
    {"issuer", {"rfc4514", "rdns"}},
    {"subject", {"rfc4514", "rdns"}},
    {"issuer.rdns[][]", {"oid", "name", "type", "value", "der"}},
    {"validity", {"notBefore", "notAfter"}},
    {"subjectPublicKeyInfo", {"algorithm", "bits", "curve", "publicKey"}},
    {"extensions[]", {"oid", "name", "critical", "der"}},
};

bool matches(Pattern pattern, std::string_view s) {
  switch (pattern) {
    case Pattern::kAny: return true;
    // Whole octets in lower case: an odd count of digits or an "A" fails, while the empty text
    // passes as zero octets.
    case Pattern::kHex:
      if (s.size() % 2) return false;
      for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
      return true;
    // The sign goes first, so that the leading-zero test sees the first digit: "-12" and "0" pass,
    // "007" and a bare "-" fail.
    case Pattern::kDecimal: {
      if (!s.empty() && s[0] == '-') s.remove_prefix(1);
      if (s.empty() || (s[0] == '0' && s.size() > 1)) return false;
      for (char c : s)
        if (c < '0' || c > '9') return false;
      return true;
    }
    case Pattern::kTime: {
      // [0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]+)?Z
      constexpr std::string_view kForm = "0000-00-00T00:00:00";
      // The length is tested before the loop indexes s: 19 characters of form and the Z make 20 at
      // least. Only the form is checked, not whether a month or an hour exists.
      if (s.size() < kForm.size() + 1 || s.back() != 'Z') return false;
      for (size_t i = 0; i < kForm.size(); ++i)
        if (kForm[i] == '0' ? (s[i] < '0' || s[i] > '9') : s[i] != kForm[i]) return false;
      // What stands between the seconds and the Z: nothing for "2024-01-02T03:04:05Z", ".25" for
      // "2024-01-02T03:04:05.25Z". A point needs a digit after it.
      std::string_view rest = s.substr(kForm.size(), s.size() - kForm.size() - 1);
      if (rest.empty()) return true;
      if (rest[0] != '.' || rest.size() < 2) return false;
      for (char c : rest.substr(1))
        if (c < '0' || c > '9') return false;
      return true;
    }
    case Pattern::kOid: {
      // [0-2](\.(0|[1-9][0-9]*))+
      if (s.size() < 3 || s[0] < '0' || s[0] > '2') return false;
      size_t i = 1;
      int arcs = 0;
      while (i < s.size()) {
        if (s[i] != '.' || i + 1 >= s.size()) return false;
        ++i;
        const size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == start || (s[start] == '0' && i - start > 1)) return false;
        ++arcs;
      }
      return arcs > 0;
    }
  }
  return false;
}

// The length of the well-formed UTF-8 sequence at s[i], 0 when there is none.
size_t utf8Length(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  size_t n;
  uint32_t code;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII. From C2 on, two
  // octets give 0x80 or more, which is why the check on the finished code needs no case for n ==
  // 2.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    code = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    code = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    code = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    // Each continuation octet adds six bits. E2 82 AC goes from 2 to 2 * 64 + 2 = 130, then to 130
    // * 64 + 44 = 8364, which is U+20AC.
    code = code << 6 | (t & 0x3F);
  }
  // Refuses overlong forms (E0 80 80 comes to 0) and codes past the last one (F4 90 80 80 comes to
  // 0x110000). The surrogates of the next line would otherwise pass as three octets, such as ED A0
  // 80.
  if ((n == 3 && code < 0x800) || (n == 4 && (code < 0x10000 || code > 0x10FFFF))) return 0;
  if (code >= 0xD800 && code <= 0xDFFF) return 0;
  return n;
}

class Reader {
 public:
  // Keeps a view, not a copy, so the text must outlive the Reader. Position, path and error are
  // never reset: one Reader serves one check().
  explicit Reader(std::string_view text) : text_(text) {}

  std::string check() {
    skipSpace();
    if (!value(0)) return error_;
    skipSpace();
    if (pos_ != text_.size()) return fail("text after the document");
    return "";
  }

 private:
  // Bounds the recursion, and with it the stack that a deeply nested text can use. The document is
  // depth 0, so a value at depth 65 is refused.
  static constexpr int kMaxDepth = 64;

  std::string fail(const std::string& what) {
    // Only the first failure is kept. It is recorded before the callers cut the path back, so the
    // path still names the place where it happened.
    if (error_.empty())
      error_ = what + " at offset " + std::to_string(pos_) + " (path \"" + path_ + "\")";
    return error_;
  }

  void skipSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t'))
      ++pos_;
  }

  const Shape* shapeHere() const {
    for (const Shape& shape : kShapes)
      if (shape.path == path_) return &shape;
    return nullptr;
  }

  bool typed(unsigned type, std::string_view text) {
    // Called for an object or array before it is read, so a wrong kind is reported without
    // descending into it; for a string only afterwards, since the pattern needs its text.
    if (const Shape* shape = shapeHere()) {
      if (!(shape->types & type)) return fail("a value of another type"), false;
      if (type == kString && !matches(shape->pattern, text))
        return fail("a text that does not match its pattern"), false;
    }
    return true;
  }

  bool value(int depth) {
    if (depth > kMaxDepth) return fail("nesting too deep"), false;
    if (pos_ >= text_.size()) return fail("end of text where a value was due"), false;
    const char c = text_[pos_];
    if (c == '{') return typed(kObject, "") && object(depth);
    if (c == '[') return typed(kArray, "") && array(depth);
    if (c == '"') {
      std::string s;
      return string(s) && typed(kString, s);
    }
    // compare() clamps its length to what is left, so a text ending in "tru" is just unequal. What
    // follows the word is not looked at here: in "truex" the caller trips over the x when it
    // expects a comma, a bracket or the end.
    if (text_.compare(pos_, 4, "true") == 0 || text_.compare(pos_, 5, "false") == 0) {
      pos_ += text_[pos_] == 't' ? 4 : 5;
      return typed(kBoolean, "");
    }
    if (text_.compare(pos_, 4, "null") == 0) {
      pos_ += 4;
      return typed(kNull, "");
    }
    return number() && typed(kNumber, "");
  }

  bool number() {
    const size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    const size_t digits = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    // Also the answer for any character that begins no value. In "[1,]" the bracket after the
    // comma arrives here and finds no digit, which is how a trailing comma in an array is refused.
    if (pos_ == digits) return fail("no value"), false;
    if (text_[digits] == '0' && pos_ - digits > 1) return fail("a number with a leading zero"), false;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      const size_t fraction = ++pos_;
      while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
      if (pos_ == fraction) return fail("a number without fraction digits"), false;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E'))
      return fail("an exponent, which the writer never writes"), false;
    return pos_ > start;
  }

  bool string(std::string& out) {
    ++pos_;  // the opening quote
    while (true) {
      if (pos_ >= text_.size()) return fail("an unterminated string"), false;
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c < 0x20) return fail("a raw control character in a string"), false;
      if (c == '\\') {
        if (pos_ + 1 >= text_.size()) return fail("an escape at the end"), false;
        const char e = text_[pos_ + 1];
        static constexpr std::string_view kEscapes = "\"\\/bfnrt";
        if (e == 'u') {
          // The backslash, the u and four digits make six characters, all of which must exist
          // before the loop reads them.
          if (pos_ + 6 > text_.size()) return fail("a short \\u escape"), false;
          for (size_t k = pos_ + 2; k < pos_ + 6; ++k) {
            const char h = text_[k];
            if (!((h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F')))
              return fail("a \\u escape that is not hex"), false;
          }
          // The code is not decoded; a question mark stands for it. That character is in none of
          // the patterns, so an escaped digit in a hex or time text fails its shape.
          out += '?';
          pos_ += 6;
          continue;
        }
        if (kEscapes.find(e) == std::string_view::npos) return fail("an unknown escape"), false;
        out += e;
        pos_ += 2;
        continue;
      }
      const size_t n = utf8Length(text_, pos_);
      if (n == 0) return fail("ill-formed UTF-8 in a string"), false;
      out.append(text_.substr(pos_, n));
      pos_ += n;
    }
  }

  bool object(int depth) {
    ++pos_;
    // An object has a dozen members at most: a list is quicker than a set.
    std::vector<std::string> keys;
    const size_t pathLength = path_.size();
    skipSpace();
    bool first = true;
    while (true) {
      skipSpace();
      if (pos_ >= text_.size()) return fail("an unterminated object"), false;
      if (text_[pos_] == '}') {
        ++pos_;
        break;
      }
      if (!first) {
        if (text_[pos_] != ',') return fail("no comma between members"), false;
        ++pos_;
        skipSpace();
      }
      first = false;
      // After a comma a key is due, so the closing brace in {"a":1,} is refused here and not taken
      // for the end.
      if (pos_ >= text_.size() || text_[pos_] != '"') return fail("a member without a key"), false;
      std::string key;
      if (!string(key)) return false;
      if (std::find(keys.begin(), keys.end(), key) != keys.end())
        return fail("the key \"" + key + "\" twice"), false;
      keys.push_back(key);
      skipSpace();
      if (pos_ >= text_.size() || text_[pos_] != ':') return fail("no colon after a key"), false;
      ++pos_;
      skipSpace();
      // The dot goes only between keys: at the top the path becomes "issuer", inside it
      // "issuer.rdns". Resizing to pathLength after the value undoes both the dot and the key.
      if (pathLength > 0) path_ += '.';
      path_ += key;
      const bool ok = value(depth + 1);
      path_.resize(pathLength);
      if (!ok) return false;
    }
    // Runs after the closing brace, when keys is complete and the path is again the object's own.
    for (const Required& required : kRequired) {
      if (required.path != path_) continue;
      for (std::string_view key : required.keys)
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
          return fail("no member \"" + std::string(key) + "\""), false;
    }
    return true;
  }

  bool array(int depth) {
    ++pos_;
    const size_t pathLength = path_.size();
    bool first = true;
    while (true) {
      skipSpace();
      if (pos_ >= text_.size()) return fail("an unterminated array"), false;
      if (text_[pos_] == ']') {
        ++pos_;
        return true;
      }
      if (!first) {
        if (text_[pos_] != ',') return fail("no comma between elements"), false;
        ++pos_;
        skipSpace();
      }
      first = false;
      path_ += "[]";
      const bool ok = value(depth + 1);
      path_.resize(pathLength);
      if (!ok) return false;
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  std::string path_;
  std::string error_;
};

}  // namespace

std::string checkCertificateJson(std::string_view text) {
  // The document's own path is empty and has no entry among the shapes, so its kind has to be
  // tested here. A space before the brace is refused too, though the Reader would skip it.
  if (text.empty() || text[0] != '{') return "the document is no object";
  return Reader(text).check();
}

std::string checkPlainText(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Comes before utf8Length, which takes each octet below 0x80 as a well-formed sequence,
    // control characters included.
    if ((c < 0x20 && c != '\n') || c == 0x7F)
      return "control character " + std::to_string(c) + " at offset " + std::to_string(i);
    const size_t n = utf8Length(text, i);
    if (n == 0) return "ill-formed UTF-8 at offset " + std::to_string(i);
    i += n;
  }
  return "";
}

namespace {

struct StreamCheck {
  // Borrowed from the caller of expectStream, who must keep the string alive and unchanged until
  // streamDiffers has answered.
  const std::string* whole = nullptr;
  size_t offset = 0;
  bool differs = false;
};
// The writer's sink is a plain function: the one document being compared
// lies here (a fuzz target runs one input at a time).
StreamCheck gStream;

}  // namespace

void expectStream(const std::string& whole) { gStream = StreamCheck{&whole}; }

void streamPiece(std::string_view piece) {
  StreamCheck& s = gStream;
  // The length test must stay first: compare() throws when its start lies beyond the string, as it
  // would for pieces arriving after an overrun.
  if (s.offset + piece.size() > s.whole->size() ||
      s.whole->compare(s.offset, piece.size(), piece) != 0)
    s.differs = true;
  s.offset += piece.size();
}

// The offset catches a stream that stops early: 8 octets of a whole of 10 match as far as they go
// and leave differs false, but 8 != 10.
bool streamDiffers() { return gStream.differs || gStream.offset != gStream.whole->size(); }

}  // namespace fuzz
}  // namespace velt
