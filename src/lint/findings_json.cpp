#include "lint/findings_json.h"

#include <algorithm>

#include "inspect/json_writer.h"

namespace velt::lint {
namespace {

// The results most lints give, with nothing more to say: each lint's
// whole member for them is made once.
constexpr Result kBare[] = {Result::kPass, Result::kNA, Result::kNE};
constexpr size_t kBareCount = 3;

size_t bareIndex(Result r) {
  for (size_t i = 0; i < kBareCount; ++i)
    if (kBare[i] == r) return i;
  return kBareCount;
}

// A finding's words as a JSON string: most are printable ASCII that needs
// no escape, quoted as they stand; any other goes through the writer.
void appendQuoted(const std::string& text, std::string& out) {
  size_t i = 0;
  while (i < text.size() && text[i] >= 0x20 && text[i] < 0x7F && text[i] != '"' && text[i] != '\\') ++i;
  if (i == text.size()) {
    out += '"';
    out += text;
    out += '"';
    return;
  }
  velt::inspect::JsonWriter json;
  json.string(text);
  out += json.text();
}

}  // namespace

FindingsJson::FindingsJson(const std::vector<size_t>& chosen) : FindingsJson(chosen, lints()) {}

FindingsJson::FindingsJson(const std::vector<size_t>& chosen, const std::vector<LintInfo>& table) {
  for (size_t k = 0; k < chosen.size(); ++k) {
    velt::inspect::JsonWriter json;
    json.beginObject().key(table[chosen[k]].name).beginObject().key("result");
    memberHeads_.push_back((k ? "," : "") + json.text().substr(1) + "\"");
    for (Result r : kBare) bare_.push_back(memberHeads_.back() + resultName(r) + "\"}");
    bareSize_ += bare_[bare_.size() - kBareCount].size();
  }
}

void FindingsJson::append(const std::vector<Finding>& findings, std::string& out) const {
  // Room for the members at once, growing as a string grows (out may hold
  // many certificates' lines).
  const size_t needed = out.size() + bareSize_ + 16;
  if (out.capacity() < needed) out.reserve(std::max(needed, 2 * out.capacity()));
  out += ",\"lints\":{";
  for (size_t k = 0; k < findings.size() && k < memberHeads_.size(); ++k) {
    const Finding& f = findings[k];
    if (f.details.empty() && f.path.empty() && f.offset < 0) {
      const size_t bare = bareIndex(f.result);
      if (bare < kBareCount) {
        out += bare_[k * kBareCount + bare];
        continue;
      }
    }
    out += memberHeads_[k];
    out += resultName(f.result);
    out += '"';
    if (!f.details.empty()) {
      out += ",\"details\":";
      appendQuoted(f.details, out);
    }
    if (!f.path.empty()) {
      out += ",\"path\":";
      appendQuoted(f.path, out);
    }
    if (f.offset >= 0) out += ",\"offset\":" + std::to_string(f.offset);
    out += '}';
  }
  out += '}';
}

}  // namespace velt::lint
