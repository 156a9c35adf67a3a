// A PKCS #10 request through the type library into velt/inspect/request.h,
// read with the certificate's pieces (inspect/inspector.h): the same scopes
// around the decode, the same walk over its encoding, the same key,
// algorithm and extension readings.
#include <climits>
#include <new>
#include <optional>

#include "inspect/encoding_check.h"
#include "inspect/extension_inspector.h"
#include "inspect/inspector.h"
#include "inspect/request_inspector.h"
#include "inspect/value_text.h"
#include "runtime/arena.h"
#include "runtime/asn1_cursor.h"
#include "runtime/asn1_errors.h"
#include "runtime/decode_context.h"
#include "runtime/element_spans.h"
#include "types/pkcs10/certification_request.h"
#include "types/x509/extension_support.h"

namespace velt::inspect {
namespace {

constexpr std::string_view kExtensionRequest = "1.2.840.113549.1.9.14";
constexpr char kInfo[] = "certificationRequestInfo";

// The extension request's one value, an Extensions, decoded where it stands
// in the input; the request keeps its attribute as it is when the value is
// not one (a deviation says so).
void extensionRequestOf(velt::DirectoryAttribute& attribute, size_t index, const uint8_t* input,
                        DeviationLog& log, std::vector<Extension>& out) {
  const std::string path =
      std::string(kInfo) + ".attributes[" + std::to_string(index) + "].values";
  if (attribute.values.count() != 1) {
    log.add(deviation::kExtensionValue, path, -1,
            "the extension request holds " + std::to_string(attribute.values.count()) +
                " values where it takes one");
    if (attribute.values.count() == 0) return;
  }
  const Asn1Value* element = attribute.values.at(0)->inner();
  const ElementSpan span = element ? inputSpanOf(*element) : ElementSpan{};
  if (span.empty()) return;
  velt::Extensions list;
  const int32_t status = decodeComplete(list, span.data, span.size, kFullProfile);
  if (status != 0) {
    log.add(deviation::kExtensionValue, path + "[0]", span.data - input,
            "the extension request's value is no Extensions: " + std::to_string(status) + " " +
                codeMeaning(status));
    return;
  }
  // The list is walked over its octets as a certificate's is (DER, one
  // extension per type), and each value decoded and checked where it lies.
  const std::string listPath = path + "[0]";
  WalkFindings findings;
  checkEncoding(list, EncodingOrigin{span.data, span.size, span.data - input, RootPath{listPath, -1, {}, {}, -1}},
                log, &findings);
  inspectExtensions(list, listPath, findings, log, out);
}

int32_t inspectDecoded(velt::CertificationRequest& request, const uint8_t* input, size_t length,
                       DeviationLog& log, Request& out) {
  CertificationRequestInfo& info = request.certificationRequestInfo;
  int64_t version = 0;
  out.version = integerToInt64(info.version, &version) && version < INT64_MAX ? version + 1 : 0;
  nameOf(info.subject, out.subject);
  inspectPublicKey(info.subjectPKInfo, info.subject,
                   {log, "certificationRequestInfo.subjectPKInfo.algorithm"}, input, length,
                   out.subjectPublicKeyInfo);
  out.attributes.clear();
  out.extensions.reset();
  out.attributes.reserve(info.attributes.count());
  for (size_t i = 0; i < info.attributes.count(); ++i) {
    velt::DirectoryAttribute& attribute = *info.attributes.at(i);
    size_t missing = 0;
    if (!inspectDirectoryAttribute(attribute, input, out.attributes.emplace_back(), &missing))
      return kMalformed;
    if (out.attributes.back().type.oid != kExtensionRequest) continue;
    if (out.extensions) {
      log.add(deviation::kDuplicateExtension, std::string(kInfo) + ".attributes[" +
                                                  std::to_string(i) + "]",
              -1, "a second extension request; its extensions are not read");
      continue;
    }
    extensionRequestOf(attribute, i, input, log, out.extensions.emplace());
  }
  out.signatureAlgorithm = inspectAlgorithm(request.algorithm, {log, "signatureAlgorithm"}, input);
  out.signatureValue = bitStringContents(request.signature);
  return 0;
}

// A path that starts with the signed wrapper's first component names it
// as the request does.
void nameInfo(std::string& path) {
  constexpr std::string_view kSigned = "signed";
  if (path.compare(0, kSigned.size(), kSigned) == 0 &&
      (path.size() == kSigned.size() || path[kSigned.size()] == '.'))
    path.replace(0, kSigned.size(), kInfo);
}

}  // namespace

int32_t inspectCertificationRequest(const uint8_t* der, size_t length, Request& out,
                                    DecodeError* error) {
  if (!der) {
    decodeErrorAt(error, kNullArgument, "", 0);
    return kNullArgument;
  }
  try {
    std::optional<DeviationLog> log;
    {
      // As for a certificate: the tree's arena dies before the octets are
      // copied.
      Arena arena;
      ArenaScope arenaScope(&arena);
      ElementSpanScope spans(der, length);
      velt::CertificationRequest request;
      const int32_t available = length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
      {
        DiagnosticScope diagnostics(der, length);
        DecodeContext dc = DecodeContext::ofScopes(kFullProfile);
        dc.diagnostics = &diagnostics;
        const int32_t status = request.decode(dc, der, available);
        if (status != 0) {
          DecodeFailure failure = diagnostics.failure(request, status);
          nameInfo(failure.path);
          if (failure.component == "signed") failure.component = kInfo;
          if (error) *error = decodeErrorOf(failure);
          return failure.code;
        }
      }
      out.deviations.clear();
      log.emplace(out.deviations);
      checkEncoding(request, EncodingOrigin{der, length, 0, RootPath{}}, *log, nullptr);
      const int32_t status = inspectDecoded(request, der, length, *log, out);
      if (status != 0) {
        decodeErrorAt(error, status, std::string(kInfo) + ".attributes", 0,
                      DecodeReason::kBadValue);
        return status;
      }
    }
    ParsedHeader header;
    if (Asn1Cursor(der, static_cast<int64_t>(length)).peekHeader(&header)) {
      const size_t size = header.headerSize + static_cast<size_t>(header.length);
      out.der.assign(der, der + size);
      out.info = firstComponentRange(out.der);
      if (size < length)
        log->add(deviation::kTrailingData, "", static_cast<int64_t>(size),
                 std::to_string(length - size) + " octets after the request");
    }
    log->finish();
    for (Deviation& d : out.deviations) nameInfo(d.path);
    return 0;
  } catch (const std::bad_alloc&) {
    decodeErrorAt(error, kOutOfMemory, "", 0);
    return kOutOfMemory;
  }
}

}  // namespace velt::inspect
