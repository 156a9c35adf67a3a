// Name comparison for chaining (RFC 5280 section 7.1): the octets first,
// then attribute by attribute with the string preparation of RFC 4518 for
// PrintableString and UTF8String values. Case folding is Unicode's simple
// folding for the scripts of kFolds (Latin, Greek, Cyrillic, Armenian,
// the full-width Latin letters); a name that differs from its issuer's in
// the case of other letters, or only after full folding ("ß" and "ss"),
// does not chain (a refusal, never a wrong link).
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velt/verify.h"

namespace velt::verify {
namespace {

using velt::inspect::Attribute;
using velt::inspect::Name;

bool prepared(std::string_view type) {
  return type == "PrintableString" || type == "UTF8String";
}

// Upper-case letters and their simple case folding: each code point of
// [first, last] adds delta; for a range of pairs (capital, small, capital,
// ...) only the capitals, at first and every second one after it.
struct FoldRange {
  char32_t first;
  char32_t last;
  int32_t delta;
  bool pairs;
};
constexpr FoldRange kFolds[] = {
    {0x0041, 0x005A, 32, false},   {0x00C0, 0x00D6, 32, false},  {0x00D8, 0x00DE, 32, false},
    {0x0100, 0x012F, 1, true},     {0x0132, 0x0137, 1, true},    {0x0139, 0x0148, 1, true},
    {0x014A, 0x0177, 1, true},     {0x0178, 0x0178, -121, false}, {0x0179, 0x017E, 1, true},
    {0x0386, 0x0386, 38, false},   {0x0388, 0x038A, 37, false},  {0x038C, 0x038C, 64, false},
    {0x038E, 0x038F, 63, false},   {0x0391, 0x03A1, 32, false},  {0x03A3, 0x03AB, 32, false},
    {0x03C2, 0x03C2, 1, false},    {0x0400, 0x040F, 80, false},  {0x0410, 0x042F, 32, false},
    {0x0460, 0x0481, 1, true},     {0x048A, 0x04BF, 1, true},    {0x04D0, 0x052F, 1, true},
    {0x0531, 0x0556, 48, false},   {0x1E00, 0x1E95, 1, true},    {0x1EA0, 0x1EFF, 1, true},
    {0xFF21, 0xFF3A, 32, false},
};

char32_t fold(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;  // the common case, without the table
  for (const FoldRange& r : kFolds)
    if (c >= r.first && c <= r.last && (!r.pairs || (c - r.first) % 2 == 0))
      return static_cast<char32_t>(static_cast<int32_t>(c) + r.delta);
  return c;
}

// The code point at text[i] and its length in octets; an octet that does
// not begin a well-formed sequence stands for itself (length 1, no
// folding: 0xFFFFFFFF).
std::pair<char32_t, size_t> decode(const std::string& text, size_t i) {
  const auto octet = [&text](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = octet(i);
  if (lead < 0x80) return {lead, 1};
  const size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (n == 0 || lead > 0xF4 || i + n > text.size()) return {0xFFFFFFFF, 1};
  char32_t c = lead & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((octet(i + k) & 0xC0) != 0x80) return {0xFFFFFFFF, 1};
    c = (c << 6) | (octet(i + k) & 0x3F);
  }
  return {c, n};
}

// RFC 4518's preparation of a value, read one code point at a time
// without a copy: insignificant spaces (leading, trailing, runs inside
// taken as one) removed, letters case folded. An octet that begins no
// well-formed sequence reads as itself, above every code point.
class Prepared {
 public:
  explicit Prepared(const std::string& text) : text_(text) { skipSpaces(); }

  // The next code point; false at the end.
  bool next(char32_t& out) {
    if (at_ == text_.size()) return false;
    if (text_[at_] == ' ') {
      skipSpaces();
      if (at_ == text_.size()) return false;
      out = ' ';
      return true;
    }
    const auto [c, n] = decode(text_, at_);
    out = c == 0xFFFFFFFF ? 0x110000 + static_cast<unsigned char>(text_[at_]) : fold(c);
    at_ += n;
    return true;
  }

 private:
  void skipSpaces() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }

  const std::string& text_;
  size_t at_ = 0;
};

bool samePrepared(const std::string& a, const std::string& b) {
  if (a == b) return true;
  Prepared x(a), y(b);
  for (;;) {
    char32_t cx = 0, cy = 0;
    const bool more = x.next(cx);
    if (more != y.next(cy)) return false;
    if (!more) return true;
    if (cx != cy) return false;
  }
}

bool sameAttribute(const Name& an, const Attribute& a, const Name& bn, const Attribute& b) {
  if (a.oid != b.oid) return false;
  if (prepared(a.type) && prepared(b.type) && a.value && b.value)
    return samePrepared(*a.value, *b.value);
  return an.octetsOf(a.der) == bn.octetsOf(b.der);
}

// A multi-valued RDN matches when each attribute of one pairs with a
// distinct attribute of the other.
bool sameRdn(const Name& an, const std::vector<Attribute>& a, const Name& bn,
             const std::vector<Attribute>& b) {
  if (a.size() != b.size()) return false;
  if (a.size() == 1) return sameAttribute(an, a[0], bn, b[0]);
  std::vector<bool> used(b.size(), false);
  for (const Attribute& x : a) {
    bool found = false;
    for (size_t j = 0; j < b.size() && !found; ++j) {
      if (!used[j] && sameAttribute(an, x, bn, b[j])) found = used[j] = true;
    }
    if (!found) return false;
  }
  return true;
}

}  // namespace

bool nameWithin(const Name& name, const Name& base) {
  if (base.rdns.size() > name.rdns.size()) return false;
  for (size_t i = 0; i < base.rdns.size(); ++i)
    if (!sameRdn(name, name.rdns[i], base, base.rdns[i])) return false;
  return true;
}

bool sameName(const Name& a, const Name& b) {
  if (a.der == b.der) return true;
  if (a.rdns.size() != b.rdns.size()) return false;
  for (size_t i = 0; i < a.rdns.size(); ++i)
    if (!sameRdn(a, a.rdns[i], b, b.rdns[i])) return false;
  return true;
}

}  // namespace velt::verify
