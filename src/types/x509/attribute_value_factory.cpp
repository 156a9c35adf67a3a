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
const AttributeRow kAttributeRows[] = {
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

bool attributeTakesDirectoryString(const uint8_t* octets, int32_t n) {
  // Only the rows of other types are looked at: row texts differ, so an
  // identifier matches at most one row. Their encodings' lengths are noted
  // too: an identifier of another length (every 2.5.4 type) matches none.
  struct OtherRows {
    std::vector<ObjectIdKey> keys;
    uint64_t lengths = 0;  // bit n set: some row's encoding has n octets
  };
  static const OtherRows others = [] {
    OtherRows o;
    for (const AttributeRow& row : kAttributeRows) {
      if (row.make == make<DirectoryString> || row.make == make<EmailAddressString>) continue;
      o.keys.emplace_back(row.dashedType.data());
      const ObjectIdKey& key = o.keys.back();
      if (key.hasOctets() && key.octetCount() < 64) o.lengths |= uint64_t{1} << key.octetCount();
    }
    return o;
  }();
  if (n < 64 && !(others.lengths >> n & 1)) return true;
  return ObjectIdKey::findFirstCanonical(others.keys.data(), others.keys.size(), octets, n) < 0;
}

std::unique_ptr<Asn1Value> newAttributeValue(const char* dashedType) {
  const std::string_view type(dashedType);
  for (const AttributeRow& row : kAttributeRows)
    if (row.dashedType == type) return row.make();
  return std::make_unique<DirectoryString>();
}

}  // namespace velt
