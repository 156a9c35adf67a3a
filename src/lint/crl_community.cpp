// The community's checks of revocation lists: one extension of each type
// in the list and in each entry, one entry per serial number, and no
// revocation dated before revocation lists had a profile (RFC 2459,
// January 1999).
#include <algorithm>
#include <string>

#include "lint/crl_lint_unit.h"

namespace velt::lint {
namespace {

// 1999-01-01T00:00:00Z.
constexpr int64_t kProfilePublished = 915148800;

Finding noDuplicateListExtensions(const ListSubject& s) {
  if (const Extension* e = duplicateExtension(s.crl.extensions))
    return failure("a second extension " + e->oid, s.path(*e), e->offset);
  return pass();
}

Finding noDuplicateEntryExtensions(const ListSubject& s) {
  for (const RevokedEntry& entry : s.crl.revoked)
    if (const Extension* e = duplicateExtension(entry.extensions))
      return failure("a second extension " + e->oid + " in an entry", s.entryExtensionPath(entry, *e),
                     e->offset);
  return pass();
}

Finding revocationsAfterProfile(const ListSubject& s) {
  for (const RevokedEntry& entry : s.crl.revoked)
    if (entry.revocationDate.unixSeconds < kProfilePublished)
      return failure("a revocation date before January 1999", s.entryPath(entry, ".revocationDate"),
                     entry.offset);
  return pass();
}

// The serials sorted (a list may hold millions): neighbours that are the
// same are a serial listed twice. The serials are compared as encoded, so
// 00 01 and 01 count apart, as the list's reader takes them.
Finding uniqueSerials(const ListSubject& s) {
  std::vector<const RevokedEntry*> entries;
  entries.reserve(s.crl.revoked.size());
  for (const RevokedEntry& entry : s.crl.revoked) entries.push_back(&entry);
  std::sort(entries.begin(), entries.end(), [](const RevokedEntry* a, const RevokedEntry* b) {
    return a->serialNumber.hex != b->serialNumber.hex ? a->serialNumber.hex < b->serialNumber.hex
                                                      : a < b;
  });
  for (size_t i = 1; i < entries.size(); ++i)
    if (entries[i]->serialNumber.hex == entries[i - 1]->serialNumber.hex)
      return failure("the serial number " + entries[i]->serialNumber.hex + " is listed twice",
                     s.entryPath(*entries[i], ".userCertificate"), entries[i]->offset);
  return pass();
}

constexpr ListLint kLints[] = {
    {{"e_crl_no_duplicate_extensions", Family::kCommunity, "Community", "", "", "",
      "No extension appears twice among the list's extensions."},
     nullptr, noDuplicateListExtensions},
    {{"e_crl_revocation_date_too_early", Family::kCommunity, "Community", "", "", "",
      "No revocation date is earlier than January 1999, when RFC 2459 first gave this profile."},
     nullptr, revocationsAfterProfile},
    {{"e_crl_revoked_certificate_crl_entry_has_no_duplicate_extensions", Family::kCommunity, "Community",
      "", "0000-01-01", "", "No extension appears twice among an entry's extensions."},
     nullptr, noDuplicateEntryExtensions},
    {{"e_crl_unique_revoked_certificate", Family::kCommunity, "Community", "", "0000-01-01", "",
      "No serial number is listed twice among the revoked entries."},
     nullptr, uniqueSerials},
};

}  // namespace

ListLintTable communityListLints() { return objectTableOf(kLints); }

}  // namespace velt::lint
