#include "inspect/inspector.h"

#include <climits>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <typeinfo>

#include "inspect/deviations.h"
#include "inspect/encoding_check.h"
#include "inspect/extension_inspector.h"
#include "inspect/oid_text.h"
#include "inspect/value_text.h"
#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_object_id.h"
#include "registry/oid_names.h"
#include "runtime/arena.h"
#include "runtime/asn1_cursor.h"
#include "runtime/asn1_errors.h"
#include "runtime/decode_diagnostics.h"
#include "runtime/decode_context.h"
#include "runtime/element_spans.h"
#include "types/algorithms/dss_params.h"
#include "types/algorithms/pkcs1_params.h"
#include "types/algorithms/rsa_public_key.h"
#include "types/x509/certificate.h"
#include "types/x509/extension_support.h"

namespace velt::inspect {
namespace {

constexpr std::string_view kRsaEncryption = "1.2.840.113549.1.1.1";
constexpr std::string_view kRsassaPss = "1.2.840.113549.1.1.10";
constexpr std::string_view kEcPublicKey = "1.2.840.10045.2.1";
constexpr std::string_view kEcDh = "1.3.132.1.12";
constexpr std::string_view kEcMqv = "1.3.132.1.13";
constexpr std::string_view kSm2 = "1.2.156.10197.1.301";
constexpr std::string_view kDsa = "1.2.840.10040.4.1";
constexpr std::string_view kDsaOiw = "1.3.14.3.2.12";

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
  // A leading zero octet only keeps the INTEGER positive and does not count. If there is nothing
  // but zeros, n reaches 0 and so does the result.
  while (n > 0 && *p == 0) {
    ++p;
    --n;
  }
  if (n == 0) return 0;
  // Octets below the top one count in full, the top one up to its highest set bit: 01 00 01 gives
  // 8 * 2 = 16, plus 1 for the top octet, so 17.
  int32_t bits = 8 * (n - 1);
  for (uint8_t top = *p; top; top >>= 1) ++bits;
  return bits;
}

// The octets of a BIT STRING after its unused-bits octet.
Bytes bitStringOctets(const Asn1BitString& bits) {
  const int32_t n = bits.contentLength();
  // One octet is the unused-bits count without data; leaving here also keeps contents() + 1 from
  // passing the end when the length is 0.
  if (n <= 1) return {};
  return Bytes(bits.contents() + 1, bits.contents() + n);
}

bool takesNamedCurve(std::string_view algorithm) {
  return algorithm == kEcPublicKey || algorithm == kEcDh || algorithm == kEcMqv ||
         algorithm == kSm2;
}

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
  // The parameter classes are final in effect (no class derives from
  // them): their type is compared rather than the hierarchy searched.
  const std::type_info& type = typeid(*value);
  if (algorithm == kRsassaPss) {
    if (type == typeid(RsassaPssParams)) {
      auto* pss = static_cast<RsassaPssParams*>(value);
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
  if (type == typeid(DssParms)) {
    auto* dss = static_cast<DssParms*>(value);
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
      out.curve.oid = Asn1ObjectId::dottedText(any->contents(), static_cast<size_t>(any->contentLength()));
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
  OidText text = oidTextOf(identifier.algorithm());
  out.oid = std::move(text.dotted);
  out.name = nameOf(text);
  out.parameters = parametersOf(out.oid, identifier, place, input);
  return out;
}

// The key kinds by algorithm; any other algorithm's kind is its name.
constexpr struct {
  std::string_view oid;
  const char* type;
} kKeyTypes[] = {
    {kRsaEncryption, "RSA"},  {kRsassaPss, "RSA-PSS"},   {kEcPublicKey, "EC"},
    {kEcDh, "EC"},            {kEcMqv, "EC"},            {"1.3.101.112", "Ed25519"},
    {"1.3.101.113", "Ed448"}, {"1.3.101.110", "X25519"}, {"1.3.101.111", "X448"},
    {kDsa, "DSA"},            {kDsaOiw, "DSA"},
};

std::string keyTypeOf(const Algorithm& algorithm) {
  for (const auto& row : kKeyTypes)
    if (row.oid == algorithm.oid) return row.type;
  return algorithm.name.empty() ? algorithm.oid : algorithm.name;
}

// The BIT STRING's octets after its unused-bits octet, when it has whole
// octets only: the encoding of the key inside it.
bool keyOctets(const Asn1BitString& key, const uint8_t*& octets, size_t& n) {
  if (key.contentLength() < 1 || key.contents()[0] != 0) return false;
  octets = key.contents() + 1;
  n = static_cast<size_t>(key.contentLength()) - 1;
  return true;
}

// The magnitude of an INTEGER's contents: its octets without the leading
// zero ones.
Bytes magnitudeOf(const Asn1Integer& value) {
  const uint8_t* p = value.contents();
  const uint8_t* end = p + value.contentLength();
  while (p < end && *p == 0) ++p;
  return Bytes(p, end);
}

// RSA: the RSAPublicKey in the BIT STRING, its modulus's size; elliptic
// curves: the named curve's size, the point; the Edwards and Montgomery
// keys: their fixed sizes; DSA: the DSAPublicKey, the size of p.
void keyOf(AlgorithmIdentifier& identifier, const Asn1BitString& key, PublicKeyInfo& out) {
  out.type = keyTypeOf(out.algorithm);
  const uint8_t* octets = nullptr;
  size_t n = 0;
  const bool whole = keyOctets(key, octets, n);
  if (out.type == "RSA" || out.type == "RSA-PSS") {
    RsaPublicKey rsa;
    if (!whole || decodeComplete(rsa, octets, n, kFullProfile) != 0) return;
    out.bits = bitLength(rsa.modulus);
    int64_t exponent = 0;
    if (integerToInt64(rsa.publicExponent, &exponent))
      out.rsa = RsaKey{magnitudeOf(rsa.modulus), exponent};
    return;
  }
  if (out.type == "DSA") {
    auto* dss = dynamic_cast<DssParms*>(identifier.parameters().inner());
    if (dss) out.bits = bitLength(dss->p);
    DsaPublicKey y;
    if (!whole || decodeComplete(y, octets, n, kFullProfile) != 0) return;
    DsaKey dsa;
    dsa.y = integerOf(y);
    if (const auto* parameters = std::get_if<DsaParameters>(&out.algorithm.parameters))
      dsa.parameters = *parameters;
    out.dsa = std::move(dsa);
    return;
  }
  const auto* curve = std::get_if<NamedCurveParameters>(&out.algorithm.parameters);
  if (curve) {
    out.curve = curve->curve.name.empty() ? curve->curve.oid : curve->curve.name;
    out.bits = bitsOf(kCurveBits, curve->curve.oid);
  }
  if (out.type == "EC") {
    if (whole) out.ec = EcKey{out.curve, Bytes(octets, octets + n)};
    return;
  }
  if (curve) return;
  out.bits = bitsOf(kFixedKeyBits, out.algorithm.oid);
  if (out.bits) out.curve = out.algorithm.name;
}

// Where the SubjectPublicKeyInfo element lies in the input that begins at
// input: right after the subject's element, which it follows in the
// to-be-signed part, as long as its header says.
OctetRange spkiRange(const uint8_t* input, size_t length, const velt::Name& subject) {
  // Name ::= CHOICE { rdnSequence }: the chosen alternative is the element.
  if (!subject.inner()) return {};
  const ElementSpan name = inputSpanOf(*subject.inner());
  if (name.empty()) return {};
  const uint8_t* begin = name.data + name.size;
  const uint8_t* end = input + length;
  if (begin < input || begin >= end) return {};
  ParsedHeader header;
  // An indefinite length (0x80) gives no extent.
  if (!Asn1Cursor(begin, end - begin).peekHeader(&header) || header.lengthOctet == 0x80) return {};
  const int64_t size = header.elementSize();
  if (size > end - begin) return {};
  return {static_cast<uint32_t>(begin - input), static_cast<uint32_t>(size)};
}

// The certificate's first component, within its octets; none when its
// header does not give an extent inside them.
OctetRange tbsRange(const Bytes& certificate) {
  ParsedHeader outer;
  ParsedHeader inner;
  Asn1Cursor cursor(certificate.data(), static_cast<int64_t>(certificate.size()));
  if (!cursor.peekHeader(&outer) || outer.lengthOctet == 0x80) return {};
  Asn1Cursor contents(certificate.data() + outer.headerSize,
                      static_cast<int64_t>(certificate.size()) - outer.headerSize);
  if (!contents.peekElement(&inner) || inner.lengthOctet == 0x80) return {};
  return {static_cast<uint32_t>(outer.headerSize), static_cast<uint32_t>(inner.elementSize())};
}

}  // namespace

OctetRange firstElementOf(const uint8_t* input, const OctetRange& range) {
  if (range.size == 0) return {};
  ParsedHeader outer;
  ParsedHeader inner;
  const uint8_t* element = input + range.offset;
  if (!Asn1Cursor(element, range.size).peekElement(&outer) || outer.lengthOctet == 0x80) return {};
  if (!Asn1Cursor(element + outer.headerSize, outer.length).peekElement(&inner)) return {};
  return {range.offset + static_cast<uint32_t>(outer.headerSize),
          static_cast<uint32_t>(inner.elementSize())};
}

namespace {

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
  // An element without noted octets counts as different, so in doubt the model shows both
  // algorithms instead of hiding a difference.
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

void extensionsOf(const Extensions* list, std::string_view pathHead, const WalkFindings& findings,
                  DeviationLog& log, std::vector<Extension>& out, size_t firstFinding = 0) {
  if (!list) return;
  out.reserve(list->count());
  // The small values' trees, made together and let go together.
  Arena values;
  for (size_t i = 0; i < list->count(); ++i) {
    const velt::Extension* extension = list->at(i);
    Extension& model = out.emplace_back();
    OidText text = oidTextOf(extension->extnID);
    model.oid = std::move(text.dotted);
    model.name = nameOf(text);
    model.critical = extension->isCritical();
    const size_t f = firstFinding + i;
    if (f < findings.extensionOffsets.size()) model.offset = findings.extensionOffsets[f];
    const uint8_t* contents = extension->extnValue.contents();
    model.der.assign(contents, contents + extension->extnValue.contentLength());
    const int64_t offset =
        f < findings.extensionValueOffsets.size() ? findings.extensionValueOffsets[f] : -1;
    const ValueEncodingCheck check{
        log, offset, RootPath{pathHead, static_cast<int64_t>(i), "extnValue", {}, -1}};
    // With the full profile still on: the values read what RFC 5280 allows.
    inspectExtensionValue(model, offset >= 0 ? &check : nullptr, &values);
    checkExtensionValue(model, check.path, offset, log);
  }
}

int32_t inspectDecoded(velt::Certificate& certificate, const uint8_t* input, size_t length,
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
  inspectPublicKey(tbs.subjectPublicKeyInfo, tbs.subject,
                   {log, "tbsCertificate.subjectPublicKeyInfo.algorithm"}, input, length,
                   out.subjectPublicKeyInfo);
  out.issuerUniqueId.reset();
  out.subjectUniqueId.reset();
  if (tbs.issuerUniqueID.isPresent()) out.issuerUniqueId = bitStringOctets(tbs.issuerUniqueID);
  if (tbs.subjectUniqueID.isPresent()) out.subjectUniqueId = bitStringOctets(tbs.subjectUniqueID);
  out.extensions.clear();
  extensionsOf(certificate.extensionList(), "tbsCertificate.extensions", findings, log,
               out.extensions);
  return 0;
}

void fillError(DecodeError* error, int32_t code, std::string path, int64_t offset,
               DecodeReason reason = DecodeReason::kNone) {
  if (!error) return;
  *error = DecodeError();
  error->code = code;
  error->path = std::move(path);
  error->offset = offset;
  error->reason = decodeReasonWord(reason);
  error->message = reasonMessage(*error);
}

// A tag as the model names element types ("SEQUENCE", "[0]").
std::string tagText(const TagSeen& tag) { return elementTypeName(tag.classAndForm, tag.number); }

}  // namespace

void inspectPublicKey(SubjectPublicKeyInfo& info, const velt::Name& subject,
                      const AlgorithmPlace& place, const uint8_t* input, size_t length,
                      PublicKeyInfo& key) {
  key = PublicKeyInfo{};
  key.algorithm = algorithmOf(info.algorithm, place, input);
  key.publicKey = bitStringOctets(info.subjectPublicKey);
  keyOf(info.algorithm, info.subjectPublicKey, key);
  key.der = spkiRange(input, length, subject);
  key.algorithmDer = firstElementOf(input, key.der);
}

Algorithm inspectAlgorithm(AlgorithmIdentifier& identifier, const AlgorithmPlace& place,
                           const uint8_t* input) {
  return algorithmOf(identifier, place, input);
}

void inspectExtensions(const Extensions& list, std::string_view pathHead,
                       const WalkFindings& findings, DeviationLog& log,
                       std::vector<Extension>& out, size_t firstFinding) {
  extensionsOf(&list, pathHead, findings, log, out, firstFinding);
}

Bytes bitStringContents(const Asn1BitString& bits) { return bitStringOctets(bits); }

bool sameAlgorithmOctets(AlgorithmIdentifier& a, AlgorithmIdentifier& b) {
  return sameAlgorithm(a, b);
}

OctetRange firstComponentRange(const Bytes& der) { return tbsRange(der); }

void decodeErrorAt(DecodeError* error, int32_t code, std::string path, int64_t offset,
                   DecodeReason reason) {
  fillError(error, code, std::move(path), offset, reason);
}

DecodeError decodeErrorOf(const DecodeFailure& failure) {
  DecodeError error;
  fillError(&error, failure.code, failure.path, failure.offset, failure.reason);
  switch (failure.reason) {
    case DecodeReason::kTruncated:
      error.needed = failure.needed;
      break;
    case DecodeReason::kMissingComponent:
      error.component = failure.component;
      break;
    case DecodeReason::kUnexpectedTag: {
      bool sameName = false;
      for (const TagSeen& tag : failure.expected) {
        if (!error.expected.empty()) error.expected += " or ";
        error.expected += tagText(tag);
        sameName = sameName || tagText(tag) == tagText(failure.found);
      }
      error.found = tagText(failure.found);
      // Of the expected class and number in the other form.
      if (sameName)
        error.found += (failure.found.classAndForm & 0x20) ? " (constructed)" : " (primitive)";
      break;
    }
    default:
      break;
  }
  error.message = reasonMessage(error);
  return error;
}

int32_t inspectCertificate(const uint8_t* der, size_t length, Certificate& out,
                           DecodeError* error) {
  if (!der) {
    fillError(error, kNullArgument, "", 0);
    return kNullArgument;
  }
  try {
    // The departures from DER and the syntax: the tree's encoding, then
    // what the model's reading finds; made once the certificate decoded.
    std::optional<DeviationLog> log;
    {
      // The tree lives in an arena that dies before the certificate's
      // octets are copied, so that the tree and the copy are never held
      // together; the arena is declared first so that it outlives the tree.
      Arena arena;
      ArenaScope arenaScope(&arena);
      // The model's octet fields are taken from where the tree's elements
      // stood in der.
      ElementSpanScope spans(der, length);
      velt::Certificate certificate;
      const int32_t available = length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
      int32_t status;
      {
        DiagnosticScope diagnostics(der, length);
        DecodeContext dc = DecodeContext::ofScopes(kFullProfile);
        dc.diagnostics = &diagnostics;
        status = certificate.decode(dc, der, available);
        if (status != 0) {
          DecodeFailure failure = diagnostics.failure(certificate, status);
          nameToBeSigned(failure.path);
          if (failure.component == "signed") failure.component = "tbsCertificate";
          if (error) *error = decodeErrorOf(failure);
          return failure.code;
        }
      }
      out.deviations.clear();
      log.emplace(out.deviations);
      WalkFindings findings;
      checkEncoding(certificate, EncodingOrigin{der, length, 0, RootPath{}}, *log, &findings);
      status = inspectDecoded(certificate, der, length, findings, *log, out);
      if (status != 0) {
        fillError(error, status, "tbsCertificate.validity", 0, DecodeReason::kBadValue);
        return status;
      }
    }
    ParsedHeader header;
    if (Asn1Cursor(der, static_cast<int64_t>(length)).peekHeader(&header)) {
      const size_t size = header.headerSize + static_cast<size_t>(header.length);
      out.der.assign(der, der + size);
      out.tbs = tbsRange(out.der);
      if (size < length)
        log->add(deviation::kTrailingData, "", static_cast<int64_t>(size),
                 std::to_string(length - size) + " octets after the certificate");
    }
    log->finish();
    for (Deviation& d : out.deviations) nameToBeSigned(d.path);
    return 0;
  } catch (const std::bad_alloc&) {
    fillError(error, kOutOfMemory, "", 0);
    return kOutOfMemory;
  }
}

std::string reasonMessage(const DecodeError& error) {
  const std::string& r = error.reason;
  if (r == "truncated")
    return error.needed ? "the input ends inside the element, which needs " +
                              std::to_string(*error.needed) + " octets"
                        : "the input ends inside the element";
  if (r == "trailing-octets") return "octets follow the element";
  if (r == "length-exceeds-container") return "the element runs past the end of what holds it";
  if (r == "content-left-over") return "octets left over after the value";
  if (r == "missing-component")
    return error.component.empty() ? "a component is missing: the contents end before it"
                                   : "the component " + error.component + " is missing";
  if (r == "unexpected-tag") {
    std::string text = "found " + (error.found.empty() ? std::string("another tag") : error.found);
    if (!error.expected.empty()) text += " where " + error.expected + " belongs";
    return text;
  }
  if (r == "non-minimal-length") return "a length not in its shortest form";
  if (r == "bad-value")
    return error.code == kBadObjectId ? "a malformed object identifier"
                                      : "contents the element's type does not take";
  if (r == "too-deep") return "nested beyond " + std::to_string(kMaxNestingDepth) + " levels";
  return codeMeaning(error.code);
}

// The texts are string literals, so the pointer stays valid and is not to be freed. An unlisted
// code gets the default text, so the result is never null.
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
