// Tests of the algorithm family: AlgorithmIdentifier with its parameters
// factory, the parameter types and their defaults, byte-exact round trips of
// encodings that real tools produce, rendering, and the nesting limit on
// parameters that contain parameters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_scalar.h"
#include "support/asn1_hex.h"
#include "support/der.h"
#include "support/hex.h"
#include "types/algorithms/algorithm_identifier.h"
#include "types/algorithms/pkcs1_params.h"
#include "types/algorithms/pkcs5_params.h"
#include "types/algorithms/rc_params.h"

namespace velt {
namespace {

using Bytes = std::vector<uint8_t>;
using test::decodeHex;
using test::fromHex;
using test::rendered;
using test::der::cat;
using test::der::tlv;

// Upper-case hex without spaces, the form of the vectors below.
std::string toHex(const Bytes& bytes) { return test::toHex(bytes, ""); }
// Puts a vector into the one form the comparisons use. fromHex skips spaces and takes either case,
// so a vector may be grouped for reading or copied in lower case; pairing runs on across a space,
// so "0A 0B" and "0a0b" both become "0A0B".
std::string canonical(const std::string& hex) { return toHex(fromHex(hex)); }
// Encodes the value and brings the hex into the canonical form, so that spacing and case cannot
// make a comparison fail; only the octets count.
std::string encodeToHex(Asn1Value& value) { return canonical(test::encodeHex(value)); }

// Identifier content octets used below.
const char kMgf1Oid[] = "06092A864886F70D010108";
// A whole element, tag 06 and length 09 included, like its neighbours. The nesting builders below
// therefore join it directly with the parameters and must not wrap it again.
const char kPssOid[] = "06092A864886F70D01010A";
const char kPbes2Oid[] = "06092A864886F70D01050D";
const char kPbkdf2Oid[] = "06092A864886F70D01050C";
const char kDesEde3Oid[] = "06082A864886F70D0307";

// Gives the dynamic type of the parameters, or null when no value is held. Callers dereference the
// result and compare type_info objects, since equal types need not share one address. Check for
// null first.
const std::type_info* parameterType(AlgorithmIdentifier& id) {
  Asn1Value* inner = id.parameters().inner();
  // The null test comes first because typeid on a dereferenced null pointer of a polymorphic type
  // throws std::bad_typeid. A type_info lives until the program ends, so its address may be
  // returned.
  return inner ? &typeid(*inner) : nullptr;
}

// ---------------------------------------------------------------------------
// AlgorithmIdentifier decoding: which parameters a given identifier takes.

struct IdentifierCase {
  // Shown through SCOPED_TRACE, so a failure inside the shared loop names its row.
  const char* name;
  const char* hex;
  // Expected result of decode. For a nonzero status the remaining columns are not read, and null
  // there says nothing about the parameters.
  int32_t status;
  const std::type_info* parameters;  // present parameter type; null: absent
  const char* rendering;             // null: not checked
  const char* reencoded;             // null: the input itself
};

TEST(AlgorithmIdentifierTest, DecodesParametersChosenByAlgorithm) {
  const IdentifierCase cases[] = {
      {"sha256WithRSA, NULL", "300D06092A864886F70D01010B0500", 0, &typeid(Asn1Null),
       "type: 1-2-840-113549-1-1-11\nparameters: NULL", nullptr},
      {"sha256WithRSA, no parameters", "300B06092A864886F70D01010B", 0, nullptr,
       "type: 1-2-840-113549-1-1-11", nullptr},
      {"sha256WithRSA, OCTET STRING is not NULL", "300F06092A864886F70D01010B0402ABCD",
       kMalformed, nullptr, nullptr, nullptr},
      {"NULL with a content octet", "300E06092A864886F70D01010B050100", kMalformed, nullptr,
       nullptr, nullptr},
      {"1.2.3.4, OCTET STRING", "300906032A03040402ABCD", 0, &typeid(Asn1AnyValue),
       "type: 1-2-3-4\nparameters: AB CD", nullptr},
      {"1.2.3.4, SEQUENCE", "300A06032A0304300302010F", 0, &typeid(Asn1AnyValue),
       "type: 1-2-3-4\nparameters: 02 01 0F", nullptr},
      {"1.2.3.4, empty SEQUENCE", "300706032A03043000", 0, &typeid(Asn1AnyValue), nullptr,
       nullptr},
      // The wildcard keeps the tag number, the constructed bit and the
      // contents of a context-tagged element, but not its class.
      {"1.2.3.4, [3] constructed", "300A06032A0304A30302010F", 0, &typeid(Asn1AnyValue),
       "type: 1-2-3-4\nparameters: 02 01 0F", "300A06032A03042303 02010F"},
      {"1.2.3.4, two elements", "300906032A030405000500", kMalformed, nullptr, nullptr,
       nullptr},
      {"id-dsa with Dss-Parms", "301406072A8648CE380401300902010102010202010 3", kMalformed,
       nullptr, nullptr, nullptr},
      {"id-dsa, no parameters", "300906072A8648CE380401", 0, nullptr, nullptr, nullptr},
      {"id-dsa-with-sha1, no parameters", "300906072A8648CE380403", 0, nullptr,
       "type: 1-2-840-10040-4-3", nullptr},
      {"id-dsa-with-sha1, NULL", "300B06072A8648CE3804030500", kMalformed, nullptr, nullptr,
       nullptr},
      {"own SHA-256 digest arcs take NULL", "300E060A6086480165030400010105 00", 0,
       &typeid(Asn1Null), "type: 2-16-840-1-101-3-4-0-1-1\nparameters: NULL", nullptr},
      {"own SHA-256 digest arcs refuse an OCTET STRING", "300F060A60864801650304000101040100",
       kMalformed, nullptr, nullptr, nullptr},
      {"NIST sha256 is not listed", "300D0609608648016503040201 0500", 0, &typeid(Asn1AnyValue),
       "type: 2-16-840-1-101-3-4-2-1\nparameters: ", nullptr},
      {"desCBC IV", "301106052B0E0302070408 0102030405060708", 0, &typeid(Asn1OctetString),
       "type: 1-3-14-3-2-7\nparameters: 01 02 03 04 05 06 07 08", nullptr},
      {"rc4 INTEGER", "300D06082A864886F70D0304020105", 0, &typeid(Asn1Integer), nullptr,
       nullptr},
      {"pSpecified empty OCTET STRING", "300D06092A864886F70D0101090400", 0,
       &typeid(Asn1OctetString), nullptr, nullptr},
      {"mgf1 with SHA-1", "301606092A864886F70D010108300906052B0E03021A0500", 0,
       &typeid(AlgorithmIdentifier), nullptr, nullptr},
      {"PBE parameter not a SEQUENCE", "301306092A864886F70D0105033006040401020304", kMalformed,
       nullptr, nullptr, nullptr},
      {"identifier with no arcs", "30020600", kMalformed, nullptr, nullptr, nullptr},
      {"not a SEQUENCE", "310D06092A864886F70D01010B0500", kUnexpectedTag, nullptr, nullptr,
       nullptr},
  };
  for (const IdentifierCase& c : cases) {
    SCOPED_TRACE(c.name);
    AlgorithmIdentifier id;
    // ASSERT leaves the whole test function, so the first row with an unexpected status also ends
    // the rows after it.
    ASSERT_EQ(decodeHex(id, c.hex), c.status);
    // A refused input leaves no complete value to inspect, so presence, type, rendering and
    // encoding are checked for accepted rows only.
    if (c.status != 0) continue;
    // Presence is checked apart from the type, because a component can hold a value and still
    // count as absent, as the PSS defaults below show.
    EXPECT_EQ(id.parameters().isPresent(), c.parameters != nullptr);
    if (c.parameters) {
      // Guards the dereference in the next line; a missing value ends the test here instead of
      // crashing it.
      ASSERT_NE(parameterType(id), nullptr);
      EXPECT_EQ(*parameterType(id), *c.parameters);
    }
    if (c.rendering) {
      EXPECT_EQ(rendered(id), c.rendering);
    }
    // Decoding and encoding must give back the input octets unless the row states another result.
    // The [3] row does: A3 is class bits 80, constructed bit 20 and number 3, and without the
    // class it is written as 23.
    EXPECT_EQ(encodeToHex(id), canonical(c.reencoded ? c.reencoded : c.hex));
  }
}

// Looks at the stored value itself, where the table above sees it only through rendering and
// encoding. The identifier octet A3 must yield number 3 (A3 & 1F) and the constructed bit (A3 &
// 20).
TEST(AlgorithmIdentifierTest, WildcardKeepsElementTagAndContents) {
  AlgorithmIdentifier id;
  ASSERT_EQ(decodeHex(id, "300A06032A0304A30302010F"), 0);
  auto* any = dynamic_cast<Asn1AnyValue*>(id.parameters().inner());
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(any->tagNumber(), 3);
  EXPECT_TRUE(any->isConstructed());
  // Must be an ASSERT: the next line reads three octets from contents(), which a shorter value
  // would not have.
  ASSERT_EQ(any->contentLength(), 3);
  EXPECT_EQ(toHex(Bytes(any->contents(), any->contents() + 3)), "02010F");
}

// Covers three ways to reach a state: untouched, preset and decoded. Preset and decoded values of
// the same algorithm must not differ in text or octets.
TEST(AlgorithmIdentifierTest, FreshValueAndRendering) {
  AlgorithmIdentifier fresh;
  EXPECT_STREQ(fresh.algorithm().dashedText(), "0-0");
  EXPECT_FALSE(fresh.parameters().isPresent());
  EXPECT_EQ(fresh.parameters().inner(), nullptr);
  // A fresh identifier encodes as 06 01 00, since the arcs 0 and 0 pack into the single octet 0 *
  // 40 + 0. The absent parameters add nothing, so the SEQUENCE holds three octets.
  EXPECT_EQ(encodeToHex(fresh), "3003060100");

  AlgorithmIdentifier id;
  // The text uses dashes between the arcs, the form dashedText() returns. Without a source the
  // parameters become the factory's fresh value for the algorithm, here a NULL.
  ASSERT_EQ(id.presetAlgorithm("1-2-840-113549-1-1-5"), 0);
  EXPECT_TRUE(id.parameters().isPresent());
  EXPECT_EQ(rendered(id), "type: 1-2-840-113549-1-1-5\nparameters: NULL");
  // At level 1 the text starts with a line break and each line is indented by three spaces; at
  // level 0 it has neither. Enclosing types rely on this to put a nested value below its label.
  EXPECT_EQ(rendered(id, 1), "\n   type: 1-2-840-113549-1-1-5\n   parameters: NULL");
  EXPECT_EQ(encodeToHex(id), "300D06092A864886F70D0101050500");

  AlgorithmIdentifier decoded;
  ASSERT_EQ(decodeHex(decoded, "300D06092A864886F70D0101050500"), 0);
  EXPECT_EQ(rendered(decoded), "type: 1-2-840-113549-1-1-5\nparameters: NULL");
}

// Walks through presetAlgorithm with a source, without one, on a value already set, and for
// algorithms that have no parameters.
TEST(AlgorithmIdentifierTest, PresetAlgorithm) {
  AlgorithmIdentifier hash;
  ASSERT_EQ(hash.presetAlgorithm("1-3-14-3-2-26"), 0);

  // With a source, the new parameters are a copy of the whole source.
  AlgorithmIdentifier mask;
  ASSERT_EQ(mask.presetAlgorithm("1-2-840-113549-1-1-8", &hash), 0);
  // The lengths show that the whole source was taken: the mgf1 identifier is 11 octets and the
  // SHA-1 AlgorithmIdentifier with its NULL another 11, together 22, or 16 in hex.
  EXPECT_EQ(encodeToHex(mask), canonical("3016 06092A864886F70D010108 300906052B0E03021A0500"));

  // Presetting again replaces algorithm and parameters.
  ASSERT_EQ(mask.presetAlgorithm("1-2-840-113549-1-1-9"), 0);
  // The copied hash identifier must be gone. The new parameters are the fresh OCTET STRING of the
  // pSpecified algorithm, which encodes as 04 00.
  EXPECT_EQ(*parameterType(mask), typeid(Asn1OctetString));
  EXPECT_EQ(encodeToHex(mask), "300D06092A864886F70D0101090400");

  // An algorithm without parameters takes no source, and leaves none.
  AlgorithmIdentifier dsa;
  // The factory has no value for this algorithm, so there is nothing a source could be copied into
  // and the call reports kNoFactoryValue. The same object is used again in the next line and must
  // still accept a preset.
  EXPECT_EQ(dsa.presetAlgorithm("1-2-840-10040-4-1", &hash), kNoFactoryValue);
  ASSERT_EQ(dsa.presetAlgorithm("1-2-840-10040-4-3"), 0);
  EXPECT_FALSE(dsa.parameters().isPresent());
  EXPECT_EQ(encodeToHex(dsa), "300906072A8648CE380403");
}

// Every row of the factory table, and its near misses.
TEST(AlgorithmParametersTest, FactoryTable) {
  struct Row {
    const char* text;
    const std::type_info* type;  // null: no value
  };
  // Three outcomes are told apart: a specific type, null for the two DSA identifiers that take no
  // parameters, and the wildcard Asn1AnyValue for text that matches no row. A new factory entry
  // needs a row here, and a near miss if its text resembles another.
  const Row rows[] = {
      {"1-2-840-113549-1-1-1", &typeid(Asn1Null)},
      {"1-2-840-113549-1-1-2", &typeid(Asn1Null)},
      {"1-2-840-113549-1-1-4", &typeid(Asn1Null)},
      {"1-2-840-113549-1-1-5", &typeid(Asn1Null)},
      {"1-2-840-113549-1-1-11", &typeid(Asn1Null)},
      {"1-2-840-113549-1-1-12", &typeid(Asn1Null)},
      {"1-2-840-113549-1-1-13", &typeid(Asn1Null)},
      {"1-2-840-113549-2-2", &typeid(Asn1Null)},
      {"1-2-840-113549-2-5", &typeid(Asn1Null)},
      {"1-3-14-3-2-26", &typeid(Asn1Null)},
      {"2-16-840-1-101-3-4-0-1-1", &typeid(Asn1Null)},
      {"2-16-840-1-101-3-4-0-1-2", &typeid(Asn1Null)},
      {"2-16-840-1-101-3-4-0-1-3", &typeid(Asn1Null)},
      {"1-3-14-3-2-29", &typeid(Asn1Null)},
      {"1-2-840-113549-2-7", &typeid(Asn1Null)},
      {"1-2-840-113549-1-1-6", &typeid(Asn1Null)},
      {"1-2-840-113549-1-1-7", &typeid(RsaesOaepParams)},
      {"1-2-840-113549-1-1-9", &typeid(Asn1OctetString)},
      {"1-2-840-113549-1-1-10", &typeid(RsassaPssParams)},
      {"1-2-840-113549-1-1-8", &typeid(AlgorithmIdentifier)},
      {"1-2-840-113549-1-12-1-1", &typeid(PbeParameter)},
      {"1-2-840-113549-1-12-1-2", &typeid(PbeParameter)},
      {"1-2-840-113549-1-12-1-3", &typeid(PbeParameter)},
      {"1-2-840-113549-1-12-1-4", &typeid(PbeParameter)},
      {"1-2-840-113549-1-12-1-5", &typeid(PbeParameter)},
      {"1-2-840-113549-1-12-1-6", &typeid(PbeParameter)},
      {"1-3-14-3-2-7", &typeid(Asn1OctetString)},
      {"1-2-840-113549-3-7", &typeid(Asn1OctetString)},
      {"1-2-840-113549-1-5-1", &typeid(PbeParameter)},
      {"1-2-840-113549-1-5-4", &typeid(PbeParameter)},
      {"1-2-840-113549-1-5-3", &typeid(PbeParameter)},
      {"1-2-840-113549-1-5-6", &typeid(PbeParameter)},
      {"1-2-840-113549-1-5-10", &typeid(PbeParameter)},
      {"1-2-840-113549-1-5-11", &typeid(PbeParameter)},
      {"1-2-840-113549-1-5-12", &typeid(Pbkdf2Params)},
      {"1-2-840-113549-1-5-13", &typeid(Pbes2Params)},
      {"1-2-840-113549-1-5-14", &typeid(Pbmac1Params)},
      {"1-2-840-113549-3-2", &typeid(Rc2Params)},
      {"1-2-840-113549-3-9", &typeid(Rc5CbcParameters)},
      {"1-2-840-113549-3-4", &typeid(Asn1Integer)},
      {"1-2-840-10040-4-1", nullptr},
      {"1-2-840-10040-4-3", nullptr},
      // Near misses fall to the wildcard: matching is exact on the text.
      {"1-2-840-113549-1-1-3", &typeid(Asn1AnyValue)},
      {"1-2-840-113549-1-12-1-7", &typeid(Asn1AnyValue)},
      {"1-2-840-113549-1-5-2", &typeid(Asn1AnyValue)},
      {"1-2-840-113549-1-1-10-0", &typeid(Asn1AnyValue)},
      {"1-2-840-113549-1-1", &typeid(Asn1AnyValue)},
      {"2-16-840-1-101-3-4-2-1", &typeid(Asn1AnyValue)},
      {"1-2-840-10040-4-2", &typeid(Asn1AnyValue)},
      {"", &typeid(Asn1AnyValue)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // The factory hands over ownership of a new value, which is destroyed at the end of each pass.
    std::unique_ptr<Asn1Value> v = newAlgorithmParameters(row.text);
    if (!row.type) {
      EXPECT_EQ(v, nullptr);
      continue;
    }
    ASSERT_NE(v, nullptr);
    // typeid on a reference to a polymorphic type gives the type of the object behind it, so this
    // sees the class the factory made and not Asn1Value.
    const Asn1Value& made = *v;
    EXPECT_EQ(typeid(made), *row.type);
  }
  // A null text differs from an empty one: null yields no value, while "" in the last row is
  // merely unlisted and yields the wildcard.
  EXPECT_EQ(newAlgorithmParameters(nullptr), nullptr);

  // Through the open type: the context is the identifier, none gives none.
  AlgorithmParameters parameters;
  // The open type takes the algorithm from its context argument. Without a context it cannot
  // choose a type, so it returns null and not the wildcard.
  EXPECT_EQ(parameters.newValue(nullptr), nullptr);
  Asn1ObjectId oid;
  // Dashed text again; it reaches the factory unchanged, and 1-2-840-113549-1-5-13 must select the
  // same type as in the table.
  oid.setText("1-2-840-113549-1-5-13");
  std::unique_ptr<Asn1Value> v = parameters.newValue(&oid);
  ASSERT_NE(v, nullptr);
  const Asn1Value& made = *v;
  EXPECT_EQ(typeid(made), typeid(Pbes2Params));
}

// ---------------------------------------------------------------------------
// PKCS #1 parameters.

constexpr char kFreshPss[] =
    "3031"
    "A00B 300906052B0E03021A0500"
    "A118 3016 06092A864886F70D010108 300906052B0E03021A0500"
    "A203 020114"
    "A303 020101";

// The fresh OAEP value written out. The three wrapped components take 13, 26 and 17 octets,
// together 56, or 38 in hex. The last is the label: pSpecified with an empty OCTET STRING.
constexpr char kFreshOaep[] =
    "3038"
    "A00B 300906052B0E03021A0500"
    "A118 3016 06092A864886F70D010108 300906052B0E03021A0500"
    "A20F 300D 06092A864886F70D010109 0400";

// Checks the defaults that PSS and OAEP share: SHA-1 with NULL, and mgf1 whose own parameter is
// again SHA-1 with NULL. It returns void because ASSERT needs that; a failing ASSERT leaves only
// this helper, and the calling test goes on.
void expectSha1Defaults(AlgorithmIdentifier& hash, AlgorithmIdentifier& mask) {
  EXPECT_STREQ(hash.algorithm().dashedText(), "1-3-14-3-2-26");
  ASSERT_NE(parameterType(hash), nullptr);
  EXPECT_EQ(*parameterType(hash), typeid(Asn1Null));
  EXPECT_STREQ(mask.algorithm().dashedText(), "1-2-840-113549-1-1-8");
  // dynamic_cast turns both a missing value and one of another type into null, so the next line
  // covers both cases.
  auto* maskHash = dynamic_cast<AlgorithmIdentifier*>(mask.parameters().inner());
  ASSERT_NE(maskHash, nullptr);
  EXPECT_STREQ(maskHash->algorithm().dashedText(), "1-3-14-3-2-26");
  ASSERT_NE(parameterType(*maskHash), nullptr);
  EXPECT_EQ(*parameterType(*maskHash), typeid(Asn1Null));
}

TEST(RsassaPssParamsTest, FreshValueEncodesAllDefaults) {
  RsassaPssParams pss;
  // A fresh value counts its four components as present and writes them all, though each equals
  // its default: 13 + 26 + 5 + 5 octets make 49, or 31 in hex.
  EXPECT_EQ(encodeToHex(pss), canonical(kFreshPss));
  expectSha1Defaults(pss.hashAlgorithm(), pss.maskGenAlgorithm());
  // INTEGER values render as hexadecimal octets, so the default salt length of 20 appears as 14.
  EXPECT_EQ(rendered(pss),
            "hashAlgorithm: \n"
            "   type: 1-3-14-3-2-26\n"
            "   parameters: NULL\n"
            "maskGenAlgorithm: \n"
            "   type: 1-2-840-113549-1-1-8\n"
            "   parameters: \n"
            "      type: 1-3-14-3-2-26\n"
            "      parameters: NULL\n"
            "saltLength: 14\n"
            "trailerField: 01");
}

// Separates presence from value: after decoding an empty SEQUENCE no component is present, yet the
// accessors still give the defaults. Code that reads parameters can use them without asking for
// presence first.
TEST(RsassaPssParamsTest, EmptySequenceKeepsDefaults) {
  RsassaPssParams pss;
  ASSERT_EQ(decodeHex(pss, "3000"), 0);
  for (size_t i = 0; i < pss.componentCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(pss.component(i)->isOptional());
    EXPECT_FALSE(pss.component(i)->isPresent());
  }
  expectSha1Defaults(pss.hashAlgorithm(), pss.maskGenAlgorithm());
  EXPECT_EQ(pss.saltLength().toInt(), 20);
  EXPECT_EQ(pss.trailerField().toInt(), 1);
  // Encoding follows presence, not value. The same defaults that a fresh value writes in 51 octets
  // give only 30 00 here, so decoded input is reproduced exactly.
  EXPECT_EQ(encodeToHex(pss), "3000");
}

TEST(RsassaPssParamsTest, DecodesAndReencodes) {
  struct Case {
    const char* name;
    const char* hex;
    int32_t status;
    int32_t saltLength;
  };
  // The accepted rows leave out different components; where [2] is missing the salt length must be
  // 20. The refused ones break a structural rule, for instance [3] ahead of [2], or 82 where the
  // explicit wrapper A2 is required.
  const Case cases[] = {
      // An RSA-PSS public key's parameters: SHA-256, MGF1-SHA-256, salt 32.
      {"SHA-256 key parameters",
       "3034A00F300D06096086480165030402010500A11C301A06092A864886F70D010108300D0609608648016503"
       "0402010500A203020120",
       0, 32},
      {"salt length only", "3005A203020140", 0, 64},
      {"trailer field only", "3005A303020102", 0, 20},
      {"all four defaults written out", kFreshPss, 0, 20},
      {"components out of order", "300AA303020101A203020114", kMalformed, 0},
      {"[2] wrapper one longer than its INTEGER", "3006A2040201140000", kMalformed, 0},
      {"implicit [2] instead of explicit", "3003820114", kMalformed, 0},
      {"hash with a NULL that has content", "300EA00C300A06052B0E03021A050100", kMalformed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RsassaPssParams pss;
    ASSERT_EQ(decodeHex(pss, c.hex), c.status);
    if (c.status != 0) continue;
    EXPECT_EQ(pss.saltLength().toInt(), c.saltLength);
    // Holds for the row with all defaults written out as well: components that were present stay
    // present and are not dropped for being equal to their defaults.
    EXPECT_EQ(encodeToHex(pss), canonical(c.hex));
  }
}

TEST(RsassaPssParamsTest, ThroughAlgorithmIdentifier) {
  // The algorithm of an RSA-PSS subject public key.
  const char* hex =
      "304106092A864886F70D01010A3034A00F300D06096086480165030402010500A11C301A06092A864886F70D"
      "010108300D06096086480165030402010500A203020120";
  // Reads the same kind of parameters through the factory, which must pick RsassaPssParams from
  // the identifier before the parameters are decoded.
  AlgorithmIdentifier id;
  ASSERT_EQ(decodeHex(id, hex), 0);
  auto* pss = dynamic_cast<RsassaPssParams*>(id.parameters().inner());
  ASSERT_NE(pss, nullptr);
  EXPECT_TRUE(pss->hashAlgorithm().isPresent());
  EXPECT_STREQ(pss->hashAlgorithm().algorithm().dashedText(), "2-16-840-1-101-3-4-2-1");
  // The mask generation function carries its own hash, separate from hashAlgorithm. Both are
  // checked, because a default left in one of them would show SHA-1 there.
  auto* maskHash = dynamic_cast<AlgorithmIdentifier*>(pss->maskGenAlgorithm().parameters().inner());
  ASSERT_NE(maskHash, nullptr);
  EXPECT_STREQ(maskHash->algorithm().dashedText(), "2-16-840-1-101-3-4-2-1");
  EXPECT_EQ(pss->saltLength().toInt(), 32);
  EXPECT_FALSE(pss->trailerField().isPresent());
  EXPECT_EQ(encodeToHex(id), canonical(hex));

  // PSS with a present but bad component fails the identifier as a whole.
  AlgorithmIdentifier bad;
  // The wrapper [2] holds 04 01 14, an OCTET STRING where the salt length INTEGER belongs. The
  // error must come out through the enclosing identifier and not be taken for an absent component.
  EXPECT_EQ(decodeHex(bad, "301206092A864886F70D01010A3005A2030401 14"), kMalformed);
}

TEST(RsaesOaepParamsTest, FreshValueAndEmptySequence) {
  RsaesOaepParams fresh;
  EXPECT_EQ(encodeToHex(fresh), canonical(kFreshOaep));
  EXPECT_STREQ(fresh.pSourceAlgorithm().algorithm().dashedText(), "1-2-840-113549-1-1-9");
  // The default label is a present but empty OCTET STRING, not missing parameters, which is why
  // the fresh encoding ends in 04 00.
  auto* label = dynamic_cast<Asn1OctetString*>(fresh.pSourceAlgorithm().parameters().inner());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->contentLength(), 0);

  RsaesOaepParams oaep;
  ASSERT_EQ(decodeHex(oaep, "3000"), 0);
  EXPECT_FALSE(oaep.hashAlgorithm().isPresent());
  EXPECT_FALSE(oaep.maskGenAlgorithm().isPresent());
  EXPECT_FALSE(oaep.pSourceAlgorithm().isPresent());
  // Decoding 30 00 marks the components absent but leaves their values in place, as with PSS.
  expectSha1Defaults(oaep.hashAlgorithm(), oaep.maskGenAlgorithm());
  EXPECT_STREQ(oaep.pSourceAlgorithm().algorithm().dashedText(), "1-2-840-113549-1-1-9");
  EXPECT_EQ(encodeToHex(oaep), "3000");
}

TEST(RsaesOaepParamsTest, DecodesAndReencodes) {
  // A CMS recipient's key encryption algorithm: OAEP with SHA-256 hashes
  // written without parameters, default label.
  const char* hex =
      "303806092A864886F70D010107302BA00D300B0609608648016503040201A11A301806092A864886F70D0101"
      "08300B0609608648016503040201";
  AlgorithmIdentifier id;
  ASSERT_EQ(decodeHex(id, hex), 0);
  auto* oaep = dynamic_cast<RsaesOaepParams*>(id.parameters().inner());
  ASSERT_NE(oaep, nullptr);
  // The hash SEQUENCE has length 0B, just the 11 octets of the identifier. The missing NULL must
  // stay missing, or the encoding below would grow by two octets.
  EXPECT_FALSE(oaep->hashAlgorithm().parameters().isPresent());
  EXPECT_FALSE(oaep->pSourceAlgorithm().isPresent());
  EXPECT_EQ(encodeToHex(id), canonical(hex));

  RsaesOaepParams label;
  const char* withLabel = "3011A20F300D06092A864886F70D0101090400";
  // Only [2] is written. The decoder has to pass over the absent [0] and [1] and still assign the
  // element to pSourceAlgorithm.
  ASSERT_EQ(decodeHex(label, withLabel), 0);
  EXPECT_FALSE(label.hashAlgorithm().isPresent());
  EXPECT_TRUE(label.pSourceAlgorithm().isPresent());
  EXPECT_EQ(encodeToHex(label), canonical(withLabel));

  // pSpecified with a NULL in place of its OCTET STRING.
  RsaesOaepParams bad;
  EXPECT_EQ(decodeHex(bad, "3011A20F300D06092A864886F70D0101090500"), kMalformed);
}

// ---------------------------------------------------------------------------
// PKCS #5 parameters.

// PBES2 with PBKDF2 (HMAC-SHA1, so no prf written) and DES-EDE3-CBC, as a
// PKCS #8 encrypted private key carries it.
constexpr char kPbes2Sha1[] =
    "304006092a864886f70d01050d3033301b06092a864886f70d01050c300e0408d256383096bef1bd02020800"
    "301406082a864886f70d03070408781c95a41e8d34e8";
// The same with HMAC-SHA256 and AES-256-CBC, both outside the table.
constexpr char kPbes2Sha256[] =
    "305706092a864886f70d01050d304a302906092a864886f70d01050c301c04088bda8138e05692fe02020800"
    "300c06082a864886f70d02090500301d060960864801650304012a0410c59aef583a9d6e18bb99bbabfd0183"
    "7b";

TEST(Pbes2ParamsTest, RoundTripWithDefaultPrf) {
  AlgorithmIdentifier id;
  ASSERT_EQ(decodeHex(id, kPbes2Sha1), 0);
  // Each cast goes one level down and is checked before use: the identifier's parameters, then the
  // parameters of the key derivation function inside them.
  auto* pbes2 = dynamic_cast<Pbes2Params*>(id.parameters().inner());
  ASSERT_NE(pbes2, nullptr);
  auto* kdf = dynamic_cast<Pbkdf2Params*>(pbes2->keyDerivationFunc().parameters().inner());
  ASSERT_NE(kdf, nullptr);
  // Index 0 is the specified alternative, an OCTET STRING holding the salt; index 1 is
  // otherSource, an AlgorithmIdentifier.
  EXPECT_EQ(kdf->salt().chosenIndex(), 0);
  EXPECT_EQ(toHex(Bytes(kdf->salt().specified().contents(),
                        kdf->salt().specified().contents() + 8)),
            "D256383096BEF1BD");
  // The count is written as 02 02 08 00, and 0x0800 is 2048.
  EXPECT_EQ(kdf->iterationCount().toInt(), 2048);
  EXPECT_FALSE(kdf->keyLength().isPresent());
  // The prf is missing, so the component is absent and holds HMAC-SHA1.
  EXPECT_FALSE(kdf->prf().isPresent());
  EXPECT_STREQ(kdf->prf().algorithm().dashedText(), "1-2-840-113549-2-7");
  ASSERT_NE(parameterType(kdf->prf()), nullptr);
  EXPECT_EQ(*parameterType(kdf->prf()), typeid(Asn1Null));
  ASSERT_NE(parameterType(pbes2->encryptionScheme()), nullptr);
  EXPECT_EQ(*parameterType(pbes2->encryptionScheme()), typeid(Asn1OctetString));
  // canonical() also turns the vector's lower-case digits into the upper case of the encoder side.
  EXPECT_EQ(encodeToHex(id), canonical(kPbes2Sha1));

  // Absent components leave no line: neither keyLength nor prf appears, although prf holds a
  // default value. The INTEGER is shown as its octets, 08 00.
  EXPECT_EQ(rendered(id),
            "type: 1-2-840-113549-1-5-13\n"
            "parameters: \n"
            "   keyDerivationFunc: \n"
            "      type: 1-2-840-113549-1-5-12\n"
            "      parameters: \n"
            "         salt: \n"
            "            specified: D2 56 38 30 96 BE F1 BD\n"
            "         iterationCount: 08 00\n"
            "   encryptionScheme: \n"
            "      type: 1-2-840-113549-3-7\n"
            "      parameters: 78 1C 95 A4 1E 8D 34 E8");
}

TEST(Pbes2ParamsTest, RoundTripWithExplicitPrf) {
  AlgorithmIdentifier id;
  ASSERT_EQ(decodeHex(id, kPbes2Sha256), 0);
  auto* pbes2 = dynamic_cast<Pbes2Params*>(id.parameters().inner());
  ASSERT_NE(pbes2, nullptr);
  auto* kdf = dynamic_cast<Pbkdf2Params*>(pbes2->keyDerivationFunc().parameters().inner());
  ASSERT_NE(kdf, nullptr);
  EXPECT_TRUE(kdf->prf().isPresent());
  EXPECT_STREQ(kdf->prf().algorithm().dashedText(), "1-2-840-113549-2-9");
  ASSERT_NE(parameterType(kdf->prf()), nullptr);
  // HMAC-SHA256 has no row in the factory table, so its 05 00 is held by the wildcard and not by
  // Asn1Null. Adding such a row would change this expectation but not the encoding.
  EXPECT_EQ(*parameterType(kdf->prf()), typeid(Asn1AnyValue));
  ASSERT_NE(parameterType(pbes2->encryptionScheme()), nullptr);
  EXPECT_EQ(*parameterType(pbes2->encryptionScheme()), typeid(Asn1AnyValue));
  EXPECT_EQ(encodeToHex(id), canonical(kPbes2Sha256));
}

// Two optional components follow the count, and their tags tell them apart: 02 is keyLength, 30 is
// prf. Either may stand without the other.
TEST(Pbkdf2ParamsTest, Forms) {
  struct Case {
    const char* name;
    const char* hex;
    int32_t status;
    bool keyLength;
    bool prf;
    // Expected chosenIndex(), decided by the first tag: 04 gives 0 and 30 gives 1. Refused rows do
    // not use it.
    int salt;  // chosen alternative
  };
  // The otherSource rows decode a full AlgorithmIdentifier as the salt, so the factory's rules
  // apply there too: 1.2.840.113549.1.1.1 takes a NULL, and its OCTET STRING makes the whole value
  // malformed.
  const Case cases[] = {
      {"salt and count", "30080402AABB020207D0", 0, false, false, 0},
      {"with key length", "300B0402AABB020207D0020110", 0, true, false, 0},
      {"with key length and prf",
       "30190402AABB020207D0020110300C06082A864886F70D02070500", 0, true, true, 0},
      {"prf without key length", "30160402AABB020207D0300C06082A864886F70D02070500", 0, false,
       true, 0},
      {"otherSource salt, PBKDF2 without parameters", "3011300B06092A864886F70D01050C020207D0",
       0, false, false, 1},
      {"otherSource salt, unlisted algorithm", "300D300806032A0304020101020101", 0, false, false,
       1},
      {"otherSource salt with bad parameters", "3015300F06092A864886F70D0101010402ABCD020207D0",
       kMalformed, false, false, 0},
      {"missing count", "30040402AABB", kMalformed, false, false, 0},
      {"salt neither string nor identifier", "30070201050202 07D0", kMalformed, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pbkdf2Params kdf;
    ASSERT_EQ(decodeHex(kdf, c.hex), c.status);
    if (c.status != 0) continue;
    EXPECT_EQ(kdf.keyLength().isPresent(), c.keyLength);
    EXPECT_EQ(kdf.prf().isPresent(), c.prf);
    EXPECT_EQ(kdf.salt().chosenIndex(), c.salt);
    // True for all accepted rows: those with a prf write HMAC-SHA1 themselves, the others fall
    // back to it as the default.
    EXPECT_STREQ(kdf.prf().algorithm().dashedText(), "1-2-840-113549-2-7");
    EXPECT_EQ(encodeToHex(kdf), canonical(c.hex));
  }
}

TEST(Pbkdf2ParamsTest, FreshValue) {
  Pbkdf2Params kdf;
  // No alternative is chosen until one is decoded or set, which -1 expresses. The salt has no
  // default, unlike the prf.
  EXPECT_EQ(kdf.salt().chosenIndex(), -1);
  EXPECT_FALSE(kdf.keyLength().isPresent());
  // Present in a fresh value but absent after decoding input without it; compare
  // RoundTripWithDefaultPrf.
  EXPECT_TRUE(kdf.prf().isPresent());
  EXPECT_EQ(rendered(kdf.prf()), "type: 1-2-840-113549-2-7\nparameters: NULL");
}

// Both identifier families lead to the same parameter type, a salt and an iteration count. The
// second identifier has one more content octet, hence the outer length 1C in place of 1B.
TEST(PbeParameterTest, DecodesThroughPbes1AndPkcs12Identifiers) {
  const char* cases[] = {
      // pbeWithSHA1AndDES-CBC
      "301B06092A864886F70D01050A300E04080102030405060708020207D0",
      // pbeWithSHAAnd3-KeyTripleDES-CBC
      "301C060A2A864886F70D010C0103300E04080102030405060708020207D0",
  };
  for (const char* hex : cases) {
    SCOPED_TRACE(hex);
    AlgorithmIdentifier id;
    ASSERT_EQ(decodeHex(id, hex), 0);
    auto* pbe = dynamic_cast<PbeParameter*>(id.parameters().inner());
    ASSERT_NE(pbe, nullptr);
    // 07 D0 is 7 * 256 + 208 = 2000.
    EXPECT_EQ(pbe->iterationCount().toInt(), 2000);
    EXPECT_EQ(encodeToHex(id), canonical(hex));
  }
}

TEST(Pbmac1ParamsTest, RoundTrip) {
  // PBMAC1 with PBKDF2 (HMAC-SHA1 default) and HMAC-SHA1 as the MAC.
  const char* hex =
      "303506092A864886F70D01050E3028301806092A864886F70D01050C300B0404AABBCCDD020300C350300C"
      "06082A864886F70D02070500";
  AlgorithmIdentifier id;
  ASSERT_EQ(decodeHex(id, hex), 0);
  auto* mac = dynamic_cast<Pbmac1Params*>(id.parameters().inner());
  ASSERT_NE(mac, nullptr);
  EXPECT_STREQ(mac->messageAuthScheme().algorithm().dashedText(), "1-2-840-113549-2-7");
  auto* kdf = dynamic_cast<Pbkdf2Params*>(mac->keyDerivationFunc().parameters().inner());
  ASSERT_NE(kdf, nullptr);
  // The count is written as 02 03 00 C3 50. INTEGER contents are signed, so the leading zero keeps
  // C3 50 from being read as negative; the value is 50000.
  EXPECT_EQ(kdf->iterationCount().toInt(), 50000);
  EXPECT_EQ(encodeToHex(id), canonical(hex));

  Pbmac1Params missingMac;
  EXPECT_EQ(decodeHex(missingMac, "3019301706092A864886F70D01050C300A0402AABB020207D0"),
            kMalformed);
}

// ---------------------------------------------------------------------------
// RC2 and RC5 parameters.

TEST(Rc2ParamsTest, BothForms) {
  struct Case {
    const char* name;
    const char* hex;
    int32_t status;
    int chosen;
  };
  // The tag decides the form: 02 is the bare INTEGER, 30 the SEQUENCE, and 04 matches neither.
  // Within the SEQUENCE the version may be missing but the IV may not.
  const Case cases[] = {
      {"bare INTEGER", "02013A", 0, 0},
      {"version and IV", "300D02013A04080102030405060708", 0, 1},
      {"IV only", "300A04080102030405060708", 0, 1},
      {"version without IV", "300302013A", kMalformed, -1},
      {"OCTET STRING", "04080102030405060708", kMalformed, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rc2Params rc2;
    ASSERT_EQ(decodeHex(rc2, c.hex), c.status);
    if (c.status != 0) continue;
    EXPECT_EQ(rc2.chosenIndex(), c.chosen);
    EXPECT_EQ(encodeToHex(rc2), canonical(c.hex));
  }

  Rc2Params integer;
  ASSERT_EQ(decodeHex(integer, "02013A"), 0);
  // 3A is 58, read here through the first alternative; the rendering below keeps the hexadecimal
  // form.
  EXPECT_EQ(integer.msParameter().toInt(), 58);
  EXPECT_EQ(rendered(integer), "msParameter: 3A");

  Rc2Params sequence;
  ASSERT_EQ(decodeHex(sequence, "300D02013A04080102030405060708"), 0);
  // The alternative that was not chosen must report itself absent, so a caller can test
  // msParameter() before using its value.
  EXPECT_FALSE(sequence.msParameter().isPresent());
  EXPECT_EQ(sequence.rc2CbcParameter().rc2ParameterVersion().toInt(), 58);
  EXPECT_EQ(rendered(sequence),
            "rc2CBCParameter: \n"
            "   rc2ParameterVersion: 3A\n"
            "   iv: 01 02 03 04 05 06 07 08");
}

TEST(Rc2ParamsTest, FreshValueIsTheSequenceForm) {
  Rc2Params rc2;
  // Unlike the PBKDF2 salt, this choice starts with an alternative already selected. Its version
  // is absent and its IV empty, which gives 30 02 04 00.
  EXPECT_EQ(rc2.chosenIndex(), 1);
  EXPECT_FALSE(rc2.rc2CbcParameter().rc2ParameterVersion().isPresent());
  EXPECT_EQ(encodeToHex(rc2), "30020400");

  // Inside an identifier, through the factory.
  const char* hex = "301A06082A864886F70D0302300E0202 00A004080102030405060708";
  AlgorithmIdentifier id;
  ASSERT_EQ(decodeHex(id, hex), 0);
  auto* params = dynamic_cast<Rc2Params*>(id.parameters().inner());
  ASSERT_NE(params, nullptr);
  // The version is written as 02 02 00 A0; the leading zero octet keeps it positive, so the value
  // is 160 and not -96.
  EXPECT_EQ(params->rc2CbcParameter().rc2ParameterVersion().toInt(), 160);
  EXPECT_EQ(encodeToHex(id), canonical(hex));
}

// The rendered version is the stored one minus 15, so 16 shows as 01. Accessor and encoding keep
// the stored value; only the text is shifted.
TEST(Rc5CbcParametersTest, VersionRendersRelativeToSixteen) {
  Rc5CbcParameters fresh;
  EXPECT_EQ(fresh.version().toInt(), 16);
  EXPECT_FALSE(fresh.iv().isPresent());
  EXPECT_EQ(rendered(fresh), "version: 01\nrounds: 00\nblockSizeInBits: 00");
  // The version goes out as 02 01 10, unshifted, and the absent IV adds nothing: three INTEGER
  // elements of three octets each make the length 09.
  EXPECT_EQ(encodeToHex(fresh), "3009020110020100020100");

  const char* params = "3013020110020110020140040801020304050607 08";
  Rc5CbcParameters rc5;
  ASSERT_EQ(decodeHex(rc5, params), 0);
  EXPECT_EQ(rc5.rounds().toInt(), 16);
  EXPECT_EQ(rc5.blockSizeInBits().toInt(), 64);
  EXPECT_TRUE(rc5.iv().isPresent());
  EXPECT_EQ(rendered(rc5), "version: 01\nrounds: 10\nblockSizeInBits: 40\niv: 01 02 03 04 05 06 07 08");
  EXPECT_EQ(encodeToHex(rc5), canonical(params));

  // The rendering shifts every version, not only 16; encoding does not.
  struct Row {
    const char* hex;
    const char* rendering;
  };
  // The shift is signed arithmetic: 0 - 15 = -15 is F1, and 8F is -113, which becomes -128 or 80.
  // For 256 the result 241 needs a leading zero octet to stay positive, hence 00 F1.
  const Row rows[] = {
      {"3009020100020110020140", "version: F1"},
      {"3009020110020110020140", "version: 01"},
      {"300902018F020110020140", "version: 80"},
      {"300A02020100020110020140", "version: 00 F1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hex);
    Rc5CbcParameters v;
    ASSERT_EQ(decodeHex(v, row.hex), 0);
    // Compares just the first line, the text up to the first line break, since the rows differ
    // only in their version.
    EXPECT_EQ(rendered(v).substr(0, rendered(v).find('\n')), row.rendering);
    EXPECT_EQ(encodeToHex(v), canonical(row.hex));
  }

  Rc5CbcParameters missingBlockSize;
  // The block size is required: two INTEGERs fill the version and the rounds, and the value ends
  // before the third.
  EXPECT_EQ(decodeHex(missingBlockSize, "3006020110020110"), kMalformed);
}

// ---------------------------------------------------------------------------
// Nesting: parameters that hold identifiers whose parameters hold
// identifiers. Decoding stops at the runtime's depth limit.

// AlgorithmIdentifier { id-RSASSA-PSS, { maskGenAlgorithm [1] { mgf1, inner } } }
Bytes pssAround(const Bytes& inner) {
  // inner takes the place of mgf1's parameters, so it must be a complete AlgorithmIdentifier
  // element; the factory decodes it as one.
  const Bytes mgf1 = tlv(0x30, cat({fromHex(kMgf1Oid), inner}));
  // The hash [0] is left out, as it is optional. The explicit tag A1 goes around the whole mgf1
  // SEQUENCE.
  const Bytes params = tlv(0x30, tlv(0xA1, mgf1));
  return tlv(0x30, cat({fromHex(kPssOid), params}));
}

// AlgorithmIdentifier { id-PBES2, { { id-PBKDF2, { otherSource inner, 1 } },
//                                   { des-EDE3-CBC, IV } } }
Bytes pbes2Around(const Bytes& inner) {
  // inner stands where the salt is expected. Being a SEQUENCE it selects otherSource, and the
  // INTEGER 1 after it is the required iteration count.
  const Bytes kdfParams = tlv(0x30, cat({inner, fromHex("020101")}));
  const Bytes kdf = tlv(0x30, cat({fromHex(kPbkdf2Oid), kdfParams}));
  const Bytes enc = tlv(0x30, cat({fromHex(kDesEde3Oid), fromHex("04080102030405060708")}));
  // The recursion runs only through the key derivation side. The encryption scheme is the same at
  // each level and merely completes the structure.
  return tlv(0x30, cat({fromHex(kPbes2Oid), tlv(0x30, cat({kdf, enc}))}));
}

// Builds from the inside out: the bottom value is wrapped levels times, so 0 returns the plain
// SHA-1 identifier. The result is a complete encoding, with lengths computed anew at each level.
Bytes nest(Bytes (*around)(const Bytes&), int levels) {
  Bytes value = fromHex("300906052B0E03021A0500");  // SHA-1 at the bottom
  for (int i = 0; i < levels; ++i) value = around(value);
  return value;
}

TEST(AlgorithmNestingTest, ShallowNestingDecodes) {
  for (auto around : {pssAround, pbes2Around}) {
    // Each level adds two identifiers to the path (PSS and mgf1, or PBES2 and PBKDF2), so three
    // levels and the bottom put seven AlgorithmIdentifiers inside one another.
    const Bytes in = nest(around, 3);
    AlgorithmIdentifier id;
    ASSERT_EQ(id.decode(in.data(), static_cast<int32_t>(in.size())), 0);
    // Both sides are already upper-case hex without spaces, so the built input needs no
    // canonical().
    EXPECT_EQ(encodeToHex(id), toHex(in));
  }
}

TEST(AlgorithmNestingTest, DeepNestingStopsAtTheLimit) {
  struct Case {
    const char* name;
    Bytes (*around)(const Bytes&);
  };
  const Case cases[] = {{"PSS, MGF1, PSS, ...", pssAround},
                        {"PBES2, PBKDF2, otherSource PBES2, ...", pbes2Around}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A thousand levels mean two thousand identifiers on the path above the SHA-1 one. Without a
    // limit the decoder's recursion would grow with the input.
    const Bytes in = nest(c.around, 1000);
    AlgorithmIdentifier id;
    // Exceeding the depth limit is reported with the same code as a malformed encoding, although
    // these octets are well formed.
    EXPECT_EQ(id.decode(in.data(), static_cast<int32_t>(in.size())), kMalformed);
    // The tree that was built stays usable and is destroyed cleanly.
    ByteString text;
    id.render(text, 0);
    // Walks the partly built tree a second time, after render(). The text and the length are not
    // compared with fixed values, since both depend on where decoding stopped.
    EXPECT_GT(id.computeLength(), 0);
  }
}

}  // namespace
}  // namespace velt
