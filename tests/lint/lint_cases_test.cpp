// Each lint on hand-made certificates: a subscriber TLS server certificate
// and a root that pass every lint, and variants of them, one component
// changed per row, with the answer the requirement gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lint/lint_drafts.h"

namespace {

using namespace velt::test::der;
using namespace velt::test::lint;
using velt::lint::Result;

// RFC 5280 asks a subscriber certificate for a subject key identifier, the
// Baseline Requirements 2.0 recommend against it: no certificate passes both.
bool conflicting(std::string_view name) {
  // The match is on the lint's exact name, so renaming the lint ends the exemption and makes the
  // subscriber fail the test below.
  return name == "w_ext_subject_key_identifier_not_recommended_subscriber";
}

// Each base draft is built to DER, inspected and put through the whole set of lints. Pass, not
// applicable and not effective are accepted, so even a warning or a notice fails the test. The
// rows of the table rely on this: when a variant fails its lint, the component it changed is the
// cause.
TEST(LintCases, CleanCertificatesPassEveryLint) {
  for (auto make : {subscriber, root, subordinate}) {
    const Bytes der = make().build();
    const velt::inspect::Certificate c = velt::inspect::inspect(der.data(), der.size());
    std::vector<size_t> chosen;
    std::string unknown;
    // An empty selection chooses every lint. The chosen vector receives indexes into lints(),
    // which is how a name is found again below.
    ASSERT_TRUE(velt::lint::select({}, chosen, unknown));
    // With no signature check, whether the root is self-signed has to be settled from its names
    // and key identifiers alone.
    const std::vector<velt::lint::Finding> findings = velt::lint::lint(c, chosen, nullptr);
    // Findings run parallel to the chosen indexes, findings[k] answering chosen[k]. A difference
    // in size has to stop the test here, or the loop would read past the end.
    ASSERT_EQ(findings.size(), chosen.size());
    for (size_t k = 0; k < chosen.size(); ++k) {
      const Result r = findings[k].result;
      if (conflicting(velt::lint::lints()[chosen[k]].name)) continue;
      EXPECT_TRUE(r == Result::kPass || r == Result::kNA || r == Result::kNE)
          << velt::lint::lints()[chosen[k]].name << ": " << velt::lint::resultName(r) << " "
          << findings[k].details;
    }
  }
}

// A row holds its title, the lint to run, a function that builds the DER and the expected answer.
// The builders are stored and not run while the table is made, so a draft that goes wrong does so
// under its own row. Many lints have a failing row beside a passing one just across the limit;
// when a limit changes, both rows must move.
const std::vector<Case>& cases() {
  // Key usages are written as raw BIT STRING octets. "03 02 05 A0" is tag 3, length 2, five unused
  // bits, then 1010 0000: bit 0, digitalSignature, and bit 2, keyEncipherment. In the same way
  // 0x04 is keyCertSign and 0x02 is cRLSign, so "03 02 01 06" is a CA that signs certificates and
  // CRLs but lacks digitalSignature.
  static const std::vector<Case> kCases = {
      // The certificate's fields.
      {"negative serial", "e_serial_number_not_positive",
       [] { return with(subscriber(), [](Draft& d) { d.parts.serialNumber = integer("ff 01"); }); }, Result::kError},
      {"zero serial", "e_serial_number_not_positive",
       [] { return with(subscriber(), [](Draft& d) { d.parts.serialNumber = integer("00"); }); }, Result::kError},
      {"positive serial", "e_serial_number_not_positive", [] { return subscriber().build(); }, Result::kPass},
      {"21-octet serial", "e_serial_number_longer_than_20_octets",
       [] { return with(subscriber(), [](Draft& d) { d.parts.serialNumber = integer(Bytes(21, 0x11)); }); },
       Result::kError},
      {"20-octet serial", "e_serial_number_longer_than_20_octets",
       [] { return with(subscriber(), [](Draft& d) { d.parts.serialNumber = integer(Bytes(20, 0x11)); }); },
       Result::kPass},
      {"subject unique id", "e_cert_contains_unique_identifier",
       [] { return with(subscriber(), [](Draft& d) { d.parts.subjectUniqueID = tlv(0x82, hex("00 01")); }); },
       Result::kError},
      {"issued before the lint's date", "e_cert_contains_unique_identifier",
       [] {
         return with(subscriber(), [](Draft& d) {
           d.parts.subjectUniqueID = tlv(0x82, hex("00 01"));
           // The identifier is the one that fails in the row above. Validity from 2007 to 2009
           // puts the certificate before the lint takes effect, so the answer is kNE and not an
           // error.
           d.parts.validity = seq({utcTime("070101000000Z"), utcTime("091231235959Z")});
         });
       },
       Result::kNE},
      {"outer algorithm differs", "e_cert_sig_alg_not_match_tbs_sig_alg",
       [] { return with(subscriber(), [](Draft& d) { d.parts.outerAlgorithm = algorithm("1.2.840.113549.1.1.12", null()); }); },
       Result::kError},
      {"empty issuer", "e_issuer_field_empty",
       [] { return with(subscriber(), [](Draft& d) { d.parts.issuer = name({}); }); }, Result::kError},
      {"GeneralizedTime before 2050", "e_wrong_time_format_pre2050",
       [] {
         return with(subscriber(), [](Draft& d) {
           // RFC 5280 wants UTCTime for dates through 2049. One end in the wrong form is enough:
           // notAfter stays a UTCTime and the row still fails.
           d.parts.validity = seq({generalizedTime("20250101000000Z"), utcTime("251231235959Z")});
         });
       },
       Result::kError},
      {"GeneralizedTime from 2050", "e_wrong_time_format_pre2050",
       [] {
         return with(root(), [](Draft& d) {
           // The first instant of 2050 is the boundary at which GeneralizedTime becomes the
           // required form, so a comparison that is off by one year would fail this row.
           d.parts.validity = seq({utcTime("200101000000Z"), generalizedTime("20500101000000Z")});
         });
       },
       Result::kPass},
      {"fractional seconds", "e_generalized_time_includes_fraction_seconds",
       [] {
         return with(root(), [](Draft& d) {
           // The half second has to survive decoding for the lint to see it. A time with a
           // fraction is therefore read by the inspection, unlike one without seconds, which it
           // refuses.
           d.parts.validity = seq({utcTime("200101000000Z"), generalizedTime("20500101000000.5Z")});
         });
       },
       Result::kError},
      {"no GeneralizedTime", "e_generalized_time_includes_fraction_seconds",
       [] { return subscriber().build(); }, Result::kNA},
      {"absent RSA signature parameters", "e_tbs_signature_rsa_encryption_parameter_not_null",
       [] {
         return with(subscriber(), [](Draft& d) {
           // Given one argument, algorithm writes the OID with no parameters at all, where RSA
           // signatures need an explicit NULL. Both copies change together, so that the inner and
           // outer algorithms still agree and the mismatch lint has nothing to say.
           d.parts.signature = algorithm(kSha256Rsa);
           d.parts.outerAlgorithm = algorithm(kSha256Rsa);
         });
       },
       Result::kError},
      {"duplicate extension", "e_ext_duplicate_extension",
       [] { return with(subscriber(), [](Draft& d) { d.extensions.emplace_back("again", ski("09 09")); }); },
       Result::kError},
      {"v1 with no extensions", "e_cert_extensions_version_not_3",
       [] {
         return with(subscriber(), [](Draft& d) {
           // Version 1 is the DEFAULT, and DER leaves a default value out, so an empty version
           // field is how v1 is written. The extensions go too: with none present the lint has
           // nothing to judge, and the answer is kNA.
           d.parts.version = {};
           d.extensions.clear();
         });
       },
       Result::kNA},
      // Extensions.
      {"CA basicConstraints not critical", "e_basic_constraints_not_critical",
       [] { return with(root(), [](Draft& d) { d.set("2.5.29.19", basicConstraints(true, -1, false)); }); },
       Result::kError},
      {"critical AIA", "e_ext_aia_marked_critical",
       [] { return with(subscriber(), [](Draft& d) { d.set("1.3.6.1.5.5.7.1.1", aia(true)); }); }, Result::kError},
      {"no AIA", "e_ext_aia_marked_critical",
       [] { return with(subscriber(), [](Draft& d) { d.drop("1.3.6.1.5.5.7.1.1"); }); }, Result::kNA},
      {"key usage not critical", "w_ext_key_usage_not_critical",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.15", keyUsage("03 02 05 A0", false)); }); },
       Result::kWarn},
      {"AKI without key identifier", "e_ext_authority_key_identifier_no_key_identifier",
       [] {
         return with(subscriber(), [](Draft& d) {
           // Tag 0x82 is [2], the authority certificate's serial number. The key identifier would
           // be [0], so the extension decodes and is not empty, yet lacks the one field the lint
           // asks for.
           d.set("2.5.29.35", ext("2.5.29.35", false, seq({tlv(0x82, hex("01"))})));
         });
       },
       Result::kError},
      {"CA without SKI", "e_ext_subject_key_identifier_missing_ca",
       [] { return with(subordinate(), [](Draft& d) { d.drop("2.5.29.14"); }); }, Result::kError},
      {"subscriber without SKI", "w_ext_subject_key_identifier_missing_sub_cert",
       [] { return with(subscriber(), [](Draft& d) { d.drop("2.5.29.14"); }); }, Result::kWarn},
      {"keyCertSign without cA", "e_ext_key_usage_cert_sign_without_ca",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.15", keyUsage("03 02 02 84")); }); },
       Result::kError},
      {"pathLen without cA", "e_path_len_constraint_improperly_included",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.19", basicConstraints(false, 0)); }); },
       Result::kError},
      {"pathLen in a CA", "e_path_len_constraint_improperly_included",
       [] { return with(subordinate(), [](Draft& d) { d.set("2.5.29.19", basicConstraints(true, 0)); }); },
       Result::kPass},
      {"duplicate policy", "e_ext_cert_policy_duplicate",
       [] {
         return with(subscriber(), [](Draft& d) {
           // Two PolicyInformation entries carry the same OID. Neither has qualifiers, so the OID
           // is all there is to compare.
           d.set("2.5.29.32", ext("2.5.29.32", false, seq({seq({oid("2.23.140.1.2.1")}), seq({oid("2.23.140.1.2.1")})})));
         });
       },
       Result::kError},
      {"explicitText of 201 characters", "e_ext_cert_policy_explicit_text_too_long",
       [] {
         return with(subscriber(), [](Draft& d) {
           // RFC 5280 limits explicitText to 200 characters, and this one has 201. Tag 0x0C is
           // UTF8String, where the letter "a" takes one octet, so counting octets or characters
           // gives the same number here.
           const Bytes notice = seq({oid("1.3.6.1.5.5.7.2.2"), seq({tlv(0x0C, bytes(std::string(201, 'a')))})});
           // The nesting is a list of policies, each an OID followed by a list of qualifiers. That
           // is why the single notice sits in a seq of its own inside the policy's seq.
           d.set("2.5.29.32", ext("2.5.29.32", false, seq({seq({oid("2.23.140.1.2.1"), seq({notice})})})));
         });
       },
       Result::kError},
      {"distribution point of reasons alone", "e_distribution_point_incomplete",
       [] {
         return with(subscriber(), [](Draft& d) {
           // Tag 0x81 is [1], the reasons: "06 40" is six unused bits and then bit 1,
           // keyCompromise. With neither a distribution point [0] nor a cRLIssuer [2], nothing
           // says where the CRL is to be found.
           d.set("2.5.29.31", ext("2.5.29.31", false, seq({seq({tlv(0x81, hex("06 40"))})})));
         });
       },
       Result::kError},
      {"name constraints in a subscriber", "e_ext_name_constraints_not_in_ca",
       [] {
         return with(subscriber(), [](Draft& d) {
           // Tag 0xA0 is [0], the permitted subtrees. The extension is well formed and critical,
           // as it should be in a CA, so the fault lies in the certificate that carries it.
           d.set("2.5.29.30", ext("2.5.29.30", true, seq({tlv(0xA0, seq({dns("example.com")}))})));
         });
       },
       Result::kError},
      {"subtree with a minimum", "e_name_constraint_minimum_non_zero",
       [] {
         return with(subordinate(), [](Draft& d) {
           // Inside a subtree, tag 0x80 is the minimum, here 1. RFC 5280 fixes it at 0, which is
           // the default and so is not written in DER; a subtree without this element is the valid
           // form.
           d.set("2.5.29.30", ext("2.5.29.30", true,
                                   seq({tlv(0xA0, seq({dns("example.com"), tlv(0x80, hex("01"))}))})));
         });
       },
       Result::kError},
      // Keys.
      {"RSA end entity with keyAgreement", "e_rsa_allowed_ku_ee",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.15", keyUsage("03 02 03 88")); }); }, Result::kError},
      {"RSA CA with keyEncipherment", "e_rsa_allowed_ku_no_encipherment_ca",
       [] { return with(root(), [](Draft& d) { d.set("2.5.29.15", keyUsage("03 02 01 26")); }); }, Result::kError},
      {"key usage with no bit", "e_ext_key_usage_without_bits",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.15", keyUsage("03 01 00")); }); }, Result::kError},
      {"rsaEncryption without NULL", "e_spki_rsa_encryption_parameter_not_null",
       [] {
         return with(subscriber(), [](Draft& d) {
           // The key bits are an ordinary 2048-bit RSA key. What changes is the
           // AlgorithmIdentifier, which ends after the OID instead of carrying NULL.
           d.parts.subjectPublicKeyInfo =
               seq({algorithm("1.2.840.113549.1.1.1"), tlv(0x03, cat({{0x00}, rsa2048PublicKey()}))});
         });
       },
       Result::kError},
      // Names.
      {"CA with an empty subject", "e_ca_subject_field_empty",
       [] { return with(subordinate(), [](Draft& d) { d.parts.subject = name({}); }); }, Result::kError},
      {"empty subject, no SAN", "e_subject_empty_without_san",
       [] {
         return with(subscriber(), [](Draft& d) {
           // Both steps are needed. An empty subject is allowed when a subjectAltName names the
           // holder, and the next row, which keeps that extension, tests its criticality instead.
           d.parts.subject = name({});
           d.drop("2.5.29.17");
         });
       },
       Result::kError},
      {"empty subject, SAN not critical", "e_ext_san_not_critical_without_subject",
       [] { return with(subscriber(), [](Draft& d) { d.parts.subject = name({}); }); }, Result::kError},
      {"country as UTF8String", "e_subject_dn_country_not_printable_string",
       [] {
         return with(subscriber(), [](Draft& d) {
           // Only the country is at issue. X.520 restricts it to PrintableString, while a
           // commonName may well be a UTF8String, so the second attribute shares the type without
           // sharing the fault.
           d.parts.subject = name({rdn({attr("2.5.4.6", kUtf8, "US")}), rdn({attr("2.5.4.3", kUtf8, "www.example.com")})});
         });
       },
       Result::kError},
      {"commonName of 65 characters", "e_subject_common_name_max_length",
       [] {
         return with(subscriber(), [](Draft& d) {
           // The upper bound for a commonName is 64 characters: 65 fail here and 64 pass in the
           // next row, which pins the limit from both sides.
           d.parts.subject = name({rdn({attr("2.5.4.3", kUtf8, std::string(65, 'x'))})});
         });
       },
       Result::kError},
      {"commonName of 64 characters", "e_subject_common_name_max_length",
       [] {
         return with(subscriber(), [](Draft& d) {
           d.parts.subject = name({rdn({attr("2.5.4.3", kUtf8, std::string(64, 'x'))})});
         });
       },
       Result::kPass},
      {"SAN with a space", "e_ext_san_space_dns_name",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns(" ")})); }); }, Result::kError},
      {"SAN label of 64 characters", "e_rfc_dnsname_label_too_long",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns(std::string(64, 'a') + ".com")})); }); },
       Result::kError},
      {"SAN with an empty label", "e_rfc_dnsname_empty_label",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("www..example.com")})); }); },
       Result::kError},
      {"relative URI", "e_ext_san_uri_relative",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("a.example"), uri("/path")})); }); },
       Result::kError},
      {"email not in SAN", "e_subj_email_not_in_san",
       [] {
         return with(subscriber(), [](Draft& d) {
           // The address appears in the subject as an emailAddress attribute, while the base
           // certificate's subjectAltName is left as it was, without that address.
           d.parts.subject = name({rdn({attr("1.2.840.113549.1.9.1", kIa5, "a@example.com")})});
         });
       },
       Result::kError},
      {"email in SAN", "e_subj_email_not_in_san",
       [] {
         return with(subscriber(), [](Draft& d) {
           d.parts.subject = name({rdn({attr("1.2.840.113549.1.9.1", kIa5, "a@example.com")})});
           // The subject is that of the row above. Repeating the address as an rfc822Name is what
           // turns the error into a pass.
           d.set("2.5.29.17", san({dns("www.example.com"), email("a@example.com")}));
         });
       },
       Result::kPass},
      // Baseline Requirements: NA on a certificate that is no TLS server certificate.
      {"client certificate", "e_sub_cert_aia_missing",
       [] {
         return with(subscriber(), [](Draft& d) {
           // clientAuth replaces the base purposes, which takes the certificate out of the scope
           // of the TLS rules. The missing AIA would be an error in a server certificate, as the
           // next row shows, so kNA here proves that the scope is tested first.
           d.set("2.5.29.37", eku({"1.3.6.1.5.5.7.3.2"}));
           d.drop("1.3.6.1.5.5.7.1.1");
         });
       },
       Result::kNA},
      {"server certificate without AIA", "e_sub_cert_aia_missing",
       [] { return with(subscriber(), [](Draft& d) { d.drop("1.3.6.1.5.5.7.1.1"); }); }, Result::kError},
      {"root with EKU", "e_root_ca_extended_key_usage_present",
       [] { return with(root(), [](Draft& d) { d.set("2.5.29.37", eku({"2.5.29.37.0"})); }); }, Result::kError},
      {"root without key usage", "e_root_ca_key_usage_present",
       [] { return with(root(), [](Draft& d) { d.drop("2.5.29.15"); }); }, Result::kError},
      {"root with pathLen", "w_root_ca_basic_constraints_path_len_constraint_field_present",
       [] { return with(root(), [](Draft& d) { d.set("2.5.29.19", basicConstraints(true, 1)); }); }, Result::kWarn},
      {"CA without cRLSign", "e_ca_crl_sign_not_set",
       [] { return with(subordinate(), [](Draft& d) { d.set("2.5.29.15", keyUsage("03 02 02 04")); }); }, Result::kError},
      {"CA without digitalSignature", "n_ca_digital_signature_not_set",
       [] { return with(subordinate(), [](Draft& d) { d.set("2.5.29.15", keyUsage("03 02 01 06")); }); },
       Result::kNotice},
      {"CA without organizationName", "e_ca_organization_name_missing",
       [] {
         return with(subordinate(), [](Draft& d) { d.parts.subject = simpleName({{"2.5.4.6", "US"}, {"2.5.4.3", "CA"}}); });
       },
       Result::kError},
      {"subordinate CA without policies", "e_sub_ca_certificate_policies_missing",
       [] { return with(subordinate(), [](Draft& d) { d.drop("2.5.29.32"); }); }, Result::kError},
      {"subscriber with cRLSign", "e_sub_cert_key_usage_crl_sign_bit_set",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.15", keyUsage("03 02 01 82")); }); }, Result::kError},
      {"subscriber without SAN", "e_ext_san_missing",
       [] { return with(subscriber(), [](Draft& d) { d.drop("2.5.29.17"); }); }, Result::kError},
      {"subscriber SAN with a URI", "e_ext_san_uniform_resource_identifier_present",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("a.example"), uri("http://a.example/")})); }); },
       Result::kError},
      {"valid 826 days", "e_sub_cert_valid_time_longer_than_825_days",
       [] {
         return with(subscriber(), [](Draft& d) {
           // From 1 January 2025 to 1 January 2027 is 730 days, and 95 more lead to 6 April: 825
           // days between the two times. The period includes its last second, so it is one second
           // longer than 825 days, and that second alone makes the row fail.
           d.parts.validity = seq({utcTime("250101000000Z"), utcTime("270406000000Z")});
         });
       },
       Result::kError},
      {"valid exactly 825 days", "e_sub_cert_valid_time_longer_than_825_days",
       [] {
         return with(subscriber(), [](Draft& d) {
           // Ending one second earlier than the row above, at 23:59:59 on 5 April, gives exactly
           // 825 days once the last second is counted. A lint that ignored this second would pass
           // both rows.
           d.parts.validity = seq({utcTime("250101000000Z"), utcTime("270405235959Z")});
         });
       },
       Result::kPass},
      {"SHA-1 signature", "e_sub_cert_or_sub_ca_using_sha1",
       [] {
         return with(subscriber(), [](Draft& d) {
           // 1.2.840.113549.1.1.5 is sha1WithRSAEncryption. It is written in both places with its
           // NULL, so the hash is the one thing wrong with the algorithm.
           d.parts.signature = algorithm("1.2.840.113549.1.1.5", null());
           d.parts.outerAlgorithm = algorithm("1.2.840.113549.1.1.5", null());
         });
       },
       Result::kError},
      {"1024-bit RSA", "e_rsa_mod_less_than_2048_bits",
       [] { return with(subscriber(), [](Draft& d) { d.parts.subjectPublicKeyInfo = rsaSpki(rsa1024PublicKey()); }); },
       Result::kError},
      {"even exponent", "e_rsa_public_exponent_not_odd",
       [] { return with(subscriber(), [](Draft& d) { d.parts.subjectPublicKeyInfo = rsaSpki(rsa2048PublicKey("01 00 00")); }); },
       Result::kError},
      {"exponent 3", "w_rsa_public_exponent_not_in_range",
       [] { return with(subscriber(), [](Draft& d) { d.parts.subjectPublicKeyInfo = rsaSpki(rsa2048PublicKey("03")); }); },
       Result::kWarn},
      {"even modulus", "w_rsa_mod_not_odd",
       [] { return with(subscriber(), [](Draft& d) { d.parts.subjectPublicKeyInfo = rsaSpki(rsa2048PublicKey("01 00 01", 0x02)); }); },
       Result::kWarn},
      {"underscore in a label", "e_dnsname_bad_character_in_label",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("a_b.example.com")})); }); }, Result::kError},
      {"wildcard name", "e_dnsname_bad_character_in_label",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("*.example.com")})); }); }, Result::kPass},
      {"wildcard beyond the first label", "e_dnsname_wildcard_only_in_left_label",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("www.*.example.com")})); }); },
       Result::kError},
      {"partial wildcard", "e_dnsname_left_label_wildcard_correct",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("w*.example.com")})); }); },
       Result::kError},
      {"OU without O", "e_subject_contains_organizational_unit_name_and_no_organization_name",
       [] {
         return with(subscriber(), [](Draft& d) {
           d.parts.subject = simpleName({{"2.5.4.6", "US"}, {"2.5.4.11", "Web"}, {"2.5.4.3", "www.example.com"}});
         });
       },
       Result::kError},
      {"critical SAN beside a subject", "w_ext_san_critical_with_subject_dn",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("www.example.com")}, true)); }); },
       Result::kWarn},
      // Encoding, from the deviations.
      {"cA FALSE written out", "e_basic_constr_invalid_der",
       [] {
         return with(subscriber(), [](Draft& d) {
           // The extension is assembled by hand to get a form that DER forbids: cA is FALSE by
           // default, and a default value must be left out. BER readers accept it, so the lint can
           // report it only because the inspection records the deviation instead of refusing the
           // certificate.
           d.set("2.5.29.19", ext("2.5.29.19", true, seq({boolean(false)})));
         });
       },
       Result::kError},
      {"extension with a long-form length", "e_cert_ext_invalid_der",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.14", ext("2.5.29.14", false, hex("04 81 02 01 02"))); }); },
       Result::kError},
      {"dNSName above 0x7f", "e_ext_san_dns_not_ia5_string",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({tlv(0x82, hex("61 e9 2e 63 6f 6d"))})); }); },
       Result::kError},
      // More names.
      {"URI host not qualified", "e_ext_san_uri_host_not_fqdn_or_ip",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({uri("http://intranet/x")})); }); }, Result::kError},
      {"URI host an address", "e_ext_san_uri_host_not_fqdn_or_ip",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({uri("https://192.0.2.1:8443/x")})); }); },
       Result::kPass},
      {"URI without authority", "e_ext_san_uri_host_not_fqdn_or_ip",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({uri("urn:uuid:1234")})); }); }, Result::kPass},
      {"mailbox with a display name", "e_ext_san_rfc822_format_invalid",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({email("Ann <a@example.com>")})); }); },
       Result::kError},
      {"URI constraint not qualified", "e_name_constraint_not_fqdn",
       [] {
         return with(subordinate(), [](Draft& d) {
           // A URI constraint names a host or a domain, not a URI. The scheme and the slashes make
           // this value invalid even though the host within it is fully qualified.
           d.set("2.5.29.30", ext("2.5.29.30", true, seq({tlv(0xA0, seq({uri("http://example.com/")}))})));
         });
       },
       Result::kError},
      {"URI constraint on a domain", "e_name_constraint_not_fqdn",
       [] {
         return with(subordinate(), [](Draft& d) {
           // A leading dot is the form RFC 5280 gives for the hosts below a domain. It must not be
           // mistaken for an empty first label.
           d.set("2.5.29.30", ext("2.5.29.30", true, seq({tlv(0xA0, seq({uri(".example.com")}))})));
         });
       },
       Result::kPass},
      {"empty name constraints", "e_name_constraint_empty",
       [] { return with(subordinate(), [](Draft& d) { d.set("2.5.29.30", ext("2.5.29.30", true, seq({}))); }); },
       Result::kError},
      {"EC end entity with keyCertSign", "n_ecdsa_ee_invalid_ku",
       [] {
         return with(subscriber(), [](Draft& d) {
           // The key names the P-256 curve. Its BIT STRING has no unused bits, then 04 for an
           // uncompressed point and 64 octets for the two 32-octet coordinates. The 0x11 octets
           // are filler with the right length, not a computed point, so this key suits lints that
           // do not check the point.
           d.parts.subjectPublicKeyInfo = seq({algorithm("1.2.840.10045.2.1", oid("1.2.840.10045.3.1.7")),
                                               tlv(0x03, cat({{0x00, 0x04}, Bytes(64, 0x11)}))});
           // 0x84 is 1000 0100: digitalSignature, which fits the key, and keyCertSign, which an
           // end entity should not have. The two trailing zeros match the count of unused bits, so
           // the encoding itself is in order.
           d.set("2.5.29.15", keyUsage("03 02 02 84"));
         });
       },
       Result::kNotice},
      // Subscriber subjects by validation.
      {"DV subject with an organisation", "e_cab_dv_subject_invalid_values",
       [] {
         // No policy is set here, so the row depends on the base subscriber being
         // domain-validated. If its policy changed, this subject would no longer be an error for
         // this lint.
         return with(subscriber(), [](Draft& d) { d.parts.subject = simpleName({{"2.5.4.6", "US"}, {"2.5.4.10", "Example"}}); });
       },
       Result::kError},
      {"OV without an organisation", "e_cab_ov_requires_org",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.32", policies("2.23.140.1.2.2")); }); }, Result::kError},
      {"organisation without locality or state", "e_sub_cert_locality_name_must_appear",
       [] {
         // The subject is the one used for the domain-validated row above, now put to another
         // lint: an organisation has to come with a locality or a state, and here there is
         // neither.
         return with(subscriber(), [](Draft& d) { d.parts.subject = simpleName({{"2.5.4.6", "US"}, {"2.5.4.10", "Example"}}); });
       },
       Result::kError},
      {"organisation with a state", "e_sub_cert_locality_name_must_appear",
       [] {
         return with(subscriber(), [](Draft& d) {
           d.parts.subject = simpleName({{"2.5.4.6", "US"}, {"2.5.4.8", "Ohio"}, {"2.5.4.10", "Example"}});
         });
       },
       Result::kNA},
      {"locality without an organisation", "e_sub_cert_locality_name_must_not_appear",
       [] { return with(subscriber(), [](Draft& d) { d.parts.subject = simpleName({{"2.5.4.6", "US"}, {"2.5.4.7", "Akron"}}); }); },
       Result::kError},
      {"commonName not among the SANs", "e_subject_common_name_not_exactly_from_san",
       [] {
         // The capitals are the point of the row. DNS names ignore case, but this lint compares
         // characters exactly.
         return with(subscriber(), [](Draft& d) { d.parts.subject = simpleName({{"2.5.4.6", "US"}, {"2.5.4.3", "WWW.example.com"}}); });
       },
       Result::kError},
      {"commonName among the SANs", "e_subject_common_name_not_exactly_from_san",
       [] {
         // The pass rests on the base subjectAltName, which is not changed here and has to keep
         // example.com among its names.
         return with(subscriber(), [](Draft& d) { d.parts.subject = simpleName({{"2.5.4.6", "US"}, {"2.5.4.3", "example.com"}}); });
       },
       Result::kPass},
      {"placeholder value", "e_subject_contains_noninformational_value",
       [] { return with(subscriber(), [](Draft& d) { d.parts.subject = simpleName({{"2.5.4.6", "US"}, {"2.5.4.11", "-"}}); }); },
       Result::kError},
      {"underscore in a SAN", "e_underscore_not_permissible_in_dnsname",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("a_b.example.com")})); }); }, Result::kError},
      // Extensions by the Baseline Requirements.
      {"critical EKU", "e_eku_critical",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.37", eku({"1.3.6.1.5.5.7.3.1"}, true)); }); }, Result::kError},
      {"EKU with codeSigning", "e_sub_cert_eku_check",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.37", eku({"1.3.6.1.5.5.7.3.1", "1.3.6.1.5.5.7.3.3"})); }); },
       Result::kError},
      {"OCSP location over LDAP", "e_aia_ocsp_must_have_http_only",
       [] {
         return with(subscriber(), [](Draft& d) {
           // Access method 1.3.6.1.5.5.7.48.1 is OCSP. The location is a well-formed URI with a
           // host, so the scheme is the only reason for the error.
           d.set("1.3.6.1.5.5.7.1.1", ext("1.3.6.1.5.5.7.1.1", false, seq({seq({oid("1.3.6.1.5.5.7.48.1"), uri("ldap://ocsp.example.com")})})));
         });
       },
       Result::kError},
      {"cRLIssuer in a distribution point", "e_crlissuer_must_not_be_present_in_cdp",
       [] {
         return with(subscriber(), [](Draft& d) {
           // The point first gets a valid location, [0] around the fullName [0], so that it is not
           // incomplete. Then 0xA2 is the cRLIssuer, whose directoryName [4] is tagged explicitly
           // because a Name is a CHOICE. Without the location the row would also break the rule on
           // incomplete points.
           d.set("2.5.29.31", ext("2.5.29.31", false,
                                   seq({seq({explicitTag(0, tlv(0xA0, uri("http://crl.example.com/a.crl"))),
                                             tlv(0xA2, explicitTag(4, simpleName({{"2.5.4.3", "CRL"}})))})})));
         });
       },
       Result::kError},
      {"policy with a user notice", "e_policy_qualifiers_other_than_cps_not_permitted",
       [] {
         return with(subscriber(), [](Draft& d) {
           // Qualifier 1.3.6.1.5.5.7.2.2 is a user notice, and the one kind permitted is the CPS
           // pointer, 1.3.6.1.5.5.7.2.1. The text is short UTF-8, so neither its length nor its
           // type is at fault.
           const Bytes notice = seq({oid("1.3.6.1.5.5.7.2.2"), seq({tlv(0x0C, bytes("hello"))})});
           d.set("2.5.29.32", ext("2.5.29.32", false, seq({seq({oid("2.23.140.1.2.1"), seq({notice})})})));
         });
       },
       Result::kError},
      // Keys by the Baseline Requirements.
      {"Ed25519 key", "e_public_key_type_not_allowed",
       [] {
         return with(subscriber(), [](Draft& d) {
           // An Ed25519 AlgorithmIdentifier has no parameters, and the key is 32 raw octets with
           // no structure inside the BIT STRING. The encoding is therefore right, and the lint
           // objects to the algorithm.
           d.parts.subjectPublicKeyInfo = seq({algorithm("1.3.101.112"), tlv(0x03, cat({{0x00}, Bytes(32, 0x22)}))});
           // The base key usage includes keyEncipherment, which a signature key such as Ed25519
           // cannot perform. Dropping the extension leaves the type of key as the question.
           d.drop("2.5.29.15");
         });
       },
       Result::kError},
      {"secp256k1 key", "e_ec_improper_curves",
       [] {
         return with(subscriber(), [](Draft& d) {
           // 1.3.132.0.10 is secp256k1. Its coordinates are also 32 octets long, so the point has
           // the same shape as a P-256 one, and the curve has to be told by its OID.
           d.parts.subjectPublicKeyInfo = seq({algorithm("1.2.840.10045.2.1", oid("1.3.132.0.10")),
                                               tlv(0x03, cat({{0x00, 0x04}, Bytes(64, 0x11)}))});
           // 0x80 with seven unused bits is digitalSignature alone, a usage that fits an EC key.
           d.set("2.5.29.15", keyUsage("03 02 07 80"));
         });
       },
       Result::kError},
      {"valid 39 months and a day", "e_sub_cert_valid_time_longer_than_39_months",
       [] {
         // 39 months are three years and three months: from 1 January 2025 they end on 1 April
         // 2028. The 2nd is one day too late.
         return with(subscriber(), [](Draft& d) { d.parts.validity = seq({utcTime("250101000000Z"), utcTime("280402000000Z")}); });
       },
       Result::kError},
      {"valid 39 months", "e_sub_cert_valid_time_longer_than_39_months",
       [] {
         // Months differ in length, so this limit is a calendar date and not a number of days.
         // notAfter may fall exactly on it, unlike the 825-day lint, where the last second counts
         // against the certificate.
         return with(subscriber(), [](Draft& d) { d.parts.validity = seq({utcTime("250101000000Z"), utcTime("280401000000Z")}); });
       },
       Result::kPass},
      {"valid 201 days from March 2026", "e_server_cert_valid_time_longer_than_200_days",
       [] {
         // From 1 April 2026, 183 days lead to 1 October and 18 more to the 19th, 201 in all. The
         // start date matters as much as the length: the next row, on the base dates, gets kNE
         // from the same lint.
         return with(subscriber(), [](Draft& d) { d.parts.validity = seq({utcTime("260401000000Z"), utcTime("261019000000Z")}); });
       },
       Result::kError},
      {"valid 201 days before March 2026", "e_server_cert_valid_time_longer_than_200_days",
       [] { return subscriber().build(); }, Result::kNE},
      // The community's checks.
      {"bare wildcard", "e_san_bare_wildcard",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("*")})); }); }, Result::kError},
      {"wildcard with a domain", "e_san_bare_wildcard",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("*.example.com")})); }); }, Result::kPass},
      {"name beginning with a dot", "e_san_dns_name_starts_with_period",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns(".example.com")})); }); }, Result::kError},
      {"NUL in a name", "e_san_dns_name_includes_null_char",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({tlv(0x82, hex("61 00 62 2e 63 6f"))})); }); },
       Result::kError},
      {"redacted label", "n_contains_redacted_dnsname",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("?.example.com")})); }); }, Result::kNotice},
      {"the same name twice", "n_san_dns_name_duplicate",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("a.example"), dns("A.example")})); }); },
       Result::kNotice},
      {"notAfter before notBefore", "e_validity_time_not_positive",
       [] {
         // The end is one day before the start. The inspection decodes each time without comparing
         // them, which leaves the order for the lint to find.
         return with(subscriber(), [](Draft& d) { d.parts.validity = seq({utcTime("250101000000Z"), utcTime("241231000000Z")}); });
       },
       Result::kError},
      {"HTML entity", "e_subj_contains_html_entities",
       [] { return with(subscriber(), [](Draft& d) { d.parts.subject = name({rdn({attr("2.5.4.10", kUtf8, "A &amp; B")})}); }); },
       Result::kError},
      {"ampersand alone", "e_subj_contains_html_entities",
       [] { return with(subscriber(), [](Draft& d) { d.parts.subject = name({rdn({attr("2.5.4.10", kUtf8, "A & B;")})}); }); },
       Result::kPass},
      {"lower-case country", "e_subj_country_not_uppercase",
       [] { return with(subscriber(), [](Draft& d) { d.parts.subject = simpleName({{"2.5.4.6", "us"}}); }); }, Result::kError},
      {"UTF-8 read as Latin-1", "e_utf8_latin1_mixup",
       [] { return with(subscriber(), [](Draft& d) { d.parts.subject = name({rdn({attr("2.5.4.7", kUtf8, "Z\xC3\x83\xC2\xBCrich")})}); }); },
       Result::kError},
      {"properly encoded letter", "e_utf8_latin1_mixup",
       [] { return with(subscriber(), [](Draft& d) { d.parts.subject = name({rdn({attr("2.5.4.7", kUtf8, "Z\xC3\xBCrich")})}); }); },
       Result::kPass},
      {"two attributes in one RDN", "n_multiple_subject_rdn",
       [] {
         return with(subscriber(), [](Draft& d) {
           // Both attributes are given to one rdn call and so share a single RDN. Two rdn calls,
           // as in the country row earlier, would make two RDNs with one attribute each.
           d.parts.subject = name({rdn({attr("2.5.4.6", kPrintable, "US"), attr("2.5.4.10", kPrintable, "Example")})});
         });
       },
       Result::kNotice},
      {"trailing space in the issuer", "w_issuer_dn_trailing_whitespace",
       [] { return with(subscriber(), [](Draft& d) { d.parts.issuer = simpleName({{"2.5.4.3", "Velt CA "}}); }); }, Result::kWarn},
      {"RSA key that does not decode", "e_rsa_no_public_key",
       [] {
         return with(subscriber(), [](Draft& d) {
           // The AlgorithmIdentifier is a correct RSA one, NULL included. The BIT STRING says no
           // unused bits and then holds an OCTET STRING, 04 02 01 02, where an RSA key needs a
           // SEQUENCE. The certificate as a whole still has to decode, or the lint could not give
           // its own answer.
           d.parts.subjectPublicKeyInfo = seq({algorithm("1.2.840.113549.1.1.1", null()), tlv(0x03, hex("00 04 02 01 02"))});
         });
       },
       Result::kError},
      // Addresses, country codes, labels, policies, keys.
      {"private address in the SAN", "e_ext_san_contains_reserved_ip",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("a.example"), tlv(0x87, hex("0a 00 00 01"))})); }); },
       Result::kError},
      {"public address in the SAN", "e_ext_san_contains_reserved_ip",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("a.example"), tlv(0x87, hex("08 08 08 08"))})); }); },
       Result::kPass},
      {"unique local IPv6 address in the SAN", "e_ext_san_contains_reserved_ip",
       [] {
         return with(subscriber(), [](Draft& d) {
           // Tag 0x87 is an iPAddress, and 16 octets make it IPv6. The first octet, fd, falls in
           // fc00::/7, the unique local range: its top seven bits are 1111 110.
           d.set("2.5.29.17", san({tlv(0x87, hex("fd 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01"))}));
         });
       },
       Result::kError},
      {"documentation IPv6 address in the SAN", "e_ext_san_contains_reserved_ip",
       [] {
         return with(subscriber(), [](Draft& d) {
           // 2001:db8::/32 is set aside for documentation. It lies inside the global range
           // 2000::/3, so the lint needs this block listed separately and cannot go by the first
           // bits alone.
           d.set("2.5.29.17", san({tlv(0x87, hex("20 01 0d b8 00 00 00 00 00 00 00 00 00 00 00 01"))}));
         });
       },
       Result::kError},
      {"global IPv6 address in the SAN", "e_ext_san_contains_reserved_ip",
       [] {
         return with(subscriber(), [](Draft& d) {
           // An address in 2000::/3 and outside the reserved blocks passes. Together with the two
           // rows above, this shows that IPv6 addresses are told apart and not refused as a whole.
           d.set("2.5.29.17", san({tlv(0x87, hex("2a 00 14 50 40 01 08 00 00 00 00 00 00 00 20 0e"))}));
         });
       },
       Result::kPass},
      {"loopback commonName", "e_subject_contains_reserved_ip",
       [] { return with(subscriber(), [](Draft& d) { d.parts.subject = simpleName({{"2.5.4.3", "127.0.0.1"}}); }); }, Result::kError},
      {"country UK", "e_subject_country_not_iso",
       [] { return with(subscriber(), [](Draft& d) { d.parts.subject = simpleName({{"2.5.4.6", "UK"}}); }); }, Result::kError},
      {"country XX", "e_subject_country_not_iso",
       [] { return with(subscriber(), [](Draft& d) { d.parts.subject = simpleName({{"2.5.4.6", "XX"}}); }); }, Result::kPass},
      {"reserved label", "e_dnsname_contains_prohibited_reserved_label",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("ab--c.example.com")})); }); }, Result::kError},
      {"xn-- label", "e_dnsname_contains_prohibited_reserved_label",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("xn--bcher-kva.example")})); }); }, Result::kPass},
      {"CPS over FTP", "e_invalid_cps_uri",
       [] {
         return with(subscriber(), [](Draft& d) {
           // The qualifier is a CPS pointer, an IA5String (0x16), so the kind of qualifier is
           // allowed. ftp in place of http or https is what makes it invalid.
           const Bytes cps = seq({oid("1.3.6.1.5.5.7.2.1"), tlv(0x16, bytes("ftp://cps.example.com"))});
           d.set("2.5.29.32", ext("2.5.29.32", false, seq({seq({oid("2.23.140.1.2.1"), seq({cps})})})));
         });
       },
       Result::kError},
      {"two reserved policies in a CA", "e_ca_multiple_reserved_policy_oids",
       [] {
         return with(subordinate(), [](Draft& d) {
           // Lints answer kNE outside their dates, so the row fixes its own issue date, 2024, and
           // does not depend on that of the base CA.
           d.parts.validity = seq({utcTime("240101000000Z"), utcTime("341231235959Z")});
           // The OIDs ending in .1 and .2 are the reserved ones for domain and organisation
           // validation. They differ, so the duplicate policy lint is not concerned; the error is
           // that a CA asserts two of the reserved set.
           d.set("2.5.29.32", ext("2.5.29.32", false, seq({seq({oid("2.23.140.1.2.1")}), seq({oid("2.23.140.1.2.2")})})));
         });
       },
       Result::kError},
      {"modulus divisible by 3", "w_rsa_mod_factors_smaller_than_752",
       [] {
         return with(subscriber(), [](Draft& d) {
           // 257 octets are one zero for the sign and 256 of 0xFF, a modulus of exactly 2048 bits.
           // It is odd and long enough, which leaves the small factor as the finding. 2^2048 is
           // 4^1024, and 4 leaves 1 when divided by 3, so one less is a multiple of 3.
           Bytes modulus(257, 0xFF);
           modulus[0] = 0x00;  // 2^2048 - 1, divisible by 3
           d.parts.subjectPublicKeyInfo = rsaSpki(seq({integer(modulus), integer("01 00 01")}));
         });
       },
       Result::kWarn},
      {"MD5 signature", "e_signature_algorithm_not_supported",
       [] {
         return with(subscriber(), [](Draft& d) {
           // 1.2.840.113549.1.1.4 is md5WithRSAEncryption. As in the SHA-1 row, both copies
           // change, so that they keep matching each other.
           d.parts.signature = algorithm("1.2.840.113549.1.1.4", null());
           d.parts.outerAlgorithm = algorithm("1.2.840.113549.1.1.4", null());
         });
       },
       Result::kError},
      // The inspection refuses an empty list as a value that does not decode.
      {"empty EKU list", "e_ext_cannot_be_empty_sequence",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.37", ext("2.5.29.37", false, seq({}))); }); }, Result::kFatal},
      {"control character in the subject", "e_subject_dn_not_printable_characters",
       [] { return with(subscriber(), [](Draft& d) { d.parts.subject = name({rdn({attr("2.5.4.10", kUtf8, "A\x01B")})}); }); },
       Result::kError},
      {"OCSP responder with keyEncipherment", "e_ocsp_cert_invalid_ku",
       [] {
         return with(subscriber(), [](Draft& d) {
           // 1.3.6.1.5.5.7.3.9 is OCSPSigning, which makes the certificate a responder's.
           // serverAuth stays beside it, and the lint still has to recognise the responder.
           d.set("2.5.29.37", eku({"1.3.6.1.5.5.7.3.1", "1.3.6.1.5.5.7.3.9"}));
           // 0xa0 is digitalSignature with keyEncipherment. A responder signs, so the first bit is
           // fine and the second causes the error.
           d.set("2.5.29.15", keyUsage("03 02 05 a0"));
         });
       },
       Result::kError},
      // The public suffix list (internationalised rules in their xn-- form).
      {"unknown top-level domain", "e_dnsname_not_valid_tld",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("www.example.notatld")})); }); }, Result::kError},
      {"internationalised top-level domain", "e_dnsname_not_valid_tld",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("www.example.xn--fiqs8s")})); }); }, Result::kPass},
      {"upper-case top-level domain", "e_dnsname_not_valid_tld",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("www.example.COM")})); }); }, Result::kPass},
      {"bare public suffix", "e_dnsname_contains_bare_iana_suffix",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("co.uk")})); }); }, Result::kError},
      {"domain under a public suffix", "e_dnsname_contains_bare_iana_suffix",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("example.co.uk")})); }); }, Result::kPass},
      {"hyphen ending the registrable label", "e_rfc_dnsname_hyphen_in_sld",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("www.example-.co.uk")})); }); }, Result::kError},
      {"hyphen inside the registrable label", "e_rfc_dnsname_hyphen_in_sld",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("www.ex-ample.co.uk")})); }); }, Result::kPass},
      {"underscore in the registrable label", "e_dnsname_underscore_in_sld",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("ex_ample.com")})); }); }, Result::kError},
      {"underscore further left", "w_rfc_dnsname_underscore_in_trd",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("a_b.example.com")})); }); }, Result::kWarn},
      {"underscore further left, not in the registrable label", "e_dnsname_underscore_in_sld",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("a_b.example.com")})); }); }, Result::kPass},
      {"wildcard over a public suffix", "n_dnsname_wildcard_left_of_public_suffix",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("*.co.uk")})); }); }, Result::kNotice},
      {"wildcard over a registrable domain", "n_dnsname_wildcard_left_of_public_suffix",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("*.example.co.uk")})); }); }, Result::kPass},
      {"wildcard rule", "e_dnsname_contains_bare_iana_suffix",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("anything.ck")})); }); }, Result::kError},
      {"exception to a wildcard rule", "e_dnsname_contains_bare_iana_suffix",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("www.ck")})); }); }, Result::kPass},
      // The validity times as written.
      {"UTCTime without seconds", "e_utc_time_does_not_include_seconds",
       [] { return with(subscriber(), [](Draft& d) { d.parts.validity = seq({utcTime("2501010000Z"), utcTime("251231235959Z")}); }); },
       Result::kError},
      {"UTCTime with seconds", "e_utc_time_does_not_include_seconds", [] { return subscriber().build(); }, Result::kPass},
      {"UTCTime with an offset", "e_utc_time_not_in_zulu",
       [] { return with(subscriber(), [](Draft& d) { d.parts.validity = seq({utcTime("250101000000Z"), utcTime("251231235959-0500")}); }); },
       Result::kError},
      {"UTCTime without seconds, in Zulu", "e_utc_time_not_in_zulu",
       [] { return with(subscriber(), [](Draft& d) { d.parts.validity = seq({utcTime("2501010000Z"), utcTime("251231235959Z")}); }); },
       Result::kPass},
      {"GeneralizedTime with an offset", "e_generalized_time_not_in_zulu",
       [] {
         return with(root(), [](Draft& d) {
           // The offset +0100 stands where Z should be. RFC 5280 requires Z, but the inspection
           // still reads the time, so it reaches the lint and is not refused as undecodable.
           d.parts.validity = seq({utcTime("200101000000Z"), generalizedTime("20500101000000+0100")});
         });
       },
       Result::kError},
      {"GeneralizedTime in Zulu", "e_generalized_time_not_in_zulu",
       [] {
         return with(root(), [](Draft& d) {
           // This differs from the row above in the ending alone: the date and the time of day are
           // the same digits.
           d.parts.validity = seq({utcTime("200101000000Z"), generalizedTime("20500101000000Z")});
         });
       },
       Result::kPass},
      {"no GeneralizedTime", "e_generalized_time_not_in_zulu", [] { return subscriber().build(); }, Result::kNA},
      // The inspection refuses a GeneralizedTime without seconds: what it
      // reads always has them.
      {"GeneralizedTime with seconds", "e_generalized_time_does_not_include_seconds",
       [] {
         return with(root(), [](Draft& d) {
           // This is the time that fails the lint on fractions. It has its two digits of seconds
           // before the point, so the lint on seconds passes: each of the two looks at its own
           // part of the text.
           d.parts.validity = seq({utcTime("200101000000Z"), generalizedTime("20500101000000.5Z")});
         });
       },
       Result::kPass},
      {"no UTCTime", "e_utc_time_does_not_include_seconds",
       [] {
         return with(root(), [](Draft& d) {
           // Both ends have to be GeneralizedTime for the lint on UTCTime to have nothing to read.
           // With one UTCTime left it would answer pass or error instead of kNA.
           d.parts.validity = seq({generalizedTime("20500101000000Z"), generalizedTime("20600101000000Z")});
         });
       },
       Result::kNA},
      // explicitText's string type.
      {"IA5String explicitText", "e_ext_cert_policy_explicit_text_ia5_string",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.32", noticePolicies(0x16, bytes("Notice"))); }); }, Result::kError},
      {"VisibleString explicitText", "e_ext_cert_policy_explicit_text_ia5_string",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.32", noticePolicies(0x1A, bytes("Notice"))); }); }, Result::kPass},
      {"IA5String explicitText, not UTF-8", "w_ext_cert_policy_explicit_text_not_utf8",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.32", noticePolicies(0x16, bytes("Notice"))); }); }, Result::kWarn},
      {"BMPString explicitText", "w_ext_cert_policy_explicit_text_not_utf8",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.32", noticePolicies(0x1E, hex("00 4E"))); }); }, Result::kWarn},
      {"UTF8String explicitText", "w_ext_cert_policy_explicit_text_not_utf8",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.32", noticePolicies(0x0C, bytes("Notice"))); }); }, Result::kPass},
      {"UTF8String explicitText, not IA5", "e_ext_cert_policy_explicit_text_ia5_string",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.32", noticePolicies(0x0C, bytes("Notice"))); }); }, Result::kPass},
      // The key usage BIT STRING's octets.
      {"unused bits short of the trailing zeros", "e_incorrect_ku_encoding",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.15", keyUsage("03 02 00 A0")); }); }, Result::kError},
      {"unused bits equal to the trailing zeros", "e_incorrect_ku_encoding", [] { return subscriber().build(); }, Result::kPass},
      {"a trailing zero octet is the other lint's", "e_incorrect_ku_encoding",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.15", keyUsage("03 03 00 A0 00")); }); }, Result::kPass},
      {"trailing zero octet", "e_superfluous_ku_encoding",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.15", keyUsage("03 03 00 A0 00")); }); }, Result::kError},
      {"decipherOnly in the second octet", "e_superfluous_ku_encoding",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.15", keyUsage("03 03 07 80 80")); }); }, Result::kPass},
      {"no key usage", "e_superfluous_ku_encoding",
       [] { return with(subscriber(), [](Draft& d) { d.drop("2.5.29.15"); }); }, Result::kNA},
      // cA read from the key usage: keyCertSign makes a CA certificate.
      {"keyCertSign with cA false", "e_ca_is_ca",
       [] { return with(root(), [](Draft& d) { d.set("2.5.29.19", basicConstraints(false)); }); }, Result::kError},
      {"keyCertSign without basicConstraints", "e_ca_is_ca",
       [] { return with(root(), [](Draft& d) { d.drop("2.5.29.19"); }); }, Result::kError},
      {"root", "e_ca_is_ca", [] { return root().build(); }, Result::kPass},
      {"no keyCertSign", "e_ca_is_ca", [] { return subscriber().build(); }, Result::kNA},
      {"cA true without keyCertSign", "e_sub_cert_not_is_ca",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.19", basicConstraints(true)); }); }, Result::kError},
      {"subscriber with cA false", "e_sub_cert_not_is_ca",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.19", basicConstraints(false)); }); }, Result::kPass},
      {"keyCertSign", "e_sub_cert_not_is_ca", [] { return root().build(); }, Result::kNA},
      // A subordinate CA's purposes: anyExtendedKeyUsage alone constrains nothing.
      {"subordinate CA for any purpose", "n_sub_ca_eku_not_technically_constrained",
       [] { return with(subordinate(), [](Draft& d) { d.set("2.5.29.37", eku({"2.5.29.37.0"})); }); }, Result::kNotice},
      {"subordinate CA for serverAuth", "n_sub_ca_eku_not_technically_constrained",
       [] { return subordinate().build(); }, Result::kPass},
      // Individual-validated subjects.
      {"individual-validated with an organisation, 2022", "e_cab_iv_requires_personal_name",
       [] {
         return with(subscriber(), [](Draft& d) {
           // The year selects the lint. This older rule holds for 2022 and is no longer in effect
           // for 2025, where the row further down gets kNE and the strict lint takes over.
           d.parts.validity = seq({utcTime("220101000000Z"), utcTime("221231235959Z")});
           // The older rule accepts an organisation in place of a personal name, so this subject
           // passes. On the base dates the same subject and policy fail the strict lint below.
           d.parts.subject = simpleName({{"2.5.4.6", "US"}, {"2.5.4.10", "Example"}});
           d.set("2.5.29.32", policies("2.23.140.1.2.3"));
         });
       },
       Result::kPass},
      {"individual-validated with a country alone, 2022", "e_cab_iv_requires_personal_name",
       [] {
         return with(subscriber(), [](Draft& d) {
           // The subject is not touched: it has neither an organisation nor a personal name, so
           // even the more lenient rule of 2022 is broken.
           d.parts.validity = seq({utcTime("220101000000Z"), utcTime("221231235959Z")});
           d.set("2.5.29.32", policies("2.23.140.1.2.3"));
         });
       },
       Result::kError},
      {"individual-validated, 2025", "e_cab_iv_requires_personal_name",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.32", policies("2.23.140.1.2.3")); }); }, Result::kNE},
      {"individual-validated with an organisation", "e_cab_iv_requires_personal_name_strict",
       [] {
         return with(subscriber(), [](Draft& d) {
           // The strict rule no longer takes an organisation for a person. Subject and policy are
           // those of the 2022 row that passes, and the dates are the base ones.
           d.parts.subject = simpleName({{"2.5.4.6", "US"}, {"2.5.4.10", "Example"}});
           d.set("2.5.29.32", policies("2.23.140.1.2.3"));
         });
       },
       Result::kError},
      {"individual-validated with given name and surname", "e_cab_iv_requires_personal_name_strict",
       [] {
         return with(subscriber(), [](Draft& d) {
           d.parts.subject = simpleName({{"2.5.4.6", "US"}, {"2.5.4.42", "Ada"}, {"2.5.4.4", "Lovelace"}});
           d.set("2.5.29.32", policies("2.23.140.1.2.3"));
         });
       },
       Result::kPass},
      {"domain-validated", "e_cab_iv_requires_personal_name_strict", [] { return subscriber().build(); }, Result::kNA},
      // The same attribute and value twice in the subject.
      {"organisation twice", "e_duplicate_subject_attribs",
       [] {
         return with(subscriber(), [](Draft& d) {
           // The repeated pair is the same attribute type with the same value. Type and value both
           // count, as the next row shows.
           d.parts.subject = simpleName({{"2.5.4.6", "US"}, {"2.5.4.10", "Example"}, {"2.5.4.10", "Example"}});
         });
       },
       Result::kError},
      {"two organisations", "e_duplicate_subject_attribs",
       [] {
         return with(subscriber(), [](Draft& d) {
           // Here the type repeats but the values differ, which is not a duplicate. A lint that
           // looked at types alone would fail this row.
           d.parts.subject = simpleName({{"2.5.4.6", "US"}, {"2.5.4.10", "Example"}, {"2.5.4.10", "Other"}});
         });
       },
       Result::kPass},
      // Access locations.
      {"one OCSP location twice", "e_aia_unique_access_locations",
       [] {
         return with(subscriber(), [](Draft& d) {
           // What must be unique is the pair of method and location. The first and third entries
           // repeat OCSP with one URI; the second, the CA issuers method with the same URI, stands
           // between them, so comparing neighbours alone would miss the duplicate.
           d.set("1.3.6.1.5.5.7.1.1",
                 ext("1.3.6.1.5.5.7.1.1", false,
                     seq({seq({oid("1.3.6.1.5.5.7.48.1"), uri("http://ocsp.example.com")}),
                          seq({oid("1.3.6.1.5.5.7.48.2"), uri("http://ocsp.example.com")}),
                          seq({oid("1.3.6.1.5.5.7.48.1"), uri("http://ocsp.example.com")})})));
         });
       },
       Result::kError},
      {"one location for two methods", "e_aia_unique_access_locations",
       [] {
         return with(subscriber(), [](Draft& d) {
           // These are the first two entries of the row above. One URI under two methods is
           // allowed, which proves that the method is part of the comparison.
           d.set("1.3.6.1.5.5.7.1.1",
                 ext("1.3.6.1.5.5.7.1.1", false,
                     seq({seq({oid("1.3.6.1.5.5.7.48.1"), uri("http://ocsp.example.com")}),
                          seq({oid("1.3.6.1.5.5.7.48.2"), uri("http://ocsp.example.com")})})));
         });
       },
       Result::kPass},
      // Revocation pointers of a subscriber certificate.
      {"no CRL point, an OCSP responder", "e_missing_crl_distrib_point",
       [] { return with(subscriber(), [](Draft& d) { d.drop("2.5.29.31"); }); }, Result::kPass},
      {"no CRL point, no OCSP responder", "e_missing_crl_distrib_point",
       [] {
         return with(subscriber(), [](Draft& d) {
           // drop and set return the draft, so the calls can be chained. The AIA is replaced and
           // not removed: it keeps a CA issuers entry (48.2) but no OCSP one (48.1). The mere
           // presence of the extension must therefore not count as a revocation pointer.
           d.drop("2.5.29.31").set("1.3.6.1.5.5.7.1.1",
                                   ext("1.3.6.1.5.5.7.1.1", false,
                                       seq({seq({oid("1.3.6.1.5.5.7.48.2"), uri("http://ca.example.com/ca.crt")})})));
         });
       },
       Result::kError},
      {"short-lived, no revocation pointer", "e_missing_crl_distrib_point",
       [] {
         return with(subscriber(), [](Draft& d) {
           // From 1 January 00:00:00 to 10 January 23:59:59 is ten days with the last second
           // counted, the longest a certificate of this date may last and still be short-lived.
           d.parts.validity = seq({utcTime("250101000000Z"), utcTime("250110235959Z")});
           // With both extensions gone there is neither a CRL nor an OCSP responder. The pass
           // comes from the short validity and from nothing else.
           d.drop("2.5.29.31").drop("1.3.6.1.5.5.7.1.1");
         });
       },
       Result::kPass},
      {"eleven days, no revocation pointer", "e_missing_crl_distrib_point",
       [] {
         return with(subscriber(), [](Draft& d) {
           // One day more than the row above makes eleven days. The exemption ends there, and the
           // same missing pointers become an error.
           d.parts.validity = seq({utcTime("250101000000Z"), utcTime("250111235959Z")});
           d.drop("2.5.29.31").drop("1.3.6.1.5.5.7.1.1");
         });
       },
       Result::kError},
      // URIs with a scheme and what follows it.
      {"URI of a scheme alone", "e_ext_san_uri_format_invalid",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("example.com"), uri("https:")})); }); }, Result::kError},
      {"URI without a scheme", "e_ext_san_uri_format_invalid",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("example.com"), uri("//example.com")})); }); }, Result::kError},
      {"full URI", "e_ext_san_uri_format_invalid",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.17", san({dns("example.com"), uri("https://example.com/")})); }); }, Result::kPass},
      {"issuer URI of a scheme alone", "e_ext_ian_uri_format_invalid",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.18", ext("2.5.29.18", false, seq({uri("urn:")}))); }); }, Result::kError},
      {"issuer URN", "e_ext_ian_uri_format_invalid",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.18", ext("2.5.29.18", false, seq({uri("urn:example:a")}))); }); }, Result::kPass},
      // A subordinate CA's forbidden purposes (certificates from 2021, the lint's time).
      {"subordinate CA for TLS and e-mail", "e_ca_invalid_eku",
       [] {
         return with(subordinate(), [](Draft& d) {
           d.parts.validity = seq({utcTime("210101000000Z"), utcTime("311231235959Z")});
           // emailProtection (3.4) stands beside serverAuth (3.1). Each is a valid purpose; the
           // error is that a CA for TLS has both.
           d.set("2.5.29.37", eku({"1.3.6.1.5.5.7.3.1", "1.3.6.1.5.5.7.3.4"}));
         });
       },
       Result::kError},
      {"subordinate CA for TLS and precertificates", "e_ca_invalid_eku",
       [] {
         return with(subordinate(), [](Draft& d) {
           d.parts.validity = seq({utcTime("210101000000Z"), utcTime("311231235959Z")});
           // The second OID is the purpose for signing precertificates in Certificate
           // Transparency. A CA that has it must not issue TLS certificates too, so the
           // combination with serverAuth fails.
           d.set("2.5.29.37", eku({"1.3.6.1.5.5.7.3.1", "1.3.6.1.4.1.11129.2.4.4"}));
         });
       },
       Result::kError},
      {"subordinate CA for TLS", "e_ca_invalid_eku",
       [] {
         return with(subordinate(), [](Draft& d) {
           // The dates are those of the two failing rows and the base purposes stay as they are.
           // The pass therefore shows that the purposes, not the year, decided those rows.
           d.parts.validity = seq({utcTime("210101000000Z"), utcTime("311231235959Z")});
         });
       },
       Result::kPass},
      {"root", "e_ca_invalid_eku", [] { return root().build(); }, Result::kNA},
      // Key usage and extended key usage together.
      {"clientAuth with keyEncipherment alone", "e_key_usage_and_extended_key_usage_inconsistent",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.15", keyUsage("03 02 05 20")); }); }, Result::kError},
      {"serverAuth and clientAuth with digitalSignature", "e_key_usage_and_extended_key_usage_inconsistent",
       [] { return subscriber().build(); }, Result::kPass},
      {"codeSigning with keyAgreement", "e_key_usage_and_extended_key_usage_inconsistent",
       [] {
         return with(subscriber(), [](Draft& d) {
           // 0x08 is bit 4, keyAgreement, with three unused bits. Code signing needs a usage that
           // signs, and keyAgreement does not, so the two extensions contradict each other.
           d.set("2.5.29.15", keyUsage("03 02 03 08")).set("2.5.29.37", eku({"1.3.6.1.5.5.7.3.3"}));
         });
       },
       Result::kError},
      {"an unlisted purpose", "e_key_usage_and_extended_key_usage_inconsistent",
       [] {
         return with(subscriber(), [](Draft& d) {
           // The same key usage passes with a purpose for which the lint has no rule: an unknown
           // OID is not held to be inconsistent with anything.
           d.set("2.5.29.15", keyUsage("03 02 03 08")).set("2.5.29.37", eku({"1.2.3.4"}));
         });
       },
       Result::kPass},
      {"a CA's purposes", "e_key_usage_and_extended_key_usage_inconsistent",
       [] { return subordinate().build(); }, Result::kNA},
      // The key's AlgorithmIdentifier, octet for octet.
      {"RSA key with NULL parameters", "e_algorithm_identifier_improper_encoding",
       [] { return subscriber().build(); }, Result::kPass},
      {"RSA key without parameters", "e_algorithm_identifier_improper_encoding",
       [] {
         return with(subscriber(), [](Draft& d) {
           // The Baseline Requirements prescribe the exact octets of this field, and for RSA they
           // end with the NULL, 05 00. Leaving it out changes the octets, so this lint fails as
           // well as the one on the missing parameter.
           d.parts.subjectPublicKeyInfo =
               seq({algorithm("1.2.840.113549.1.1.1"), tlv(0x03, cat({{0x00}, rsa2048PublicKey()}))});
         });
       },
       Result::kError},
      {"P-256 key", "e_algorithm_identifier_improper_encoding",
       [] {
         return with(subscriber(), [](Draft& d) {
           // The second argument puts the curve's OID where RSA has its NULL. For P-256 that is
           // the prescribed form, and the filler point does not matter because the lint reads the
           // algorithm alone.
           d.parts.subjectPublicKeyInfo = seq({algorithm("1.2.840.10045.2.1", oid("1.2.840.10045.3.1.7")),
                                               tlv(0x03, cat({{0x00, 0x04}, Bytes(64, 0x11)}))});
         });
       },
       Result::kPass},
      {"P-256 key with a long-form length", "e_algorithm_identifier_improper_encoding",
       [] {
         return with(subscriber(), [](Draft& d) {
           // The content is 19 octets, 0x13: two for the tag and length of each OID, then 7 and 8
           // of value. DER writes that length as 30 13, and "30 81 13" is the long form. The OIDs
           // are those of the row above, so comparing decoded values would pass; the octets have
           // to be compared.
           d.parts.subjectPublicKeyInfo = seq({hex("30 81 13 06 07 2a 86 48 ce 3d 02 01 06 08 2a 86 48 ce 3d 03 01 07"),
                                               tlv(0x03, cat({{0x00, 0x04}, Bytes(64, 0x11)}))});
         });
       },
       Result::kError},
      // A value that did not decode: the lint that reads it cannot answer.
      {"key usage that does not decode", "e_ext_key_usage_without_bits",
       [] { return with(subscriber(), [](Draft& d) { d.set("2.5.29.15", keyUsage("04 02 05 A0")); }); }, Result::kFatal},
  };
  return kCases;
}

TEST(LintCases, Table) { runCases(cases()); }

// e_generalized_time_does_not_include_seconds has no failing row: a
// GeneralizedTime without seconds does not decode, so no model holds one.
TEST(LintCases, GeneralizedTimeWithoutSecondsIsRefused) {
  const Bytes der = with(root(), [](Draft& d) {
    // The time has twelve digits, up to the minutes, where fourteen are needed. The year is 2050,
    // so GeneralizedTime is the right type and the missing seconds are the reason for the refusal.
    d.parts.validity = seq({utcTime("200101000000Z"), generalizedTime("205001010000Z")});
  });
  // If this stops throwing, the inspection has become more lenient, and the lint on seconds needs
  // a failing row in the table.
  EXPECT_THROW(velt::inspect::inspect(der.data(), der.size()), velt::inspect::DecodeError);
}

// A finding inside an extension carries the extension's offset in the input.
TEST(LintCases, ExtensionFindingsCarryTheExtensionsOffset) {
  // The extension is kept in a variable so that its exact octets can be searched for in the
  // finished certificate. The trailing zero octet in its value is what makes the lint report a
  // finding.
  const Bytes keyUsageExtension = keyUsage("03 03 00 A0 00");
  const Bytes der = with(subscriber(), [&](Draft& d) { d.set("2.5.29.15", keyUsageExtension); });
  // The position is found by searching and not written as a number, so the test still holds when
  // the fields before the extension change length.
  const auto at = std::search(der.begin(), der.end(), keyUsageExtension.begin(), keyUsageExtension.end());
  // at is used as a position below, so a failed search has to end the test here.
  ASSERT_NE(at, der.end());
  const velt::lint::Finding f = run(der, "e_superfluous_ku_encoding");
  // Key usage has to remain the first extension of the base subscriber, and set has to keep its
  // place, for the index to be 0.
  EXPECT_EQ(f.path, "tbsCertificate.extensions[0].extnValue");
  // The path goes down to extnValue, but the offset is that of the whole extension, the first
  // octet of its SEQUENCE.
  EXPECT_EQ(f.offset, at - der.begin());
  // Those that place no offset themselves get it too.
  const velt::lint::Finding critical =
      run(with(root(), [](Draft& d) { d.set("2.5.29.19", basicConstraints(true, -1, false)); }),
          "e_basic_constraints_not_critical");
  EXPECT_EQ(critical.path, "tbsCertificate.extensions[0].critical");
  // Only a positive offset is asked for: the exact position is tested above, and -1 would mean
  // that none was set.
  EXPECT_GT(critical.offset, 0);
  // A finding outside the extensions keeps none.
  const velt::lint::Finding serial =
      run(with(subscriber(), [](Draft& d) { d.parts.serialNumber = integer("00"); }), "e_serial_number_not_positive");
  // -1 stands for "no offset". 0 could not serve, since it is the position of the certificate's
  // first octet.
  EXPECT_EQ(serial.offset, -1);
}

// Issuer equal to subject is not enough: the caller's signature check decides.
class Refusing : public velt::lint::SignatureCheck {
 public:
  // It refuses whatever it is given, so a root whose names match is treated as signed by some
  // other key.
  bool verifiesWithOwnKey(const velt::inspect::Certificate&) const override { return false; }
};

TEST(LintCases, SelfSignedIsTheSignatureCheckers) {
  // Without its key usage the root breaks a rule that holds for roots alone. The answer thus tells
  // how the certificate was classed: kError for a root, kNA for anything else.
  const Bytes der = with(root(), [](Draft& d) { d.drop("2.5.29.15"); });
  // No check is passed, so equal names, with no key identifier against them, are enough to make it
  // a root.
  EXPECT_EQ(run(der, "e_root_ca_key_usage_present").result, Result::kError);
  const Refusing refusing;
  // The octets are the same as above; the check's refusal alone changes the answer.
  EXPECT_EQ(run(der, "e_root_ca_key_usage_present", &refusing).result, Result::kNA);
  // Without a check, key identifiers naming different keys make it issued by another.
  const Bytes other = with(root(), [](Draft& d) { d.drop("2.5.29.15").set("2.5.29.35", aki("ff ee")); });
  EXPECT_EQ(run(other, "e_root_ca_key_usage_present").result, Result::kNA);
}

// The signature is verified only for a certificate whose issuer is its
// subject, once at most, and only when a lint chosen asks whether it is
// self-signed.
class Counting : public velt::lint::SignatureCheck {
 public:
  bool verifiesWithOwnKey(const velt::inspect::Certificate&) const override {
    // The method is const in the interface and the check is handed over as a const object, so the
    // counter has to be mutable.
    ++calls;
    // Answering true lets a root go on being treated as one, so the lints that come after the
    // first question still run and could ask again.
    return true;
  }
  mutable int calls = 0;
};

TEST(LintCases, SignatureVerifiedOnlyWhenAsked) {
  // A row gives the certificate, the lints to choose and the number of verifications expected. The
  // root with every lint expects 1 although several lints concern roots: the first answer has to
  // be kept and shared. The subordinate CA and the subscriber expect 0, since their issuer is not
  // their subject.
  const struct {
    const char* name;
    Draft (*make)();
    std::vector<std::string> lints;  // empty: every lint
    int calls;
  } kRows[] = {
      {"a root, lints that do not ask", root, {"e_serial_number_not_positive", "e_ca_key_usage_missing"}, 0},
      {"a root, a lint of roots", root, {"e_root_ca_key_usage_present"}, 1},
      {"a root, every lint", root, {}, 1},
      {"a subordinate CA, every lint", subordinate, {}, 0},
      {"a subscriber, every lint", subscriber, {}, 0},
  };
  for (const auto& row : kRows) {
    // The row's name is added to a failure message, which would otherwise give the two numbers
    // without the certificate.
    SCOPED_TRACE(row.name);
    const Bytes der = row.make().build();
    const velt::inspect::Certificate c = velt::inspect::inspect(der.data(), der.size());
    std::vector<size_t> chosen;
    std::string unknown;
    // The first list of the selection holds the names of lints; the two others stay empty and
    // narrow nothing. A misspelt name makes select fail, so the row cannot pass with a count of 0
    // because its lint never ran.
    ASSERT_TRUE(velt::lint::select({row.lints, {}, {}}, chosen, unknown));
    // A new counter for each row starts at 0, so one row's verifications do not carry over into
    // the next.
    const Counting counting;
    (void)velt::lint::lint(c, chosen, &counting);
    EXPECT_EQ(counting.calls, row.calls);
  }
  // A self-issued certificate that is no CA is asked of only by the lints
  // of subscribers.
  const Bytes selfIssued = with(subscriber(), [](Draft& d) { d.parts.issuer = d.parts.subject; });
  const velt::inspect::Certificate c = velt::inspect::inspect(selfIssued.data(), selfIssued.size());
  // The lints for roots and for subordinate CAs can rule this certificate out because it is no CA,
  // and so ask nothing. The lint for subscribers has to know whether it is self-signed before it
  // applies, which costs the one call.
  for (const auto& [lints, calls] : std::vector<std::pair<std::vector<std::string>, int>>{
           {{"e_root_ca_key_usage_present", "e_sub_ca_aia_missing"}, 0}, {{"e_sub_cert_eku_missing"}, 1}}) {
    std::vector<size_t> chosen;
    std::string unknown;
    ASSERT_TRUE(velt::lint::select({lints, {}, {}}, chosen, unknown));
    // Both passes lint the same inspected certificate, so a new counter is needed to tell the
    // calls of the second from those of the first.
    const Counting counting;
    (void)velt::lint::lint(c, chosen, &counting);
    EXPECT_EQ(counting.calls, calls) << lints[0];
  }
}

}  // namespace
