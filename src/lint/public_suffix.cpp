/*
 * Counts how many trailing labels of a domain name form its public suffix, and splits a name into
 * lower-case labels. Rules built into the program are sorted once into three hash sets, in ASCII
 * form. A lookup then tries the name's suffixes, longest first, against those sets by exact bytes,
 * so a name must come lower-case and without a final dot, as the DomainName constructor makes it.
 */
#include "lint/public_suffix.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "lint/punycode.h"

namespace velt::lint {
namespace {

#ifdef VELT_PUBLIC_SUFFIXES
const char* const kRules[] = {
#include "public_suffix_rules.inc"
};
#endif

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
    // A label whose bytes do not decode as UTF-8 is kept as it stands.
    if (!ascii && utf8CodePoints(label, points))
      out += punycodeEncode(points);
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
    // The wildcard stands for exactly one label: "b.foo.ck" matches "*.ck" at i = 1, giving 3 - 1
    // = 2 ("foo.ck").
    if (i + 1 < labels && t.wildcards.count(std::string(name.substr(starts[i + 1])))) return labels - i;
  }
  // No rule matched, as for every name when the build has no rules; no default rule makes the last
  // label a suffix.
  return 0;
}

// SIZE_MAX asks for the lookup, since 0 is itself an answer.
DomainName::DomainName(std::string_view name) : DomainName(name, SIZE_MAX) {}

DomainName::DomainName(std::string_view name, size_t suffixLabels) : text(name) {
  // A final dot would leave an empty last label and keep rules from matching.
  if (!text.empty() && text.back() == '.') text.pop_back();
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (size_t start = 0;;) {
    const size_t dot = text.find('.', start);
    // The labels are views into text, so its edits come first.
    labels.push_back(std::string_view(text).substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  suffix = suffixLabels == SIZE_MAX ? publicSuffixLabels(text) : suffixLabels;
}

}  // namespace velt::lint
