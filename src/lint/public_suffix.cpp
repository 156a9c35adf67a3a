#include "lint/public_suffix.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace velt::lint {
namespace {

#ifdef VELT_PUBLIC_SUFFIXES
const char* const kRules[] = {
#include "public_suffix_rules.inc"
};
#endif

// The code points of a UTF-8 label; false for ill-formed UTF-8.
bool codePointsOf(std::string_view text, std::vector<uint32_t>& out) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return true;
}

// RFC 3492's encoding of a label holding non-ASCII code points, with the
// ACE prefix: "xn--" and the basic code points, then the deltas.
std::string punycode(const std::vector<uint32_t>& input) {
  constexpr uint32_t kBase = 36, kTmin = 1, kTmax = 26, kSkew = 38, kDamp = 700;
  auto digit = [](uint32_t d) { return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26)); };
  auto adapt = [&](uint32_t delta, uint32_t points, bool first) {
    delta = first ? delta / kDamp : delta / 2;
    delta += delta / points;
    uint32_t k = 0;
    while (delta > ((kBase - kTmin) * kTmax) / 2) {
      delta /= kBase - kTmin;
      k += kBase;
    }
    return k + (kBase - kTmin + 1) * delta / (delta + kSkew);
  };
  std::string out;
  for (uint32_t cp : input)
    if (cp < 0x80) out += static_cast<char>(cp);
  const uint32_t basic = static_cast<uint32_t>(out.size());
  uint32_t handled = basic;
  if (basic > 0) out += '-';
  uint32_t n = 0x80, delta = 0, bias = 72;
  while (handled < input.size()) {
    uint32_t m = UINT32_MAX;
    for (uint32_t cp : input)
      if (cp >= n && cp < m) m = cp;
    delta += (m - n) * (handled + 1);
    n = m;
    for (uint32_t cp : input) {
      if (cp < n) ++delta;
      if (cp != n) continue;
      uint32_t q = delta;
      for (uint32_t k = kBase;; k += kBase) {
        const uint32_t t = k <= bias ? kTmin : k >= bias + kTmax ? kTmax : k - bias;
        if (q < t) break;
        out += digit(t + (q - t) % (kBase - t));
        q = (q - t) / (kBase - t);
      }
      out += digit(q);
      bias = adapt(delta, handled + 1, handled == basic);
      delta = 0;
      ++handled;
    }
    ++delta;
    ++n;
  }
  return "xn--" + out;
}

// A rule with each label in its ASCII form.
std::string asciiRule(std::string_view rule) {
  std::string out;
  size_t start = 0;
  for (;;) {
    const size_t dot = rule.find('.', start);
    const std::string_view label = rule.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    std::vector<uint32_t> points;
    bool ascii = true;
    for (char c : label) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii && codePointsOf(label, points))
      out += punycode(points);
    else
      out += label;
    if (dot == std::string_view::npos) break;
    out += '.';
    start = dot + 1;
  }
  return out;
}

struct Table {
  std::unordered_set<std::string> rules;       // "co.uk"
  std::unordered_set<std::string> wildcards;   // "ck" for "*.ck"
  std::unordered_set<std::string> exceptions;  // "www.ck" for "!www.ck"
};

const Table& table() {
  static const Table kTable = [] {
    Table t;
#ifdef VELT_PUBLIC_SUFFIXES
    for (const char* rule : kRules) {
      const std::string_view r(rule);
      if (r.rfind("!", 0) == 0)
        t.exceptions.insert(asciiRule(r.substr(1)));
      else if (r.rfind("*.", 0) == 0)
        t.wildcards.insert(asciiRule(r.substr(2)));
      else
        t.rules.insert(asciiRule(r));
    }
#endif
    return t;
  }();
  return kTable;
}

}  // namespace

bool havePublicSuffixes() {
#ifdef VELT_PUBLIC_SUFFIXES
  return true;
#else
  return false;
#endif
}

size_t publicSuffixLabels(std::string_view name) {
  const Table& t = table();
  // The label starts, left to right.
  std::vector<size_t> starts{0};
  for (size_t i = 0; i < name.size(); ++i)
    if (name[i] == '.') starts.push_back(i + 1);
  const size_t labels = starts.size();
  // The longest matching rule wins; an exception makes its parent the suffix.
  for (size_t i = 0; i < labels; ++i) {
    const std::string suffix(name.substr(starts[i]));
    if (t.exceptions.count(suffix)) return labels - i - 1;
    if (t.rules.count(suffix)) return labels - i;
    if (i + 1 < labels && t.wildcards.count(std::string(name.substr(starts[i + 1])))) return labels - i;
  }
  return 0;
}

}  // namespace velt::lint
