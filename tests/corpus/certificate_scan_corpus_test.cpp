// The certificate scan on every certificate of the system's CA store and of
// the generated corpus: where it vouches, the tree agrees field by field;
// and it vouches for every certificate whose shape it follows, so that a
// refusal is always one of the shapes the scan leaves to the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scan_agreement.h"
#include "support/test_files.h"
#include "types/algorithms/algorithm_identifier.h"
#include "types/x509/attribute_value_factory.h"
#include "types/x509/certificate.h"

namespace velt {
namespace {

using test::CorpusCertificate;

// Why the scan leaves a decoded, DER-encoded certificate to the tree, or ""
// when it has no reason to: an algorithm with parameters it refuses, or an
// attribute whose value is not a DirectoryString. Parameters of a type of
// their own are decided by the tree's decoder inside the scan, so they are
// no reason.
std::string refusalReason(const Certificate& cert) {
  auto algorithm = [](const char* field, const AlgorithmIdentifier& a) -> std::string {
    const Asn1ObjectId& id = a.type();
    if (!id.isCanonical()) return std::string(field) + " identifier not in the shortest form";
    if (!a.parameters().isPresent() || !a.parameters().inner()) return "";
    switch (algorithmParameterShape(id.contents(), id.contentLength())) {
      case ParameterShape::kRefused:
        return std::string(field) + " " + id.dashedText() + " with parameters it refuses";
      default:
        return "";
    }
  };
  auto name = [](const char* field, const Name& n) -> std::string {
    for (size_t r = 0; r < n.rdnSequence.count(); ++r) {
      const RelativeDistinguishedName* rdn = n.rdnSequence.at(r);
      for (size_t a = 0; a < rdn->count(); ++a) {
        const Asn1ObjectId& type = rdn->at(a)->type();
        if (!type.isCanonical()) return std::string(field) + " attribute type not shortest";
        if (!attributeTakesDirectoryString(type.contents(), type.contentLength()))
          return std::string(field) + " attribute " + type.dashedText() + " of a type of its own";
      }
    }
    return "";
  };
  const TBSCertificate& tbs = cert.tbsCertificate;
  for (const std::string& reason :
       {algorithm("signature", tbs.signature), name("issuer", tbs.issuer),
        name("subject", tbs.subject), algorithm("key", tbs.subjectPublicKeyInfo.algorithm),
        algorithm("outer signature", cert.algorithm)})
    if (!reason.empty()) return reason;
  return "";
}

// Checks every certificate; returns how many the scan refused.
size_t checkCorpus(const std::vector<CorpusCertificate>& certificates) {
  size_t refused = 0;
  for (const CorpusCertificate& c : certificates) {
    SCOPED_TRACE(c.origin);
    const test::ScanAgreement a =
        test::checkScanAgainstTree(c.der.data(), static_cast<int32_t>(c.der.size()));
    EXPECT_EQ(a.disagreement, "");
    if (a.vouched) continue;
    ++refused;
    Certificate cert;
    if (cert.decode(c.der.data(), static_cast<int32_t>(c.der.size()), nullptr, kFormatBinary) != 0)
      continue;  // the round trip test reports it
    const std::string reason = refusalReason(cert);
    EXPECT_NE(reason, "") << "the scan refuses a certificate of a shape it follows";
    std::printf("scan refuses %s: %s\n", c.origin.c_str(), reason.c_str());
  }
  return refused;
}

TEST(CertificateScanCorpusTest, CaStoreAndGeneratedCorpus) {
  const std::vector<CorpusCertificate> store = test::caStoreCertificates(VELT_CA_STORE_DIR);
  const std::vector<CorpusCertificate> generated = test::generatedCertificates(VELT_CORPUS_DIR);
  ASSERT_FALSE(store.empty()) << "no certificates in " << VELT_CA_STORE_DIR;
  ASSERT_FALSE(generated.empty()) << "no certificates in " << VELT_CORPUS_DIR;
  size_t refused = 0;
  {
    SCOPED_TRACE("CA store");
    refused = checkCorpus(store);
    std::printf("CA store: the scan vouched for %zu of %zu\n", store.size() - refused,
                store.size());
  }
  {
    SCOPED_TRACE("generated corpus");
    refused = checkCorpus(generated);
    std::printf("generated corpus: the scan vouched for %zu of %zu\n", generated.size() - refused,
                generated.size());
  }
}

}  // namespace
}  // namespace velt
