// The revocation list's lints in name order, their selection and their
// run (object_lint_unit.h), in force by the list's thisUpdate; and what a
// list lint reads of the list.
#include "lint/crl_lint_unit.h"

namespace velt::lint {
namespace {

const ObjectRegistry<ListSubject>& listRegistry() {
  static const ObjectRegistry<ListSubject> kRegistry{rfcListLints(), cabfBrListLints(),
                                                     communityListLints()};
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

const std::vector<LintInfo>& crlLints() { return listRegistry().infos(); }

bool selectCrlLints(const Selection& selection, std::vector<size_t>& chosen, std::string& unknown) {
  return selectFrom(crlLints(), selection, chosen, unknown);
}

std::vector<Finding> lintCrl(const Crl& crl, const std::vector<size_t>& chosen) {
  return listRegistry().run(ListSubject(crl), crl.thisUpdate.unixSeconds, chosen);
}

}  // namespace velt::lint
