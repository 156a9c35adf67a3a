// Every extension of every certificate of the system's CA store and of the
// generated corpus that the inspection knows decodes into the model without
// an error: the extension types read what issuers actually write.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "inspect/extension_inspector.h"
#include "inspect/value_text.h"
#include "support/test_files.h"
#include "types/x509/certificate.h"

namespace velt {
namespace {

using test::CorpusCertificate;

// The number of values decoded per extension identifier.
std::map<std::string, int> inspectAll(const std::vector<CorpusCertificate>& certificates) {
  std::map<std::string, int> decoded;
  for (const CorpusCertificate& c : certificates) {
    SCOPED_TRACE(c.origin);
    Certificate cert;
    if (cert.decode(c.der.data(), static_cast<int32_t>(c.der.size()), nullptr, kFormatBinary) != 0)
      continue;  // the round-trip test reports those
    for (size_t i = 0; i < cert.extensionCount(); ++i) {
      const velt::Extension* tree = cert.extensionList()->at(i);
      inspect::Extension e;
      e.oid = tree->extnID.dottedText();
      const uint8_t* value = tree->extnValue.contents();
      e.der.assign(value, value + tree->extnValue.contentLength());
      inspect::inspectExtensionValue(e);
      EXPECT_FALSE(e.error.has_value()) << e.oid << ": " << *e.error;
      if (inspect::isKnownExtension(e.oid)) {
        EXPECT_FALSE(std::holds_alternative<std::monostate>(e.value)) << e.oid;
        ++decoded[e.oid];
      }
    }
  }
  return decoded;
}

TEST(ExtensionInspectionCorpusTest, KnownExtensionsDecode) {
  const std::vector<CorpusCertificate> store = test::caStoreCertificates(VELT_CA_STORE_DIR);
  const std::vector<CorpusCertificate> generated = test::generatedCertificates(VELT_CORPUS_DIR);
  ASSERT_FALSE(store.empty()) << "no certificates in " << VELT_CA_STORE_DIR;
  for (const auto& [oid, count] : inspectAll(store)) std::printf("CA store %s: %d\n", oid.c_str(), count);
  for (const auto& [oid, count] : inspectAll(generated))
    std::printf("generated %s: %d\n", oid.c_str(), count);
}

}  // namespace
}  // namespace velt
