// The lints of what an issuer puts in a certificate, on variants of the
// clean certificates, one table per family: a subordinate CA's policies and
// name constraints, notBefore against the embedded timestamps, and the
// hosts of a subscriber's authority information access.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lint/lint_drafts.h"

namespace {

using namespace velt::test::der;
using namespace velt::test::lint;
using velt::lint::Result;

// The subordinate CA issued under the 2.0 profiles, with the policies
// given as PolicyInformation elements.
Bytes subordinateWithPolicies(std::initializer_list<Bytes> information) {
  // The elements are wrapped in one SEQUENCE in the order given, so a row controls both which
  // policies appear and what qualifiers they carry.
  const Bytes value = seq(information);
  return with(subordinate(), [&](Draft& d) {
    d.set("2.5.29.32", ext("2.5.29.32", false, value));
    // The start date matters to the answer: the last row of the table keeps the draft's own
    // validity and gets kNE, where the same policy issued from 2024 on is an error.
    d.parts.validity = seq({utcTime("240101000000Z"), utcTime("341231235959Z")});
  });
}
Bytes policy(const char* id) { return seq({oid(id)}); }
Bytes policyWithQualifier(const char* id, const char* qualifier, const Bytes& value) {
  // The qualifiers are a SEQUENCE of pairs, hence the nested calls: the outer one is the list, the
  // inner one its single pair of qualifier identifier and value.
  return seq({oid(id), seq({seq({oid(qualifier), value})})});
}

// The passing rows have either anyPolicy alone or one reserved identifier under 2.23.140.1.2,
// which the CA's own policy may accompany but not replace. The qualifier rows use the same
// reserved identifier, so only the kind of qualifier separates them.
TEST(CaPolicyLints, Table) {
  runCases({
      {"anyPolicy alone", "e_invalid_ca_certificate_policies",
       [] { return subordinateWithPolicies({policy("2.5.29.32.0")}); }, Result::kPass},
      {"a reserved identifier and the CA's own", "e_invalid_ca_certificate_policies",
       [] { return subordinateWithPolicies({policy("2.23.140.1.2.2"), policy("1.3.6.1.4.1.99999.1")}); },
       Result::kPass},
      {"a CPS pointer", "e_invalid_ca_certificate_policies",
       [] {
         // Tag 0x16 is IA5String, the type a CPS pointer's address takes.
         return subordinateWithPolicies(
             {policyWithQualifier("2.23.140.1.2.1", "1.3.6.1.5.5.7.2.1", tlv(0x16, bytes("https://example.com/cps")))});
       },
       Result::kPass},
      {"anyPolicy beside a reserved identifier", "e_invalid_ca_certificate_policies",
       [] { return subordinateWithPolicies({policy("2.5.29.32.0"), policy("2.23.140.1.2.1")}); }, Result::kError},
      {"the CA's own policy alone", "e_invalid_ca_certificate_policies",
       [] { return subordinateWithPolicies({policy("1.3.6.1.4.1.99999.1")}); }, Result::kError},
      {"a user notice", "e_invalid_ca_certificate_policies",
       [] {
         // A user notice is a SEQUENCE, here with its text as a UTF8String, tag 0x0C.
         return subordinateWithPolicies(
             {policyWithQualifier("2.23.140.1.2.1", "1.3.6.1.5.5.7.2.2", seq({tlv(0x0C, bytes("notice"))}))});
       },
       Result::kError},
      {"a root is not asked", "e_invalid_ca_certificate_policies",
       [] {
         // Carries the policy that is an error in a subordinate CA, and the same 2024 dates, so
         // that the answer comes from its being a root and not from its age.
         return with(root(), [](Draft& d) {
           d.set("2.5.29.32", policies("1.3.6.1.4.1.99999.1"));
           d.parts.validity = seq({utcTime("240101000000Z"), utcTime("341231235959Z")});
         });
       },
       Result::kNA},
      {"issued before the 2.0 profiles", "e_invalid_ca_certificate_policies",
       [] { return with(subordinate(), [](Draft& d) { d.set("2.5.29.32", policies("1.3.6.1.4.1.99999.1")); }); },
       Result::kNE},
  });
}

// The subordinate CA constrained to the permitted and excluded iPAddress
// subtrees given as address-and-mask octets.
Bytes constrained(const char* permitted, const char* excluded = nullptr) {
  // A null argument leaves its field out altogether. The octets are an address followed by a mask
  // of equal length, 8 in all for IPv4 and 32 for IPv6.
  Bytes value;
  if (permitted) append(value, tlv(0xA0, seq({tlv(0x87, hex(permitted))})));
  if (excluded) append(value, tlv(0xA1, seq({tlv(0x87, hex(excluded))})));
  return with(subordinate(), [&](Draft& d) { d.set("2.5.29.30", ext("2.5.29.30", true, tlv(0x30, value))); });
}

TEST(NameConstraintLints, Table) {
  runCases({
      {"a public network", "e_ext_nc_intersects_reserved_ip", [] { return constrained("08 08 08 00 FF FF FF 00"); },
       Result::kPass},
      {"a private network", "e_ext_nc_intersects_reserved_ip", [] { return constrained("0A 00 00 00 FF 00 00 00"); },
       Result::kError},
      {"a network inside a private one", "e_ext_nc_intersects_reserved_ip",
       [] { return constrained("C0 A8 01 00 FF FF FF 00"); }, Result::kError},
      {"every address", "e_ext_nc_intersects_reserved_ip", [] { return constrained("00 00 00 00 00 00 00 00"); },
       Result::kError},
      {"the IPv6 documentation block", "e_ext_nc_intersects_reserved_ip",
       [] {
         // The mask covers the first 32 bits, so this is 2001:db8::/32.
         return constrained("20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 00 "
                            "FF FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00");
       },
       Result::kError},
      {"a private network excluded", "e_ext_nc_intersects_reserved_ip",
       [] { return constrained(nullptr, "0A 00 00 00 FF 00 00 00"); }, Result::kPass},
      {"no name constraints", "e_ext_nc_intersects_reserved_ip", [] { return subordinate().build(); }, Result::kNA},
  });
}

// The subscriber with an SCT list whose one timestamp is the given number
// of seconds after its notBefore (2025-01-01T00:00:00Z).
Bytes timestamped(int64_t secondsAfterNotBefore) {
  // Timestamps count milliseconds since 1970. The offset is added while still signed and the sum
  // is then converted, so the row with -7200 gives a valid earlier time.
  const uint64_t ms = static_cast<uint64_t>(1735689600 + secondsAfterNotBefore) * 1000;
  Bytes sct{0x00};                        // v1
  sct.insert(sct.end(), 32, 0xAB);        // log id
  // Writes the eight octets most significant first, from a shift of 56 bits down to none.
  for (int i = 7; i >= 0; --i) sct.push_back(static_cast<uint8_t>(ms >> (8 * i)));
  append(sct, hex("00 00 04 03 00 02 AA BB"));  // no extensions; sha256, ecdsa; a signature of 2 octets
  // Two lengths of two octets each are nested here. The timestamp entry is 1 + 32 + 8 + 8 = 49
  // octets, so its prefix is 00 31; the list is then 51 octets, and its own prefix is 00 33. Both
  // are computed, so a longer signature needs no other change.
  Bytes list{static_cast<uint8_t>(sct.size() >> 8), static_cast<uint8_t>(sct.size())};
  append(list, sct);
  Bytes value{static_cast<uint8_t>(list.size() >> 8), static_cast<uint8_t>(list.size())};
  append(value, list);
  // The list travels in an OCTET STRING of its own inside the extension's value, which is what the
  // call to octets adds.
  return with(subscriber(), [&](Draft& d) { d.set("1.3.6.1.4.1.11129.2.4.2", ext("1.3.6.1.4.1.11129.2.4.2", false, octets(value))); });
}

// The limit lies between the rows of 48 and 72 hours, with exactly 48 still allowed. Only a late
// signing counts: a notBefore two hours after the timestamp passes.
TEST(BackdatingLints, Table) {
  runCases({
      {"signed an hour after notBefore", "e_excessively backdated", [] { return timestamped(3600); }, Result::kPass},
      {"signed 48 hours after notBefore", "e_excessively backdated", [] { return timestamped(48 * 3600); },
       Result::kPass},
      {"signed three days after notBefore", "e_excessively backdated", [] { return timestamped(72 * 3600); },
       Result::kError},
      {"notBefore after the timestamp", "e_excessively backdated", [] { return timestamped(-7200); }, Result::kPass},
      {"no timestamps to date the signing", "e_excessively backdated", [] { return subscriber().build(); },
       Result::kNA},
  });
}

// The subscriber whose authority information access gives the issuer at uri.
Bytes issuerAt(const std::string& location) {
  // The OCSP address is the same public name in every row, so a warning can come only from the
  // issuer's location.
  return with(subscriber(), [&](Draft& d) {
    d.set("1.3.6.1.5.5.7.1.1",
          ext("1.3.6.1.5.5.7.1.1", false,
              seq({seq({oid("1.3.6.1.5.5.7.48.1"), uri("http://ocsp.example.com")}),
                   seq({oid("1.3.6.1.5.5.7.48.2"), uri(location)})})));
  });
}

TEST(AuthorityInformationAccessLints, Table) {
  runCases({
      {"a public name", "w_sub_cert_aia_contains_internal_names", [] { return issuerAt("http://ca.example.com/ca.crt"); },
       Result::kPass},
      {"a single label", "w_sub_cert_aia_contains_internal_names", [] { return issuerAt("http://ca-server/ca.crt"); },
       Result::kWarn},
      {"a top-level domain of no registry", "w_sub_cert_aia_contains_internal_names",
       [] { return issuerAt("http://ca.corp.velt-internal/ca.crt"); }, Result::kWarn},
      {"a private address", "w_sub_cert_aia_contains_internal_names",
       [] { return issuerAt("http://10.1.2.3/ca.crt"); }, Result::kWarn},
      {"a bracketed documentation address", "w_sub_cert_aia_contains_internal_names",
       [] { return issuerAt("http://[2001:db8::1]:8080/ca.crt"); }, Result::kWarn},
      {"a public address", "w_sub_cert_aia_contains_internal_names",
       [] { return issuerAt("http://8.8.8.8/ca.crt"); }, Result::kPass},
      {"a CA is not asked", "w_sub_cert_aia_contains_internal_names", [] { return subordinate().build(); },
       Result::kNA},
  });
}

}  // namespace
