/*
 * Reads and writes BOOLEAN and NULL contents at the value's cursors; a refused length leaves
 * cursor and value untouched.
 */
#include "primitives/asn1_scalar.h"

namespace velt {

Asn1Boolean::Asn1Boolean() {
  setTagNumber(1);
  setContentLength(1);
}

const char* Asn1Boolean::render(ByteString& text, int /*indent*/) {
  text.append(value_ ? "TRUE" : "FALSE");
  return text.c_str();
}

int32_t Asn1Boolean::decodeContents(DecodeContext& /*dc*/, Asn1Value* /*context*/) {
  // The length check comes first, so empty contents never reach the read of readCursor_[0].
  if (!contentsAccepted(readCursor_, tag_.length, nullptr)) return kMalformed;
  value_ = readCursor_[0];
  readCursor_ += 1;
  return 0;
}

// A decoded 0x01 goes out as 0x01, not 0xFF.
void Asn1Boolean::encodeContents() { *writeCursor_++ = value_; }

Asn1Null::Asn1Null() {
  setTagNumber(5);
  setContentLength(0);
}

const char* Asn1Null::render(ByteString& text, int /*indent*/) {
  text.append("NULL");
  return text.c_str();
}

int32_t Asn1Null::decodeContents(DecodeContext& /*dc*/, Asn1Value* /*context*/) {
  // Accepted contents are empty, so the cursor stays put.
  return contentsAccepted(readCursor_, tag_.length, nullptr) ? 0 : kMalformed;
}

}  // namespace velt
