#include "lint/findings_json.h"

#include "inspect/json_writer.h"

namespace velt::lint {
namespace {

std::string quoted(const std::string& text) {
  velt::inspect::JsonWriter json;
  json.string(text);
  return json.text();
}

}  // namespace

FindingsJson::FindingsJson(const std::vector<size_t>& chosen) : FindingsJson(chosen, lints()) {}

FindingsJson::FindingsJson(const std::vector<size_t>& chosen, const std::vector<LintInfo>& table) {
  for (size_t k = 0; k < chosen.size(); ++k) {
    velt::inspect::JsonWriter json;
    json.beginObject().key(table[chosen[k]].name).beginObject().key("result");
    memberHeads_.push_back((k ? "," : "") + json.text().substr(1) + "\"");
  }
}

void FindingsJson::append(const std::vector<Finding>& findings, std::string& out) const {
  out += ",\"lints\":{";
  for (size_t k = 0; k < findings.size() && k < memberHeads_.size(); ++k) {
    const Finding& f = findings[k];
    out += memberHeads_[k];
    out += resultName(f.result);
    out += '"';
    if (!f.details.empty()) out += ",\"details\":" + quoted(f.details);
    if (!f.path.empty()) out += ",\"path\":" + quoted(f.path);
    if (f.offset >= 0) out += ",\"offset\":" + std::to_string(f.offset);
    out += '}';
  }
  out += '}';
}

}  // namespace velt::lint
