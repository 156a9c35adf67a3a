// Baseline Requirements lints of .onion names (RFC 7686; Appendix C of the
// Baseline Requirements, Appendix F of the EV Guidelines): the name's
// address label is a Tor onion address, and a version 2 address, which
// only the EV Guidelines' method validates, stands in EV certificates only
// and carries the descriptor of its service's key.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "lint/lint_unit.h"

namespace velt::lint {
namespace {

using velt::inspect::AltNames;
using velt::inspect::CertificatePolicies;
using velt::inspect::GeneralName;
using velt::inspect::TorServiceDescriptors;

constexpr std::string_view kTorServiceDescriptor = "2.23.140.1.31";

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

// The onion service a .onion name lies in: its address label and "onion",
// in lower case, without a final dot ("www.Abc.onion." -> "abc.onion").
std::string onionService(std::string_view name) {
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  const size_t tld = name.rfind('.');
  const size_t label = tld == std::string_view::npos || tld == 0 ? std::string_view::npos : name.rfind('.', tld - 1);
  std::string out(label == std::string_view::npos ? name : name.substr(label + 1));
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The host of a URI ("https://user@host:443/path" -> "host"); a text with
// no scheme is taken as the host itself.
std::string_view uriHost(std::string_view uri) {
  const size_t scheme = uri.find("://");
  if (scheme != std::string_view::npos) uri.remove_prefix(scheme + 3);
  uri = uri.substr(0, uri.find_first_of("/?#"));
  const size_t at = uri.rfind('@');
  if (at != std::string_view::npos) uri.remove_prefix(at + 1);
  return uri.substr(0, uri.find(':'));
}

// The hash algorithms a descriptor may name (those of RFC 6234), with the
// length of their output.
struct DescriptorHash {
  std::string_view oid;
  const char* name;
  int32_t bits;
};
constexpr DescriptorHash kDescriptorHashes[] = {
    {"1.3.14.3.2.26", "sha1", 160},
    {"2.16.840.1.101.3.4.2.4", "sha224", 224},
    {"2.16.840.1.101.3.4.2.1", "sha256", 256},
    {"2.16.840.1.101.3.4.2.2", "sha384", 384},
    {"2.16.840.1.101.3.4.2.3", "sha512", 512},
};

const DescriptorHash* descriptorHash(std::string_view algorithm) {
  for (const DescriptorHash& row : kDescriptorHashes)
    if (row.oid == algorithm) return &row;
  return nullptr;
}

bool hasVersion2OnionName(const Subject& s) {
  const auto* san = s.value<AltNames>(oid::kSubjectAltName);
  if (!san) return s.find(oid::kSubjectAltName) != nullptr;
  for (const GeneralName& n : san->names)
    if (n.kind == GeneralName::Kind::kDnsName && onionKind(n.text) == OnionKind::kVersion2) return true;
  return false;
}

// Every descriptor names, by a URI whose host is a .onion name, a service
// of the alternative names, and gives a hash of RFC 6234 of that hash's
// length; every version 2 name's service has a descriptor.
Finding torServiceDescriptors(const Subject& s) {
  const Extension* sanExtension = s.find(oid::kSubjectAltName);
  const auto* san = std::get_if<AltNames>(&sanExtension->value);
  if (!san) return unreadable(s, *sanExtension);
  const Extension* e = s.find(kTorServiceDescriptor);
  if (!e) return failure("version 2 onion names without the TorServiceDescriptor extension", "tbsCertificate.extensions");
  const auto* descriptors = std::get_if<TorServiceDescriptors>(&e->value);
  if (!descriptors) return unreadable(s, *e);
  std::vector<std::string> named;  // the services of the alternative onion names
  for (const GeneralName& n : san->names)
    if (n.kind == GeneralName::Kind::kDnsName && onionKind(n.text) != OnionKind::kNone)
      named.push_back(onionService(n.text));
  // Sorted, so that a certificate of many names and many descriptors costs
  // no more than sorting them.
  std::sort(named.begin(), named.end());
  std::vector<std::string> described;
  for (size_t i = 0; i < descriptors->hashes.size(); ++i) {
    const TorServiceDescriptors::Hash& hash = descriptors->hashes[i];
    // The path is made only for a finding: a list may hold many descriptors.
    auto at = [&](const char* member) { return s.path(*e, ".extnValue[" + std::to_string(i) + "]" + member); };
    const std::string_view host = uriHost(hash.onionUri);
    if (onionKind(host) == OnionKind::kNone)
      return failure("onionURI \"" + hash.onionUri + "\" names no .onion host", at(".onionURI"));
    std::string service = onionService(host);
    if (!std::binary_search(named.begin(), named.end(), service))
      return failure("onionURI \"" + hash.onionUri + "\" names a service the alternative names do not",
                     at(".onionURI"));
    const DescriptorHash* algorithm = descriptorHash(hash.algorithm.oid);
    if (!algorithm)
      return failure("the hash algorithm " + hash.algorithm.oid + " is none of SHA-1 and SHA-2", at(".algorithm"));
    if (hash.hashBits != algorithm->bits)
      return failure("a " + std::to_string(hash.hashBits) + "-bit hash for " + algorithm->name + ", whose hashes have " +
                         std::to_string(algorithm->bits),
                     at(".subjectPublicKeyHash"));
    described.push_back(std::move(service));
  }
  std::sort(described.begin(), described.end());
  return eachOnionName(s, [&described](const std::string& name, OnionKind kind, const std::string& path) {
    if (kind != OnionKind::kVersion2 || std::binary_search(described.begin(), described.end(), onionService(name)))
      return pass();
    return failure("\"" + name + "\" has no TorServiceDescriptorHash for its service", path);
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
    {{"e_ext_tor_service_descriptor_hash_invalid", Family::kCabfBr, kBr, "BRs: Ballot 201, Ballot SC27",
      "2017-07-28", "",
      "Each version 2 onion service of the alternative names has a TorServiceDescriptorHash, and each "
      "descriptor names an onion service of the alternative names and an RFC 6234 hash of its length."},
     hasVersion2OnionName, torServiceDescriptors},
};

}  // namespace

LintTable cabfBrOnionLints() { return tableOf(kLints); }

}  // namespace velt::lint
