// The path rules over whole chains, one row each: validity at its ends,
// the choice among several issuers and anchors, path length across
// self-issued certificates, name constraints along the path and policy
// counters. Each row names the reason's code, and whether openssl verify
// judges it the same way (put to it when installed).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "openssl_oracle.h"
#include "test_chains.h"
#include "velt/verify.h"

namespace velt::test::chains {
namespace {

using velt::verify::Options;
using velt::verify::Result;

constexpr const char* kAnyPolicy = "2.5.29.32.0";
constexpr const char* kP1 = "1.3.6.1.4.1.55555.8.1";
constexpr const char* kP2 = "1.3.6.1.4.1.55555.8.2";

struct Keys {
  Key root = makeKey(KeyType::kEcP256);
  Key root2 = makeKey(KeyType::kEcP256);
  Key issuing = makeKey(KeyType::kEcP256);
  Key issuing2 = makeKey(KeyType::kEcP256);
  Key rolled = makeKey(KeyType::kEcP256);
  Key leaf = makeKey(KeyType::kEcP256);
};
const Keys& keys() {
  static const Keys k;
  return k;
}

// A chain to verify: the leaf, the pool of intermediates, the anchors.
struct Case {
  Spec leaf;
  std::vector<Spec> pool;
  std::vector<Spec> roots;
  Options options;
};

// A key's identifier: the last octets of its point, one per key.
Bytes keyId(const Key& key) { return Bytes(key.spki.end() - 8, key.spki.end()); }

// The key identifiers are those of the keys, as openssl's strict mode
// asks; a self-signed certificate has no authorityKeyIdentifier.
Spec caCert(const std::string& subject, const std::string& issuer, const Key& key,
            const Key& signer, int pathLen = -1) {
  Spec s = spec(cn(subject), cn(issuer), key, signer);
  s.extensions = {ext::basicConstraints(true, pathLen), ext::keyUsage(kKeyCertSign | kCrlSign),
                  ext::ski(keyId(key))};
  if (&key != &signer) s.extensions.push_back(ext::aki(keyId(signer)));
  return s;
}

constexpr size_t kLeafAki = 3;

Spec leafCert(const std::string& issuer, const Key& signer) {
  Spec s = spec(cn("leaf.example"), cn(issuer), keys().leaf, signer);
  s.extensions = {ext::keyUsage(kDigitalSignature), ext::eku({kServerAuth}),
                  ext::san({"leaf.example"}), ext::aki(keyId(signer))};
  return s;
}

void signLeafWith(Case& c, const Key& signer) {
  c.leaf.signer = &signer;
  c.leaf.extensions[kLeafAki] = ext::aki(keyId(signer));
}

// Root, Issuing (signed by Root), the leaf (signed by Issuing).
Case standard() {
  const Keys& k = keys();
  Case c{leafCert("Issuing", k.issuing),
         {caCert("Issuing", "Root", k.issuing, k.root)},
         {caCert("Root", "Root", k.root, k.root)},
         {}};
  c.options.at = kAt;
  c.options.name = "leaf.example";
  return c;
}

// Root, Issuing, a self-issued certificate of Issuing's new key (a key
// rollover: Issuing's name, signed by its old key) and the leaf under the
// new key.
Case rolledOver() {
  const Keys& k = keys();
  Case c = standard();
  c.pool.push_back(caCert("Issuing", "Issuing", k.rolled, k.issuing));
  signLeafWith(c, k.rolled);
  return c;
}

// As rolledOver, but the certificate between is no self-issued one: a
// second issuing CA with a name of its own.
Case twoIssuing() {
  const Keys& k = keys();
  Case c = standard();
  c.pool.push_back(caCert("Issuing 2", "Issuing", k.issuing2, k.issuing));
  c.leaf.issuer = cn("Issuing 2");
  signLeafWith(c, k.issuing2);
  return c;
}

// Root2's self-signed certificate and its cross-signature by Root, the
// issuing CA below Root2.
Case crossSigned(bool root2Trusted, bool root2Expired) {
  const Keys& k = keys();
  Case c = standard();
  c.pool = {caCert("Issuing", "Root 2", k.issuing, k.root2),
            caCert("Root 2", "Root", k.root2, k.root)};
  if (root2Trusted) {
    Spec root2 = caCert("Root 2", "Root 2", k.root2, k.root2);
    if (root2Expired) root2.notAfter = "250101000000Z";
    c.roots.insert(c.roots.begin(), root2);
  }
  return c;
}

Bytes dnsUnder(std::initializer_list<const char*> permitted,
               std::initializer_list<const char*> excluded = {}) {
  auto names = [](std::initializer_list<const char*> list) {
    std::vector<Bytes> out;
    for (const char* n : list) out.push_back(ext::dnsName(n));
    return out;
  };
  const std::vector<Bytes> p = names(permitted), e = names(excluded);
  Bytes ps, es;
  for (const Bytes& n : p) der::append(ps, der::seq({n}));
  for (const Bytes& n : e) der::append(es, der::seq({n}));
  return der::extension("2.5.29.30", der::boolean(true),
                        der::seq({p.empty() ? Bytes{} : der::tlv(0xA0, ps),
                                  e.empty() ? Bytes{} : der::tlv(0xA1, es)}));
}

Bytes orgAndCn(const std::string& org, const std::string& name) {
  return der::name({der::rdn({der::attr("2.5.4.10", der::kUtf8, org)}),
                    der::rdn({der::attr("2.5.4.3", der::kUtf8, name)})});
}

struct Row {
  const char* name;
  std::function<Case()> make;
  const char* code;  // "" for a valid chain
  bool opensslAgrees;
  size_t chainSize = 0;  // of a valid chain, when the row is about which one
};

const std::vector<Row>& rows() {
  static const std::vector<Row> kRows = {
      // Validity is inclusive at both ends. openssl counts the second of
      // notAfter as expired already.
      {"at notBefore exactly",
       [] {
         Case c = standard();
         c.leaf.notBefore = "250601000000Z";
         return c;
       },
       "", true},
      {"a second before notBefore",
       [] {
         Case c = standard();
         c.leaf.notBefore = "250601000001Z";
         return c;
       },
       "not-yet-valid", true},
      {"at notAfter exactly",
       [] {
         Case c = standard();
         c.pool[0].notAfter = "250601000000Z";
         return c;
       },
       "", false},
      {"a second after notAfter",
       [] {
         Case c = standard();
         c.pool[0].notAfter = "250531235959Z";
         return c;
       },
       "expired", true},
      {"UTCTime 49 is 2049",
       [] {
         Case c = standard();
         c.roots[0].notAfter = "491231235959Z";
         return c;
       },
       "", true},
      {"UTCTime 50 is 1950",
       [] {
         Case c = standard();
         c.roots[0].notBefore = "500101000000Z";
         c.roots[0].notAfter = "500102000000Z";
         return c;
       },
       "expired", true},
      {"GeneralizedTime before 1950, which UTCTime cannot write",
       [] {
         Case c = standard();
         c.roots[0].notBefore = "19400101000000Z";
         return c;
       },
       "", true},
      {"GeneralizedTime in 1950",
       [] {
         Case c = standard();
         c.roots[0].notBefore = "19500101000000Z";
         return c;
       },
       "bad-time-encoding", false},

      // Several candidates.
      {"expired issuer first, a current one of the same key second",
       [] {
         Case c = standard();
         Spec expired = c.pool[0];
         expired.notAfter = "250101000000Z";
         c.pool.insert(c.pool.begin(), expired);
         return c;
       },
       "", true, 3},
      {"issuer with the leaf's key identifier but another key first",
       [] {
         Case c = standard();
         Spec impostor = caCert("Issuing", "Root", keys().issuing2, keys().root);
         impostor.extensions[2] = ext::ski(keyId(keys().issuing));
         c.pool.insert(c.pool.begin(), impostor);
         c.pool[1].extensions[2] = ext::ski(der::hex("02"));
         return c;
       },
       "", false, 3},
      {"cross-signed root, only the other root trusted", [] { return crossSigned(false, false); },
       "", true, 4},
      {"cross-signed root trusted itself", [] { return crossSigned(true, false); }, "", true, 3},
      // openssl stops at the trusted, expired Root 2 and seeks no other path.
      {"expired root reached through its cross-signature", [] { return crossSigned(true, true); },
       "", false, 4},
      {"anchor among the intermediates too",
       [] {
         Case c = standard();
         c.pool.push_back(c.roots[0]);
         return c;
       },
       "", true, 3},
      {"intermediate trusted as the anchor",
       [] {
         Case c = standard();
         c.roots = c.pool;
         c.pool.clear();
         return c;
       },
       "", false, 2},
      {"depth limit shorter than the only path",
       [] {
         Case c = crossSigned(false, false);
         c.options.maxDepth = 1;
         return c;
       },
       "max-depth-exceeded", false},
      {"depth limit met by the shorter path",
       [] {
         Case c = crossSigned(true, false);
         c.options.maxDepth = 1;
         return c;
       },
       "", true, 3},

      // Path length: self-issued intermediates are not counted.
      {"pathLen 0 above a self-issued intermediate",
       [] {
         Case c = rolledOver();
         c.pool[0] = caCert("Issuing", "Root", keys().issuing, keys().root, 0);
         return c;
       },
       "", true, 4},
      {"pathLen 0 above another issuing CA",
       [] {
         Case c = twoIssuing();
         c.pool[0] = caCert("Issuing", "Root", keys().issuing, keys().root, 0);
         return c;
       },
       "path-length-exceeded", true},
      {"pathLen 0 on the self-issued intermediate itself",
       [] {
         Case c = rolledOver();
         c.pool[1] = caCert("Issuing", "Issuing", keys().rolled, keys().issuing, 0);
         return c;
       },
       "", true, 4},
      {"root pathLen 1 over a self-issued and an issuing CA",
       [] {
         Case c = rolledOver();
         c.roots[0] = caCert("Root", "Root", keys().root, keys().root, 1);
         return c;
       },
       "", true, 4},

      // Name constraints along the path: each issuer's hold (the permitted
      // sets intersect, the excluded ones add up).
      {"permitted subtrees intersect",
       [] {
         Case c = standard();
         c.roots[0].extensions.push_back(dnsUnder({"example"}));
         c.pool[0].extensions.push_back(dnsUnder({"other.example"}));
         return c;
       },
       "name-constraints-violated", true},
      {"permitted subtrees nested",
       [] {
         Case c = standard();
         c.roots[0].extensions.push_back(dnsUnder({"example"}));
         c.pool[0].extensions.push_back(dnsUnder({"leaf.example"}));
         return c;
       },
       "", true},
      {"excluded subtrees add up",
       [] {
         Case c = standard();
         c.roots[0].extensions.push_back(dnsUnder({}, {"a.example"}));
         c.pool[0].extensions.push_back(dnsUnder({}, {"b.example"}));
         c.leaf.extensions[2] = ext::san({"leaf.example", "x.a.example"});
         return c;
       },
       "name-constraints-violated", true},
      {"a self-issued intermediate's names are not held to them",
       [] {
         Case c = rolledOver();
         c.roots[0].extensions.push_back(dnsUnder({"example"}));
         c.pool[1].extensions.push_back(ext::san({"ca.other"}));
         return c;
       },
       "", true},
      {"another issuing CA's names are",
       [] {
         Case c = twoIssuing();
         c.roots[0].extensions.push_back(dnsUnder({"example"}));
         c.pool[1].extensions.push_back(ext::san({"ca.other"}));
         return c;
       },
       "name-constraints-violated", true},
      {"a self-issued intermediate's own constraints hold below it",
       [] {
         Case c = rolledOver();
         c.pool[1].extensions.push_back(dnsUnder({"other.example"}));
         return c;
       },
       "name-constraints-violated", true},
      {"the common name is not a DNS name",
       [] {
         Case c = standard();
         c.pool[0].extensions.push_back(dnsUnder({"example"}));
         c.leaf.subject = cn("leaf.other");
         return c;
       },
       "", true},
      {"directory subtree holds the subjects below",
       [] {
         Case c = standard();
         c.roots[0].extensions.push_back(
             ext::nameConstraints({ext::directoryName(der::name(
                 {der::rdn({der::attr("2.5.4.10", der::kUtf8, "Velt")})}))}));
         c.pool[0].subject = orgAndCn("Velt", "Issuing");
         c.leaf.issuer = c.pool[0].subject;
         c.leaf.subject = orgAndCn("Velt", "leaf.example");
         return c;
       },
       "", true},
      {"a subject outside the directory subtree",
       [] {
         Case c = standard();
         c.roots[0].extensions.push_back(
             ext::nameConstraints({ext::directoryName(der::name(
                 {der::rdn({der::attr("2.5.4.10", der::kUtf8, "Velt")})}))}));
         c.pool[0].subject = orgAndCn("Velt", "Issuing");
         c.leaf.issuer = c.pool[0].subject;
         c.leaf.subject = orgAndCn("Other", "leaf.example");
         return c;
       },
       "name-constraints-violated", true},
      {"the subject's emailAddress under an rfc822Name subtree",
       [] {
         Case c = standard();
         c.pool[0].extensions.push_back(
             ext::nameConstraints({der::tlv(0x81, der::bytes("example.com"))}));
         c.leaf.subject = der::name({der::rdn({der::attr("2.5.4.3", der::kUtf8, "leaf")}),
                                     der::rdn({der::attr("1.2.840.113549.1.9.1", der::kIa5,
                                                         "me@other.com")})});
         return c;
       },
       "name-constraints-violated", true},
      {"IPv6 address within its subtree, the DNS name unconstrained",
       [] {
         Case c = standard();
         c.pool[0].extensions.push_back(ext::nameConstraints(
             {ext::ipName("20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 00 "
                          "FF FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00")}));
         c.leaf.extensions[2] = ext::san(
             {"leaf.example"}, {der::hex("20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 01")});
         return c;
       },
       "", true},
      {"IPv6 address outside its subtree",
       [] {
         Case c = standard();
         c.pool[0].extensions.push_back(ext::nameConstraints(
             {ext::ipName("20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 00 "
                          "FF FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00")}));
         c.leaf.extensions[2] = ext::san(
             {"leaf.example"}, {der::hex("20 01 0D B9 00 00 00 00 00 00 00 00 00 00 00 01")});
         return c;
       },
       "name-constraints-violated", true},

      // Policy counters: self-issued certificates do not count down.
      {"requireExplicitPolicy 2 over a self-issued intermediate",
       [] {
         Case c = rolledOver();
         c.pool[0].extensions.push_back(ext::policyConstraints(2));
         return c;
       },
       "", false},
      {"requireExplicitPolicy 2 over another issuing CA",
       [] {
         Case c = twoIssuing();
         c.pool[0].extensions.push_back(ext::policyConstraints(2));
         return c;
       },
       "explicit-policy-unsatisfied", true},
      {"anyPolicy on a self-issued intermediate after inhibitAnyPolicy 0",
       [] {
         Case c = rolledOver();
         c.pool[0].extensions.push_back(ext::policyConstraints(0));
         c.pool[0].extensions.push_back(ext::inhibitAnyPolicy(0));
         c.pool[0].extensions.push_back(ext::policies({kAnyPolicy}));
         c.pool[1].extensions.push_back(ext::policies({kAnyPolicy}));
         c.leaf.extensions.push_back(ext::policies({kP1}));
         return c;
       },
       "", false},
      {"anyPolicy on another issuing CA after inhibitAnyPolicy 0",
       [] {
         Case c = twoIssuing();
         c.pool[0].extensions.push_back(ext::policyConstraints(0));
         c.pool[0].extensions.push_back(ext::inhibitAnyPolicy(0));
         c.pool[0].extensions.push_back(ext::policies({kAnyPolicy}));
         c.pool[1].extensions.push_back(ext::policies({kAnyPolicy}));
         c.leaf.extensions.push_back(ext::policies({kP1}));
         return c;
       },
       "explicit-policy-unsatisfied", true},
      {"mapping by the next certificate under inhibitPolicyMapping 1, a self-issued one between",
       [] {
         Case c = rolledOver();
         c.pool[0].extensions.push_back(ext::policyConstraints(0, 1));
         c.pool[0].extensions.push_back(ext::policies({kP1}));
         c.pool[1].extensions.push_back(ext::policies({kP1}));
         c.pool[1].extensions.push_back(ext::policyMappings(kP1, kP2));
         c.leaf.extensions.push_back(ext::policies({kP2}));
         return c;
       },
       "", false},
      {"mapping by the next certificate under inhibitPolicyMapping 0",
       [] {
         Case c = rolledOver();
         c.pool[0].extensions.push_back(ext::policyConstraints(0, 0));
         c.pool[0].extensions.push_back(ext::policies({kP1}));
         c.pool[1].extensions.push_back(ext::policies({kP1}));
         c.pool[1].extensions.push_back(ext::policyMappings(kP1, kP2));
         c.leaf.extensions.push_back(ext::policies({kP2}));
         return c;
       },
       "explicit-policy-unsatisfied", true},
      {"mapping from anyPolicy",
       [] {
         Case c = standard();
         c.pool[0].extensions.push_back(ext::policies({kP1}));
         c.pool[0].extensions.push_back(ext::policyMappings(kAnyPolicy, kP1));
         return c;
       },
       "bad-policy-mapping", true},
  };
  return kRows;
}

std::vector<velt::inspect::Certificate> inspectedAll(const std::vector<Spec>& specs) {
  std::vector<velt::inspect::Certificate> out;
  for (const Spec& s : specs) out.push_back(inspected(build(s)));
  return out;
}

TEST(PathRules, EachRowGivesItsVerdict) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.name);
    const Case c = row.make();
    const Result r = velt::verify::verify(inspected(build(c.leaf)), inspectedAll(c.pool),
                                          inspectedAll(c.roots), c.options);
    if (*row.code == '\0') {
      EXPECT_TRUE(r.valid) << (r.reasons.empty() ? "" : r.reasons[0].code + ": " +
                                                            r.reasons[0].message);
      if (row.chainSize) {
        EXPECT_EQ(r.chain.size(), row.chainSize);
      }
    } else {
      // Among the reasons: other candidates tried first give theirs.
      EXPECT_FALSE(r.valid);
      std::string codes;
      for (const auto& reason : r.reasons) codes += reason.code + " ";
      EXPECT_NE(codes.find(std::string(row.code) + " "), std::string::npos) << codes;
    }
  }
}

#ifdef VELT_OPENSSL_PROGRAM
TEST(PathRules, OpensslAgreesWhereItsRulesAreTheSame) {
  auto ders = [](const std::vector<Spec>& specs) {
    std::vector<Bytes> out;
    for (const Spec& s : specs) out.push_back(build(s));
    return out;
  };
  for (const Row& row : rows()) {
    if (!row.opensslAgrees) continue;
    SCOPED_TRACE(row.name);
    const Case c = row.make();
    EXPECT_EQ(opensslAccepts(build(c.leaf), ders(c.pool), ders(c.roots), kAt, c.options.name),
              *row.code == '\0');
  }
}
#endif

}  // namespace
}  // namespace velt::test::chains
