// RFC 5280 lints of encoding, read from the inspection's deviations: the
// extensions in DER (X.690's distinguished rules, which 4.1 asks of the
// signed part) and the alternative names' IA5String texts; and the key
// usage's BIT STRING from its octets as encoded.
#include "lint/lint_unit.h"

namespace velt::lint {
namespace {

using velt::inspect::Deviation;

// The departures from DER itself (not from RFC 5280's syntax).
bool derDeparture(std::string_view code) {
  static constexpr std::string_view kCodes[] = {
      "ber-length",     "indefinite-length",   "ber-identifier", "constructed-form",
      "default-encoded", "set-order",          "non-minimal-integer", "non-minimal-oid",
      "boolean-encoding", "bit-string-padding"};
  for (std::string_view c : kCodes)
    if (code == c) return true;
  return false;
}

// Whether path lies within the component at prefix.
bool within(const std::string& path, const std::string& prefix) {
  return path.compare(0, prefix.size(), prefix) == 0 &&
         (path.size() == prefix.size() || path[prefix.size()] == '.' || path[prefix.size()] == '[');
}

Finding departure(const Deviation& d) {
  return failure(d.message.empty() ? std::string(d.code) : d.message, d.path, d.offset);
}

Finding extensionsInDer(const Subject& s) {
  for (const Deviation& d : s.cert.deviations)
    if (derDeparture(d.code) && within(d.path, "tbsCertificate.extensions")) return departure(d);
  return pass();
}

Finding basicConstraintsInDer(const Subject& s) {
  const std::string at = s.path(*s.find(oid::kBasicConstraints));
  for (const Deviation& d : s.cert.deviations)
    if (derDeparture(d.code) && within(d.path, at)) return departure(d);
  return pass();
}

// No IA5String octet above 0x7f in the extension's names of the kind
// (the path's last component: "dNSName", "uniformResourceIdentifier").
template <const std::string_view& Oid, const char* Kind>
Finding ia5Names(const Subject& s) {
  const std::string at = s.path(*s.find(Oid));
  const std::string suffix = std::string(".") + Kind;
  for (const Deviation& d : s.cert.deviations)
    if (d.code == "ia5-non-ascii" && within(d.path, at) && d.path.size() >= suffix.size() &&
        d.path.compare(d.path.size() - suffix.size(), suffix.size(), suffix) == 0)
      return departure(d);
  return pass();
}
constexpr char kDnsName[] = "dNSName";
constexpr char kUri[] = "uniformResourceIdentifier";

bool hasExtensions(const Subject& s) { return !s.cert.extensions.empty(); }

// The keyUsage BIT STRING's contents in DER: a named bit list leaves out
// its trailing zero bits (X.690, 11.2.2), so the last octet is not zero
// (Superfluous) and its unused bits are exactly its trailing zeros.
template <bool Superfluous>
Finding keyUsageEncoding(const Subject& s) {
  const Extension& e = *s.find(oid::kKeyUsage);
  const auto* usage = std::get_if<velt::inspect::KeyUsage>(&e.value);
  if (!usage) return unreadable(s, e);
  const velt::inspect::Bytes& o = usage->octets;
  if (o.size() < 2) return pass();  // no bits: the unused-bits octet alone
  const uint8_t last = o.back();
  if (Superfluous)
    return last == 0 ? failure("the key usage ends in a zero octet", s.path(e, ".extnValue"), e.offset)
                     : pass();
  // A zero last octet is the superfluous lint's: its bits are left out.
  if (last == 0) return pass();
  int trailing = 0;
  while (!(last & (1u << trailing))) ++trailing;
  if (o[0] != trailing)
    return failure(std::to_string(o[0]) + " unused bits where the last octet has " +
                       std::to_string(trailing) + " trailing zero bits",
                   s.path(e, ".extnValue"), e.offset);
  return pass();
}

const Lint kLints[] = {
    {{"e_cert_ext_invalid_der", Family::kRfc, "RFC5280", "RFC 5280 $4.2", "2008-05-01", "",
      "Every extension is encoded in DER: definite minimal lengths, no DEFAULT value written, "
      "minimal integers and identifiers, TRUE as 0xff, zero padding bits."},
     hasExtensions, extensionsInDer},
    {{"e_basic_constr_invalid_der", Family::kRfc, "RFC5280",
      "RFC 3280 §4.1: the data that is to be signed is encoded using [DER]", "1999-01-01", "",
      "basicConstraints is encoded in DER (a cA of FALSE, its default, is left out)."},
     present<oid::kBasicConstraints>, basicConstraintsInDer},
    {{"e_ext_san_dns_not_ia5_string", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.6", "1999-01-01", "",
      "A subject alternative dNSName is an IA5String: no octet above 0x7f."},
     present<oid::kSubjectAltName>, ia5Names<oid::kSubjectAltName, kDnsName>},
    {{"e_ext_ian_dns_not_ia5_string", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.7", "1999-01-01", "",
      "An issuer alternative dNSName is an IA5String: no octet above 0x7f."},
     present<oid::kIssuerAltName>, ia5Names<oid::kIssuerAltName, kDnsName>},
    {{"e_ext_san_uri_not_ia5", Family::kRfc, "RFC5280", "RFC5280: 4.2.1.6", "2008-05-01", "",
      "A subject alternative URI is an IA5String: no octet above 0x7f."},
     present<oid::kSubjectAltName>, ia5Names<oid::kSubjectAltName, kUri>},
    {{"e_ext_ian_uri_not_ia5", Family::kRfc, "RFC5280", "RFC5280: 4.2.1.7", "2008-05-01", "",
      "An issuer alternative URI is an IA5String: no octet above 0x7f."},
     present<oid::kIssuerAltName>, ia5Names<oid::kIssuerAltName, kUri>},
    {{"e_incorrect_ku_encoding", Family::kRfc, "RFC5280",
      "Where ITU-T Rec. X.680 | ISO/IEC 8824-1, 21.7, applies, the bitstring shall have all "
      "trailing 0 bits removed before it is encoded.",
      "0000-01-01", "",
      "The key usage's unused-bits count equals the trailing zero bits of its last octet."},
     present<oid::kKeyUsage>, keyUsageEncoding<false>},
    {{"e_superfluous_ku_encoding", Family::kRfc, "RFC5280",
      "1.2.2 Where Rec. ITU-T X.680 | ISO/IEC 8824-1, 22.7, applies, the bitstring shall have all "
      "trailing 0 bits removed before it is encoded.",
      "0000-01-01", "", "The key usage's BIT STRING ends in no zero octet."},
     present<oid::kKeyUsage>, keyUsageEncoding<true>},
};

}  // namespace

LintTable rfcEncodingLints() { return tableOf(kLints); }

}  // namespace velt::lint
