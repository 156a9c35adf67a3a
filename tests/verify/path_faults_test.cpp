// One chain (RSA root, P-256 intermediate and leaf) and one fault per row,
// each expecting its reason's code; the rows where openssl verify's rules
// agree are put to it as well.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "openssl_oracle.h"
#include "test_chains.h"
#include "velt/verify.h"

namespace velt::test::chains {
namespace {

using velt::verify::Options;
using velt::verify::Result;

// A table of faults drives the main tests: each row changes a fresh copy of one valid description
// of a chain, which is then built, signed and verified, and the first reason's code is compared
// with the row's. Rows marked for it are also judged by openssl verify as a separate program. The
// rows reach extensions by their index, so they depend on the order in which standardPki lists
// them. The remaining tests check what a reason says about its place in the certificate and which
// objects the resulting chain refers to.
constexpr uint32_t kKeyEncipherment = 1u << 2;
constexpr const char* kClientAuth = "1.3.6.1.5.5.7.3.2";

// One set of keys serves all rows, since making RSA keys for each would be slow. A Spec keeps the
// address of its key and signer, so these must outlive every Pki.
struct Keys {
  Key root = makeKey(KeyType::kRsa);
  Key intermediate = makeKey(KeyType::kEcP256);
  Key leaf = makeKey(KeyType::kEcP256);
  // RSA like the root's key, so a signature made with it has an algorithm that fits and fails only
  // because the key is wrong.
  Key other = makeKey(KeyType::kRsa);
  Key weak = makeKey(KeyType::kRsa, 1024);
  // 2052 bits are 256 octets and 4 bits over. The key is long enough and is refused only for not
  // being a whole number of octets.
  Key oddSize = makeKey(KeyType::kRsa, 2052);
  Key ed25519 = makeKey(KeyType::kEd25519);
};
const Keys& keys() {
  // Made on first use and kept until the program ends, so the addresses that Specs hold stay good.
  // The lambdas in kRows call keys() only when a row runs, not while the table is set up.
  static const Keys k;
  return k;
}

// Descriptions, not encoded certificates. A fault applied here goes into the octets that are
// signed afterwards, so it does not break the signature unless that is the row's purpose.
struct Pki {
  Spec root, intermediate, leaf;
  Options options;
};

Pki standardPki() {
  const Keys& k = keys();
  Pki p;
  p.root = spec(cn("Velt Test Root"), cn("Velt Test Root"), k.root, k.root);
  // The root's extensions by index: 0 basicConstraints, 1 keyUsage, 2 subjectKeyIdentifier.
  p.root.extensions = {ext::basicConstraints(true), ext::keyUsage(kKeyCertSign | kCrlSign),
                       ext::ski(der::hex("01 01"))};
  p.intermediate = spec(cn("Velt Test Intermediate"), cn("Velt Test Root"), k.intermediate, k.root);
  // By index: 0 basicConstraints, 1 keyUsage, 2 subjectKeyIdentifier, 3 authorityKeyIdentifier.
  // pathLen 0 is enough, because the leaf does not count towards it.
  p.intermediate.extensions = {ext::basicConstraints(true, 0), ext::keyUsage(kKeyCertSign),
                               ext::ski(der::hex("02 02")), ext::aki(der::hex("01 01"))};
  p.leaf = spec(cn("leaf.example"), cn("Velt Test Intermediate"), k.leaf, k.intermediate);
  p.leaf.extensions = {ext::keyUsage(kDigitalSignature), ext::eku({kServerAuth}),
                       ext::san({"leaf.example", "*.wild.example"}, {der::hex("C0 00 02 01")}),
                       ext::aki(der::hex("02 02"))};
  // The rows with 250101000000Z as notAfter and 260101000000Z as notBefore need this time to fall
  // within 2025.
  p.options.at = kAt;
  p.options.name = "leaf.example";
  return p;
}

Result run(const Pki& p) {
  // The certificates are temporaries that end with this statement, so callers may read the reasons
  // and the chain's size but must not follow the chain's pointers.
  return velt::verify::verify(inspected(build(p.leaf)), {inspected(build(p.intermediate))},
                              {inspected(build(p.root))}, p.options);
}

#ifdef VELT_OPENSSL_PROGRAM
// openssl verify's verdict on the same chain at the same time.
bool opensslAccepts(const Pki& p) {
  // Only the name is taken from the options. Depth, purpose and required usages do not reach
  // openssl, so a row that is refused because of one of them must not be marked as agreed. The
  // qualifier selects the function of the oracle header over this one of the same name.
  return chains::opensslAccepts(build(p.leaf), {build(p.intermediate)}, {build(p.root)}, kAt,
                                p.options.name);
}
#endif

// openssl verify -policy_check refuses the rows where the path's own
// certificates meet an explicit policy, since it finds no policy at the
// root; RFC 5280 6.1 leaves the anchor out of the policy tree, and so does
// velt: those rows are not put to it.
struct Row {
  const char* name;
  // Gets a fresh Pki for each run, so rows may erase and overwrite freely without touching one
  // another.
  std::function<void(Pki&)> fault;
  const char* code;       // "" for a valid chain
  bool opensslAgrees;     // openssl verify judges the row the same way
};

// Only the first reason is compared, so a fault that trips several checks must name the one
// reported first. Erasing an extension moves the later ones down by one, which matters to a row
// that makes a second change.
const Row kRows[] = {
    {"valid", [](Pki&) {}, "", true},
    {"leaf expired", [](Pki& p) { p.leaf.notAfter = "250101000000Z"; }, "expired", true},
    {"intermediate not yet valid", [](Pki& p) { p.intermediate.notBefore = "260101000000Z"; },
     "not-yet-valid", true},
    {"root expired", [](Pki& p) { p.root.notAfter = "250101000000Z"; }, "expired", true},
    {"leaf signature wrong", [](Pki& p) { p.leaf.corruptSignature = true; }, "bad-signature", true},
    {"intermediate signed by another key", [](Pki& p) { p.intermediate.signer = &keys().other; },
     "bad-signature", true},
    {"intermediate cA false",
     [](Pki& p) { p.intermediate.extensions[0] = ext::basicConstraints(false); }, "not-a-ca", true},
    {"intermediate without basicConstraints",
     [](Pki& p) { p.intermediate.extensions.erase(p.intermediate.extensions.begin()); },
     "not-a-ca", true},
    {"root pathLen 0 above an intermediate",
     [](Pki& p) { p.root.extensions[0] = ext::basicConstraints(true, 0); },
     "path-length-exceeded", true},
    {"intermediate without keyCertSign",
     [](Pki& p) { p.intermediate.extensions[1] = ext::keyUsage(kDigitalSignature); },
     "missing-key-cert-sign", true},
    {"leaf unknown critical extension",
     [](Pki& p) {
       // The extension is refused for being both unknown and critical; the NULL inside plays no
       // part.
       p.leaf.extensions.push_back(der::extension("1.3.6.1.4.1.55555.1", der::boolean(true),
                                                  der::null()));
     },
     "unknown-critical-extension", true},
    {"intermediate unknown critical extension",
     [](Pki& p) {
       // The same fault one place higher, since critical extensions must be understood on a CA
       // too.
       p.intermediate.extensions.push_back(
           der::extension("1.3.6.1.4.1.55555.2", der::boolean(true), der::null()));
     },
     "unknown-critical-extension", true},
    {"leaf duplicate extension",
     [](Pki& p) { p.leaf.extensions.push_back(ext::eku({kServerAuth})); }, "duplicate-extension",
     true},
    {"intermediate policies that do not decode",
     [](Pki& p) {
       // The octets are a SEQUENCE holding the INTEGER 5 where a policy's own SEQUENCE should
       // stand. The outer element is well formed, so the fault shows only when the extension's
       // value is decoded.
       p.intermediate.extensions.push_back(
           der::extension("2.5.29.32", der::boolean(true), der::hex("30 03 02 01 05")));
     },
     "malformed-extension", true},
    {"leaf for clients only", [](Pki& p) { p.leaf.extensions[1] = ext::eku({kClientAuth}); },
     "eku-mismatch", true},
    {"intermediate for clients only",
     [](Pki& p) { p.intermediate.extensions.push_back(ext::eku({kClientAuth})); },
     "issuer-eku-mismatch", true},
    {"leaf with anyExtendedKeyUsage alone", [](Pki& p) { p.leaf.extensions[1] = ext::eku({"2.5.29.37.0"}); },
     "eku-mismatch", false},
    {"intermediate with anyExtendedKeyUsage",
     [](Pki& p) { p.intermediate.extensions.push_back(ext::eku({"2.5.29.37.0"})); }, "", false},
    {"leaf without extKeyUsage",
     [](Pki& p) { p.leaf.extensions.erase(p.leaf.extensions.begin() + 1); }, "", true},
    {"leaf with serverAuth beside anyExtendedKeyUsage",
     [](Pki& p) { p.leaf.extensions[1] = ext::eku({kServerAuth, "2.5.29.37.0"}); }, "", true},
    {"leaf without keyUsage",
     [](Pki& p) { p.leaf.extensions.erase(p.leaf.extensions.begin()); }, "", true},
    {"root for clients only", [](Pki& p) { p.root.extensions.push_back(ext::eku({kClientAuth})); },
     "issuer-eku-mismatch", true},
    {"intermediate extKeyUsage critical",
     [](Pki& p) { p.intermediate.extensions.push_back(ext::eku({kServerAuth}, true)); },
     "extension-criticality", false},
    {"required codeSigning", [](Pki& p) { p.options.requiredEkus = {"1.3.6.1.5.5.7.3.3"}; },
     "eku-mismatch", false},
    {"required keyEncipherment", [](Pki& p) { p.options.requiredKeyUsage = kKeyEncipherment; },
     "key-usage-mismatch", false},
    {"required digitalSignature", [](Pki& p) { p.options.requiredKeyUsage = kDigitalSignature; },
     "", true},
    {"name not in the subjectAltName", [](Pki& p) { p.options.name = "other.example"; },
     "name-mismatch", true},
    {"common name only",
     [](Pki& p) {
       // Index 2 is the subjectAltName. The subject's common name still equals the name asked for,
       // and the refusal shows that it is not used instead.
       p.leaf.extensions.erase(p.leaf.extensions.begin() + 2);
       p.options.name = "leaf.example";
     },
     "missing-extension", false},
    {"no subjectAltName for a client",
     [](Pki& p) {
       p.leaf.extensions.erase(p.leaf.extensions.begin() + 2);
       // Index 1 is still extKeyUsage, because the erased entry came after it. The client purpose
       // is what makes the missing subjectAltName acceptable; the row above lacks it for a server
       // and is refused.
       p.leaf.extensions[1] = ext::eku({kClientAuth});
       p.options.name.reset();
       p.options.purpose = velt::verify::Purpose::kClient;
     },
     "", false},
    {"wildcard one label", [](Pki& p) { p.options.name = "a.wild.example"; }, "", true},
    {"wildcard two labels", [](Pki& p) { p.options.name = "a.b.wild.example"; }, "name-mismatch",
     true},
    {"wildcard no label", [](Pki& p) { p.options.name = "wild.example"; }, "name-mismatch", true},
    {"IP address in iPAddress", [](Pki& p) { p.options.name = "192.0.2.1"; }, "", false},
    {"IP address not listed", [](Pki& p) { p.options.name = "192.0.2.2"; }, "name-mismatch", false},
    {"depth 0 allowed", [](Pki& p) { p.options.maxDepth = 0; }, "max-depth-exceeded", false},
    {"depth 1 allowed", [](Pki& p) { p.options.maxDepth = 1; }, "", true},
    {"leaf is a CA", [](Pki& p) { p.leaf.extensions.push_back(ext::basicConstraints(true)); },
     "leaf-is-ca", false},
    {"leaf's issuer unknown", [](Pki& p) { p.leaf.issuer = cn("Nobody"); }, "no-issuer", true},
    {"permitted DNS subtree holds every name",
     [](Pki& p) { p.intermediate.extensions.push_back(ext::nameConstraints({ext::dnsName("example")})); },
     "", true},
    {"permitted DNS subtree misses the wildcard",
     [](Pki& p) {
       // leaf.example itself is permitted, but *.wild.example in the same subjectAltName is not.
       // Every DNS name of the leaf is held to the constraint, not only the one asked for.
       p.intermediate.extensions.push_back(ext::nameConstraints({ext::dnsName("leaf.example")}));
     },
     "name-constraints-violated", true},
    {"excluded DNS subtree",
     [](Pki& p) {
       // The name asked for is leaf.example, outside the excluded subtree. The wildcard beside it
       // is inside, and that is enough to refuse.
       p.intermediate.extensions.push_back(ext::nameConstraints({}, {ext::dnsName("wild.example")}));
     },
     "name-constraints-violated", true},
    {"excluded name a wildcard stands for",
     [](Pki& p) {
       // No name in the leaf equals a.wild.example, but *.wild.example would match it, so the
       // wildcard is refused. openssl is not asked about this row.
       p.intermediate.extensions.push_back(
           ext::nameConstraints({}, {ext::dnsName("a.wild.example")}));
     },
     "name-constraints-violated", false},
    {"DNS subtree on the root",
     [](Pki& p) { p.root.extensions.push_back(ext::nameConstraints({}, {ext::dnsName("leaf.example")})); },
     "name-constraints-violated", false},
    {"permitted IP subtree",
     [](Pki& p) {
       p.intermediate.extensions.push_back(ext::nameConstraints({ext::ipName("C0 00 02 00 FF FF FF 00")}));
     },
     "", true},
    {"IP outside the permitted subtree",
     [](Pki& p) {
       p.intermediate.extensions.push_back(ext::nameConstraints({ext::ipName("C6 33 64 00 FF FF FF 00")}));
     },
     "name-constraints-violated", true},
    {"permitted directory subtree",
     [](Pki& p) {
       // The leaf's subject is checked as a directory name even though the subjectAltName has
       // none. It equals the base here and so lies within it.
       p.intermediate.extensions.push_back(
           ext::nameConstraints({ext::directoryName(cn("leaf.example"))}));
     },
     "", true},
    {"subject outside the directory subtree",
     [](Pki& p) {
       // The base is an organization, the leaf's subject only a common name, so the subject does
       // not begin with the base.
       p.intermediate.extensions.push_back(ext::nameConstraints(
           {ext::directoryName(der::name({der::rdn({der::attr("2.5.4.10", der::kUtf8, "Other")})}))}));
     },
     "name-constraints-violated", true},
    {"email subtree with no email names",
     [](Pki& p) { p.intermediate.extensions.push_back(ext::nameConstraints({der::tlv(0x81, der::bytes("example"))})); },
     "", true},
    {"subtree with a minimum",
     [](Pki& p) {
       // Tag 0xA0 holds the permitted subtrees and 0x80 the minimum, here 1. RFC 5280 allows only
       // the default of 0, so the constraint is refused as unsupported, although the subtree
       // example would hold the DNS names.
       p.intermediate.extensions.push_back(der::extension(
           "2.5.29.30", der::boolean(true),
           der::seq({der::tlv(0xA0, der::seq({ext::dnsName("example"), der::tlv(0x80, der::hex("01"))}))})));
     },
     "unsupported-name-constraints", false},
    {"explicit policy required, none asserted",
     [](Pki& p) { p.intermediate.extensions.push_back(ext::policyConstraints(0)); },
     "explicit-policy-unsatisfied", true},
    {"explicit policy required beyond the path",
     [](Pki& p) { p.intermediate.extensions.push_back(ext::policyConstraints(5)); }, "", true},
    {"explicit policy met",
     [](Pki& p) {
       // The value 0 requires a policy at once. Intermediate and leaf both assert 7.1, so a policy
       // valid for the whole path remains.
       p.intermediate.extensions.push_back(ext::policyConstraints(0));
       p.intermediate.extensions.push_back(ext::policies({"1.3.6.1.4.1.55555.7.1"}));
       p.leaf.extensions.push_back(ext::policies({"1.3.6.1.4.1.55555.7.1"}));
     },
     "", false},
    {"explicit policy, the leaf's another",
     [](Pki& p) {
       // The intermediate leaves only 7.1 open and the leaf asserts only 7.2, so no policy remains
       // at the leaf.
       p.intermediate.extensions.push_back(ext::policyConstraints(0));
       p.intermediate.extensions.push_back(ext::policies({"1.3.6.1.4.1.55555.7.1"}));
       p.leaf.extensions.push_back(ext::policies({"1.3.6.1.4.1.55555.7.2"}));
     },
     "explicit-policy-unsatisfied", true},
    {"explicit policy through anyPolicy",
     [](Pki& p) {
       // anyPolicy in the intermediate leaves every policy open below it, so the leaf's 7.2 is
       // accepted.
       p.intermediate.extensions.push_back(ext::policyConstraints(0));
       p.intermediate.extensions.push_back(ext::policies({"2.5.29.32.0"}));
       p.leaf.extensions.push_back(ext::policies({"1.3.6.1.4.1.55555.7.2"}));
     },
     "", false},
    {"anyPolicy inhibited below",
     [](Pki& p) {
       // Inhibiting with 0 takes effect below the intermediate. Its own anyPolicy still counts,
       // but the leaf's does not, and the leaf asserts nothing else.
       p.intermediate.extensions.push_back(ext::policyConstraints(0));
       p.intermediate.extensions.push_back(ext::inhibitAnyPolicy(0));
       p.intermediate.extensions.push_back(ext::policies({"2.5.29.32.0"}));
       p.leaf.extensions.push_back(ext::policies({"2.5.29.32.0"}));
     },
     "explicit-policy-unsatisfied", true},
    {"explicit policy through a mapping",
     [](Pki& p) {
       // After the mapping the intermediate's 7.1 expects 7.2 in the next certificate, which is
       // what the leaf asserts.
       p.intermediate.extensions.push_back(ext::policyConstraints(0));
       p.intermediate.extensions.push_back(ext::policies({"1.3.6.1.4.1.55555.7.1"}));
       p.intermediate.extensions.push_back(
           ext::policyMappings("1.3.6.1.4.1.55555.7.1", "1.3.6.1.4.1.55555.7.2"));
       p.leaf.extensions.push_back(ext::policies({"1.3.6.1.4.1.55555.7.2"}));
     },
     "", false},
    {"mapping inhibited only below the certificate that inhibits it",
     [](Pki& p) {
       // The second 0 inhibits mapping, but it is applied after this certificate's own mappings
       // have been processed. The mapping from 7.1 to 7.2 therefore still works, as in the row
       // before.
       p.intermediate.extensions.push_back(ext::policyConstraints(0, 0));
       p.intermediate.extensions.push_back(ext::policies({"1.3.6.1.4.1.55555.7.1"}));
       p.intermediate.extensions.push_back(
           ext::policyMappings("1.3.6.1.4.1.55555.7.1", "1.3.6.1.4.1.55555.7.2"));
       p.leaf.extensions.push_back(ext::policies({"1.3.6.1.4.1.55555.7.2"}));
     },
     "", false},
    {"mapping to anyPolicy",
     [](Pki& p) {
       // No explicit policy is required here, so the refusal comes from the mapping itself and not
       // from a lack of policies.
       p.intermediate.extensions.push_back(ext::policies({"1.3.6.1.4.1.55555.7.1"}));
       p.intermediate.extensions.push_back(ext::policyMappings("1.3.6.1.4.1.55555.7.1", "2.5.29.32.0"));
     },
     "bad-policy-mapping", true},
    {"policies without explicit policy change nothing",
     [](Pki& p) {
       // No policy is common to both, the same mismatch that is refused above once
       // policyConstraints requires a policy.
       p.intermediate.extensions.push_back(ext::policies({"1.3.6.1.4.1.55555.7.1"}));
       p.leaf.extensions.push_back(ext::policies({"1.3.6.1.4.1.55555.7.2"}));
     },
     "", true},
    {"explicit policy required by the leaf itself",
     [](Pki& p) { p.leaf.extensions.push_back(ext::policyConstraints(0)); },
     "explicit-policy-unsatisfied", true},

    // The profile of each place on the path.
    {"intermediate without keyUsage",
     [](Pki& p) { p.intermediate.extensions.erase(p.intermediate.extensions.begin() + 1); },
     "missing-key-cert-sign", false},
    {"root without keyUsage", [](Pki& p) { p.root.extensions.erase(p.root.extensions.begin() + 1); },
     "missing-key-cert-sign", false},
    {"intermediate basicConstraints not critical",
     [](Pki& p) { p.intermediate.extensions[0] = ext::basicConstraints(true, 0, false); },
     "extension-criticality", false},
    {"leaf without authorityKeyIdentifier",
     [](Pki& p) { p.leaf.extensions.erase(p.leaf.extensions.begin() + 3); }, "missing-extension",
     false},
    {"leaf authorityKeyIdentifier critical",
     [](Pki& p) { p.leaf.extensions[3] = ext::aki(der::hex("02 02"), true); },
     "extension-criticality", false},
    {"intermediate authorityKeyIdentifier with issuer and serial",
     [](Pki& p) {
       // Tags 0x80, 0xA1 and 0x82 are the key identifier, the issuer's name and its serial. The
       // key identifier is the right one, so the two further fields cause the refusal.
       p.intermediate.extensions[3] = der::extension(
           "2.5.29.35", {},
           der::seq({der::tlv(0x80, der::hex("01 01")),
                     der::tlv(0xA1, ext::directoryName(cn("Velt Test Root"))),
                     der::tlv(0x82, der::hex("01"))}));
     },
     "bad-authority-key-identifier", false},
    {"leaf extKeyUsage critical", [](Pki& p) { p.leaf.extensions[1] = ext::eku({kServerAuth}, true); },
     "extension-criticality", false},
    {"leaf asserting keyCertSign",
     [](Pki& p) { p.leaf.extensions[0] = ext::keyUsage(kDigitalSignature | kKeyCertSign); },
     "leaf-is-ca", false},
    {"leaf with name constraints",
     [](Pki& p) { p.leaf.extensions.push_back(ext::nameConstraints({ext::dnsName("example")})); },
     "extension-not-allowed", false},
    {"critical subjectAltName beside a subject",
     [](Pki& p) {
       // leaf.example stays in the list, so the name check still passes and only the critical flag
       // is at fault.
       p.leaf.extensions[2] = ext::san({"leaf.example"}, {}, true);
     },
     "extension-criticality", false},
    {"empty subject, subjectAltName not critical",
     [](Pki& p) { p.leaf.subject = der::name({}); }, "extension-criticality", false},
    {"empty subject, critical subjectAltName",
     [](Pki& p) {
       // With no subject the subjectAltName alone identifies the leaf, so it must be critical. The
       // row before has the empty subject without the flag and is refused.
       p.leaf.subject = der::name({});
       p.leaf.extensions[2] = ext::san({"leaf.example"}, {}, true);
     },
     "", true},
    {"subjectAltName without names",
     [](Pki& p) {
       // The extension is present but its list is empty. The name is dropped from the options so
       // that a name mismatch cannot be the reason.
       p.leaf.extensions[2] = der::extension("2.5.29.17", {}, der::seq({}));
       p.options.name.reset();
     },
     "malformed-extension", false},
    {"empty name constraints",
     [](Pki& p) {
       // A SEQUENCE with neither permitted nor excluded subtrees, which RFC 5280 does not allow.
       p.intermediate.extensions.push_back(der::extension("2.5.29.30", der::boolean(true), der::seq({})));
     },
     "malformed-extension", false},
    {"serial of twenty octets with its sign octet",
     [](Pki& p) { p.leaf.serialOctets = der::hex("00 80 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13"); },
     "", true},
    {"serial of twenty-one octets",
     [](Pki& p) { p.leaf.serialOctets = der::hex("01 80 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13"); },
     "bad-serial-number", false},
    {"negative serial", [](Pki& p) { p.intermediate.serialOctets = der::hex("FF 01"); },
     "bad-serial-number", false},
    {"GeneralizedTime before 2050", [](Pki& p) { p.leaf.notAfter = "20300101000000Z"; },
     "bad-time-encoding", false},
    {"GeneralizedTime from 2050", [](Pki& p) { p.root.notAfter = "20500101000000Z"; }, "", true},
    {"UTCTime without seconds", [](Pki& p) { p.leaf.notBefore = "2401010000Z"; }, "bad-time-encoding",
     false},
    {"UTCTime with an offset", [](Pki& p) { p.leaf.notBefore = "240101000000+0100"; },
     "bad-time-encoding", false},
    {"leaf RSA key of 1024 bits", [](Pki& p) { p.leaf.key = &keys().weak; }, "weak-key", false},
    {"leaf RSA key of 2052 bits, no whole octets", [](Pki& p) { p.leaf.key = &keys().oddSize; },
     "weak-key", false},
    {"leaf with an Ed25519 key", [](Pki& p) { p.leaf.key = &keys().ed25519; }, "unsupported-key",
     false},
    {"root with an RSA key of 1024 bits",
     [](Pki& p) {
       // All three must change together. With only the root's key replaced, the signatures of root
       // and intermediate would no longer fit it, and the row would not be about the key's size
       // alone.
       p.root.key = &keys().weak;
       p.root.signer = &keys().weak;
       p.intermediate.signer = &keys().weak;
     },
     "weak-key", false},
    {"intermediate with an Ed25519 key",
     [](Pki& p) {
       // The leaf is signed with the new key to keep the chain consistent. The first reason is
       // therefore the algorithm of the leaf's signature, where an Ed25519 key in the leaf itself
       // gives unsupported-key.
       p.intermediate.key = &keys().ed25519;
       p.leaf.signer = &keys().ed25519;
     },
     "unsupported-signature-algorithm", false},
};

// The scoped trace puts the row's name on each failure. A failed ASSERT ends the whole test, so
// the rows after it do not run.
TEST(PathFaults, EachRowGivesItsReason) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Pki p = standardPki();
    row.fault(p);
    const Result r = run(p);
    if (*row.code == '\0') {
      EXPECT_TRUE(r.valid) << (r.reasons.empty() ? "" : r.reasons[0].code + ": " +
                                                            r.reasons[0].message);
      EXPECT_EQ(r.chain.size(), 3u);
      // A valid result carries no reasons, not even from candidates tried on the way.
      EXPECT_TRUE(r.reasons.empty());
    } else {
      EXPECT_FALSE(r.valid);
      // Must stop here when there are no reasons, since the next lines read the first one.
      ASSERT_FALSE(r.reasons.empty());
      EXPECT_EQ(r.reasons[0].code, row.code) << r.reasons[0].message;
      EXPECT_EQ(r.reasons[0].certificate.size(), 64u);
    }
  }
}

#ifdef VELT_OPENSSL_PROGRAM
// openssl gives only a verdict, so acceptance and refusal are compared but not the cause. The
// program is started once for each agreed row, and the files it reads are overwritten each time,
// so the rows must run one after another.
TEST(PathFaults, OpensslAgreesWhereItsRulesAreTheSame) {
  for (const Row& row : kRows) {
    if (!row.opensslAgrees) continue;
    SCOPED_TRACE(row.name);
    Pki p = standardPki();
    row.fault(p);
    EXPECT_EQ(opensslAccepts(p), *row.code == '\0');
  }
}
#endif

TEST(PathFaults, ReasonNamesTheCertificateAtFault) {
  Pki p = standardPki();
  // The fault lies in the middle of the chain, and exactly one reason must come of it, with the
  // path to the field inside that certificate.
  p.intermediate.notAfter = "250101000000Z";
  const Result r = run(p);
  ASSERT_EQ(r.reasons.size(), 1u);
  EXPECT_EQ(r.reasons[0].certificate.size(), 64u);
  EXPECT_EQ(r.reasons[0].path, "tbsCertificate.validity.notAfter");
}

// Each reason's offset is where its component begins in the leaf: the
// element's identifier octet there, and the element itself where the
// model holds its octets.
TEST(PathFaults, ReasonsCarryTheComponentsOffsets) {
  struct Row {
    const char* name;
    std::function<void(Pki&)> fault;
    const char* path;
    // The DER tag expected at the offset: 0x17 UTCTime, 0x03 BIT STRING, 0x30 SEQUENCE, 0x02
    // INTEGER.
    uint8_t identifier;
  };
  // All faults show in the leaf, since the offsets are looked up in the leaf's octets. The serial
  // 80 is a negative INTEGER, and index 1 of the extensions is extKeyUsage.
  const Row rows[] = {
      {"expired", [](Pki& p) { p.leaf.notAfter = "250101000000Z"; },
       "tbsCertificate.validity.notAfter", 0x17},
      {"not yet valid", [](Pki& p) { p.leaf.notBefore = "260101000000Z"; },
       "tbsCertificate.validity.notBefore", 0x17},
      {"bad signature", [](Pki& p) { p.leaf.corruptSignature = true; }, "signatureValue", 0x03},
      {"no issuer", [](Pki& p) { p.leaf.issuer = cn("Nobody"); }, "tbsCertificate.issuer", 0x30},
      {"serial", [](Pki& p) { p.leaf.serialOctets = der::hex("80"); },
       "tbsCertificate.serialNumber", 0x02},
      {"weak key", [](Pki& p) { p.leaf.key = &keys().weak; },
       "tbsCertificate.subjectPublicKeyInfo", 0x30},
      {"extension", [](Pki& p) { p.leaf.extensions[1] = ext::eku({kClientAuth}); },
       "tbsCertificate.extensions[1]", 0x30},
      {"subject under a directory constraint",
       [](Pki& p) {
         // The constraint sits in the intermediate, but the reason points at the leaf's subject,
         // the part that violates it.
         p.intermediate.extensions.push_back(ext::nameConstraints(
             {ext::directoryName(der::name({der::rdn({der::attr("2.5.4.10", der::kUtf8, "O")})}))}));
       },
       "tbsCertificate.subject", 0x30},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Pki p = standardPki();
    row.fault(p);
    // Kept in a variable because the offset has a meaning only in these very octets; building the
    // leaf again could sign it differently.
    const velt::inspect::Certificate leaf = inspected(build(p.leaf));
    const Result r = velt::verify::verify(leaf, {inspected(build(p.intermediate))},
                                          {inspected(build(p.root))}, p.options);
    ASSERT_FALSE(r.reasons.empty());
    EXPECT_EQ(r.reasons[0].path, row.path);
    // Offset 0 is the start of the whole certificate, so a component must lie beyond it. Both
    // bounds are asserted before the offset is used as an index.
    ASSERT_GT(r.reasons[0].offset, 0);
    ASSERT_LT(static_cast<size_t>(r.reasons[0].offset), leaf.der.size());
    EXPECT_EQ(leaf.der[static_cast<size_t>(r.reasons[0].offset)], row.identifier);
    // 0x30 begins many elements, so the tag alone proves little. The octet after it, the length,
    // must also agree with the issuer's own encoding. Comparing with a std::string compares the
    // text and not the pointers.
    if (row.path == std::string("tbsCertificate.issuer")) {
      EXPECT_EQ(leaf.der[static_cast<size_t>(r.reasons[0].offset) + 1], leaf.issuer.der[1]);
    }
    if (row.path == std::string("tbsCertificate.extensions[1]")) {
      // The parsed model records where each extension begins, so the exact offset can be compared
      // here.
      EXPECT_EQ(r.reasons[0].offset, leaf.extensions[1].offset);
    }
  }
}

TEST(PathFaults, ChainPointsAtTheCertificatesGiven) {
  const Pki p = standardPki();
  // All three are named and outlive the result, so the addresses in the chain can be compared. The
  // order is leaf, intermediate, root.
  const velt::inspect::Certificate leaf = inspected(build(p.leaf));
  const std::vector<velt::inspect::Certificate> intermediates{inspected(build(p.intermediate))};
  const std::vector<velt::inspect::Certificate> roots{inspected(build(p.root))};
  const Result valid = velt::verify::verify(leaf, intermediates, roots, p.options);
  ASSERT_TRUE(valid.valid);
  ASSERT_EQ(valid.chain.size(), 3u);
  EXPECT_EQ(valid.chain[0], &leaf);
  EXPECT_EQ(valid.chain[1], &intermediates[0]);
  EXPECT_EQ(valid.chain[2], &roots[0]);
}

TEST(PathFaults, SharedChainOutlivesTheListsGiven) {
  const Pki p = standardPki();
  using velt::verify::SharedCertificate;
  // Each call makes a new object, so two calls with one Spec give two addresses.
  auto held = [](const Spec& s) {
    return std::make_shared<const velt::inspect::Certificate>(inspected(build(s)));
  };
  velt::verify::SharedResult r;
  // A bare address for the comparison after the block. It keeps nothing alive, so the result must
  // do that.
  const velt::inspect::Certificate* intermediateGiven = nullptr;
  {
    const SharedCertificate leaf = held(p.leaf);
    // The intermediate twice (the second copy passed over) and a stranger.
    const std::vector<SharedCertificate> intermediates{held(p.intermediate), held(p.intermediate),
                                                       held(p.root)};
    intermediateGiven = intermediates[0].get();
    // The list with the root is a temporary and is gone after this statement; the other lists go
    // at the closing brace.
    r = velt::verify::verify(leaf, intermediates, {held(p.root)}, p.options);
  }
  ASSERT_TRUE(r.valid);
  ASSERT_EQ(r.chain.size(), 3u);
  // The first of the two copies is the one used.
  EXPECT_EQ(r.chain[1].get(), intermediateGiven);
  // Reading through the chain is the point: the certificates exist now only because the result
  // shares their ownership.
  EXPECT_EQ(r.chain[0]->subject.rfc4514, "CN=leaf.example");
  EXPECT_EQ(r.chain[2]->subject.rfc4514, "CN=Velt Test Root");
  // One owner means that the result alone holds the root, with no further reference left from the
  // search.
  EXPECT_EQ(r.chain[2].use_count(), 1);

  Pki expired = standardPki();
  expired.leaf.notAfter = "250101000000Z";
  // The shared form refuses in the same way: one reason, and an empty chain that keeps no
  // certificate alive.
  const auto bad = velt::verify::verify(held(expired.leaf), {held(expired.intermediate)},
                                        {held(expired.root)}, expired.options);
  EXPECT_FALSE(bad.valid);
  EXPECT_TRUE(bad.chain.empty());
  ASSERT_EQ(bad.reasons.size(), 1u);
  EXPECT_EQ(bad.reasons[0].code, "expired");
}

}  // namespace
}  // namespace velt::test::chains
