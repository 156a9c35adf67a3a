// What a revocation list's lint is made of, and what it reads: the list
// with its extensions found by type. The certificate's lint unit
// (lint_unit.h) reads a certificate; a list's lints read this instead, in
// the shape of every other object's lints (object_lint_unit.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lint/object_lint_unit.h"
#include "velt/inspect/crl.h"

namespace velt::lint {

using velt::inspect::Crl;
using velt::inspect::RevokedEntry;

// Identifiers the list lints ask for.
namespace crl_oid {
constexpr std::string_view kAuthorityKeyIdentifier = "2.5.29.35";
constexpr std::string_view kCrlNumber = "2.5.29.20";
constexpr std::string_view kReasonCode = "2.5.29.21";
constexpr std::string_view kIssuingDistributionPoint = "2.5.29.28";
}  // namespace crl_oid

class ListSubject {
 public:
  explicit ListSubject(const Crl& list) : crl(list) {}

  const Crl& crl;

  // The first list extension of the type, nullptr when none.
  const Extension* find(std::string_view oid) const;
  // "tbsCertList.crlExtensions[i]" and the suffix.
  std::string path(const Extension& extension, std::string_view suffix = "") const;
  // "tbsCertList.revokedCertificates[i]" and the suffix.
  std::string entryPath(const RevokedEntry& entry, std::string_view suffix = "") const;
  // "tbsCertList.revokedCertificates[i].crlEntryExtensions[j]".
  std::string entryExtensionPath(const RevokedEntry& entry, const Extension& extension) const;
};

using ListLint = ObjectLint<ListSubject>;
using ListLintTable = ObjectLintTable<ListSubject>;

// The first extension of the type among extensions with the same
// identifier as an earlier one, nullptr when each type comes once.
const Extension* duplicateExtension(const std::vector<Extension>& extensions);

ListLintTable rfcListLints();
ListLintTable cabfBrListLints();
ListLintTable communityListLints();

}  // namespace velt::lint
