// Baseline Requirements lints of .onion names (RFC 7686; Appendix C of the
// Baseline Requirements, Appendix F of the EV Guidelines): the name's
// address label is a Tor onion address, and a version 2 address, which
// only the EV Guidelines' method validates, stands in EV certificates only.
#include <string>
#include <string_view>

#include "lint/lint_unit.h"

namespace velt::lint {
namespace {

using velt::inspect::AltNames;
using velt::inspect::CertificatePolicies;
using velt::inspect::GeneralName;

enum class OnionKind { kNone, kVersion2, kVersion3, kInvalid };

bool base32(std::string_view text) {
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '2' && c <= '7'))) return false;
  return true;
}

uint32_t base32Value(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a');
  if (c >= 'A' && c <= 'Z') return static_cast<uint32_t>(c - 'A');
  return static_cast<uint32_t>(c - '2') + 26;
}

// The kind of a name's onion address: kNone for a name outside .onion.
// The label left of "onion" is the address: 16 base32 characters (version
// 2, 80 bits of a key's digest), or 56 (version 3: a 32-octet key, a
// 2-octet checksum and the version octet 3).
OnionKind onionKind(std::string_view name) {
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  constexpr std::string_view kTld = "onion";
  if (name.size() < kTld.size()) return OnionKind::kNone;
  const std::string_view last = name.substr(name.size() - kTld.size());
  for (size_t i = 0; i < kTld.size(); ++i)
    if ((last[i] | 0x20) != kTld[i]) return OnionKind::kNone;
  if (name.size() > kTld.size() && name[name.size() - kTld.size() - 1] != '.') return OnionKind::kNone;
  if (name.size() == kTld.size()) return OnionKind::kInvalid;
  const std::string_view rest = name.substr(0, name.size() - kTld.size() - 1);
  const size_t dot = rest.rfind('.');
  const std::string_view address = dot == std::string_view::npos ? rest : rest.substr(dot + 1);
  if (!base32(address)) return OnionKind::kInvalid;
  if (address.size() == 16) return OnionKind::kVersion2;
  if (address.size() != 56) return OnionKind::kInvalid;
  // 56 characters are 280 bits: the version octet is the last 8 bits.
  const uint32_t version = (base32Value(address[54]) & 0x7) << 5 | base32Value(address[55]);
  return version == 3 ? OnionKind::kVersion3 : OnionKind::kInvalid;
}

// Each .onion name of the alternative names, with its path; stops at the
// first finding that is not a pass.
template <typename Visit>
Finding eachOnionName(const Subject& s, Visit visit) {
  const Extension* e = s.find(oid::kSubjectAltName);
  if (!e) return pass();
  const auto* san = std::get_if<AltNames>(&e->value);
  if (!san) return unreadable(s, *e);
  for (size_t i = 0; i < san->names.size(); ++i) {
    const GeneralName& n = san->names[i];
    if (n.kind != GeneralName::Kind::kDnsName) continue;
    const OnionKind kind = onionKind(n.text);
    if (kind == OnionKind::kNone) continue;
    Finding f = visit(n.text, kind, s.path(*e, ".extnValue[" + std::to_string(i) + "].dNSName"));
    if (f.result != Result::kPass) return f;
  }
  return pass();
}

bool hasOnionName(const Subject& s) {
  const auto* san = s.value<AltNames>(oid::kSubjectAltName);
  if (!san) return s.find(oid::kSubjectAltName) != nullptr;
  for (const GeneralName& n : san->names)
    if (n.kind == GeneralName::Kind::kDnsName && onionKind(n.text) != OnionKind::kNone) return true;
  return false;
}

Finding onionAddresses(const Subject& s) {
  return eachOnionName(s, [](const std::string& name, OnionKind kind, const std::string& path) {
    if (kind == OnionKind::kInvalid)
      return failure("\"" + name + "\" has no version 2 or version 3 onion address", path);
    return pass();
  });
}

bool extendedValidation(const Subject& s) {
  const auto* cp = s.value<CertificatePolicies>(oid::kCertificatePolicies);
  if (!cp) return false;
  for (const auto& p : cp->policies)
    if (p.oid == oid::kExtendedValidation) return true;
  return false;
}

Finding version2OnlyInEv(const Subject& s) {
  const bool ev = extendedValidation(s);
  return eachOnionName(s, [ev](const std::string& name, OnionKind kind, const std::string& path) {
    if (kind == OnionKind::kVersion2 && !ev)
      return failure("\"" + name + "\", a version 2 onion name, in a certificate that asserts no EV policy", path);
    return pass();
  });
}

constexpr const char* kBr = "CABFBaselineRequirements";

const Lint kLints[] = {
    {{"e_san_dns_name_onion_invalid", Family::kCabfBr, kBr,
      "RFC 7686, EVGs v1.7.2: Appendix F, BRs v1.6.9: Appendix C", "2015-05-01", "",
      "Each alternative dNSName under .onion has a version 2 or version 3 onion address left of \"onion\"."},
     hasOnionName, onionAddresses},
    {{"e_san_dns_name_onion_not_ev_cert", Family::kCabfBr, kBr, "CABF Ballot 144", "2015-05-01", "",
      "A certificate naming a version 2 onion address asserts the EV policy."},
     hasOnionName, version2OnlyInEv},
};

}  // namespace

LintTable cabfBrOnionLints() { return tableOf(kLints); }

}  // namespace velt::lint
