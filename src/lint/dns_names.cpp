#include "lint/dns_names.h"

#include <vector>

namespace velt::lint {
namespace {

bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

std::vector<std::string_view> labelsOf(std::string_view name) {
  std::vector<std::string_view> labels;
  size_t start = 0;
  for (;;) {
    const size_t dot = name.find('.', start);
    labels.push_back(name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return labels;
}

}  // namespace

std::string dnsProblem(std::string_view name, DnsProblem problem) {
  if (problem == DnsProblem::kTooLong)
    return name.size() > 253 ? std::to_string(name.size()) + " characters" : "";
  const std::vector<std::string_view> labels = labelsOf(name);
  for (size_t i = 0; i < labels.size(); ++i) {
    const std::string_view label = labels[i];
    switch (problem) {
      case DnsProblem::kLabelTooLong:
        if (label.size() > 63) return "a label of " + std::to_string(label.size()) + " characters";
        break;
      case DnsProblem::kEmptyLabel:
        if (label.empty()) return "an empty label";
        break;
      case DnsProblem::kBadCharacter:
        if (i == 0 && label == "*") break;
        for (char c : label)
          if (!letter(c) && !digit(c) && c != '-') return "a label with the character '" + std::string(1, c) + "'";
        break;
      case DnsProblem::kWildcardNotLeftmost:
        if (i > 0 && label.find('*') != std::string_view::npos) return "a wildcard beyond the first label";
        break;
      case DnsProblem::kWildcardPartial:
        if (i == 0 && label != "*" && label.find('*') != std::string_view::npos)
          return "a first label with a wildcard and more";
        break;
      case DnsProblem::kTooLong:
        break;
    }
  }
  return "";
}

bool hasUriScheme(std::string_view text) {
  if (text.empty() || !letter(text[0])) return false;
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ':') return true;
    if (!letter(c) && !digit(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

}  // namespace velt::lint
