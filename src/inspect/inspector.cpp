#include "inspect/inspector.h"

#include <climits>
#include <cstring>
#include <new>
#include <string_view>

#include "inspect/deviations.h"
#include "inspect/encoding_check.h"
#include "inspect/extension_inspector.h"
#include "inspect/value_text.h"
#include "primitives/asn1_bit_string.h"
#include "registry/oid_names.h"
#include "runtime/arena.h"
#include "runtime/asn1_cursor.h"
#include "runtime/asn1_errors.h"
#include "runtime/decode_diagnostics.h"
#include "runtime/decode_profile.h"
#include "runtime/element_spans.h"
#include "types/algorithms/dss_params.h"
#include "types/algorithms/pkcs1_params.h"
#include "types/algorithms/rsa_public_key.h"
#include "types/x509/certificate.h"

namespace velt::inspect {
namespace {

constexpr std::string_view kRsaEncryption = "1.2.840.113549.1.1.1";
constexpr std::string_view kRsassaPss = "1.2.840.113549.1.1.10";
constexpr std::string_view kEcPublicKey = "1.2.840.10045.2.1";
constexpr std::string_view kEcDh = "1.3.132.1.12";
constexpr std::string_view kEcMqv = "1.3.132.1.13";
constexpr std::string_view kSm2 = "1.2.156.10197.1.301";

struct KeySize {
  std::string_view oid;
  int32_t bits;
};

// Named curves by their field size; keys whose size the algorithm fixes
// (RFC 8410: the Edwards curves' encodings, the Montgomery curves' orders).
constexpr KeySize kCurveBits[] = {
    {"1.2.840.10045.3.1.1", 192},   {"1.2.840.10045.3.1.7", 256},  {"1.3.132.0.10", 256},
    {"1.3.132.0.33", 224},          {"1.3.132.0.34", 384},         {"1.3.132.0.35", 521},
    {"1.3.36.3.3.2.8.1.1.1", 160},  {"1.3.36.3.3.2.8.1.1.2", 160}, {"1.3.36.3.3.2.8.1.1.3", 192},
    {"1.3.36.3.3.2.8.1.1.4", 192},  {"1.3.36.3.3.2.8.1.1.5", 224}, {"1.3.36.3.3.2.8.1.1.6", 224},
    {"1.3.36.3.3.2.8.1.1.7", 256},  {"1.3.36.3.3.2.8.1.1.8", 256}, {"1.3.36.3.3.2.8.1.1.9", 320},
    {"1.3.36.3.3.2.8.1.1.10", 320}, {"1.3.36.3.3.2.8.1.1.11", 384}, {"1.3.36.3.3.2.8.1.1.12", 384},
    {"1.3.36.3.3.2.8.1.1.13", 512}, {"1.3.36.3.3.2.8.1.1.14", 512}, {"1.2.156.10197.1.301", 256},
};
constexpr KeySize kFixedKeyBits[] = {
    {"1.3.101.110", 255},  // X25519
    {"1.3.101.111", 448},  // X448
    {"1.3.101.112", 256},  // Ed25519
    {"1.3.101.113", 456},  // Ed448
};

template <size_t N>
std::optional<int32_t> bitsOf(const KeySize (&table)[N], std::string_view oid) {
  for (const KeySize& row : table)
    if (row.oid == oid) return row.bits;
  return std::nullopt;
}

std::string nameOrEmpty(std::string_view dotted) {
  const char* name = oidName(dotted);
  return name ? name : "";
}

NamedOid named(const Asn1ObjectId& oid) { return namedOid(oid); }

// The number of significant bits of an unsigned big-endian magnitude (an
// INTEGER's contents with its sign octet).
int32_t bitLength(const Asn1Integer& value) {
  const uint8_t* p = value.contents();
  int32_t n = value.contentLength();
  while (n > 0 && *p == 0) {
    ++p;
    --n;
  }
  if (n == 0) return 0;
  int32_t bits = 8 * (n - 1);
  for (uint8_t top = *p; top; top >>= 1) ++bits;
  return bits;
}

// The octets of a BIT STRING after its unused-bits octet.
Bytes bitStringOctets(const Asn1BitString& bits) {
  const int32_t n = bits.contentLength();
  if (n <= 1) return {};
  return Bytes(bits.contents() + 1, bits.contents() + n);
}

bool takesNamedCurve(std::string_view algorithm) {
  return algorithm == kEcPublicKey || algorithm == kEcDh || algorithm == kEcMqv ||
         algorithm == kSm2;
}

// Where an algorithm identifier stands, for the deviations its parameters
// give: the log and the identifier's component path.
struct AlgorithmPlace {
  DeviationLog& log;
  const char* path;
};

// The element offset of a value held by an open type, -1 when unknown.
int64_t inputOffsetOf(const Asn1Value& value, const uint8_t* input) {
  const ElementSpan span = inputSpanOf(value);
  return span.empty() ? -1 : span.data - input;
}

// The parameters as the model gives them: the decoded types the library
// knows (RSASSA-PSS, DSA), a named curve for the elliptic curve keys, the
// element's encoding otherwise. RSASSA-PSS parameters whose mask generation
// takes no AlgorithmIdentifier (MGF1's hash) are given as their encoding,
// with a deviation.
AlgorithmParameters parametersOf(const std::string& algorithm, AlgorithmIdentifier& identifier,
                                 const AlgorithmPlace& place, const uint8_t* input) {
  Asn1Value* value = identifier.parameters().inner();
  if (!value || !identifier.parameters().isPresent()) return std::monostate{};
  if (algorithm == kRsassaPss) {
    if (auto* pss = dynamic_cast<RsassaPssParams*>(value)) {
      PssParameters out;
      out.hashAlgorithm = named(pss->hashAlgorithm().algorithm());
      AlgorithmIdentifier& mask = pss->maskGenAlgorithm();
      out.maskGenAlgorithm = named(mask.algorithm());
      // MGF1's parameters are the hash's AlgorithmIdentifier.
      auto* maskHash = mask.parameters().isPresent()
                           ? dynamic_cast<AlgorithmIdentifier*>(mask.parameters().inner())
                           : nullptr;
      if (maskHash) {
        out.maskGenHashAlgorithm = named(maskHash->algorithm());
        out.saltLength = pss->saltLength().toInt();
        out.trailerField = pss->trailerField().toInt();
        return out;
      }
      constexpr std::string_view kMgf1 = "1.2.840.113549.1.1.8";
      place.log.add(deviation::kUnreadableParameters,
                    std::string(place.path) + ".parameters.maskGenAlgorithm",
                    inputOffsetOf(*value, input),
                    (out.maskGenAlgorithm.oid == kMgf1
                         ? std::string("MGF1's parameters are no AlgorithmIdentifier")
                         : "the mask generation " + out.maskGenAlgorithm.oid + " is not MGF1") +
                        "; the parameters are given as their octets");
      return RawParameters{inputOctetsOf(*value)};
    }
  }
  if (auto* dss = dynamic_cast<DssParms*>(value)) {
    DsaParameters out;
    out.p = integerOf(dss->p);
    out.q = integerOf(dss->q);
    out.g = integerOf(dss->g);
    return out;
  }
  if (takesNamedCurve(algorithm) && value->tagNumber() == 6 && !value->isConstructed() &&
      !(value->tag().bits & 0xC0)) {
    if (const auto* any = dynamic_cast<const Asn1Primitive*>(value)) {
      NamedCurveParameters out;
      out.curve.oid = dottedOid(any->contents(), static_cast<size_t>(any->contentLength()));
      if (!out.curve.oid.empty()) {
        out.curve.name = nameOrEmpty(out.curve.oid);
        return out;
      }
    }
  }
  return RawParameters{inputOctetsOf(*value)};
}

Algorithm algorithmOf(AlgorithmIdentifier& identifier, const AlgorithmPlace& place,
                      const uint8_t* input) {
  Algorithm out;
  out.oid = dottedOid(identifier.algorithm());
  out.name = nameOrEmpty(out.oid);
  out.parameters = parametersOf(out.oid, identifier, place, input);
  return out;
}

// RSA: the modulus of the RSAPublicKey in the BIT STRING; elliptic curves:
// the named curve's size; the Edwards and Montgomery keys: their fixed
// sizes; DSA: the size of p.
void keySizeOf(AlgorithmIdentifier& identifier, const Asn1BitString& key, PublicKeyInfo& out) {
  const std::string& algorithm = out.algorithm.oid;
  if (algorithm == kRsaEncryption || algorithm == kRsassaPss) {
    const Bytes octets = bitStringOctets(key);
    RsaPublicKey rsa;
    if (!octets.empty() && key.contents()[0] == 0 && octets.size() <= INT32_MAX &&
        rsa.decode(octets.data(), static_cast<int32_t>(octets.size()), nullptr, kFormatBinary) == 0)
      out.bits = bitLength(rsa.modulus);
    return;
  }
  if (const auto* curve = std::get_if<NamedCurveParameters>(&out.algorithm.parameters)) {
    out.curve = curve->curve.name.empty() ? curve->curve.oid : curve->curve.name;
    out.bits = bitsOf(kCurveBits, curve->curve.oid);
    return;
  }
  if (auto* dss = dynamic_cast<DssParms*>(identifier.parameters().inner())) {
    out.bits = bitLength(dss->p);
    return;
  }
  out.bits = bitsOf(kFixedKeyBits, algorithm);
  if (out.bits) out.curve = out.algorithm.name;
}

// Whether two algorithm identifiers stood as the same identifier and the
// same parameter octets in the input (the parameters are what their holder
// holds, whose octets the scope notes).
bool sameAlgorithm(AlgorithmIdentifier& a, AlgorithmIdentifier& b) {
  const Asn1ObjectId& x = a.algorithm();
  const Asn1ObjectId& y = b.algorithm();
  if (x.contentLength() != y.contentLength() ||
      std::memcmp(x.contents(), y.contents(), static_cast<size_t>(x.contentLength())) != 0)
    return false;
  const Asn1Value* p = a.parameters().isPresent() ? a.parameters().inner() : nullptr;
  const Asn1Value* q = b.parameters().isPresent() ? b.parameters().inner() : nullptr;
  if (!p || !q) return !p && !q;
  const ElementSpan s = inputSpanOf(*p);
  const ElementSpan t = inputSpanOf(*q);
  return !s.empty() && !t.empty() && s.size == t.size && std::memcmp(s.data, t.data, s.size) == 0;
}

// The largest SCT timestamp whose instant the contract's four-digit years
// hold: 9999-12-31T23:59:59.999Z.
constexpr uint64_t kLastContractMillisecond = 253402300799999;

// What an extension's value gives beyond its encoding: a value that did not
// decode, SCT timestamps beyond the contract's years.
void checkExtensionValue(const Extension& model, const RootPath& path, int64_t offset,
                         DeviationLog& log) {
  if (model.error) {
    log.add(deviation::kExtensionValue, pathText(path), offset, *model.error);
    return;
  }
  const auto* scts = std::get_if<SignedCertificateTimestamps>(&model.value);
  if (!scts) return;
  for (size_t i = 0; i < scts->timestamps.size(); ++i) {
    const uint64_t ms = scts->timestamps[i].timestampMilliseconds;
    if (ms > kLastContractMillisecond)
      log.add(deviation::kTimeRange, pathText(path), offset,
              "timestamp " + std::to_string(i) + " (" + std::to_string(ms) +
                  " ms) lies after the year 9999 and is written as null");
  }
}

void extensionsOf(const velt::Certificate& certificate, const WalkFindings& findings,
                  DeviationLog& log, std::vector<Extension>& out) {
  const Extensions* list = certificate.extensionList();
  if (!list) return;
  out.reserve(list->count());
  for (size_t i = 0; i < list->count(); ++i) {
    const velt::Extension* extension = list->at(i);
    Extension& model = out.emplace_back();
    model.oid = dottedOid(extension->extnID);
    model.name = nameOrEmpty(model.oid);
    model.critical = extension->isCritical();
    const uint8_t* contents = extension->extnValue.contents();
    model.der.assign(contents, contents + extension->extnValue.contentLength());
    const int64_t offset =
        i < findings.extensionValueOffsets.size() ? findings.extensionValueOffsets[i] : -1;
    const ValueEncodingCheck check{
        log, offset, RootPath{"tbsCertificate.extensions", static_cast<int64_t>(i), "extnValue"}};
    // With the full profile still on: the values read what RFC 5280 allows.
    inspectExtensionValue(model, offset >= 0 ? &check : nullptr);
    checkExtensionValue(model, check.path, offset, log);
  }
}

int32_t inspectDecoded(velt::Certificate& certificate, const uint8_t* input,
                       const WalkFindings& findings, DeviationLog& log, Certificate& out) {
  TBSCertificate& tbs = certificate.tbsCertificate;
  out.version = tbs.version.isPresent() ? tbs.version.toInt() + 1 : 1;
  out.serialNumber = integerOf(tbs.serialNumber);
  out.signatureAlgorithm = algorithmOf(certificate.algorithm, {log, "algorithm"}, input);
  if (!sameAlgorithm(tbs.signature, certificate.algorithm))
    out.innerSignatureAlgorithm = algorithmOf(tbs.signature, {log, "tbsCertificate.signature"}, input);
  else
    out.innerSignatureAlgorithm.reset();
  out.signatureValue = bitStringOctets(certificate.signature);
  nameOf(tbs.issuer, out.issuer);
  nameOf(tbs.subject, out.subject);
  // The full profile has checked both texts as it decoded them.
  if (!timeOf(tbs.validity.notBefore, out.notBefore) ||
      !timeOf(tbs.validity.notAfter, out.notAfter))
    return kMalformed;
  PublicKeyInfo& key = out.subjectPublicKeyInfo;
  key = PublicKeyInfo{};
  key.algorithm = algorithmOf(tbs.subjectPublicKeyInfo.algorithm,
                              {log, "tbsCertificate.subjectPublicKeyInfo.algorithm"}, input);
  key.publicKey = bitStringOctets(tbs.subjectPublicKeyInfo.subjectPublicKey);
  keySizeOf(tbs.subjectPublicKeyInfo.algorithm, tbs.subjectPublicKeyInfo.subjectPublicKey, key);
  out.issuerUniqueId.reset();
  out.subjectUniqueId.reset();
  if (tbs.issuerUniqueID.isPresent()) out.issuerUniqueId = bitStringOctets(tbs.issuerUniqueID);
  if (tbs.subjectUniqueID.isPresent()) out.subjectUniqueId = bitStringOctets(tbs.subjectUniqueID);
  out.extensions.clear();
  extensionsOf(certificate, findings, log, out.extensions);
  return 0;
}

void fillError(DecodeError* error, int32_t code, std::string path, int64_t offset) {
  if (!error) return;
  error->code = code;
  error->message = codeMeaning(code);
  error->path = std::move(path);
  error->offset = offset;
}

}  // namespace

int32_t inspectCertificate(const uint8_t* der, size_t length, Certificate& out,
                           DecodeError* error) {
  if (!der) {
    fillError(error, kNullArgument, "", 0);
    return kNullArgument;
  }
  try {
    // The tree lives in an arena that dies with the inspection; the arena
    // is declared first so that it outlives the tree.
    Arena arena;
    ArenaScope arenaScope(&arena);
    DecodeProfileScope profile(DecodeProfile::kFull);
    // The model's octet fields are taken from where the tree's elements
    // stood in der.
    ElementSpanScope spans(der, length);
    velt::Certificate certificate;
    const int32_t available = length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
    int32_t status;
    {
      DiagnosticScope diagnostics(der, length);
      status = certificate.decode(der, available, nullptr, kFormatBinary);
      if (status != 0) {
        DecodeFailure failure = diagnostics.failure(certificate, status);
        nameToBeSigned(failure.path);
        fillError(error, failure.code, failure.path, failure.offset);
        return failure.code;
      }
    }
    // The departures from DER and the syntax: the tree's encoding, then
    // what the model's reading finds.
    out.deviations.clear();
    DeviationLog log(out.deviations);
    WalkFindings findings;
    checkEncoding(certificate, EncodingOrigin{der, length, 0, RootPath{}}, log, &findings);
    status = inspectDecoded(certificate, der, findings, log, out);
    if (status != 0) {
      fillError(error, status, "tbsCertificate.validity", 0);
      return status;
    }
    ParsedHeader header;
    if (Asn1Cursor(der, static_cast<int64_t>(length)).peekHeader(&header)) {
      const size_t size = header.headerSize + static_cast<size_t>(header.length);
      out.der.assign(der, der + size);
      if (size < length)
        log.add(deviation::kTrailingData, "", static_cast<int64_t>(size),
                std::to_string(length - size) + " octets after the certificate");
    }
    log.finish();
    for (Deviation& d : out.deviations) nameToBeSigned(d.path);
    return 0;
  } catch (const std::bad_alloc&) {
    fillError(error, kOutOfMemory, "", 0);
    return kOutOfMemory;
  }
}

const char* codeMeaning(int32_t code) {
  switch (code) {
    case 0: return "success";
    case kExtensionAbsent: return "extension absent, its value undecodable, or no value for an open type";
    case kCertUndecodable: return "the certificate cannot be decoded";
    case kNullArgument: return "a null handle or required pointer";
    case kBufferTooSmall: return "the caller's buffer is too small";
    case kOutOfMemory: return "memory exhausted";
    case kNoTextDecoder: return "no text decoder for a text input";
    case kNotFound: return "not found";
    case kBadObjectId: return "malformed object identifier";
    case kMalformed: return "malformed encoding: a length beyond its container, content left over, a missing component or an unreadable value";
    case kUnexpectedTag: return "unexpected tag: the element is not of the expected type";
    case kEmptyHolderCopy: return "copy from an empty holder";
    case kNoValueForCopy: return "no value to copy";
    default: return "unknown code";
  }
}

}  // namespace velt::inspect
