// Decoders of the key usage and basic constraints extensions of a handle's
// certificate, read from the handle's views of their values by the tree's
// own rules: key usage by the BIT STRING's, basic constraints by the layout
// walk over its component table (the tree decodes what the walk leaves).
// Each answer is worked out once per handle and kept there.
#include <cstring>
#include <new>

#include "api/cert_ext_handle.h"
#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "runtime/asn1_cursor.h"
#include "runtime/layout_walk.h"
#include "types/x509/certificate.h"
#include "types/x509/general_name.h"
#include "velt.h"

namespace {

// Where the element that value's own header check (Asn1Value::readHeader)
// accepts at data lies: the same tests in the same order, the class, form
// and number against the value's tag and the header through the one
// cursor, so that a view is read as decoding the value would read it.
// Octets after the element are left, as decoding leaves them.
bool elementAccepted(const velt::Asn1Value& value, const uint8_t* data, int32_t size,
                     velt::OctetSpan* contents) {
  if (size <= 0 || value.tagRulesOut(data[0])) return false;
  velt::ParsedHeader header;
  if (!velt::Asn1Cursor(data, size).peekElement(&header)) return false;
  if (header.number != value.tagNumber()) return false;
  *contents = velt::OctetSpan{data + header.headerSize, header.length};
  return true;
}

// KeyUsage ::= BIT STRING, as KeyUsageBits decodes it: the element its
// header check accepts (a BIT STRING takes any contents), then at least the
// unused-bits octet, which a BIT STRING without it lacks. The bits are
// those of Asn1BitString's own rules, applied to the view.
void answerKeyUsage(CertExtHandle* handle) {
  CertExtHandle::KeyUsageAnswer& answer = handle->keyUsage;
  answer.status = velt::kExtensionAbsent;
  // The type's tag, read from a value of it made once.
  static const velt::KeyUsageBits prototype;
  const velt::ExtensionRecord* e = handle->findExtension(velt::kIdKeyUsage);
  velt::OctetSpan bits;
  if (e && elementAccepted(prototype, e->value, e->valueSize, &bits) && bits.size >= 1) {
    answer.status = 0;
    answer.usage = velt::Asn1BitString::bitsAsIntOf(bits.data, bits.size);
    answer.raw = bits.data + 1;
    answer.rawLength = bits.size - 1;
  }
  // Known only once worked out: a look-up that ran out of memory is tried
  // again on the next call.
  answer.known = true;
}

const CertExtHandle::KeyUsageAnswer& keyUsageOf(CertExtHandle* handle) {
  if (!handle->keyUsage.known) answerKeyUsage(handle);
  return handle->keyUsage;
}

int32_t keyUsage(CertExtHandle* handle, int32_t* usage) {
  if (!handle || !usage) return velt::kNullArgument;
  const CertExtHandle::KeyUsageAnswer& answer = keyUsageOf(handle);
  if (answer.status != 0) return answer.status;
  *usage = answer.usage;
  return 0;
}

int32_t rawKeyUsage(CertExtHandle* handle, unsigned char* buffer, int32_t* bufferLength) {
  if (!handle || !bufferLength) return velt::kNullArgument;
  const CertExtHandle::KeyUsageAnswer& answer = keyUsageOf(handle);
  if (answer.status != 0) return answer.status;
  const int32_t n = answer.rawLength;
  const int32_t room = *bufferLength;
  *bufferLength = n;
  if (!buffer) return 0;
  if (static_cast<uint32_t>(room) < static_cast<uint32_t>(n)) return velt::kBufferTooSmall;
  if (n > 0) std::memcpy(buffer, answer.raw, static_cast<size_t>(n));
  return 0;
}

// Where the layout walk found BasicConstraints's components, read by the
// tree's own rules for them: cA is its content octet (non-zero is TRUE), the
// path length Asn1Integer's value of its contents; an absent one keeps the
// tree's preset (FALSE, 0).
struct ConstraintsRecorder : velt::RecordsNothing {
  using RecordsNothing::at;
  void at(velt::MemberTag<&velt::BasicConstraints::cA>, const velt::WalkElement& e) {
    record.cA = e.contents.data[0] != 0 ? 1 : 0;  // one octet: the BOOLEAN's rule
  }
  void at(velt::MemberTag<&velt::BasicConstraints::pathLenConstraint>,
          const velt::WalkElement& e) {
    record.pathLength = velt::Asn1Integer::toIntOf(e.contents.data, e.contents.size);
  }
  BasicConstraintsRecord record{0, 0};
};

// BasicConstraints read from the view by the walk over its component
// table, where the walk vouches (the tree would decode the same components
// from the same octets); decoded into its tree type otherwise (octets after
// the element, headers the walk does not follow, or a refusal).
void answerBasicConstraints(CertExtHandle* handle) {
  CertExtHandle::BasicConstraintsAnswer& answer = handle->basicConstraints;
  answer.status = velt::kExtensionAbsent;
  const velt::ExtensionRecord* e = handle->findExtension(velt::kIdBasicConstraints);
  if (e) {
    ConstraintsRecorder recorder;
    if (velt::walkLayout<velt::BasicConstraints>(e->valueSpan(), recorder, velt::kRecordProfile)) {
      answer.record = recorder.record;
      answer.status = 0;
    } else {
      velt::BasicConstraints value;
      if (value.decode(e->value, e->valueSize, nullptr, velt::kFormatBinary) == 0) {
        answer.record.cA = value.cA.value() != 0 ? 1 : 0;
        answer.record.pathLength = value.pathLenConstraint.toInt();
        answer.status = 0;
      }
    }
  }
  // Known only once worked out, as for key usage.
  answer.known = true;
}

int32_t basicConstraints(CertExtHandle* handle, BasicConstraintsRecord* constraints) {
  if (!handle || !constraints) return velt::kNullArgument;
  if (!handle->basicConstraints.known) answerBasicConstraints(handle);
  const CertExtHandle::BasicConstraintsAnswer& answer = handle->basicConstraints;
  if (answer.status != 0) return answer.status;
  std::memcpy(constraints, &answer.record, sizeof answer.record);
  return 0;
}

}  // namespace

extern "C" VELT_API int32_t VELT_CALL VELT_GetExtKeyUsage(CertExtHandle* handle,
                                                          int32_t* usage) {
  try {
    return keyUsage(handle, usage);
  } catch (...) {
    return velt::kOutOfMemory;
  }
}

extern "C" VELT_API int32_t VELT_CALL VELT_GetRawKeyUsage(CertExtHandle* handle,
                                                          unsigned char* buffer,
                                                          int32_t* bufferLength) {
  try {
    return rawKeyUsage(handle, buffer, bufferLength);
  } catch (...) {
    return velt::kOutOfMemory;
  }
}

extern "C" VELT_API int32_t VELT_CALL VELT_GetExtBasicConstrainits(
    CertExtHandle* handle, BasicConstraintsRecord* constraints) {
  try {
    return basicConstraints(handle, constraints);
  } catch (...) {
    return velt::kOutOfMemory;
  }
}
