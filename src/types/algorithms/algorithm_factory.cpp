// The parameters factory: one table from the algorithm's dashed identifier
// text to the parameter type it takes, and an exact-match lookup beside it.
// Identifiers not in the table take any one element (Asn1AnyValue).
#include <string_view>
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

template <typename T>
std::unique_ptr<Asn1Value> make() {
  return std::make_unique<T>();
}

// For algorithms whose parameters this system does not decode (DSA): the
// open type then refuses present parameters.
std::unique_ptr<Asn1Value> makeNothing() { return nullptr; }

// Each entry knows its text's length, so most entries are passed over
// without looking at their text.
struct FactoryEntry {
  std::string_view dashedText;
  Maker make;
};

// clang-format off
constexpr FactoryEntry kFactoryTable[] = {
    {"1-2-840-113549-1-1-1",     make<Asn1Null>},         // rsaEncryption
    {"1-2-840-113549-1-1-2",     make<Asn1Null>},         // md2WithRSAEncryption
    {"1-2-840-113549-1-1-4",     make<Asn1Null>},         // md5WithRSAEncryption
    {"1-2-840-113549-1-1-5",     make<Asn1Null>},         // sha1WithRSAEncryption
    {"1-2-840-113549-1-1-11",    make<Asn1Null>},         // sha256WithRSAEncryption
    {"1-2-840-113549-1-1-12",    make<Asn1Null>},         // sha384WithRSAEncryption
    {"1-2-840-113549-1-1-13",    make<Asn1Null>},         // sha512WithRSAEncryption
    {"1-2-840-113549-2-2",       make<Asn1Null>},         // md2
    {"1-2-840-113549-2-5",       make<Asn1Null>},         // md5
    {"1-3-14-3-2-26",            make<Asn1Null>},         // sha1 (OIW)
    // The system's own SHA-2 digest identifiers, not the NIST hash arcs
    // 2.16.840.1.101.3.4.2.x (those take any element).
    {"2-16-840-1-101-3-4-0-1-1", make<Asn1Null>},         // SHA-256 digest
    {"2-16-840-1-101-3-4-0-1-2", make<Asn1Null>},         // SHA-384 digest
    {"2-16-840-1-101-3-4-0-1-3", make<Asn1Null>},         // SHA-512 digest
    {"1-3-14-3-2-29",            make<Asn1Null>},         // sha1WithRSASignature (OIW)
    {"1-2-840-113549-2-7",       make<Asn1Null>},         // hmacWithSHA1
    {"1-2-840-113549-1-1-6",     make<Asn1Null>},         // rsaOAEPEncryptionSET
    {"1-2-840-113549-1-1-7",     make<RsaesOaepParams>},  // id-RSAES-OAEP
    {"1-2-840-113549-1-1-9",     make<Asn1OctetString>},  // id-pSpecified: encoding parameters
    {"1-2-840-113549-1-1-10",    make<RsassaPssParams>},  // id-RSASSA-PSS
    {"1-2-840-113549-1-1-8",     make<AlgorithmIdentifier>},  // id-mgf1: the hash function
    {"1-2-840-113549-1-12-1-1",  make<PbeParameter>},     // pbeWithSHAAnd128BitRC4
    {"1-2-840-113549-1-12-1-2",  make<PbeParameter>},     // pbeWithSHAAnd40BitRC4
    {"1-2-840-113549-1-12-1-3",  make<PbeParameter>},     // pbeWithSHAAnd3-KeyTripleDES-CBC
    {"1-2-840-113549-1-12-1-4",  make<PbeParameter>},     // pbeWithSHAAnd2-KeyTripleDES-CBC
    {"1-2-840-113549-1-12-1-5",  make<PbeParameter>},     // pbeWithSHAAnd128BitRC2-CBC
    {"1-2-840-113549-1-12-1-6",  make<PbeParameter>},     // pbeWithSHAAnd40BitRC2-CBC
    {"1-3-14-3-2-7",             make<Asn1OctetString>},  // desCBC: the IV
    {"1-2-840-113549-3-7",       make<Asn1OctetString>},  // des-EDE3-CBC: the IV
    {"1-2-840-113549-1-5-1",     make<PbeParameter>},     // pbeWithMD2AndDES-CBC
    {"1-2-840-113549-1-5-4",     make<PbeParameter>},     // pbeWithMD2AndRC2-CBC
    {"1-2-840-113549-1-5-3",     make<PbeParameter>},     // pbeWithMD5AndDES-CBC
    {"1-2-840-113549-1-5-6",     make<PbeParameter>},     // pbeWithMD5AndRC2-CBC
    {"1-2-840-113549-1-5-10",    make<PbeParameter>},     // pbeWithSHA1AndDES-CBC
    {"1-2-840-113549-1-5-11",    make<PbeParameter>},     // pbeWithSHA1AndRC2-CBC
    {"1-2-840-113549-1-5-12",    make<Pbkdf2Params>},     // id-PBKDF2
    {"1-2-840-113549-1-5-13",    make<Pbes2Params>},      // id-PBES2
    {"1-2-840-113549-1-5-14",    make<Pbmac1Params>},     // id-PBMAC1
    {"1-2-840-113549-3-2",       make<Rc2Params>},        // rc2CBC
    {"1-2-840-113549-3-9",       make<Rc5CbcParameters>}, // rc5-CBC-PAD
    {"1-2-840-113549-3-4",       make<Asn1Integer>},      // rc4
    {"1-2-840-10040-4-1",        makeNothing},            // id-dsa
    {"1-2-840-10040-4-3",        makeNothing},            // id-dsa-with-sha1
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

ParameterShape algorithmParameterShape(const uint8_t* octets, int32_t n) {
  // Asked for every algorithm the scan meets: through an index by octets.
  static const ObjectIdKeyIndex index(factoryKeys().data(), factoryKeys().size());
  const int i = index.findFirstCanonical(octets, n);
  if (i < 0) return ParameterShape::kAnyElement;
  const Maker maker = kFactoryTable[i].make;
  if (maker == make<Asn1Null>) return ParameterShape::kNull;
  if (maker == makeNothing) return ParameterShape::kRefused;
  return ParameterShape::kStructured;
}

std::unique_ptr<Asn1Value> newAlgorithmParameters(const char* dashedText) {
  if (!dashedText) return nullptr;
  const std::string_view text(dashedText);
  for (const FactoryEntry& entry : kFactoryTable)
    if (entry.dashedText == text) return entry.make();
  return std::make_unique<Asn1AnyValue>();
}

}  // namespace velt
