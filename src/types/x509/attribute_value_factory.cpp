#include "types/x509/attribute_value_factory.h"

#include <string_view>
#include <type_traits>
#include <vector>

#include "primitives/asn1_string.h"
#include "primitives/object_id_key.h"
#include "runtime/layout_walk.h"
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
// Walks one element of the row's type at the cursor, depth levels below the
// root; null for a DirectoryString, whose caller walks it and records it.
using Walker = bool (*)(LayoutWalk&, Asn1Cursor&, int32_t depth);

template <typename T>
bool walkOne(LayoutWalk& walk, Asn1Cursor& cursor, int32_t depth) {
  RecordsNothing nothing;
  return walkElement<T>(walk, cursor, nothing, depth);
}

struct AttributeRow {
  std::string_view dashedType;
  Maker make;
  Walker walk;
};

// The row of an attribute whose value is a T: the value made for the tree
// and walked in place, both from the one type.
template <typename T>
constexpr AttributeRow valueOf(std::string_view dashedType) {
  if constexpr (std::is_same_v<T, DirectoryString> || std::is_same_v<T, EmailAddressString>)
    return {dashedType, make<T>, nullptr};
  else
    return {dashedType, make<T>, walkOne<T>};
}

// Compared in order; the first equal text decides, DirectoryString otherwise.
// Each row knows its text's length, so most rows are passed over without
// looking at their text.
// The registration controls and infos are those of certificate requests.
constexpr AttributeRow kAttributeRows[] = {
    valueOf<EmailAddressString>("1-2-840-113549-1-9-1"),  // emailAddress
    valueOf<DirectoryString>("2-5-4-41"),                 // name
    valueOf<DirectoryString>("2-5-4-4"),                  // surname
    valueOf<DirectoryString>("2-5-4-42"),                 // givenName
    valueOf<DirectoryString>("2-5-4-43"),                 // initials
    valueOf<DirectoryString>("2-5-4-44"),                 // generationQualifier
    valueOf<DirectoryString>("2-5-4-3"),                  // commonName
    valueOf<DirectoryString>("2-5-4-7"),                  // localityName
    valueOf<DirectoryString>("2-5-4-8"),                  // stateOrProvinceName
    valueOf<DirectoryString>("2-5-4-10"),                 // organizationName
    valueOf<DirectoryString>("2-5-4-11"),                 // organizationalUnitName
    valueOf<DirectoryString>("2-5-4-12"),                 // title
    valueOf<DirectoryString>("2-5-4-46"),                 // dnQualifier
    valueOf<DirectoryString>("2-5-4-6"),                  // countryName
    valueOf<Asn1UTF8String>("1-3-6-1-5-5-7-5-1-1"),       // id-regCtrl-regToken
    valueOf<Asn1UTF8String>("1-3-6-1-5-5-7-5-1-2"),       // id-regCtrl-authenticator
    valueOf<PKIPublicationInfo>("1-3-6-1-5-5-7-5-1-3"),   // id-regCtrl-pkiPublicationInfo
    valueOf<PKIArchiveOptions>("1-3-6-1-5-5-7-5-1-4"),    // id-regCtrl-pkiArchiveOptions
    valueOf<CertId>("1-3-6-1-5-5-7-5-1-5"),               // id-regCtrl-oldCertID
    valueOf<SubjectPublicKeyInfo>("1-3-6-1-5-5-7-5-1-6"), // id-regCtrl-protocolEncrKey
    valueOf<Asn1UTF8String>("1-3-6-1-5-5-7-5-2-1"),       // id-regInfo-utf8Pairs
    valueOf<CertRequest>("1-3-6-1-5-5-7-5-2-2"),          // id-regInfo-certReq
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

bool walkAttributeValue(LayoutWalk& walk, Asn1Cursor& rest, OctetSpan type, int32_t arcCount,
                        int32_t depth) {
  const std::vector<ObjectIdKey>& keys = attributeKeys();
  int i = -1;
  if (arcCount == 0) {
    i = ObjectIdKey::findFirstCanonical(keys.data(), keys.size(), type.data, type.size);
  } else {
    for (size_t k = 0; k < keys.size() && i < 0; ++k)
      if (keys[k].matchesOctets(type.data, type.size, arcCount)) i = static_cast<int>(k);
  }
  // Not asked for a DirectoryString: the caller walks those values itself.
  const Walker walker = i < 0 ? nullptr : kAttributeRows[i].walk;
  if (!walker) return walk.refuse(WalkRefusal::kMalformed);
  return walker(walk, rest, depth);
}

std::unique_ptr<Asn1Value> newAttributeValue(const char* dashedType) {
  const std::string_view type(dashedType);
  for (const AttributeRow& row : kAttributeRows)
    if (row.dashedType == type) return row.make();
  return std::make_unique<DirectoryString>();
}

}  // namespace velt
