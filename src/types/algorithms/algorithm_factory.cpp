// The parameters factory: one table from the algorithm's dashed identifier
// text to the parameter type it takes, and an exact-match lookup beside it.
// Identifiers not in the table take any one element (Asn1AnyValue). Each
// entry makes its type's value for the tree and walks its type's encoding in
// place (runtime/layout_walk.h), both from the one type it names.
#include <string_view>
#include <type_traits>
#include <vector>

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_scalar.h"
#include "primitives/object_id_key.h"
#include "types/algorithms/algorithm_identifier.h"
#include "types/algorithms/dss_params.h"
#include "types/algorithms/pkcs1_params.h"
#include "types/algorithms/pkcs5_params.h"
#include "types/algorithms/rc_params.h"

namespace velt {

namespace {

using Maker = std::unique_ptr<Asn1Value> (*)();
// Walks one element of the entry's type at the cursor, depth levels below
// the root; null where the walk needs none (NULL, no value).
using Walker = bool (*)(LayoutWalk&, Asn1Cursor&, int32_t depth);

template <typename T>
std::unique_ptr<Asn1Value> make() {
  return std::make_unique<T>();
}

template <typename T>
bool walkOne(LayoutWalk& walk, Asn1Cursor& cursor, int32_t depth) {
  RecordsNothing nothing;
  return walkElement<T>(walk, cursor, nothing, depth);
}

// For algorithms whose parameters this system does not decode (DSA): the
// open type then refuses present parameters.
std::unique_ptr<Asn1Value> makeNothing() { return nullptr; }

// Each entry knows its text's length, so most entries are passed over
// without looking at their text.
struct FactoryEntry {
  std::string_view dashedText;
  Maker make;
  Walker walk;
};

// The entry of an algorithm whose parameters are a T.
template <typename T>
constexpr FactoryEntry parametersOf(std::string_view dashedText) {
  if constexpr (std::is_same_v<T, Asn1Null>)
    return {dashedText, make<T>, nullptr};
  else
    return {dashedText, make<T>, walkOne<T>};
}
// The entry of an algorithm that takes no parameters here.
constexpr FactoryEntry noParameters(std::string_view dashedText) {
  return {dashedText, makeNothing, nullptr};
}

// clang-format off
constexpr FactoryEntry kFactoryTable[] = {
    parametersOf<Asn1Null>("1-2-840-113549-1-1-1"),      // rsaEncryption
    parametersOf<Asn1Null>("1-2-840-113549-1-1-2"),      // md2WithRSAEncryption
    parametersOf<Asn1Null>("1-2-840-113549-1-1-4"),      // md5WithRSAEncryption
    parametersOf<Asn1Null>("1-2-840-113549-1-1-5"),      // sha1WithRSAEncryption
    parametersOf<Asn1Null>("1-2-840-113549-1-1-11"),     // sha256WithRSAEncryption
    parametersOf<Asn1Null>("1-2-840-113549-1-1-12"),     // sha384WithRSAEncryption
    parametersOf<Asn1Null>("1-2-840-113549-1-1-13"),     // sha512WithRSAEncryption
    parametersOf<Asn1Null>("1-2-840-113549-2-2"),        // md2
    parametersOf<Asn1Null>("1-2-840-113549-2-5"),        // md5
    parametersOf<Asn1Null>("1-3-14-3-2-26"),             // sha1 (OIW)
    // The system's own SHA-2 digest identifiers, not the NIST hash arcs
    // 2.16.840.1.101.3.4.2.x (those take any element).
    parametersOf<Asn1Null>("2-16-840-1-101-3-4-0-1-1"),  // SHA-256 digest
    parametersOf<Asn1Null>("2-16-840-1-101-3-4-0-1-2"),  // SHA-384 digest
    parametersOf<Asn1Null>("2-16-840-1-101-3-4-0-1-3"),  // SHA-512 digest
    parametersOf<Asn1Null>("1-3-14-3-2-29"),             // sha1WithRSASignature (OIW)
    parametersOf<Asn1Null>("1-2-840-113549-2-7"),        // hmacWithSHA1
    parametersOf<Asn1Null>("1-2-840-113549-1-1-6"),      // rsaOAEPEncryptionSET
    parametersOf<RsaesOaepParams>("1-2-840-113549-1-1-7"), // id-RSAES-OAEP
    parametersOf<Asn1OctetString>("1-2-840-113549-1-1-9"), // id-pSpecified: encoding parameters
    parametersOf<RsassaPssParams>("1-2-840-113549-1-1-10"), // id-RSASSA-PSS
    parametersOf<AlgorithmIdentifier>("1-2-840-113549-1-1-8"), // id-mgf1: the hash function
    parametersOf<PbeParameter>("1-2-840-113549-1-12-1-1"), // pbeWithSHAAnd128BitRC4
    parametersOf<PbeParameter>("1-2-840-113549-1-12-1-2"), // pbeWithSHAAnd40BitRC4
    parametersOf<PbeParameter>("1-2-840-113549-1-12-1-3"), // pbeWithSHAAnd3-KeyTripleDES-CBC
    parametersOf<PbeParameter>("1-2-840-113549-1-12-1-4"), // pbeWithSHAAnd2-KeyTripleDES-CBC
    parametersOf<PbeParameter>("1-2-840-113549-1-12-1-5"), // pbeWithSHAAnd128BitRC2-CBC
    parametersOf<PbeParameter>("1-2-840-113549-1-12-1-6"), // pbeWithSHAAnd40BitRC2-CBC
    parametersOf<Asn1OctetString>("1-3-14-3-2-7"),       // desCBC: the IV
    parametersOf<Asn1OctetString>("1-2-840-113549-3-7"), // des-EDE3-CBC: the IV
    parametersOf<PbeParameter>("1-2-840-113549-1-5-1"),  // pbeWithMD2AndDES-CBC
    parametersOf<PbeParameter>("1-2-840-113549-1-5-4"),  // pbeWithMD2AndRC2-CBC
    parametersOf<PbeParameter>("1-2-840-113549-1-5-3"),  // pbeWithMD5AndDES-CBC
    parametersOf<PbeParameter>("1-2-840-113549-1-5-6"),  // pbeWithMD5AndRC2-CBC
    parametersOf<PbeParameter>("1-2-840-113549-1-5-10"), // pbeWithSHA1AndDES-CBC
    parametersOf<PbeParameter>("1-2-840-113549-1-5-11"), // pbeWithSHA1AndRC2-CBC
    parametersOf<Pbkdf2Params>("1-2-840-113549-1-5-12"), // id-PBKDF2
    parametersOf<Pbes2Params>("1-2-840-113549-1-5-13"),  // id-PBES2
    parametersOf<Pbmac1Params>("1-2-840-113549-1-5-14"), // id-PBMAC1
    parametersOf<Rc2Params>("1-2-840-113549-3-2"),       // rc2CBC
    parametersOf<Rc5CbcParameters>("1-2-840-113549-3-9"), // rc5-CBC-PAD
    parametersOf<Asn1Integer>("1-2-840-113549-3-4"),     // rc4
    noParameters("1-2-840-10040-4-1"),                   // id-dsa
    noParameters("1-2-840-10040-4-3"),                   // id-dsa-with-sha1
};
// clang-format on

// The entries' texts as keys, made on first use, in table order.
const std::vector<ObjectIdKey>& factoryKeys() {
  static const std::vector<ObjectIdKey> keys = [] {
    std::vector<ObjectIdKey> k;
    for (const FactoryEntry& entry : kFactoryTable) k.emplace_back(entry.dashedText.data());
    return k;
  }();
  return keys;
}

// The first entry whose text is that of valid identifier content octets of
// arcCount arcs, or -1, as the factory finds a decoded identifier.
int findEntryByText(const uint8_t* octets, int32_t n, int32_t arcCount) {
  const std::vector<ObjectIdKey>& keys = factoryKeys();
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i].matchesOctets(octets, n, arcCount)) return static_cast<int>(i);
  return -1;
}

// The entry of valid identifier content octets, or -1: as
// algorithmParameterShape finds it. Asked for every algorithm the walk
// meets: through an index by octets for the shortest form (arcCount 0), by
// the arcs' text otherwise.
inline int findEntry(const uint8_t* octets, int32_t n, int32_t arcCount) {
  static const ObjectIdKeyIndex index(factoryKeys().data(), factoryKeys().size());
  if (arcCount == 0) return index.findFirstCanonical(octets, n);
  return findEntryByText(octets, n, arcCount);
}

}  // namespace


std::unique_ptr<Asn1Value> newAlgorithmParameters(const Asn1ObjectId& algorithm) {
  const std::vector<ObjectIdKey>& keys = factoryKeys();
  const int i = ObjectIdKey::findFirst(keys.data(), keys.size(), algorithm);
  if (i >= 0) return kFactoryTable[i].make();
  return std::make_unique<Asn1AnyValue>();
}

std::unique_ptr<Asn1Value> newFullProfileParameters(const Asn1ObjectId& algorithm,
                                                    uint8_t identifier) {
  // The types the record profile refuses, by identifier.
  static const std::vector<ObjectIdKey> fullProfileKeys = {ObjectIdKey("1-2-840-10040-4-1")};
  std::unique_ptr<Asn1Value> value = newAlgorithmParameters(algorithm);
  if (!value && ObjectIdKey::findFirst(fullProfileKeys.data(), fullProfileKeys.size(), algorithm) == 0)
    value = std::make_unique<DssParms>();  // id-dsa
  if (!value || valueRulesOut(*value, identifier)) value = std::make_unique<Asn1AnyValue>();
  return value;
}

ParameterShape algorithmParameterShape(const uint8_t* octets, int32_t n, int32_t arcCount) {
  const int i = findEntry(octets, n, arcCount);
  if (i < 0) return ParameterShape::kAnyElement;
  const Maker maker = kFactoryTable[i].make;
  if (maker == make<Asn1Null>) return ParameterShape::kNull;
  if (maker == makeNothing) return ParameterShape::kRefused;
  return ParameterShape::kStructured;
}

WalkRefusal walkStructuredParameters(OctetSpan parameters, OctetSpan algorithm, int32_t arcCount,
                                     int32_t depth, DecodeOptions options) {
  const int i = findEntry(algorithm.data, algorithm.size, arcCount);
  const Walker walker = i < 0 ? nullptr : kFactoryTable[i].walk;
  if (!walker) return WalkRefusal::kMalformed;  // not a kStructured entry
  LayoutWalk walk(options);
  Asn1Cursor rest(parameters.data, parameters.size);
  if (walker(walk, rest, depth) && (rest.empty() || walk.refuse(WalkRefusal::kMalformed)))
    return WalkRefusal::kNone;
  return walk.refusal();
}

std::unique_ptr<Asn1Value> newAlgorithmParameters(const char* dashedText) {
  if (!dashedText) return nullptr;
  const std::string_view text(dashedText);
  for (const FactoryEntry& entry : kFactoryTable)
    if (entry.dashedText == text) return entry.make();
  return std::make_unique<Asn1AnyValue>();
}

}  // namespace velt
