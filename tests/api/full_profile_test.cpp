// The certificates the inspection's full profile reads stay refused by the
// exported functions, with the codes they always gave.
#include <gtest/gtest.h>

#include <memory>

#include "api/api_test_support.h"
#include "support/full_profile_certificates.h"

namespace velt {
namespace testing {
namespace {

TEST(FullProfileCertificates, ExportedFunctionsStillRefuseThem) {
  for (const test::FullProfileCase& row : test::fullProfileCases()) {
    SCOPED_TRACE(row.name);
    auto info = std::make_unique<CertInfoRecord>();
    EXPECT_EQ(VELT_GetCertInfo(row.certificate.data(), size32(row.certificate), info.get()),
              -4007);
    ScopedHandle handle;
    int32_t count = 0;
    EXPECT_EQ(handle.open(row.certificate, &count), -4007);
  }
}

}  // namespace
}  // namespace testing
}  // namespace velt
