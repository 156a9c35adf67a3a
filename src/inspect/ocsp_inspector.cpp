#include "inspect/ocsp_inspector.h"

#include <climits>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "inspect/deviations.h"
#include "inspect/encoding_check.h"
#include "inspect/inspector.h"
#include "inspect/value_text.h"
#include "runtime/arena.h"
#include "runtime/asn1_cursor.h"
#include "runtime/asn1_errors.h"
#include "runtime/decode_diagnostics.h"
#include "runtime/decode_profile.h"
#include "runtime/element_spans.h"
#include "types/ocsp/ocsp_response.h"

namespace velt::inspect {
namespace {

// The basic response is decoded from the response OCTET STRING's contents;
// its paths continue the envelope's.
constexpr std::string_view kBasicPath = "responseBytes.response";

std::string basicPath(const std::string& inner) {
  std::string path(kBasicPath);
  if (!inner.empty()) path += "." + inner;
  return path;
}

// Where an element of the tree lies in the input that begins at input.
OctetRange rangeOf(const Asn1Value& value, const uint8_t* input) {
  const ElementSpan span = inputSpanOf(value);
  if (span.empty()) return {};
  return {static_cast<uint32_t>(span.data - input), static_cast<uint32_t>(span.size)};
}

// Where the response OCTET STRING's contents lie in the input: they end
// where the envelope does, responseBytes being its last component and the
// OCTET STRING that of responseBytes. False when the octets there are not
// the contents the tree holds (a constructed string, indefinite lengths).
bool responseOctets(const velt::OcspResponse& envelope, const uint8_t*& contents, size_t& n) {
  const ElementSpan whole = inputSpanOf(envelope);
  const Asn1OctetString& response = envelope.responseBytes.response;
  n = static_cast<size_t>(response.contentLength());
  if (whole.empty() || n > whole.size) return false;
  contents = whole.data + whole.size - n;
  return n == 0 || std::memcmp(contents, response.contents(), n) == 0;
}

// The offsets the walk of the basic response found for its extension lists,
// taken in the order of the lists: the walk goes through the elements in
// encoding order (the single responses' lists, the response's, then the
// carried certificates').
class ListOffsets {
 public:
  explicit ListOffsets(const WalkFindings& findings) : findings_(findings) {}

  void take(const Extensions& list, bool present, const std::string& path, DeviationLog& log,
            std::vector<Extension>& out) {
    if (!present) return;
    inspectExtensions(list, path, findings_, log, out, next_);
    next_ += list.count();
  }

 private:
  const WalkFindings& findings_;
  size_t next_ = 0;
};

[[nodiscard]] bool generalizedTimeOf(const Asn1GeneralizedTime& value, Time& out) {
  return timeOf(static_cast<const Asn1Time&>(value), out);
}

// One SingleResponse at index i of the responses.
[[nodiscard]] bool singleOf(SingleResponse& single, size_t i, const uint8_t* input,
                            ListOffsets& lists, DeviationLog& log, OcspSingleResponse& out) {
  const std::string path =
      basicPath("tbsResponseData.responses[" + std::to_string(i) + "]");
  OcspCertId& id = out.certId;
  id.hashAlgorithm =
      inspectAlgorithm(single.certID.hashAlgorithm, {log, (path + ".certID.hashAlgorithm").c_str()}, input);
  const Asn1OctetString& name = single.certID.issuerNameHash;
  id.issuerNameHash.assign(name.contents(), name.contents() + name.contentLength());
  const Asn1OctetString& key = single.certID.issuerKeyHash;
  id.issuerKeyHash.assign(key.contents(), key.contents() + key.contentLength());
  id.serialNumber = integerOf(single.certID.serialNumber);
  switch (single.certStatus.chosenIndex()) {
    case CertStatus::kRevoked: {
      out.status = OcspSingleResponse::Status::kRevoked;
      RevokedInfo& revoked = single.certStatus.revoked;
      Time when;
      if (!generalizedTimeOf(revoked.revocationTime, when)) return false;
      out.revocationTime = when;
      if (revoked.revocationReason.isPresent()) {
        out.revocationReason = revoked.revocationReason.toInt();
        const char* reason = crlReasonName(*out.revocationReason);
        out.revocationReasonName = reason ? reason : "";
      }
      break;
    }
    case CertStatus::kUnknown: out.status = OcspSingleResponse::Status::kUnknown; break;
    default: out.status = OcspSingleResponse::Status::kGood; break;
  }
  if (!generalizedTimeOf(single.thisUpdate, out.thisUpdate)) return false;
  if (single.nextUpdate.isPresent()) {
    Time next;
    if (!generalizedTimeOf(single.nextUpdate, next)) return false;
    out.nextUpdate = next;
  }
  lists.take(single.singleExtensions, single.singleExtensions.isPresent(),
             path + ".singleExtensions", log, out.singleExtensions);
  return true;
}

void fail(DecodeError* error, int32_t code, std::string path, int64_t offset,
          DecodeReason reason) {
  if (!error) return;
  DecodeFailure failure;
  failure.code = code;
  failure.path = std::move(path);
  failure.offset = offset;
  failure.reason = reason;
  *error = decodeErrorOf(failure);
}

// The basic response's members, from its tree.
[[nodiscard]] bool basicOf(BasicOcspResponse& basic, const uint8_t* input,
                           const WalkFindings& findings, DeviationLog& log, OcspResponse& out) {
  ListOffsets lists(findings);
  ResponseData& data = basic.tbsResponseData;
  out.basic = true;
  out.version = data.version.isPresent() ? data.version.toInt() + 1 : 1;
  if (data.responderID.chosenIndex() == ResponderId::kByKey) {
    const Asn1OctetString& hash = data.responderID.byKey;
    out.responderKeyHash = Bytes(hash.contents(), hash.contents() + hash.contentLength());
  } else {
    nameOf(data.responderID.byName, out.responderName.emplace());
  }
  if (!generalizedTimeOf(data.producedAt, out.producedAt)) return false;
  out.responses.reserve(data.responses.count());
  for (size_t i = 0; i < data.responses.count(); ++i)
    if (!singleOf(*data.responses.at(i), i, input, lists, log, out.responses.emplace_back()))
      return false;
  lists.take(data.responseExtensions, data.responseExtensions.isPresent(),
             basicPath("tbsResponseData.responseExtensions"), log, out.responseExtensions);
  out.signatureAlgorithm =
      inspectAlgorithm(basic.algorithm, {log, basicPath("signatureAlgorithm").c_str()}, input);
  out.signatureValue = bitStringContents(basic.signature);
  out.tbsResponseData = firstElementOf(input, rangeOf(basic, input));
  return true;
}

// The scopes a decode of the inspection runs in: its tree in an arena of
// its own, which dies with it, the full profile, and the notes of where
// the tree's elements stood in der.
struct TreeScopes {
  TreeScopes(const uint8_t* der, size_t length) : arenaScope(&arena), spans(der, length) {}
  Arena arena;
  ArenaScope arenaScope;
  ElementSpanScope spans;
};

// Decodes the envelope: the status, the response type, and for a basic
// response where its octets lie in der (inner stays null otherwise). The
// envelope's tree, which holds a copy of those octets, is gone before the
// basic response is decoded from them.
int32_t decodeEnvelope(const uint8_t* der, size_t length, OcspResponse& out, DeviationLog& log,
                       const uint8_t*& inner, size_t& n, DecodeError* error) {
  TreeScopes scopes(der, length);
  velt::OcspResponse envelope;
  const int32_t available = length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
  {
    DiagnosticScope diagnostics(der, length);
    DecodeContext dc = DecodeContext::ofScopes(kFullProfile);
    dc.diagnostics = &diagnostics;
    const int32_t status = envelope.decode(dc, der, available);
    if (status != 0) {
      const DecodeFailure failure = diagnostics.failure(envelope, status);
      if (error) *error = decodeErrorOf(failure);
      return failure.code;
    }
  }
  checkEncoding(envelope, EncodingOrigin{der, length, 0, RootPath{}}, log, nullptr);
  out.responseStatus = envelope.responseStatus.toInt();
  const char* statusName = ocspResponseStatusName(out.responseStatus);
  out.responseStatusName = statusName ? statusName : "";
  ResponseBytes& bytes = envelope.responseBytes;
  if (!bytes.isPresent()) return 0;
  out.responseType = namedOid(bytes.responseType);
  if (!bytes.responseType.equalsText(kOidOcspBasic)) return 0;
  if (!responseOctets(envelope, inner, n)) {
    inner = nullptr;
    fail(error, kMalformed, std::string(kBasicPath), 0, DecodeReason::kBadValue);
    return kMalformed;
  }
  return 0;
}

// Decodes the basic response at inner, n octets within der, into out; the
// carried certificates' places go to certificates, to be inspected once
// the tree is gone.
int32_t decodeBasic(const uint8_t* der, size_t length, const uint8_t* inner, size_t n,
                    OcspResponse& out, DeviationLog& log, std::vector<OctetRange>& certificates,
                    DecodeError* error) {
  TreeScopes scopes(der, length);
  BasicOcspResponse basic;
  {
    DiagnosticScope diagnostics(der, length);
    DecodeContext dc = DecodeContext::ofScopes(kFullProfile);
    dc.diagnostics = &diagnostics;
    const int32_t status = basic.decode(dc, inner, static_cast<int32_t>(n));
    if (status != 0) {
      DecodeFailure failure = diagnostics.failure(basic, status);
      failure.path = basicPath(failure.path);
      if (error) *error = decodeErrorOf(failure);
      return failure.code;
    }
  }
  const OctetRange whole = rangeOf(basic, der);
  if (whole.size != 0 && whole.size < n)
    log.add(deviation::kTrailingData, std::string(kBasicPath), whole.offset + int64_t{whole.size},
            std::to_string(n - whole.size) + " octets after the basic response");
  WalkFindings findings;
  checkEncoding(basic,
                EncodingOrigin{inner, n, inner - der, RootPath{kBasicPath, -1, {}, {}, -1}}, log,
                &findings);
  if (!basicOf(basic, der, findings, log, out)) {
    fail(error, kMalformed, basicPath("tbsResponseData"), whole.offset, DecodeReason::kBadValue);
    return kMalformed;
  }
  if (basic.certs.isPresent())
    for (size_t i = 0; i < basic.certs.count(); ++i)
      certificates.push_back(rangeOf(*basic.certs.at(i)->certificate(), der));
  return 0;
}

}  // namespace

int32_t inspectOcsp(const uint8_t* der, size_t length, OcspResponse& out, DecodeError* error) {
  if (!der) {
    fail(error, kNullArgument, "", 0, DecodeReason::kNone);
    return kNullArgument;
  }
  try {
    out = OcspResponse();
    DeviationLog log(out.deviations);
    std::vector<OctetRange> certificates;
    const uint8_t* inner = nullptr;
    size_t n = 0;
    int32_t status = decodeEnvelope(der, length, out, log, inner, n, error);
    if (status == 0 && inner) status = decodeBasic(der, length, inner, n, out, log, certificates, error);
    if (status != 0) return status;
    // Each carried certificate through the certificate's own inspection,
    // its deviations its own.
    out.certificates.reserve(certificates.size());
    for (size_t i = 0; i < certificates.size(); ++i) {
      const OctetRange& at = certificates[i];
      DecodeError inner;
      const int32_t code =
          inspectCertificate(der + at.offset, at.size, out.certificates.emplace_back(), &inner);
      if (code == 0) continue;
      if (error) {
        *error = inner;
        error->path = basicPath("certs[" + std::to_string(i) + "]" +
                                (inner.path.empty() ? "" : "." + inner.path));
        if (error->offset >= 0) error->offset += at.offset;
      }
      return code;
    }
    ParsedHeader header;
    if (Asn1Cursor(der, static_cast<int64_t>(length)).peekHeader(&header)) {
      const size_t size = header.headerSize + static_cast<size_t>(header.length);
      out.der.assign(der, der + size);
      if (size < length)
        log.add(deviation::kTrailingData, "", static_cast<int64_t>(size),
                std::to_string(length - size) + " octets after the response");
    }
    log.finish();
    return 0;
  } catch (const std::bad_alloc&) {
    fail(error, kOutOfMemory, "", 0, DecodeReason::kNone);
    return kOutOfMemory;
  }
}

}  // namespace velt::inspect
