/*
 * Turns JSON text into Python objects in one forward pass by recursive descent. A single cursor
 * moves through the text: the value parser looks at the next character and passes control to the
 * object, array, string or number parser, and the containers call back into it for their members.
 * Malformed text raises ValueError, while a failed Python call passes on the error Python set.
 * Member names go through a cache shared by all parses in the process, which, like the object
 * building, relies on the GIL being held.
 */
#include "json_to_python.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>

namespace py = pybind11;

namespace velt_python {
namespace {

// Deeper than any document of the contract; bounds the recursion on any text.
constexpr int kMaxDepth = 64;
// Member names kept for reuse. The contract's vocabulary is a few dozen.
constexpr size_t kMaxKeptNames = 4096;

// Holds a view of the caller's text, which must outlive the parse and need not end in a zero, so
// p_ is compared with end_ before it is read. Each parse method starts with p_ on the first
// character of its construct and leaves it just past the last.
class Parser {
 public:
  explicit Parser(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  py::object document() {
    py::object value = parseValue(0);
    skipSpace();
    if (p_ != end_) fail("content after the value");
    return value;
  }

 private:
  // Objects built so far are released by their handles as the exception unwinds.
  [[noreturn]] void fail(const char* what) {
    throw py::value_error(std::string("JSON: ") + what);
  }

  void skipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // White space is consumed even when c does not follow; between tokens it means nothing, so
  // callers need not step back.
  bool take(char c) {
    skipSpace();
    if (p_ != end_ && *p_ == c) {
      ++p_;
      return true;
    }
    return false;
  }

  void expect(char c) {
    if (!take(c)) fail("unexpected character");
  }

  // Moves p_ only on a full match. What follows the word is left to the caller: in "truex" the x
  // is then refused as content after the value.
  bool literal(const char* word) {
    const size_t n = std::strlen(word);
    if (static_cast<size_t>(end_ - p_) >= n && std::memcmp(p_, word, n) == 0) {
      p_ += n;
      return true;
    }
    return false;
  }

  // depth counts the containers around the value, starting at 0. Arrays nested 65 deep still pass,
  // the innermost at depth 64; a 66th is refused before the recursion can exhaust the stack.
  py::object parseValue(int depth) {
    if (depth > kMaxDepth) fail("nested too deeply");
    skipSpace();
    if (p_ == end_) fail("unexpected end");
    switch (*p_) {
      case '{': return parseObject(depth);
      case '[': return parseArray(depth);
      case '"': return parseString();
      case 't':
        if (literal("true")) return py::bool_(true);
        break;
      case 'f':
        if (literal("false")) return py::bool_(false);
        break;
      case 'n':
        if (literal("null")) return py::none();
        break;
      default:
        if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return parseNumber();
    }
    fail("unexpected character");
  }

  py::object parseObject(int depth) {
    ++p_;  // {
    py::dict object;
    if (take('}')) return std::move(object);
    // A comma commits the loop to another member, so {"a":1,} fails at the name check instead of
    // passing as a trailing comma.
    do {
      skipSpace();
      if (p_ == end_ || *p_ != '"') fail("a member name must be a string");
      py::object name = parseName();
      expect(':');
      py::object value = parseValue(depth + 1);
      // A repeated name keeps its last value. The dict takes references of its own, so the local
      // handles can let go of theirs.
      if (PyDict_SetItem(object.ptr(), name.ptr(), value.ptr()) != 0) throw py::error_already_set();
    } while (take(','));
    expect('}');
    return std::move(object);
  }

  py::object parseArray(int depth) {
    ++p_;  // [
    py::list array;
    if (take(']')) return std::move(array);
    do {
      // After a comma a value must follow, so [1,] fails here on the bracket.
      py::object value = parseValue(depth + 1);
      if (PyList_Append(array.ptr(), value.ptr()) != 0) throw py::error_already_set();
    } while (take(','));
    expect(']');
    return std::move(array);
  }

  // A member name: the same few names come back in every document, so each
  // is made once, interned, and kept (the map's keys view the kept texts).
  py::object parseName() {
    const char* start = p_ + 1;
    const char* q = static_cast<const char*>(std::memchr(start, '"', static_cast<size_t>(end_ - start)));
    // Only a name without escapes can be looked up by its raw text. One with a backslash, or with
    // no closing quote, goes to parseString, which decodes it or reports it.
    if (q && !std::memchr(start, '\\', static_cast<size_t>(q - start))) {
      const std::string_view key(start, static_cast<size_t>(q - start));
      NameCache& cache = nameCache();
      auto found = cache.names.find(key);
      if (found != cache.names.end()) {
        p_ = q + 1;
        return py::reinterpret_borrow<py::object>(found->second);
      }
      py::object name = parseString();
      PyObject* raw = name.release().ptr();
      // Interning may swap raw for an equal string that exists already and moves the reference
      // with it, so only raw may be used from here on.
      PyUnicode_InternInPlace(&raw);
      if (cache.names.size() < kMaxKeptNames) {
        // key views the input, which is gone after this parse, so the map's key has to view a copy
        // that stays.
        cache.texts.emplace_back(key);
        // This extra reference belongs to the cache; the original one goes to the caller. Once the
        // cache is full, names are still made and interned, just not kept.
        Py_INCREF(raw);
        cache.names.emplace(std::string_view(cache.texts.back()), raw);
      }
      return py::reinterpret_steal<py::object>(raw);
    }
    return parseString();
  }

  // Never freed: the names must outlive every document, and the interpreter
  // may be torn down before static destructors run.
  struct NameCache {
    // A deque never moves its elements when it grows at the end. In a vector, growth would move
    // the strings and leave the map's views dangling, short strings above all, as their characters
    // may sit inside the object.
    std::deque<std::string> texts;
    std::unordered_map<std::string_view, PyObject*> names;
  };
  static NameCache& nameCache() {
    static NameCache* cache = new NameCache();
    return *cache;
  }

  // Gathers all octets by OR and tests the top bits once. memcpy allows any alignment, and the
  // last 0 to 7 octets fall into the lowest octet of bits, which the mask covers too.
  static bool isAscii(const char* p, size_t n) {
    uint64_t bits = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t word;
      std::memcpy(&word, p + i, 8);
      bits |= word;
    }
    for (; i < n; ++i) bits |= static_cast<unsigned char>(p[i]);
    return (bits & UINT64_C(0x8080808080808080)) == 0;
  }

  static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Exactly four digits are required, of either case: "00e9" gives 233. p_ moves only after all
  // four are good.
  uint32_t parseHex4() {
    if (end_ - p_ < 4) fail("short \\u escape");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const int d = hexDigit(p_[i]);
      if (d < 0) fail("bad \\u escape");
      v = v * 16 + static_cast<uint32_t>(d);
    }
    p_ += 4;
    return v;
  }

  // The range decides the number of octets: E9 becomes C3 A9. The caller has already replaced lone
  // surrogates, so none is encoded here.
  static void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }

  py::object parseString() {
    ++p_;  // "
    const char* start = p_;
    // This may be an escaped quote, as in "a\"b". A backslash then stands before it, so the quick
    // path is not taken and the loop below looks for the real end.
    const char* quote = static_cast<const char*>(std::memchr(p_, '"', static_cast<size_t>(end_ - p_)));
    if (!quote) fail("unterminated string");
    const size_t n = static_cast<size_t>(quote - start);
    const char* escape = static_cast<const char*>(std::memchr(start, '\\', n));
    if (!escape) {
      p_ = quote + 1;
      if (isAscii(start, n)) {
        // A maximum character of 127 asks for the compact ASCII form, one octet per character,
        // which is what makes the plain copy valid. It must not be used on text that isAscii
        // refused.
        PyObject* s = PyUnicode_New(static_cast<Py_ssize_t>(n), 127);
        if (!s) throw py::error_already_set();
        std::memcpy(PyUnicode_1BYTE_DATA(s), start, n);
        return py::reinterpret_steal<py::object>(s);
      }
      return decode(start, n);
    }
    p_ = escape;
    // Escapes: the string is built again.
    std::string out(start, static_cast<size_t>(p_ - start));
    while (p_ != end_ && *p_ != '"') {
      // Octets of multi-octet characters pass through unchanged; in UTF-8 none of them can equal a
      // quote or a backslash.
      if (*p_ != '\\') {
        out.push_back(*p_++);
        continue;
      }
      ++p_;
      if (p_ == end_) fail("unterminated string");
      const char e = *p_++;
      switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          uint32_t c = parseHex4();
          if (c >= 0xD800 && c < 0xDC00 && end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u') {
            const char* save = p_;
            p_ += 2;
            const uint32_t low = parseHex4();
            if (low >= 0xDC00 && low < 0xE000) {
              c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            } else {
              // The second escape was no low surrogate, so it is handed back to be read by itself,
              // and the first one becomes U+FFFD below.
              p_ = save;
            }
          }
          if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;  // a lone surrogate
          appendUtf8(out, c);
          break;
        }
        default: fail("bad escape");
      }
    }
    if (p_ == end_) fail("unterminated string");
    ++p_;
    return decode(out.data(), out.size());
  }

  static py::object decode(const char* data, size_t n) {
    PyObject* s = PyUnicode_DecodeUTF8(data, static_cast<Py_ssize_t>(n), "replace");
    if (!s) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(s);
  }

  // Collects the run of number characters first and judges it afterwards. Any dot, exponent or
  // later sign makes it a float, whose form Python checks: "1-2" ends in a ValueError.
  py::object parseNumber() {
    const char* start = p_;
    bool integer = true;
    if (*p_ == '-') ++p_;
    while (p_ != end_) {
      const char c = *p_;
      if (c >= '0' && c <= '9') {
        ++p_;
      } else if (c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') {
        integer = false;
        ++p_;
      } else {
        break;
      }
    }
    std::string digits(start, static_cast<size_t>(p_ - start));
    if (digits == "-" || digits.empty()) fail("bad number");
    PyObject* value = nullptr;
    if (integer) {
      // Up to 18 characters, sign included, stay below 2^63, so stoll cannot overflow. Longer ones
      // go to Python's integers, which have no such limit.
      if (digits.size() <= 18) {
        value = PyLong_FromLongLong(std::stoll(digits));
      } else {
        value = PyLong_FromString(digits.c_str(), nullptr, 10);
      }
    } else {
      py::str text(digits);
      value = PyFloat_FromString(text.ptr());
    }
    if (!value) throw py::error_already_set();
    return py::reinterpret_steal<py::object>(value);
  }

  const char* p_;
  const char* end_;
};

}  // namespace

py::object jsonToPython(std::string_view text) { return Parser(text).document(); }

void defineJsonFunctions(py::module_& m) {
  m.def(
      "json_loads",
      [](py::str text) {
        Py_ssize_t n = 0;
        // The buffer belongs to text, which outlives the conversion. A string with lone surrogates
        // has no UTF-8 form and gives null with the error set.
        const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &n);
        if (!utf8) throw py::error_already_set();
        return jsonToPython(std::string_view(utf8, static_cast<size_t>(n)));
      },
      py::arg("text"), "JSON text as Python objects (the module's documents, or any JSON).");
}

}  // namespace velt_python
