// BOOLEAN and NULL: the two primitives that keep no run of content octets.
#pragma once

#include "runtime/asn1_value.h"
#include "runtime/decode_profile.h"

namespace velt {

class Asn1Boolean : public Asn1Value {
 public:
  static constexpr uint8_t kIdentifier = 0x01;
  // The content rule, for the tree's decode and the in-place walk alike:
  // exactly one octet, in either profile.
  static bool contentsAccepted(const uint8_t* /*octets*/, int32_t n, int32_t* /*note*/,
                               DecodeOptions /*options*/ = {}) {
    return n == 1;
  }
  Asn1Boolean();
  const char* render(ByteString& text, int indent) override;
  [[nodiscard]] int32_t decodeContents(DecodeContext& dc, Asn1Value* context) override;
  void encodeContents() override;

  // The content octet exactly as decoded: any non-zero octet is TRUE.
  uint8_t value() const { return value_; }
  void setValue(bool b) { value_ = b ? 0xFF : 0x00; }
  bool isTrue() const { return value_ != 0; }

 private:
  uint8_t value_ = 0;
};

class Asn1Null : public Asn1Value {
 public:
  static constexpr uint8_t kIdentifier = 0x05;
  // The content rule, for the tree's decode and the in-place walk alike:
  // no octets, in either profile.
  static bool contentsAccepted(const uint8_t* /*octets*/, int32_t n, int32_t* /*note*/,
                               DecodeOptions /*options*/ = {}) {
    return n == 0;
  }
  Asn1Null();
  const char* render(ByteString& text, int indent) override;
  [[nodiscard]] int32_t decodeContents(DecodeContext& dc, Asn1Value* context) override;
  void encodeContents() override {}
};

}  // namespace velt
