// The revocation list's lints in name order with their dates, their
// selection and their run: the lint's applicability, then its dates
// against the list's thisUpdate (NE), then its check.
#include <algorithm>

#include "lint/crl_lint_unit.h"

namespace velt::lint {
namespace {

struct Entry {
  const ListLint* lint;
  int64_t from;
  int64_t until;
};

struct ListRegistry {
  std::vector<Entry> entries;
  std::vector<LintInfo> infos;
};

const ListRegistry& listRegistry() {
  static const ListRegistry kRegistry = [] {
    ListRegistry r;
    for (const ListLintTable& table : {rfcListLints(), cabfBrListLints(), communityListLints()})
      for (size_t i = 0; i < table.count; ++i)
        r.entries.push_back({&table.lints[i], dateSeconds(table.lints[i].info.effective, INT64_MIN),
                             dateSeconds(table.lints[i].info.ineffective, INT64_MAX)});
    std::sort(r.entries.begin(), r.entries.end(),
              [](const Entry& a, const Entry& b) { return a.lint->info.name < b.lint->info.name; });
    for (const Entry& e : r.entries) r.infos.push_back(e.lint->info);
    return r;
  }();
  return kRegistry;
}

std::string indexed(std::string_view head, size_t i) {
  return std::string(head) + "[" + std::to_string(i) + "]";
}

}  // namespace

const Extension* ListSubject::find(std::string_view oid) const {
  for (const Extension& e : crl.extensions)
    if (e.oid == oid) return &e;
  return nullptr;
}

std::string ListSubject::path(const Extension& extension, std::string_view suffix) const {
  return indexed("tbsCertList.crlExtensions", static_cast<size_t>(&extension - crl.extensions.data())) +
         std::string(suffix);
}

std::string ListSubject::entryPath(const RevokedEntry& entry, std::string_view suffix) const {
  return indexed("tbsCertList.revokedCertificates", static_cast<size_t>(&entry - crl.revoked.data())) +
         std::string(suffix);
}

std::string ListSubject::entryExtensionPath(const RevokedEntry& entry,
                                            const Extension& extension) const {
  return entryPath(entry, indexed(".crlEntryExtensions",
                                  static_cast<size_t>(&extension - entry.extensions.data())));
}

const Extension* duplicateExtension(const std::vector<Extension>& extensions) {
  // Lists carry a few extensions: each against those before it.
  for (size_t i = 1; i < extensions.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (extensions[i].oid == extensions[j].oid) return &extensions[i];
  return nullptr;
}

const std::vector<LintInfo>& crlLints() { return listRegistry().infos; }

bool selectCrlLints(const Selection& selection, std::vector<size_t>& chosen, std::string& unknown) {
  return selectFrom(crlLints(), selection, chosen, unknown);
}

std::vector<Finding> lintCrl(const Crl& crl, const std::vector<size_t>& chosen) {
  const ListRegistry& r = listRegistry();
  const ListSubject subject(crl);
  std::vector<Finding> out(chosen.size());
  for (size_t k = 0; k < chosen.size(); ++k) {
    if (chosen[k] >= r.entries.size()) continue;
    const Entry& entry = r.entries[chosen[k]];
    const ListLint& l = *entry.lint;
    Finding& f = out[k];
    if (l.applies && !l.applies(subject)) {
      f.result = Result::kNA;
      continue;
    }
    const int64_t issued = crl.thisUpdate.unixSeconds;
    if (issued < entry.from || issued >= entry.until) {
      f.result = Result::kNE;
      continue;
    }
    f = l.check(subject);
    if (f.result == Result::kError) f.result = failureSeverity(l.info.name);
  }
  return out;
}

}  // namespace velt::lint
