// Name comparison for chaining (RFC 5280 section 7.1): the octets first,
// then attribute by attribute with the string preparation of RFC 4518 for
// PrintableString and UTF8String values. Case folding is ASCII's only: a
// name that differs from its issuer's in the case of other letters does
// not chain (a refusal, never a wrong link).
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "velt/verify.h"

namespace velt::verify {
namespace {

using velt::inspect::Attribute;
using velt::inspect::Name;

bool prepared(std::string_view type) {
  return type == "PrintableString" || type == "UTF8String";
}

// RFC 4518: insignificant spaces (leading, trailing, runs inside) removed,
// ASCII letters folded to lower case.
std::string prepare(const std::string& text) {
  std::string out;
  bool pendingSpace = false;
  for (char c : text) {
    if (c == ' ') {
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out += ' ';
    pendingSpace = false;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

bool sameAttribute(const Name& an, const Attribute& a, const Name& bn, const Attribute& b) {
  if (a.oid != b.oid) return false;
  if (prepared(a.type) && prepared(b.type) && a.value && b.value)
    return prepare(*a.value) == prepare(*b.value);
  return an.octetsOf(a.der) == bn.octetsOf(b.der);
}

// A multi-valued RDN matches when each attribute of one pairs with a
// distinct attribute of the other.
bool sameRdn(const Name& an, const std::vector<Attribute>& a, const Name& bn,
             const std::vector<Attribute>& b) {
  if (a.size() != b.size()) return false;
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
