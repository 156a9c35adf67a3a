/*
 * Notes where a decoded certificate structure departs from DER or X.509: defaults written out,
 * fields its version does not have, repeated extension types and empty lists. For each composite
 * the calls go classify, then component for its elements from index 0 on, then compositeEnd. The
 * extension types that component gathers are shared state, which compositeEnd sorts, reports and
 * clears, so one list has to end before the next begins. With findings_ set, the offsets of
 * extensions and of their values are collected on the way.
 */
#include "inspect/syntax_rules.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <typeinfo>

#include "inspect/value_text.h"
#include "primitives/asn1_object_id.h"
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
struct Octets {
  // Borrowed: the rows below point into constant arrays that last as long as the program.
  const uint8_t* data;
  size_t size;
};

// component counts from 0 in the type's component table. A default with two accepted spellings
// takes two rows with the same type and component.
struct DefaultValue {
  Composite type;
  size_t component;
  std::string_view what;
  Octets element;
};

// N is deduced from the array, so a row's size cannot drift from its octets.
template <size_t N>
constexpr Octets octets(const uint8_t (&a)[N]) {
  return Octets{a, N};
}

constexpr uint8_t kFalse[] = {0x01, 0x01, 0x00};
constexpr uint8_t kZero[] = {0x02, 0x01, 0x00};
// The same zero under the implicit tag [0]: 0x80 stands where the INTEGER tag 0x02 would, so kZero
// would not match it.
constexpr uint8_t kImplicitZero[] = {0x80, 0x01, 0x00};
// 0x14 is 20.
constexpr uint8_t kTwenty[] = {0x02, 0x01, 0x14};
constexpr uint8_t kOne[] = {0x02, 0x01, 0x01};
// sha1, with the NULL parameters RFC 4055 gives it and without.
constexpr uint8_t kSha1[] = {0x30, 0x09, 0x06, 0x05, 0x2B, 0x0E, 0x03, 0x02, 0x1A, 0x05, 0x00};
// Without the two octets of NULL the sequence's length falls from 9 to 7.
constexpr uint8_t kSha1Bare[] = {0x30, 0x07, 0x06, 0x05, 0x2B, 0x0E, 0x03, 0x02, 0x1A};
// mgf1 with sha1.
constexpr uint8_t kMgf1Sha1[] = {0x30, 0x16, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D,
                                 0x01, 0x01, 0x08, 0x30, 0x09, 0x06, 0x05, 0x2B, 0x0E, 0x03,
                                 0x02, 0x1A, 0x05, 0x00};
// Leaving out the inner NULL shortens both sequences: the inner from 0x09 to 0x07, the outer from
// 0x16 to 0x14.
constexpr uint8_t kMgf1Sha1Bare[] = {0x30, 0x14, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86,
                                     0xF7, 0x0D, 0x01, 0x01, 0x08, 0x30, 0x07, 0x06,
                                     0x05, 0x2B, 0x0E, 0x03, 0x02, 0x1A};

const DefaultValue kDefaults[] = {
    {Composite::kTbsCertificate, 0, "version v1", octets(kZero)},
    {Composite::kExtension, 1, "critical FALSE", octets(kFalse)},
    {Composite::kBasicConstraints, 0, "cA FALSE", octets(kFalse)},
    {Composite::kGeneralSubtree, 1, "minimum 0", octets(kImplicitZero)},
    {Composite::kPssParameters, 0, "hashAlgorithm sha1", octets(kSha1)},
    {Composite::kPssParameters, 0, "hashAlgorithm sha1", octets(kSha1Bare)},
    {Composite::kPssParameters, 1, "maskGenAlgorithm mgf1 with sha1", octets(kMgf1Sha1)},
    {Composite::kPssParameters, 1, "maskGenAlgorithm mgf1 with sha1", octets(kMgf1Sha1Bare)},
    {Composite::kPssParameters, 2, "saltLength 20", octets(kTwenty)},
    {Composite::kPssParameters, 3, "trailerField 1", octets(kOne)},
};

// The number of rows of a type's component table.
template <typename T>
constexpr size_t kRowsOf = std::tuple_size_v<std::remove_const_t<decltype(ComponentTable<T>::kRows)>>;

// The types the rules are about, told apart by their component count
// before their type is compared (a comparison of type names costs more than
// the rest of a component's check).
struct KnownComposite {
  size_t rows;
  // A reference is enough, since type_info objects live until the program ends.
  const std::type_info& type;
  Composite kind;
};
const KnownComposite kComposites[] = {
    {kRowsOf<velt::TBSCertificate>, typeid(velt::TBSCertificate), Composite::kTbsCertificate},
    {kRowsOf<velt::Extension>, typeid(velt::Extension), Composite::kExtension},
    {kRowsOf<velt::BasicConstraints>, typeid(velt::BasicConstraints), Composite::kBasicConstraints},
    {kRowsOf<velt::GeneralSubtree>, typeid(velt::GeneralSubtree), Composite::kGeneralSubtree},
    {kRowsOf<velt::RsassaPssParams>, typeid(velt::RsassaPssParams), Composite::kPssParameters},
};

// Compares the element with each row for its type and component, octet for octet, and stops at the
// first match, so a component gets one note at most. A cA written as 01 01 00 matches; 01 01 FF
// does not.
void checkDefault(Composite kind, size_t index, const ElementPlace& place, DeviationNotes& notes) {
  for (const DefaultValue& rule : kDefaults) {
    if (rule.component != index || rule.type != kind) continue;
    // The size goes first, so that memcmp does not read beyond the element.
    if (static_cast<size_t>(place.ownSize) != rule.element.size ||
        std::memcmp(place.own, rule.element.data, rule.element.size) != 0)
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
  // The encoded number is one less than the version's name, and an absent field means v1. An
  // encoded 1 is version 2: a unique identifier passes (least 2), extensions are noted (least 3).
  const int32_t version = tbs.version.isPresent() ? tbs.version.toInt() + 1 : 1;
  const int32_t least = index == kExtensions ? 3 : 2;
  if (version >= least) return;
  notes.note(deviation::kVersionMismatch, place.at,
             std::string(index == kExtensions ? "extensions" : "a unique identifier") +
                 " in a version " + std::to_string(version) + " certificate (from version " +
                 std::to_string(least) + " on)");
}

// The element's offset plus its tag and length octets: an element at 500 with the header 04 82 01
// 00 gives 504. When the header cannot be read, the element's own offset is returned.
int64_t contentsOffset(const ElementPlace& place, DeviationNotes& notes) {
  ParsedHeader header;
  if (!Asn1Cursor(place.own, place.ownSize).peekHeader(&header)) return notes.offsetOf(place.own);
  return notes.offsetOf(place.own) + header.headerSize;
}

}  // namespace

Composite SyntaxRules::classify(const Asn1Sequence& value, bool list) {
  // The exact type counts here. A list of another type becomes kOther, for which component and
  // compositeEnd do nothing.
  if (list) return typeid(value) == typeid(velt::Extensions) ? Composite::kExtensionList : Composite::kOther;
  const size_t rows = value.componentCount();
  for (const KnownComposite& known : kComposites)
    if (known.rows == rows && typeid(value) == known.type) return known.kind;
  return Composite::kOther;
}

void SyntaxRules::component(Composite kind, const Asn1Sequence& parent, size_t index,
                            const Asn1Value& child, const ElementPlace& place,
                            DeviationNotes& notes) {
  if (kind == Composite::kOther) return;
  // Only an optional component can have a default, so the others skip the search through the
  // table.
  if (child.isOptional()) checkDefault(kind, index, place, notes);
  if (kind == Composite::kTbsCertificate) {
    // The cast relies on classify having given this kind for the parent's exact type.
    checkVersion(static_cast<const TBSCertificate&>(parent), index, place, notes);
  } else if (kind == Composite::kExtension) {
    constexpr size_t kExtnValue = 2;
    if (index == kExtnValue && findings_) {
      std::vector<int64_t>& offsets = findings_->extensionValueOffsets;
      if (offsets.empty()) offsets.reserve(16);
      offsets.push_back(contentsOffset(place, notes));
    }
  } else if (kind == Composite::kExtensionList) {
    // The first element starts a new list, so types left from an earlier one are dropped.
    if (index == 0) {
      extensionTypes_.clear();
      extensionTypes_.reserve(parent.componentCount());
      // One offset per extension: room grown by doubling would be up to
      // twice that at the inspection's peak.
      if (findings_) {
        findings_->extensionValueOffsets.reserve(parent.componentCount());
        findings_->extensionOffsets.reserve(parent.componentCount());
      }
    }
    if (findings_) {
      const int64_t at = notes.offsetOf(place.own);
      // An offset that does not fit, such as 3000000000, is stored as -1 and not skipped, so
      // entries stay in step with the extensions' indexes.
      findings_->extensionOffsets.push_back(at >= 0 && at <= INT32_MAX ? static_cast<int32_t>(at) : -1);
    }
    const Asn1ObjectId& id = static_cast<const velt::Extension&>(child).extnID;
    // The id is a view of the decoded identifier's octets, not a copy, so the decoded list must
    // stay alive and unchanged until compositeEnd.
    extensionTypes_.push_back(ExtensionType{
        std::string_view(reinterpret_cast<const char*>(id.contents()),
                         static_cast<size_t>(id.contentLength())),
        index, place.at});
  }
}

void SyntaxRules::compositeEnd(Composite kind, DeviationNotes& notes) {
  if (kind != Composite::kExtensionList) return;
  // Each extension after the first of its type, in the list's order.
  std::stable_sort(extensionTypes_.begin(), extensionTypes_.end(),
                   [](const ExtensionType& a, const ExtensionType& b) { return a.id < b.id; });
  // Equal types are now neighbours, and the stable sort keeps their list order, so the earliest of
  // a run is the one not noted. Types A, B, A at 0, 1, 2 sort to A0, A2, B1, and only index 2 is
  // noted.
  for (size_t i = 1; i < extensionTypes_.size(); ++i) {
    const ExtensionType& e = extensionTypes_[i];
    if (e.id != extensionTypes_[i - 1].id) continue;
    const std::string dotted =
        Asn1ObjectId::dottedText(reinterpret_cast<const uint8_t*>(e.id.data()), e.id.size());
    // Null when the naming table has no such identifier; the message then carries the dotted text
    // alone.
    const char* name = oidName(dotted);
    notes.noteAtElement(deviation::kDuplicateExtension, e.index, e.at,
                        "another extension " + dotted +
                            (name ? std::string(" (") + name + ")" : "") +
                            ": one of each type at most");
  }
  extensionTypes_.clear();
}

// Only these two types are held to a minimum of one element; other empty lists pass without a
// note.
void SyntaxRules::emptyList(const Asn1SequenceOf& list, const uint8_t* at, DeviationNotes& notes) {
  const std::type_info& type = typeid(list);
  if (type == typeid(velt::RelativeDistinguishedName))
    notes.note(deviation::kEmptySequence, at, "an empty RelativeDistinguishedName: SET SIZE (1..MAX)");
  else if (type == typeid(velt::Extensions))
    notes.note(deviation::kEmptySequence, at, "an empty extension list: SEQUENCE SIZE (1..MAX)");
}

}  // namespace velt::inspect
