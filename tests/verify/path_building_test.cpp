// Path building: each key type's signatures, several candidates, the
// key identifier hint, self-issued intermediates and path length, cycles
// and the budget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_chains.h"
#include "velt/verify.h"

namespace velt::test::chains {
namespace {

using velt::inspect::Certificate;
using velt::verify::Options;
using velt::verify::Result;


// Every test here describes certificates as Specs through ca and leafSpec, encodes and signs them
// with build, parses them with inspected, and hands leaf, intermediates and roots to verify. A
// valid Result lists the path from leaf to root, a refused one gives reasons with codes. The chain
// holds the addresses of the certificates passed in, so a test that looks at more than its size
// must keep those certificates in named variables. at() changes nothing in the default options but
// the time.
Options at() {
  Options o;
  o.at = kAt;
  return o;
}

// key is the subject's own key and signer makes the signature, so equal names with one key passed
// twice give a self-signed root. Bit 5 of keyUsage is keyCertSign; without it the certificate
// could not serve as an issuer.
Spec ca(Bytes subject, Bytes issuer, const Key& key, const Key& signer, int pathLen = -1) {
  Spec s = spec(std::move(subject), std::move(issuer), key, signer);
  s.extensions = {ext::basicConstraints(true, pathLen), ext::keyUsage(1u << 5)};
  return s;
}

// A server's certificate as the profile wants it: a subjectAltName, and
// an authorityKeyIdentifier (its value a hint only).
Spec leafSpec(Bytes subject, Bytes issuer, const Key& key, const Key& signer,
              const Bytes& keyId = der::hex("01")) {
  Spec s = spec(std::move(subject), std::move(issuer), key, signer);
  // There is no basicConstraints, so this is no CA. The tests here ask for no name, but a server's
  // leaf needs a subjectAltName all the same.
  s.extensions = {ext::san({"leaf.example"}), ext::aki(keyId)};
  return s;
}

// Root and leaf share the key type of the row, so the type is tried both as the signing key and as
// the key certified.
TEST(PathBuilding, EachKeyTypeSignsAValidChainOrIsRefused) {
  // EdDSA is outside the algorithms the Baseline Requirements allow.
  const struct {
    KeyType type;
    const char* code;  // "" for a valid chain
  } rows[] = {{KeyType::kRsa, ""},
              {KeyType::kRsaPss, ""},
              {KeyType::kEcP256, ""},
              {KeyType::kEcP384, ""},
              {KeyType::kEd25519, "unsupported-signature-algorithm"},
              {KeyType::kEd448, "unsupported-signature-algorithm"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.type));
    const Key rootKey = makeKey(row.type);
    const Key leafKey = makeKey(row.type);
    const Spec root = ca(cn("Root"), cn("Root"), rootKey, rootKey);
    Spec leaf = leafSpec(cn("leaf"), cn("Root"), leafKey, rootKey);
    const Result good =
        velt::verify::verify(inspected(build(leaf)), {}, {inspected(build(root))}, at());
    // A row with a code ends here. The step with the corrupt signature proves something only for a
    // chain that was valid before it.
    if (*row.code) {
      ASSERT_FALSE(good.valid);
      EXPECT_EQ(good.reasons[0].code, row.code);
      continue;
    }
    EXPECT_TRUE(good.valid) << (good.reasons.empty() ? "" : good.reasons[0].code);
    // The certificates were temporaries and are gone by now, so only the number of entries may be
    // read, not what they point at.
    EXPECT_EQ(good.chain.size(), 2u);
    // Nothing else changes between the two calls, so the second refusal can only come from the
    // signature.
    leaf.corruptSignature = true;
    const Result bad =
        velt::verify::verify(inspected(build(leaf)), {}, {inspected(build(root))}, at());
    ASSERT_FALSE(bad.valid);
    EXPECT_EQ(bad.reasons[0].code, "bad-signature");
  }
}

TEST(PathBuilding, TriesEveryCandidateIssuer) {
  const Key rootKey = makeKey(KeyType::kEcP256);
  const Key wrongKey = makeKey(KeyType::kEcP256);
  const Key leafKey = makeKey(KeyType::kEcP256);
  // Same name as the true root but another key. Neither root has a subjectKeyIdentifier, so only
  // checking the leaf's signature tells them apart.
  const Spec impostor = ca(cn("Root"), cn("Root"), wrongKey, wrongKey);
  const Spec root = ca(cn("Root"), cn("Root"), rootKey, rootKey);
  const Spec leaf = leafSpec(cn("leaf"), cn("Root"), leafKey, rootKey);
  // The impostor comes first, so a search that stopped at the first name match would fail. The
  // vector is named because its addresses are compared below.
  const std::vector<Certificate> roots{inspected(build(impostor)), inspected(build(root))};
  const Result r = velt::verify::verify(inspected(build(leaf)), {}, roots, at());
  ASSERT_TRUE(r.valid);
  EXPECT_EQ(r.chain[1], &roots[1]);
}

TEST(PathBuilding, KeyIdentifierOrdersButDoesNotDecide) {
  const Key rootKey = makeKey(KeyType::kEcP256);
  const Key leafKey = makeKey(KeyType::kEcP256);
  Spec root = ca(cn("Root"), cn("Root"), rootKey, rootKey);
  // The root says AA and the leaf asks for BB. The mismatch may put a candidate later in the order
  // but must not drop it, since the name and the signature both fit.
  root.extensions.push_back(ext::ski(der::hex("AA")));
  Spec leaf = leafSpec(cn("leaf"), cn("Root"), leafKey, rootKey, der::hex("BB"));  // no key of the pool
  const Result r =
      velt::verify::verify(inspected(build(leaf)), {}, {inspected(build(root))}, at());
  EXPECT_TRUE(r.valid);
}

TEST(PathBuilding, NamesMatchAfterPreparation) {
  const Key rootKey = makeKey(KeyType::kEcP256);
  const Key leafKey = makeKey(KeyType::kEcP256);
  // Two spaces and capitals in a PrintableString against lower case with outer spaces in a
  // UTF8String. The names are equal only once case is folded and spaces are trimmed and collapsed,
  // so comparing the encoded octets would find no issuer.
  const Bytes printable = der::name({der::rdn({der::attr("2.5.4.3", der::kPrintable, "Velt  Root")})});
  const Bytes utf8 = der::name({der::rdn({der::attr("2.5.4.3", der::kUtf8, " velt root ")})});
  const Spec root = ca(printable, printable, rootKey, rootKey);
  const Spec leaf = leafSpec(cn("leaf"), utf8, leafKey, rootKey);
  const Result r =
      velt::verify::verify(inspected(build(leaf)), {}, {inspected(build(root))}, at());
  EXPECT_TRUE(r.valid) << (r.reasons.empty() ? "" : r.reasons[0].code);
}

TEST(PathBuilding, SelfIssuedIntermediateIsNotCounted) {
  const Key oldKey = makeKey(KeyType::kEcP256);
  const Key newKey = makeKey(KeyType::kEcP256);
  const Key leafKey = makeKey(KeyType::kEcP256);
  // The root with pathLen 0, a key rollover certificate (self-issued, the
  // new key signed with the old) and a leaf under the new key.
  const Spec root = ca(cn("Root"), cn("Root"), oldKey, oldKey, 0);
  // The leaf's issuer name fits both this certificate and the root, but only newKey verifies the
  // leaf's signature, so the path must run through here. Subject and issuer are equal, so it adds
  // nothing to the count and pathLen 0 still holds.
  const Spec rollover = ca(cn("Root"), cn("Root"), newKey, oldKey);
  const Spec leaf = leafSpec(cn("leaf"), cn("Root"), leafKey, newKey);
  const Result r = velt::verify::verify(inspected(build(leaf)), {inspected(build(rollover))},
                                        {inspected(build(root))}, at());
  ASSERT_TRUE(r.valid) << (r.reasons.empty() ? "" : r.reasons.back().code);
  EXPECT_EQ(r.chain.size(), 3u);

  // A non-self-issued intermediate under the same root exceeds it.
  const Spec other = ca(cn("Issuing"), cn("Root"), newKey, oldKey);
  // Here the intermediate's subject and issuer differ, so it counts as one, and 1 is more than the
  // root's 0.
  const Spec leaf2 = leafSpec(cn("leaf"), cn("Issuing"), leafKey, newKey);
  const Result r2 = velt::verify::verify(inspected(build(leaf2)), {inspected(build(other))},
                                         {inspected(build(root))}, at());
  ASSERT_FALSE(r2.valid);
  EXPECT_EQ(r2.reasons[0].code, "path-length-exceeded");
}

TEST(PathBuilding, CyclesAreRefused) {
  const Key a = makeKey(KeyType::kEcP256);
  const Key b = makeKey(KeyType::kEcP256);
  const Key leafKey = makeKey(KeyType::kEcP256);
  const Key rootKey = makeKey(KeyType::kEcP256);
  // Each of the two certificates is signed by the other's key, so all signatures hold. From the
  // leaf the search goes to A, then B, whose issuer is A again, already on the path. That repeat
  // is the only reason expected.
  const Spec ab = ca(cn("A"), cn("B"), a, b);
  const Spec ba = ca(cn("B"), cn("A"), b, a);
  const Spec leaf = leafSpec(cn("leaf"), cn("A"), leafKey, a);
  const Spec root = ca(cn("Root"), cn("Root"), rootKey, rootKey);
  const Result r = velt::verify::verify(inspected(build(leaf)),
                                        {inspected(build(ab)), inspected(build(ba))},
                                        {inspected(build(root))}, at());
  ASSERT_FALSE(r.valid);
  ASSERT_EQ(r.reasons.size(), 1u);
  EXPECT_EQ(r.reasons[0].code, "cycle");
}

TEST(PathBuilding, BudgetBoundsAPathologicalPool) {
  // Twelve certificates that all name each other as issuer: every order
  // of them is a path, none reaching a root.
  const Key key = makeKey(KeyType::kEcP256);
  const Key rootKey = makeKey(KeyType::kEcP256);
  std::vector<Certificate> pool;
  for (uint8_t i = 0; i < 12; ++i) {
    Spec s = ca(cn("Mesh"), cn("Mesh"), key, key);
    // The serial makes the twelve certificates differ; name and key are the same in all. Every
    // signature therefore holds, and the full orders alone number 12!, or 479001600, so the search
    // must stop by its budget.
    s.serial = static_cast<uint8_t>(i + 1);
    pool.push_back(inspected(build(s)));
  }
  const Spec leaf = leafSpec(cn("leaf"), cn("Mesh"), key, key);
  const Spec root = ca(cn("Root"), cn("Root"), rootKey, rootKey);
  const Result r = velt::verify::verify(inspected(build(leaf)), pool, {inspected(build(root))},
                                        at());
  ASSERT_FALSE(r.valid);
  // The exhausted budget is the last reason, after those of dead ends met earlier. The bound on
  // the next line allows one reason for each candidate and this one.
  EXPECT_EQ(r.reasons.back().code, "budget-exhausted");
  EXPECT_LE(r.reasons.size(), velt::verify::kDefaultMaxCandidates + 1);

  // With the root among them, the search still finds the path.
  Spec meshRoot = ca(cn("Mesh"), cn("Mesh"), key, key);
  // 99 lies outside the pool's serials 1 to 12, so the root is no copy of a pool certificate. It
  // signs the leaf directly, and the search must find that within the same budget.
  meshRoot.serial = 99;
  const Result found = velt::verify::verify(inspected(build(leaf)), pool,
                                            {inspected(build(meshRoot))}, at());
  EXPECT_TRUE(found.valid);
}

TEST(PathBuilding, LeafThatIsItselfTrusted) {
  const Key key = makeKey(KeyType::kEcP256);
  Spec self = spec(cn("Root"), cn("Root"), key, key);
  self.extensions = {ext::san({"leaf.example"})};
  // The list of roots receives a copy of c, so the match cannot rest on the address. The chain is
  // the leaf alone, and the authorityKeyIdentifier that it lacks is not asked for.
  const Certificate c = inspected(build(self));
  const Result r = velt::verify::verify(c, {}, {c}, at());
  ASSERT_TRUE(r.valid);
  EXPECT_EQ(r.chain.size(), 1u);
}

}  // namespace
}  // namespace velt::test::chains

namespace velt::test::chains {
namespace {

TEST(PathBuilding, PolicyTreeIsBounded) {
  // An intermediate with 64 policies, each mapped to the same 64 others,
  // and a leaf asserting those 64: the leaf's level would hold 64 * 64
  // nodes.
  const Key rootKey = makeKey(KeyType::kEcP256);
  const Key caKey = makeKey(KeyType::kEcP256);
  const Key leafKey = makeKey(KeyType::kEcP256);
  // The families differ in one arc: P with 3 gives 1.3.6.1.4.1.55555.1.3 and Q with 3 gives
  // 1.3.6.1.4.1.55555.2.3.
  auto policy = [](char family, int k) {
    return std::string("1.3.6.1.4.1.55555.") + (family == 'P' ? "1." : "2.") + std::to_string(k);
  };
  Bytes issuerPolicies, leafPolicies, mappings;
  for (int k = 0; k < 64; ++k) {
    der::append(issuerPolicies, der::seq({der::oid(policy('P', k).c_str())}));
    der::append(leafPolicies, der::seq({der::oid(policy('Q', k).c_str())}));
    // The inner loop writes 64 pairs for each P policy, 4096 in all, so every Q policy is expected
    // under every P node.
    for (int j = 0; j < 64; ++j)
      der::append(mappings, der::seq({der::oid(policy('P', k).c_str()), der::oid(policy('Q', j).c_str())}));
  }
  const Spec root = ca(cn("Root"), cn("Root"), rootKey, rootKey);
  Spec issuing = ca(cn("Issuing"), cn("Root"), caKey, rootKey);
  issuing.extensions.push_back(der::extension("2.5.29.32", {}, der::tlv(0x30, issuerPolicies)));
  issuing.extensions.push_back(der::extension("2.5.29.33", {}, der::tlv(0x30, mappings)));
  Spec leaf = leafSpec(cn("leaf"), cn("Issuing"), leafKey, caKey);
  leaf.extensions.push_back(der::extension("2.5.29.32", {}, der::tlv(0x30, leafPolicies)));
  const Result r = velt::verify::verify(inspected(build(leaf)), {inspected(build(issuing))},
                                        {inspected(build(root))}, at());
  ASSERT_FALSE(r.valid);
  // The policy tree's limit reports the same code as the search's, though this pool has only one
  // path.
  EXPECT_EQ(r.reasons[0].code, "budget-exhausted");
}

}  // namespace
}  // namespace velt::test::chains
