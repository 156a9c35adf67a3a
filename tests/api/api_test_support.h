// Helpers of the tests of the exported functions: a handle that releases
// itself, certificates built around given extensions, and record
// comparisons. Only the public header is used: these tests see the library as
// its callers do.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "support/certificate_builder.h"
#include "velt.h"

namespace velt {
namespace testing {

namespace der = test::der;
using der::Bytes;

inline int32_t size32(const Bytes& b) { return static_cast<int32_t>(b.size()); }

// A handle from VELT_GetCertExtInit, released with the object.
class ScopedHandle {
 public:
  ScopedHandle() = default;
  ~ScopedHandle() { VELT_GetCertExtFinal(handle_); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  int32_t open(const Bytes& certificate, int32_t* count = nullptr) {
    VELT_GetCertExtFinal(handle_);
    handle_ = nullptr;
    return VELT_GetCertExtInit(certificate.data(), size32(certificate), count, &handle_);
  }
  CertExtHandle* get() const { return handle_; }

 private:
  CertExtHandle* handle_ = nullptr;
};

// The default test certificate with exactly these extensions.
inline Bytes certificateWith(std::initializer_list<Bytes> extensionList) {
  der::CertificateParts parts;
  parts.extensions = der::extensions(extensionList);
  return parts.build();
}

// The default test certificate with one key usage extension of this value.
inline Bytes certificateWithKeyUsage(const Bytes& value) {
  return certificateWith({der::extension("2.5.29.15", der::boolean(true), value)});
}

// A record on the heap, every byte set to fill.
inline std::unique_ptr<CertInfoRecord> newRecord(uint8_t fill = 0) {
  auto record = std::make_unique<CertInfoRecord>();
  std::memset(record.get(), fill, sizeof(CertInfoRecord));
  return record;
}

inline bool allBytesAre(const void* p, size_t n, uint8_t value) {
  const auto* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i] != value) return false;
  return true;
}

// A zero-filled field holding exactly text: the text, its terminating zero
// and zeros to the end.
inline ::testing::AssertionResult fieldHolds(const char* field, size_t size,
                                             const std::string& text) {
  if (text.size() >= size) return ::testing::AssertionFailure() << "text longer than field";
  if (std::memcmp(field, text.data(), text.size()) != 0) {
    const void* end = std::memchr(field, 0, size);
    const size_t n = end ? static_cast<size_t>(static_cast<const char*>(end) - field) : size;
    return ::testing::AssertionFailure()
           << "field holds \"" << std::string(field, n) << "\", expected \"" << text << "\"";
  }
  if (!allBytesAre(field + text.size(), size - text.size(), 0))
    return ::testing::AssertionFailure() << "bytes after the text are not all zero";
  return ::testing::AssertionSuccess();
}

#define EXPECT_FIELD(field, text) \
  EXPECT_TRUE(::velt::testing::fieldHolds((field), sizeof(field), (text)))

}  // namespace testing
}  // namespace velt
