#include "inspect/syntax_rules.h"

#include <cstring>
#include <typeinfo>

#include "inspect/value_text.h"
#include "registry/oid_names.h"
#include "runtime/asn1_cursor.h"
#include "types/algorithms/pkcs1_params.h"
#include "types/x509/certificate.h"
#include "types/x509/name_constraints.h"

namespace velt::inspect {
namespace {

// A DEFAULT component's value as DER writes it, which DER leaves out: the
// component's own element (inside its explicit wrapper, with its implicit
// tag).
struct DefaultValue {
  const std::type_info& type;
  size_t component;
  std::string_view what;
  std::basic_string_view<uint8_t> element;
};

template <size_t N>
constexpr std::basic_string_view<uint8_t> octets(const uint8_t (&a)[N]) {
  return std::basic_string_view<uint8_t>(a, N);
}

constexpr uint8_t kFalse[] = {0x01, 0x01, 0x00};
constexpr uint8_t kZero[] = {0x02, 0x01, 0x00};
constexpr uint8_t kImplicitZero[] = {0x80, 0x01, 0x00};
constexpr uint8_t kTwenty[] = {0x02, 0x01, 0x14};
constexpr uint8_t kOne[] = {0x02, 0x01, 0x01};
// sha1, with the NULL parameters RFC 4055 gives it and without.
constexpr uint8_t kSha1[] = {0x30, 0x09, 0x06, 0x05, 0x2B, 0x0E, 0x03, 0x02, 0x1A, 0x05, 0x00};
constexpr uint8_t kSha1Bare[] = {0x30, 0x07, 0x06, 0x05, 0x2B, 0x0E, 0x03, 0x02, 0x1A};
// mgf1 with sha1.
constexpr uint8_t kMgf1Sha1[] = {0x30, 0x16, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D,
                                 0x01, 0x01, 0x08, 0x30, 0x09, 0x06, 0x05, 0x2B, 0x0E, 0x03,
                                 0x02, 0x1A, 0x05, 0x00};
constexpr uint8_t kMgf1Sha1Bare[] = {0x30, 0x14, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86,
                                     0xF7, 0x0D, 0x01, 0x01, 0x08, 0x30, 0x07, 0x06,
                                     0x05, 0x2B, 0x0E, 0x03, 0x02, 0x1A};

const DefaultValue kDefaults[] = {
    {typeid(velt::TBSCertificate), 0, "version v1", octets(kZero)},
    {typeid(velt::Extension), 1, "critical FALSE", octets(kFalse)},
    {typeid(velt::BasicConstraints), 0, "cA FALSE", octets(kFalse)},
    {typeid(velt::GeneralSubtree), 1, "minimum 0", octets(kImplicitZero)},
    {typeid(velt::RsassaPssParams), 0, "hashAlgorithm sha1", octets(kSha1)},
    {typeid(velt::RsassaPssParams), 0, "hashAlgorithm sha1", octets(kSha1Bare)},
    {typeid(velt::RsassaPssParams), 1, "maskGenAlgorithm mgf1 with sha1", octets(kMgf1Sha1)},
    {typeid(velt::RsassaPssParams), 1, "maskGenAlgorithm mgf1 with sha1", octets(kMgf1Sha1Bare)},
    {typeid(velt::RsassaPssParams), 2, "saltLength 20", octets(kTwenty)},
    {typeid(velt::RsassaPssParams), 3, "trailerField 1", octets(kOne)},
};

void checkDefault(const Asn1Sequence& parent, size_t index, const ElementPlace& place,
                  DeviationNotes& notes) {
  const std::type_info& type = typeid(parent);
  for (const DefaultValue& rule : kDefaults) {
    if (rule.component != index || rule.type != type) continue;
    if (static_cast<size_t>(place.ownSize) != rule.element.size() ||
        std::memcmp(place.own, rule.element.data(), rule.element.size()) != 0)
      continue;
    notes.note(deviation::kDefaultEncoded, place.at,
               std::string(rule.what) + " is the default, which DER leaves out");
    return;
  }
}

// Unique identifiers are v2's and v3's, extensions v3's.
void checkVersion(const TBSCertificate& tbs, size_t index, const ElementPlace& place,
                  DeviationNotes& notes) {
  constexpr size_t kIssuerUniqueId = 7, kExtensions = 9;  // subjectUniqueID between
  if (index < kIssuerUniqueId || index > kExtensions) return;
  const int32_t version = tbs.version.isPresent() ? tbs.version.toInt() + 1 : 1;
  const int32_t least = index == kExtensions ? 3 : 2;
  if (version >= least) return;
  notes.note(deviation::kVersionMismatch, place.at,
             std::string(index == kExtensions ? "extensions" : "a unique identifier") +
                 " in a version " + std::to_string(version) + " certificate (from version " +
                 std::to_string(least) + " on)");
}

int64_t contentsOffset(const ElementPlace& place, DeviationNotes& notes) {
  ParsedHeader header;
  if (!Asn1Cursor(place.own, place.ownSize).peekHeader(&header)) return notes.offsetOf(place.own);
  return notes.offsetOf(place.own) + header.headerSize;
}

}  // namespace

void SyntaxRules::component(const Asn1Sequence& parent, size_t index, const Asn1Value& child,
                            const ElementPlace& place, DeviationNotes& notes) {
  checkDefault(parent, index, place, notes);
  const std::type_info& type = typeid(parent);
  if (type == typeid(velt::TBSCertificate)) {
    checkVersion(static_cast<const TBSCertificate&>(parent), index, place, notes);
  } else if (type == typeid(velt::Extension)) {
    constexpr size_t kExtnValue = 2;
    if (index == kExtnValue && findings_)
      findings_->extensionValueOffsets.push_back(contentsOffset(place, notes));
  } else if (type == typeid(velt::Extensions)) {
    if (extensionList_ != &parent) {
      extensionList_ = &parent;
      extensionTypes_.clear();
    }
    const Asn1ObjectId& id = static_cast<const velt::Extension&>(child).extnID;
    const auto* p = reinterpret_cast<const char*>(id.contents());
    if (!extensionTypes_.emplace(p, static_cast<size_t>(id.contentLength())).second) {
      const std::string dotted = dottedOid(id);
      const char* name = oidName(dotted);
      notes.note(deviation::kDuplicateExtension, place.at,
                 "another extension " + dotted + (name ? std::string(" (") + name + ")" : "") +
                     ": one of each type at most");
    }
  }
}

void SyntaxRules::emptyList(const Asn1SequenceOf& list, const uint8_t* at, DeviationNotes& notes) {
  const std::type_info& type = typeid(list);
  if (type == typeid(velt::RelativeDistinguishedName))
    notes.note(deviation::kEmptySequence, at, "an empty RelativeDistinguishedName: SET SIZE (1..MAX)");
  else if (type == typeid(velt::Extensions))
    notes.note(deviation::kEmptySequence, at, "an empty extension list: SEQUENCE SIZE (1..MAX)");
}

}  // namespace velt::inspect
