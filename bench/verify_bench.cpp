// The cost of validating a three-certificate chain (P-256 root,
// intermediate and leaf, with a name) beside the cost of its two signature
// checks alone: what path building and the checks add. The certificates
// are inspected once, outside the timing.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "verify/path_checks.h"
#include "verify/signature.h"
#include "verify/test_chains.h"
#include "velt/verify.h"

namespace {

using namespace velt::test::chains;
using Clock = std::chrono::steady_clock;

double nanosecondsPer(int rounds, const std::function<void()>& work) {
  const auto start = Clock::now();
  for (int i = 0; i < rounds; ++i) work();
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / rounds;
}

bool verifyOne(const velt::inspect::Certificate& child, const velt::inspect::Certificate& issuer) {
  const unsigned char* p = issuer.der.data() + issuer.subjectPublicKeyInfo.der.offset;
  EVP_PKEY* key = d2i_PUBKEY(nullptr, &p, issuer.subjectPublicKeyInfo.der.size);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestVerifyInit_ex(ctx, nullptr, "SHA256", nullptr, nullptr, key, nullptr);
  const int ok = EVP_DigestVerify(ctx, child.signatureValue.data(), child.signatureValue.size(),
                                  child.der.data() + child.tbs.offset, child.tbs.size);
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(key);
  return ok == 1;
}

}  // namespace

// velt_bench_verify [ROUNDS [SITTINGS]]: fewer for a run under callgrind.
int main(int argc, char** argv) {
  const Key rootKey = makeKey(KeyType::kEcP256);
  const Key intermediateKey = makeKey(KeyType::kEcP256);
  const Key leafKey = makeKey(KeyType::kEcP256);
  Spec root = spec(cn("Bench Root"), cn("Bench Root"), rootKey, rootKey);
  root.extensions = {ext::basicConstraints(true), ext::keyUsage(1u << 5)};
  Spec intermediate = spec(cn("Bench Intermediate"), cn("Bench Root"), intermediateKey, rootKey);
  intermediate.extensions = {ext::basicConstraints(true, 0), ext::keyUsage(1u << 5)};
  Spec leaf = spec(cn("bench.example"), cn("Bench Intermediate"), leafKey, intermediateKey);
  leaf.extensions = {ext::keyUsage(1), ext::eku({"1.3.6.1.5.5.7.3.1"}), ext::san({"bench.example"}),
                     ext::aki(velt::test::der::hex("01"))};
  const auto r = inspected(build(root));
  const auto i = inspected(build(intermediate));
  const auto l = inspected(build(leaf));
  // The same three held in shared ownership, for the form whose chain owns
  // its certificates: no list copies.
  const velt::verify::SharedCertificate sl = std::make_shared<const velt::inspect::Certificate>(l);
  const std::vector<velt::verify::SharedCertificate> si{
      std::make_shared<const velt::inspect::Certificate>(i)};
  const std::vector<velt::verify::SharedCertificate> sr{
      std::make_shared<const velt::inspect::Certificate>(r)};
  velt::verify::Options options;
  options.at = 1748736000;
  options.name = "bench.example";

  // Alternating rounds of each, so that the machine's load and clock
  // weigh on both alike; the least of each kept.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  const int sittings = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  bool ok = true;
  double whole = 1e18;
  double signatures = 1e18;
  double copies = 1e18;
  double shared = 1e18;
  double checks = 1e18;
  double verifierSignatures = 1e18;
  const std::vector<const velt::inspect::Certificate*> path{&l, &i, &r};
  for (int sitting = 0; sitting < sittings; ++sitting) {
    whole = std::min(whole, nanosecondsPer(rounds, [&] {
      ok = velt::verify::verify(l, {i}, {r}, options).valid && ok;
    }));
    shared = std::min(shared, nanosecondsPer(rounds, [&] {
      ok = velt::verify::verify(sl, si, sr, options).valid && ok;
    }));
    // The path's checks alone, its signatures aside (path_checks.h).
    checks = std::min(checks, nanosecondsPer(rounds, [&] {
      ok = !velt::verify::checkPath(path, options, *options.at) && ok;
    }));
    // The verifier's own two signature checks (signature.h).
    verifierSignatures = std::min(verifierSignatures, nanosecondsPer(rounds, [&] {
      const auto rules = velt::verify::SignatureRules::kPath;
      ok = velt::verify::checkSignature(l, i, rules).empty() &&
           velt::verify::checkSignature(i, r, rules).empty() && ok;
    }));
    signatures = std::min(signatures, nanosecondsPer(rounds, [&] {
      ok = verifyOne(l, i) && verifyOne(i, r) && ok;
    }));
    // The copies the call above makes of the model: the two lists built
    // for it (the chain it gives back points at its inputs).
    copies = std::min(copies, nanosecondsPer(rounds, [&] {
      std::vector<velt::inspect::Certificate> intermediates{i};
      std::vector<velt::inspect::Certificate> roots{r};
      ok = intermediates.size() + roots.size() == 2 && ok;
    }));
  }
  std::printf("verify, three certificates: %.2f us\n", whole / 1000);
  std::printf("its two signature checks alone: %.2f us\n", signatures / 1000);
  std::printf("beyond the signatures: %.2f us\n", (whole - signatures) / 1000);
  std::printf("of which the lists' copies of the model: %.2f us\n", copies / 1000);
  std::printf("the shared form, three certificates: %.2f us\n", shared / 1000);
  std::printf("the path's checks alone, signatures aside: %.2f us\n", checks / 1000);
  std::printf("the verifier's two signature checks: %.2f us\n", verifierSignatures / 1000);
  std::printf("beyond the signatures: %.2f us\n", (shared - signatures) / 1000);
  return ok ? 0 : 1;
}
