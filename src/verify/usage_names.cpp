// The names of extended key usages and key usage bits that callers give.
#include <string>

#include "velt/verify.h"

namespace velt::verify {
namespace {

struct EkuName {
  const char* name;
  const char* oid;
};
constexpr EkuName kEkuNames[] = {
    {"serverAuth", "1.3.6.1.5.5.7.3.1"},     {"clientAuth", "1.3.6.1.5.5.7.3.2"},
    {"codeSigning", "1.3.6.1.5.5.7.3.3"},    {"emailProtection", "1.3.6.1.5.5.7.3.4"},
    {"timeStamping", "1.3.6.1.5.5.7.3.8"},   {"OCSPSigning", "1.3.6.1.5.5.7.3.9"},
};

// RFC 5280 4.2.1.3, bit 0 first.
constexpr const char* kKeyUsageNames[] = {
    "digitalSignature", "nonRepudiation", "keyEncipherment", "dataEncipherment", "keyAgreement",
    "keyCertSign",      "cRLSign",        "encipherOnly",    "decipherOnly"};

// Two or more arcs of digits separated by single dots, the first 0 to 2.
bool dotted(const std::string& s) {
  if (s.size() < 3 || s[0] < '0' || s[0] > '2' || s[1] != '.') return false;
  bool digitBefore = false;
  for (char c : s) {
    if (c == '.') {
      if (!digitBefore) return false;
      digitBefore = false;
    } else if (c >= '0' && c <= '9') {
      digitBefore = true;
    } else {
      return false;
    }
  }
  return digitBefore;
}

}  // namespace

std::optional<std::string> ekuOid(const std::string& nameOrOid) {
  for (const EkuName& e : kEkuNames)
    if (nameOrOid == e.name) return std::string(e.oid);
  if (dotted(nameOrOid)) return nameOrOid;
  return std::nullopt;
}

std::optional<uint32_t> keyUsageBit(const std::string& name) {
  for (uint32_t i = 0; i < sizeof kKeyUsageNames / sizeof kKeyUsageNames[0]; ++i)
    if (name == kKeyUsageNames[i]) return 1u << i;
  return std::nullopt;
}

}  // namespace velt::verify
