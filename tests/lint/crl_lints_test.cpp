// Each revocation list lint on lists of the model: a list that passes every
// lint, and variants of it, one thing changed per row, with the answer the
// requirement gives; the list lints' table against the catalogue.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "velt/inspect/crl.h"
#include "velt/lint.h"

namespace {

namespace model = velt::inspect;
using velt::lint::Result;

// The good list is issued at this instant and the boundary rows are offsets from it, so moving it
// changes the calendar arithmetic too: the twelve-month rows need the following year to be one of
// 365 days, as 2025 is.
constexpr int64_t kJanuary2025 = 1735689600;  // 2025-01-01T00:00:00Z
constexpr int64_t kDay = 86400;

// Sets unixSeconds alone and leaves the rest of the time at its defaults, so a row can give a date
// as a plain count of seconds since 1970 in UTC.
model::Time at(int64_t seconds) {
  model::Time t;
  t.unixSeconds = seconds;
  return t;
}

// The value and the error keep their defaults, so the result is known by identifier, name and
// criticality alone. Where decoded contents matter the caller fills in value afterwards, as
// goodList does for the authority key identifier.
model::Extension extension(const char* oid, const char* name, bool critical = false) {
  model::Extension e;
  e.oid = oid;
  e.name = name;
  e.critical = critical;
  return e;
}

// Shared by entry and by the row that puts a second reason code on an entry, so that the duplicate
// has the same identifier as the first.
model::Extension reasonExtension(bool critical = false) {
  return extension("2.5.29.21", "cRLReason", critical);
}

// The reason is held twice, as a number in reasonCode and as an extension of the entry. Rows that
// later assign only reasonCode change the number and leave the extension standing.
model::RevokedEntry entry(const char* serialHex, int32_t reason, int64_t revoked) {
  model::RevokedEntry e;
  e.serialNumber.hex = serialHex;
  e.revocationDate = at(revoked);
  e.reasonCode = reason;
  // Zero is a real code, unspecified, so it gets its extension too; only a negative reason leaves
  // the entry without one.
  if (reason >= 0) e.extensions.push_back(reasonExtension());
  return e;
}

// A list every lint passes: v2, nextUpdate a week on, an authority key
// identifier of a key identifier alone, a CRL number, two entries revoked
// before its issue for reasons the requirements allow.
model::Crl goodList() {
  // The rows reach into this list by position, so the order of the pushes is part of its contract:
  // extensions[0] is the authority key identifier, extensions[1], also the last, is the CRL
  // number, and revoked[0] and revoked[1] have serials 1000 and 1001. A new extension put before
  // or between these would make rows erase, pop or alter the wrong one.
  model::Crl crl;
  crl.version = 2;
  crl.signatureAlgorithm.oid = "1.2.840.10045.4.3.2";
  crl.thisUpdate = at(kJanuary2025);
  crl.nextUpdate = at(kJanuary2025 + 7 * kDay);
  model::Extension aki = extension("2.5.29.35", "authorityKeyIdentifier");
  aki.value = model::AuthorityKeyIdentifier{model::Bytes{1, 2, 3, 4}, {}, {}};
  crl.extensions.push_back(std::move(aki));
  crl.extensions.push_back(extension("2.5.29.20", "cRLNumber"));
  // The decoded number lives apart from its extension, so the row without a CRL number has to pop
  // the extension and reset this field as well.
  crl.crlNumber = model::Integer{"05"};
  // Presence is a flag of its own because an empty vector cannot tell an empty list from an absent
  // one. Clearing revoked while this stays true gives the error rows; clearing both gives the row
  // that passes.
  crl.revokedPresent = true;
  crl.revoked.push_back(entry("1000", 1, kJanuary2025 - kDay));
  crl.revoked.push_back(entry("1001", 4, kJanuary2025 - 2 * kDay));
  return crl;
}

// The answer of one list lint on a list.
Result answer(const model::Crl& crl, const std::string& name) {
  // Selects the lint by its exact name, then runs just that one, so the first finding is the
  // answer. A misspelt name fails the expectation here and is reported with the name.
  std::vector<size_t> chosen;
  std::string unknown;
  EXPECT_TRUE(velt::lint::selectCrlLints({{name}, {}, {}}, chosen, unknown)) << name;
  // EXPECT_TRUE does not stop the function, so this keeps the index below off an empty result. No
  // row expects kFatal, so a failed selection cannot pass as a right answer.
  if (chosen.size() != 1) return Result::kFatal;
  return velt::lint::lintCrl(crl, chosen)[0].result;
}

// Walks the whole lint table, so a lint added later is tried on the good list without a new row.
// Not concerned is allowed because some lints have nothing to judge here, such as the NULL
// parameters lint on an ECDSA signature. Not yet in effect is refused, so the list's date must
// stay late enough for every lint in the table.
TEST(CrlLints, TheGoodListPassesOrIsNotConcerned) {
  const model::Crl crl = goodList();
  for (const velt::lint::LintInfo& l : velt::lint::crlLints()) {
    SCOPED_TRACE(std::string(l.name));
    const Result r = answer(crl, std::string(l.name));
    EXPECT_TRUE(r == Result::kPass || r == Result::kNA) << velt::lint::resultName(r);
  }
}

// One change and the answer it must bring. The change edits a fresh good list in place, and what
// serves only to label a failure.
struct Row {
  const char* what;
  const char* lint;
  std::function<void(model::Crl&)> change;
  Result expected;
};

// Many rows come in pairs on either side of a limit, such as a revocation at thisUpdate, which
// passes, and one a second later, which does not. When a limit moves, both rows of its pair have
// to move.
TEST(CrlLints, EachFaultFoundByItsLint) {
  // CRL numbers are written as the hex of a signed big-endian integer. Thus ff is -1, and 80
  // followed by 19 zero octets is 2^159 once a leading 00 keeps it positive, while 7f followed by
  // 19 octets of ff is one less and passes. The 1999 rows use 915148800, which is
  // 1999-01-01T00:00:00Z, and the second before it.
  const Row rows[] = {
      {"an empty revoked list present", "e_crl_empty_revoked_certificates",
       [](model::Crl& c) { c.revoked.clear(); }, Result::kError},
      {"the revoked list absent", "e_crl_empty_revoked_certificates",
       [](model::Crl& c) { c.revoked.clear(); c.revokedPresent = false; }, Result::kPass},
      {"an empty revoked list present (DER rule)", "e_crl_revoked_certificates_field_must_be_empty",
       [](model::Crl& c) { c.revoked.clear(); }, Result::kError},
      {"no authority key identifier", "e_crl_has_authority_key_identifier",
       [](model::Crl& c) { c.extensions.erase(c.extensions.begin()); }, Result::kError},
      {"no nextUpdate", "e_crl_has_next_update", [](model::Crl& c) { c.nextUpdate.reset(); },
       Result::kError},
      {"no CRL number", "e_crl_missing_crl_number",
       [](model::Crl& c) { c.extensions.pop_back(); c.crlNumber.reset(); }, Result::kError},
      {"reason unspecified", "e_crl_has_valid_reason_code",
       [](model::Crl& c) { c.revoked[0].reasonCode = 0; }, Result::kError},
      {"reason 7", "e_crl_has_valid_reason_code", [](model::Crl& c) { c.revoked[1].reasonCode = 7; },
       Result::kError},
      {"reason 11", "e_crl_has_valid_reason_code", [](model::Crl& c) { c.revoked[1].reasonCode = 11; },
       Result::kError},
      {"reason removeFromCRL", "e_crl_has_valid_reason_code",
       [](model::Crl& c) { c.revoked[1].reasonCode = 8; }, Result::kPass},
      {"a reason that does not decode", "e_crl_has_valid_reason_code",
       [](model::Crl& c) {
         // Minus one alone would look like an entry with no reason, so the extension is kept and
         // given an error, which marks the code as there but unreadable.
         c.revoked[1].reasonCode = -1;
         c.revoked[1].extensions[0].error = std::string("-10405 bad-value");
       },
       Result::kError},
      {"a revocation after thisUpdate", "e_crl_revocation_time_after_this_update",
       [](model::Crl& c) { c.revoked[1].revocationDate = at(kJanuary2025 + 1); }, Result::kError},
      {"a revocation at thisUpdate", "e_crl_revocation_time_after_this_update",
       [](model::Crl& c) { c.revoked[1].revocationDate = at(kJanuary2025); }, Result::kPass},
      {"RSA without NULL parameters", "e_crl_sigalgo_missing_null_params",
       [](model::Crl& c) { c.signatureAlgorithm.oid = "1.2.840.113549.1.1.11"; }, Result::kError},
      {"RSA with NULL parameters", "e_crl_sigalgo_missing_null_params",
       [](model::Crl& c) {
         // This is sha256WithRSAEncryption, put in place of the good list's ECDSA identifier. The
         // parameters stay absent, as they were for ECDSA.
         c.signatureAlgorithm.oid = "1.2.840.113549.1.1.11";
         // The octets 05 00 are the DER encoding of NULL: the tag, then a length of zero.
         c.signatureAlgorithm.parameters = model::RawParameters{{0x05, 0x00}};
       },
       Result::kPass},
      {"ECDSA", "e_crl_sigalgo_missing_null_params", [](model::Crl&) {}, Result::kNA},
      {"reason cACompromise", "e_cab_crl_has_valid_reason_code",
       [](model::Crl& c) { c.revoked[0].reasonCode = 2; }, Result::kError},
      {"reason privilegeWithdrawn", "e_cab_crl_has_valid_reason_code",
       [](model::Crl& c) { c.revoked[0].reasonCode = 9; }, Result::kPass},
      {"a list before the reason rule", "e_cab_crl_has_valid_reason_code",
       [](model::Crl& c) {
         // Reason 2 is an error in the row for cACompromise above, so only the earlier issue date
         // can turn the answer into kNE.
         c.revoked[0].reasonCode = 2;
         c.thisUpdate = at(kJanuary2025 - 2 * 365 * kDay);
         // The entries move back a further year, to stay revoked before the list's new thisUpdate.
         for (auto& e : c.revoked) e.revocationDate = at(kJanuary2025 - 3 * 365 * kDay);
       },
       Result::kNE},
      {"a critical reason code", "e_cab_crl_reason_code_not_critical",
       [](model::Crl& c) { c.revoked[1].extensions[0].critical = true; }, Result::kError},
      {"an authority key identifier with a serial", "e_crl_auth_key_id_only_contains_keyid",
       [](model::Crl& c) {
         // std::get throws if extensions[0] holds another kind of value, so this relies on
         // goodList putting the authority key identifier first. The key identifier stays, and the
         // added serial is the only fault.
         std::get<model::AuthorityKeyIdentifier>(c.extensions[0].value).authorityCertSerialNumber =
             model::Integer{"01"};
       },
       Result::kError},
      {"an authority key identifier without a key identifier", "e_crl_auth_key_id_only_contains_keyid",
       [](model::Crl& c) {
         // Leaves the extension present with none of its parts, unlike the next row, where the
         // extension itself is gone and the lint does not apply.
         std::get<model::AuthorityKeyIdentifier>(c.extensions[0].value).keyIdentifier.reset();
       },
       Result::kError},
      {"no authority key identifier", "e_crl_auth_key_id_only_contains_keyid",
       [](model::Crl& c) { c.extensions.erase(c.extensions.begin()); }, Result::kNA},
      {"a freshest CRL extension", "e_crl_extensions_validity",
       [](model::Crl& c) { c.extensions.push_back(extension("2.5.29.46", "freshestCRL")); },
       Result::kError},
      {"a critical CRL number", "e_crl_extensions_validity",
       [](model::Crl& c) { c.extensions[1].critical = true; }, Result::kError},
      {"an issuing distribution point not critical", "e_crl_extensions_validity",
       [](model::Crl& c) { c.extensions.push_back(extension("2.5.29.28", "issuingDistributionPoint")); },
       Result::kError},
      {"a critical issuing distribution point", "e_crl_extensions_validity",
       [](model::Crl& c) {
         // Differs from the row before in the critical flag alone, so it is criticality that
         // decides and not the extension's presence.
         c.extensions.push_back(extension("2.5.29.28", "issuingDistributionPoint", true));
       },
       Result::kPass},
      {"nextUpdate eleven days on", "e_crl_next_update_invalid",
       [](model::Crl& c) { c.nextUpdate = at(kJanuary2025 + 11 * kDay); }, Result::kError},
      {"nextUpdate ten days on", "e_crl_next_update_invalid",
       [](model::Crl& c) { c.nextUpdate = at(kJanuary2025 + 10 * kDay); }, Result::kPass},
      {"a CA list twelve months on", "e_crl_next_update_invalid",
       [](model::Crl& c) {
         // Only the decoded field is filled, with no matching extension added. The flag is what
         // lets the list run past the ten days that bound the rows above.
         c.issuingDistributionPoint.emplace().onlyContainsCACerts = true;
         c.nextUpdate = at(kJanuary2025 + 365 * kDay);  // 2026-01-01
       },
       Result::kPass},
      {"a CA list a day beyond twelve months", "e_crl_next_update_invalid",
       [](model::Crl& c) {
         c.issuingDistributionPoint.emplace().onlyContainsCACerts = true;
         // One day past the row before, 2026-01-02, which is the first whole day over the limit.
         c.nextUpdate = at(kJanuary2025 + 366 * kDay);
       },
       Result::kError},
      {"no nextUpdate", "e_crl_next_update_invalid", [](model::Crl& c) { c.nextUpdate.reset(); },
       Result::kNA},
      {"a negative CRL number", "e_crl_number_out_of_range",
       [](model::Crl& c) { c.crlNumber = model::Integer{"ff"}; }, Result::kError},
      {"a CRL number of 2^159", "e_crl_number_out_of_range",
       [](model::Crl& c) { c.crlNumber = model::Integer{"00" + std::string("80") + std::string(38, '0')}; },
       Result::kError},
      {"a CRL number just below 2^159", "e_crl_number_out_of_range",
       [](model::Crl& c) { c.crlNumber = model::Integer{"7f" + std::string(38, 'f')}; }, Result::kPass},
      {"a CRL number of 20 octets, leading zero", "e_crl_number_out_of_range",
       [](model::Crl& c) { c.crlNumber = model::Integer{"00" + std::string("7f") + std::string(38, 'f')}; },
       Result::kPass},
      {"two CRL numbers", "e_crl_no_duplicate_extensions",
       [](model::Crl& c) { c.extensions.push_back(extension("2.5.29.20", "cRLNumber")); }, Result::kError},
      {"a revocation in 1998", "e_crl_revocation_date_too_early",
       [](model::Crl& c) { c.revoked[0].revocationDate = at(915148800 - 1); }, Result::kError},
      {"a revocation on 1 January 1999", "e_crl_revocation_date_too_early",
       [](model::Crl& c) { c.revoked[0].revocationDate = at(915148800); }, Result::kPass},
      {"two reason codes in an entry", "e_crl_revoked_certificate_crl_entry_has_no_duplicate_extensions",
       [](model::Crl& c) { c.revoked[1].extensions.push_back(reasonExtension()); }, Result::kError},
      {"a serial listed twice", "e_crl_unique_revoked_certificate",
       [](model::Crl& c) { c.revoked.push_back(entry("1000", 1, kJanuary2025 - kDay)); }, Result::kError},
      {"serials apart by a leading zero", "e_crl_unique_revoked_certificate",
       [](model::Crl& c) { c.revoked.push_back(entry("001000", 1, kJanuary2025 - kDay)); }, Result::kPass},
  };
  // Each row starts from a new good list, so no change leaks into the next row and the order of
  // rows does not matter.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    model::Crl crl = goodList();
    row.change(crl);
    // Results are compared by name, so that a failure prints words and not the numbers of an
    // enumeration.
    EXPECT_EQ(velt::lint::resultName(answer(crl, row.lint)), std::string(velt::lint::resultName(row.expected)))
        << row.lint;
  }
}

// Faults the second entry and leaves the first sound, so the path must carry the index of the
// entry at fault, counted from zero. A lint that named the first entry regardless would fail here.
TEST(CrlLints, FindingsNameTheEntry) {
  model::Crl crl = goodList();
  crl.revoked[1].revocationDate = at(kJanuary2025 + 5);
  std::vector<size_t> chosen;
  std::string unknown;
  ASSERT_TRUE(velt::lint::selectCrlLints({{"e_crl_revocation_time_after_this_update"}, {}, {}}, chosen, unknown));
  // Taken by value, because the findings returned by lintCrl are gone after this statement. The
  // assertion above ends the test on a failed selection, before the index is used.
  const velt::lint::Finding f = velt::lint::lintCrl(crl, chosen)[0];
  EXPECT_EQ(f.path, "tbsCertList.revokedCertificates[1].revocationDate");
}

}  // namespace
