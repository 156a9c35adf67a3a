#include "types/x509/attribute_value_factory.h"

#include <string_view>
#include <vector>

#include "primitives/asn1_string.h"
#include "primitives/object_id_key.h"
#include "types/crmf/cert_request.h"
#include "types/crmf/pki_archive_options.h"
#include "types/crmf/pki_publication_info.h"
#include "types/x509/certificate.h"
#include "types/x509/general_name.h"
#include "types/x509/name.h"

namespace velt {

namespace {

template <typename T>
std::unique_ptr<Asn1Value> make() {
  return std::make_unique<T>();
}

using Maker = std::unique_ptr<Asn1Value> (*)();

struct AttributeRow {
  std::string_view dashedType;
  Maker make;
};

// Compared in order; the first equal text decides, DirectoryString otherwise.
// Each row knows its text's length, so most rows are passed over without
// looking at their text.
// The registration controls and infos are those of certificate requests.
constexpr AttributeRow kAttributeRows[] = {
    {"1-2-840-113549-1-9-1", make<EmailAddressString>},  // emailAddress
    {"2-5-4-41", make<DirectoryString>},                 // name
    {"2-5-4-4", make<DirectoryString>},                  // surname
    {"2-5-4-42", make<DirectoryString>},                 // givenName
    {"2-5-4-43", make<DirectoryString>},                 // initials
    {"2-5-4-44", make<DirectoryString>},                 // generationQualifier
    {"2-5-4-3", make<DirectoryString>},                  // commonName
    {"2-5-4-7", make<DirectoryString>},                  // localityName
    {"2-5-4-8", make<DirectoryString>},                  // stateOrProvinceName
    {"2-5-4-10", make<DirectoryString>},                 // organizationName
    {"2-5-4-11", make<DirectoryString>},                 // organizationalUnitName
    {"2-5-4-12", make<DirectoryString>},                 // title
    {"2-5-4-46", make<DirectoryString>},                 // dnQualifier
    {"2-5-4-6", make<DirectoryString>},                  // countryName
    {"1-3-6-1-5-5-7-5-1-1", make<Asn1UTF8String>},       // id-regCtrl-regToken
    {"1-3-6-1-5-5-7-5-1-2", make<Asn1UTF8String>},       // id-regCtrl-authenticator
    {"1-3-6-1-5-5-7-5-1-3", make<PKIPublicationInfo>},   // id-regCtrl-pkiPublicationInfo
    {"1-3-6-1-5-5-7-5-1-4", make<PKIArchiveOptions>},    // id-regCtrl-pkiArchiveOptions
    {"1-3-6-1-5-5-7-5-1-5", make<CertId>},               // id-regCtrl-oldCertID
    {"1-3-6-1-5-5-7-5-1-6", make<SubjectPublicKeyInfo>}, // id-regCtrl-protocolEncrKey
    {"1-3-6-1-5-5-7-5-2-1", make<Asn1UTF8String>},       // id-regInfo-utf8Pairs
    {"1-3-6-1-5-5-7-5-2-2", make<CertRequest>},          // id-regInfo-certReq
};

// The rows' texts as keys, made on first use, in row order.
const std::vector<ObjectIdKey>& attributeKeys() {
  static const std::vector<ObjectIdKey> keys = [] {
    std::vector<ObjectIdKey> k;
    for (const AttributeRow& row : kAttributeRows) k.emplace_back(row.dashedType.data());
    return k;
  }();
  return keys;
}

}  // namespace

std::unique_ptr<Asn1Value> newAttributeValue(const Asn1ObjectId& type) {
  const std::vector<ObjectIdKey>& keys = attributeKeys();
  const int i = ObjectIdKey::findFirst(keys.data(), keys.size(), type);
  if (i >= 0) return kAttributeRows[i].make();
  return std::make_unique<DirectoryString>();
}

namespace {

// The number of content octets that a dashed identifier text (decimal arcs
// joined by '-') encodes into: one for the first two arcs, and seven bits
// an octet for each further arc.
constexpr int32_t encodedLength(std::string_view text) {
  int32_t length = 1;
  int arc = 0;
  uint64_t value = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '-') {
      value = value * 10 + static_cast<uint64_t>(text[i] - '0');
      continue;
    }
    if (arc >= 2) {
      do {
        ++length;
        value >>= 7;
      } while (value);
    }
    ++arc;
    value = 0;
  }
  return length;
}

constexpr bool takesDirectoryString(const AttributeRow& row) {
  return row.make == make<DirectoryString> || row.make == make<EmailAddressString>;
}

constexpr uint64_t otherTypeLengths() {
  uint64_t lengths = 0;
  for (const AttributeRow& row : kAttributeRows) {
    const int32_t n = encodedLength(row.dashedType);
    if (!takesDirectoryString(row) && n < 64) lengths |= uint64_t{1} << n;
  }
  return lengths;
}

}  // namespace

// Constant-initialised: ready before any code runs.
const uint64_t kAttributeOtherTypeLengths = otherTypeLengths();

bool attributeTakesDirectoryStringByRows(const uint8_t* octets, int32_t n) {
  // Only the rows of other types are looked at: row texts differ, so an
  // identifier matches at most one row.
  static const std::vector<ObjectIdKey> others = [] {
    std::vector<ObjectIdKey> keys;
    for (const AttributeRow& row : kAttributeRows)
      if (!takesDirectoryString(row)) keys.emplace_back(row.dashedType.data());
    return keys;
  }();
  return ObjectIdKey::findFirstCanonical(others.data(), others.size(), octets, n) < 0;
}

bool attributeTakesDirectoryString(const uint8_t* octets, int32_t n, int32_t arcCount) {
  const std::vector<ObjectIdKey>& keys = attributeKeys();
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i].matchesOctets(octets, n, arcCount)) return takesDirectoryString(kAttributeRows[i]);
  return true;
}

AttributeValueKind attributeValueKind(const uint8_t* octets, int32_t n, int32_t arcCount) {
  const std::vector<ObjectIdKey>& keys = attributeKeys();
  int i = -1;
  if (arcCount == 0) {
    i = ObjectIdKey::findFirstCanonical(keys.data(), keys.size(), octets, n);
  } else {
    for (size_t k = 0; k < keys.size() && i < 0; ++k)
      if (keys[k].matchesOctets(octets, n, arcCount)) i = static_cast<int>(k);
  }
  if (i < 0 || takesDirectoryString(kAttributeRows[i])) return AttributeValueKind::kDirectoryString;
  const Maker maker = kAttributeRows[i].make;
  if (maker == make<Asn1UTF8String>) return AttributeValueKind::kUtf8String;
  if (maker == make<SubjectPublicKeyInfo>) return AttributeValueKind::kPublicKeyInfo;
  return AttributeValueKind::kStructure;
}

std::unique_ptr<Asn1Value> newAttributeValue(const char* dashedType) {
  const std::string_view type(dashedType);
  for (const AttributeRow& row : kAttributeRows)
    if (row.dashedType == type) return row.make();
  return std::make_unique<DirectoryString>();
}

}  // namespace velt
