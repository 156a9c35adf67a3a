/*
 * Turns the octets of one certificate extension's value into a typed model, or into a text that
 * tells why they could not be read. inspectExtensionValue looks up the dotted identifier in a
 * table of readers; the reader decodes the octets into a tree and assigns the model to the value
 * only once the whole has converted. Lists are mostly converted while the decode runs, through a
 * visitor the reader sets on the list beforehand, so the model's vector is full when the decode
 * returns. The Failure handed down carries the request for an encoding check inwards and the first
 * error outwards.
 */
#include "inspect/extension_inspector.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "inspect/encoding_check.h"
#include "inspect/general_name_inspector.h"
#include "inspect/inspector.h"
#include "inspect/value_text.h"
#include "registry/oid_names.h"
#include "runtime/arena.h"
#include "runtime/asn1_list.h"
#include "runtime/decode_diagnostics.h"
#include "runtime/decode_profile.h"
#include "runtime/element_spans.h"
#include "types/x509/alt_names.h"
#include "types/x509/certificate.h"
#include "types/x509/certificate_policies.h"
#include "types/x509/certificate_transparency.h"
#include "types/x509/crl_distribution_points.h"
#include "types/x509/extension_support.h"
#include "types/x509/information_access.h"
#include "types/x509/key_identifiers.h"
#include "types/x509/ip_resources.h"
#include "types/x509/key_purposes.h"
#include "types/x509/name_constraints.h"
#include "types/x509/policy_extensions.h"
#include "types/x509/microsoft_extensions.h"
#include "types/x509/netscape_extensions.h"
#include "types/x509/ocsp_no_check.h"
#include "types/x509/private_key_usage_period.h"
#include "types/x509/qc_statements.h"
#include "types/x509/smime_capabilities.h"
#include "types/x509/subject_directory_attributes.h"
#include "types/x509/tls_feature.h"
#include "types/x509/tor_service_descriptor.h"

namespace velt::inspect {
namespace {

// Why a value did not convert: the code, and the component path inside the
// value ("" for the value as a whole).
using Failure = ConversionError;

// Each reader decodes one extension's value from its octets into the model.
using Reader = bool (*)(const Bytes& der, ExtensionValue& value, Failure& failure);

// Decodes the whole value as the rest of the inspection reads: what RFC 5280
// allows, wildcards keeping their class; on failure the diagnostics name the
// component and the offset where the decode stopped.
template <typename T>
bool decodeValue(T& tree, const Bytes& der, Failure& failure) {
  // The scope has to be open before the decode starts, since it is what the failure's path, offset
  // and message are taken from afterwards.
  DiagnosticScope diagnostics(der.data(), der.size());
  const int32_t status = decodeComplete(tree, der.data(), der.size(), kFullProfile, &diagnostics);
  if (status == 0) {
    // The encoding is walked only after a decode that succeeded, as the walk follows a complete
    // tree. A list whose elements went to a visitor is empty by now; its elements were checked in
    // ElementReader::visit. A null check means the caller wants no deviations logged.
    if (const ValueEncodingCheck* check = failure.check)
      checkEncoding(tree, EncodingOrigin{der.data(), der.size(), check->offset, check->path},
                    check->log, nullptr);
    return true;
  }
  const DecodeError error = decodeErrorOf(diagnostics.failure(tree, status));
  // This replaces the whole Failure, including what the caller put in it, so anything needed from
  // it (the check above, the checkWith calls of the readers) has to be read before the decode
  // fails.
  failure = {error.code, error.path, error.offset, error.reason, error.message};
  return false;
}

// Converts each element of a list into the model as the list's decode hands
// it over (Asn1SequenceOf::ElementVisitor), so that the value's tree holds
// one element at a time: convert(element, index, model, failure) fills the
// model's element. The first failure ends the decode and is kept here.
template <typename Element, typename Model, typename Convert>
class ElementReader final : public Asn1SequenceOf::ElementVisitor {
 public:
  // Holds a reference to the caller's vector and a copy of the converter. The vector, and whatever
  // a converter captured by reference, must outlive the decode.
  ElementReader(std::vector<Model>& out, Convert convert) : out_(out), convert_(convert) {}

  // Called before the first element. Clearing the vector lets one reader serve several lists in
  // turn, as the address reader of readIpAddressBlocks does for each family; without it the second
  // family would start with the first one's addresses.
  void begin(size_t count) override {
    out_.clear();
    out_.reserve(count);
    // The scope is looked up here and not in the constructor, so it is the one active while the
    // decode runs; it may be null, and then there are no notes to drop.
    spans_ = ElementSpanScope::active();
    // The count at the list's start is the mark to which visit returns after each element. With
    // nested lists the inner reader's mark is the higher one, so it drops its own elements' notes
    // and leaves those of the enclosing element in place.
    notes_ = spans_ ? spans_->noteCount() : 0;
  }
  // The value's encoding is checked element by element, as each one is
  // handed over, when the value's decode asks for a check: the list's tree
  // holds no element after the decode.
  void checkWith(const ValueEncodingCheck* check, const Bytes& der, std::string_view list) {
    // Only pointers and a view are kept: the check, the octets and the characters of the list's
    // name must stay alive and unchanged until the decode is over.
    check_ = check;
    der_ = &der;
    list_ = list;
  }

  // Takes one decoded element: checks its encoding if asked to, converts it, then lets its notes
  // go. Returning 0 lets the list go on to the next element; any other status ends the decode with
  // that status.
  int32_t visit(Asn1Value& element, size_t index, OctetSpan at) override {
    // The check comes before the conversion, so departures from DER are logged even for an element
    // whose conversion then fails.
    if (check_) {
      RootPath path = check_->path;
      path.list = list_;
      path.listElement = static_cast<int64_t>(index);
      // The element's place in the certificate is the value's offset plus its distance from the
      // value's start: with the value at offset 600 and the element 12 octets into it, the walk
      // reports from 612. The subtraction needs at.data to point into the octets given to
      // checkWith.
      checkEncoding(element,
                    EncodingOrigin{at.data, static_cast<size_t>(at.size),
                                   check_->offset + (at.data - der_->data()), path},
                    check_->log, nullptr);
    }
    // The model is added before it is filled, so a failed conversion leaves a partly filled last
    // entry. The readers return before they move the vector into a result, so that entry is never
    // seen.
    Model& model = out_.emplace_back();
    const bool converted = convert_(static_cast<Element&>(element), index, model, failure);
    // The element dies after this: where its parts lay is read no more.
    if (spans_) spans_->forgetNotesAfter(notes_);
    if (converted) return 0;
    failed = true;
    // A converter may return false without setting a code. Returning 0 then would tell the list
    // that all went well, hence the fallback.
    if (failure.code == 0) failure.code = kMalformed;
    return failure.code;
  }

  // Separates a conversion that was refused from octets that did not decode: only when it is set
  // does the reader's failure, which has the more exact path, replace the decode's own.
  bool failed = false;
  Failure failure;

 private:
  std::vector<Model>& out_;
  Convert convert_;
  ElementSpanScope* spans_ = nullptr;
  size_t notes_ = 0;  // the notes before the list's first element
  const ValueEncodingCheck* check_ = nullptr;
  const Bytes* der_ = nullptr;
  std::string_view list_;
};

// A reader of the elements of a list (which names their type) into out.
template <typename List, typename Model, typename Convert>
ElementReader<typename List::ElementType, Model, Convert> readEach(List& /*list*/,
                                                                   std::vector<Model>& out,
                                                                   Convert convert) {
  return ElementReader<typename List::ElementType, Model, Convert>(out, convert);
}

// Decodes the whole value with reader taking the elements of list; a
// failure of the reader's is the one reported.
// The name of list among tree's components; "" when list is the tree.
template <typename T, typename List>
std::string_view componentNameOf(T& tree, const List& list) {
  // The two references have different types, so they are compared as plain addresses. When the
  // list is the whole value it has no component name, and the paths of its elements begin with the
  // index.
  if (static_cast<const void*>(&tree) == static_cast<const void*>(&list)) return {};
  const ComponentList& components = tree.componentList();
  for (size_t i = 0; i < components.components.size(); ++i)
    if (components.components[i] == &list && i < components.names.size())
      return components.names[i];
  // Reached for a list that is not a direct component of the tree, as only one level is searched.
  // Such a list is given its name through decodeVisitedAs or checkWith instead.
  return {};
}

// The same with list named name in the paths of its elements' deviations
// (a list deeper in the tree than one of its components).
template <typename T, typename Reader, typename List>
bool decodeVisitedAs(T& tree, List& list, std::string_view name, Reader& reader, const Bytes& der,
                     Failure& failure) {
  // The check is taken out of failure before the decode, which overwrites failure when it goes
  // wrong.
  reader.checkWith(failure.check, der, name);
  list.setElementVisitor(&reader);
  const bool decoded = decodeValue(tree, der, failure);
  // The reader is a local of the caller, so the list must not keep a pointer to it. The visitor is
  // removed on success and on failure alike.
  list.setElementVisitor(nullptr);
  // After a refused conversion the decode reports a failure of its own with the status visit
  // returned; the reader's record names the component inside the element, so it wins.
  if (!decoded && reader.failed) failure = reader.failure;
  return decoded;
}

// The usual way in for a list that is the whole value or a direct component of it; the name used
// in the deviations is found from the tree.
template <typename T, typename Reader, typename List>
bool decodeVisited(T& tree, List& list, Reader& reader, const Bytes& der, Failure& failure) {
  return decodeVisitedAs(tree, list, componentNameOf(tree, list), reader, der, failure);
}

// A list whose every element is handed to prepare(element, index) before
// its decode: a list inside the element can be given its visitor then, so
// that the elements of a list of lists are read one at a time too.
template <typename List, typename Prepare>
class PreparedList final : public List {
 public:
  explicit PreparedList(Prepare prepare) : prepare_(prepare) {}
  // Runs prepare on an element that is still empty, before any of its octets are decoded. The
  // element is on the heap, so a pointer that prepare keeps to it stays good while the list takes
  // over ownership.
  std::unique_ptr<Asn1Value> newElement() override {
    auto element = std::make_unique<typename List::ElementType>();
    prepare_(*element, this->decodedCount());
    return element;
  }

 private:
  Prepare prepare_;
};

template <typename List, typename Prepare>
PreparedList<List, Prepare> preparedList(Prepare prepare) {
  // The list is built in place in the caller's variable, so it is neither copied nor moved.
  return PreparedList<List, Prepare>(prepare);
}

// Prefixes a path inside a component to the component's own place.
std::string joinPath(const std::string& outer, const std::string& inner) {
  // An inner path that starts with an index is joined without a dot: "names" and "[2]" give
  // "names[2]", while "[2]" and "base" give "[2].base". An empty side leaves the other as it is,
  // so no path begins or ends with a dot.
  if (inner.empty()) return outer;
  if (outer.empty()) return inner;
  return inner[0] == '[' ? outer + inner : outer + "." + inner;
}
std::string indexPath(size_t i) { return "[" + std::to_string(i) + "]"; }

// An INTEGER (0..MAX) of the model: false beyond 64 bits or below 0.
bool countOf(const Asn1Integer& tree, const std::string& where, int64_t& out,
             Failure& failure) {
  if (integerToInt64(tree, &out) && out >= 0) return true;
  failure = {kMalformed, where, -1};
  return false;
}

// The text of a DisplayText or CPSuri (a string, or a CHOICE of strings).
bool displayTextOf(Asn1Value* value, const std::string& where, std::string& out,
                   Failure& failure) {
  if (stringText(value, out)) return true;
  failure = {kUnexpectedTag, where, -1};
  return false;
}

// ---- the readers, one per syntax ------------------------------------------

// Each GeneralName of a list into the model, its failures placed at
// where[i].
auto nameConverter(const std::string& where) {
  // where is captured by value, because the converter is used long after the temporary string it
  // was made from is gone. For an empty where and the fourth name, a failure is placed at "[3]"
  // followed by the name's own path.
  return [where](velt::GeneralName& name, size_t i, GeneralName& model, Failure& failure) {
    if (generalNameOf(name, IpForm::kAddress, model, failure)) return true;
    failure.where = joinPath(where + indexPath(i), failure.where);
    return false;
  };
}

// Serves the subject's and the issuer's alternative names, which share one syntax. The list is the
// whole value, so the tree is passed both as the tree and as the list.
bool readAltNames(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::GeneralNames tree;
  AltNames out;
  auto reader = readEach(tree, out.names, nameConverter(""));
  if (!decodeVisited(tree, tree, reader, der, failure)) return false;
  value = std::move(out);
  return true;
}

// Each purpose is turned into its identifier and name as it is decoded. The converter cannot fail,
// so only the decode can refuse the value.
bool readExtKeyUsage(const Bytes& der, ExtensionValue& value, Failure& failure) {
  ExtKeyUsageSyntax tree;
  ExtendedKeyUsage out;
  auto reader = readEach(tree, out.purposes,
                         [](Asn1ObjectId& purpose, size_t, NamedOid& model, Failure&) {
                           model = namedOid(purpose);
                           return true;
                         });
  if (!decodeVisited(tree, tree, reader, der, failure)) return false;
  value = std::move(out);
  return true;
}

// Copies the octets, because the tree they are read from is a local of the reader and dies when it
// returns.
Bytes contentsOf(const Asn1Primitive& tree) {
  const uint8_t* p = tree.contents();
  return Bytes(p, p + tree.contentLength());
}

// The value is a single octet string with no list in it, so it is decoded in one go and no visitor
// is needed.
bool readSubjectKeyIdentifier(const Bytes& der, ExtensionValue& value, Failure& failure) {
  KeyIdentifier tree;
  if (!decodeValue(tree, der, failure)) return false;
  value = SubjectKeyIdentifier{contentsOf(tree)};
  return true;
}

// Three optional parts, of which only the issuer's names are a list. The names are gathered in a
// vector of their own during the decode, since the tree no longer holds them afterwards.
bool readAuthorityKeyIdentifier(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::AuthorityKeyIdentifier tree;
  GeneralNames issuer;
  auto reader = readEach(tree.authorityCertIssuer, issuer, nameConverter("authorityCertIssuer"));
  if (!decodeVisited(tree, tree.authorityCertIssuer, reader, der, failure)) return false;
  AuthorityKeyIdentifier out;
  if (tree.keyIdentifier.isPresent()) out.keyIdentifier = contentsOf(tree.keyIdentifier);
  // Presence is asked of the tree and not of the vector: an empty vector would not tell an absent
  // field from a list without names.
  if (tree.authorityCertIssuer.isPresent()) out.authorityCertIssuer = std::move(issuer);
  if (tree.authorityCertSerialNumber.isPresent())
    out.authorityCertSerialNumber = integerOf(tree.authorityCertSerialNumber);
  value = std::move(out);
  return true;
}

bool readBasicConstraints(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::BasicConstraints tree;
  if (!decodeValue(tree, der, failure)) return false;
  BasicConstraints out;
  // cA has the default FALSE, so an absent field and an encoded FALSE give the same model; the
  // difference between them is a matter for the encoding check.
  out.cA = tree.cA.isPresent() && tree.cA.isTrue();
  // An absent limit stays unset, which is not the same as 0: 0 allows no further intermediate CA
  // certificate below this one, absent sets no limit. Negative numbers and those beyond 64 bits
  // are refused by countOf.
  if (tree.pathLenConstraint.isPresent()) {
    int64_t n = 0;
    if (!countOf(tree.pathLenConstraint, "pathLenConstraint", n, failure)) return false;
    out.pathLenConstraint = n;
  }
  value = out;
  return true;
}

// The RFC 5280 names of the key usage bits 0 to 8.
const char* const kKeyUsageNames[] = {
    "digitalSignature", "nonRepudiation", "keyEncipherment", "dataEncipherment", "keyAgreement",
    "keyCertSign",      "cRLSign",        "encipherOnly",    "decipherOnly",
};

// The set bits of a BIT STRING that have names, in bit order.
std::vector<std::string> setBitNames(const Asn1BitString& bits, const char* const* names,
                                     int32_t count) {
  std::vector<std::string> out;
  // The loop ends at the shorter of the string and the table, so bits without a name are passed
  // over and a short string is not read past its end. For the contents 05 A0, five bits are unused
  // and 101 is left: bits 0 and 2 are set, which as key usage are digitalSignature and
  // keyEncipherment.
  const int32_t n = bits.significantBits();
  for (int32_t i = 0; i < n && i < count; ++i)
    if (bits.bit(i)) out.emplace_back(names[i]);
  return out;
}

bool readKeyUsage(const Bytes& der, ExtensionValue& value, Failure& failure) {
  KeyUsageBits tree;
  if (!decodeValue(tree, der, failure)) return false;
  KeyUsage out;
  out.bits = static_cast<uint32_t>(tree.bitsAsInt());
  out.names = setBitNames(tree, kKeyUsageNames, 9);
  // The contents are kept with their first octet, the count of unused bits, so that bits beyond
  // the nine named ones and the exact length can still be seen in the model.
  out.octets.assign(tree.contents(), tree.contents() + tree.contentLength());
  value = std::move(out);
  return true;
}

// A name of the one RDN: its der the RDN's SET as it stood.
bool rdnOf(velt::RelativeDistinguishedName& tree, Name& out) {
  // The start of the SET is the base handed to attributeValueOf for each attribute. The span comes
  // from what the decode noted about this element, so this must run before the element's notes are
  // dropped in ElementReader::visit.
  const ElementSpan whole = inputSpanOf(tree);
  out.der = inputOctetsOf(tree);
  // The model has the shape of a full Name with exactly one RDN. The reference stays valid because
  // nothing else is added to out.rdns.
  RelativeDistinguishedName& rdn = out.rdns.emplace_back();
  for (size_t i = 0; i < tree.count(); ++i) {
    AttributeTypeAndValue* atv = tree.at(i);
    Attribute attribute;
    attribute.oid = atv->type().dottedText();
    const char* shortName = attributeShortName(attribute.oid);
    attribute.name = shortName ? shortName : "";
    // An attribute without a decoded value is still listed, with its type alone, rather than
    // failing the whole name.
    Asn1Value* attributeValue = atv->valueHolder() ? atv->valueHolder()->inner() : nullptr;
    if (attributeValue) attributeValueOf(*attributeValue, whole.data, attribute);
    rdn.push_back(std::move(attribute));
  }
  // Comes last because the text is made from the attributes gathered above.
  out.rfc4514 = rfc4514Text(out);
  return true;
}

// The RFC 5280 names of the reason flags 0 to 8.
const char* const* reasonNames() {
  // Collects the names from reasonFlagName into an array once, on the first call, so that
  // setBitNames can use them like its other tables. The language makes the initialization of a
  // local static safe across threads.
  static const struct Names {
    const char* names[9];
    Names() {
      for (int32_t i = 0; i < 9; ++i) names[i] = reasonFlagName(i);
    }
  } kNames;
  return kNames.names;
}

// A list of names inside an element: on failure, its path is where, then
// the name's own.
bool namesOf(velt::GeneralNames& tree, const std::string& where, GeneralNames& out,
             Failure& failure) {
  if (generalNamesOf(tree, out, failure)) return true;
  failure.where = joinPath(where, failure.where);
  return false;
}

// The same inside element i of a list: where[i].name.
bool namesAt(velt::GeneralNames& tree, size_t i, const char* name, GeneralNames& out,
             Failure& failure) {
  // For the second point's issuer the path begins "[1].cRLIssuer", and the failing name's own path
  // is added by namesOf.
  return namesOf(tree, indexPath(i) + "." + name, out, failure);
}

}  // namespace

// Fills one of the two results by the alternative the CHOICE took: tag 0 is the full name, any
// other chosen alternative is read as the relative name. If nothing was chosen both stay unset and
// the result is still true. where must already end in its separator, as the component's name is
// appended directly: "[2]." gives "[2].fullName".
bool distributionPointNameOf(velt::DistributionPointName& name, const std::string& where,
                             Rare<GeneralNames>& fullName, Rare<Name>& nameRelativeToCRLIssuer,
                             ConversionError& failure) {
  Asn1Value* chosen = name.inner();
  if (chosen && chosen->tagNumber() == 0) {
    GeneralNames names;
    // The static casts here rely on the holder having made the type that belongs to the tag it
    // read; there is no check at run time.
    if (!namesOf(static_cast<velt::GeneralNames&>(*chosen), where + "fullName", names, failure))
      return false;
    fullName = std::move(names);
  } else if (chosen) {
    Name rdn;
    rdnOf(static_cast<velt::RelativeDistinguishedName&>(*chosen), rdn);
    nameRelativeToCRLIssuer = std::move(rdn);
  }
  return true;
}

std::vector<std::string> reasonFlagNames(const velt::ReasonFlags& flags) {
  return setBitNames(flags, reasonNames(), 9);
}

namespace {

// The three parts are independent and optional; an absent one leaves its field of the model as it
// was created. Only the two with names in them can fail.
bool distributionPointOf(velt::DistributionPoint& point, size_t i, DistributionPoint& model,
                         Failure& failure) {
  if (point.distributionPoint.isPresent() &&
      !distributionPointNameOf(point.distributionPoint, indexPath(i) + ".", model.fullName,
                               model.nameRelativeToCRLIssuer, failure))
    return false;
  if (point.reasons.isPresent()) model.reasons = reasonFlagNames(point.reasons);
  if (point.cRLIssuer.isPresent()) {
    GeneralNames names;
    if (!namesAt(point.cRLIssuer, i, "cRLIssuer", names, failure)) return false;
    model.cRLIssuer = std::move(names);
  }
  return true;
}

// Used for two identifiers of the table, the CRL distribution points and the freshest CRL, whose
// values have the same syntax.
bool readDistributionPoints(const Bytes& der, ExtensionValue& value, Failure& failure) {
  CRLDistributionPoints tree;
  DistributionPoints out;
  auto reader = readEach(tree, out.points, distributionPointOf);
  if (!decodeVisited(tree, tree, reader, der, failure)) return false;
  value = std::move(out);
  return true;
}

bool accessDescriptionOf(velt::AccessDescription& description, size_t i, AccessDescription& model,
                         Failure& failure) {
  model.method = namedOid(description.accessMethod);
  // An iPAddress here is a plain address. In a name constraint the same field holds an address and
  // its mask, which is why subtreeConverter asks for the other form.
  if (generalNameOf(description.accessLocation, IpForm::kAddress, model.location, failure))
    return true;
  failure.where = joinPath(indexPath(i) + ".accessLocation", failure.where);
  return false;
}

// Serves both the authority's and the subject's information access, which differ in the methods
// listed but not in syntax.
bool readInformationAccess(const Bytes& der, ExtensionValue& value, Failure& failure) {
  InfoAccessSyntax tree;
  InformationAccess out;
  auto reader = readEach(tree, out.descriptions, accessDescriptionOf);
  if (!decodeVisited(tree, tree, reader, der, failure)) return false;
  value = std::move(out);
  return true;
}

// Both parts of a notice are optional. where is the path of the qualifier, so a bad third number
// is reported at "….qualifier.noticeRef.noticeNumbers[2]".
bool userNoticeOf(velt::UserNotice& tree, const std::string& where, UserNotice& out,
                  Failure& failure) {
  if (tree.noticeRef.isPresent()) {
    std::string organization;
    if (!displayTextOf(&tree.noticeRef.organization, where + ".noticeRef.organization",
                       organization, failure))
      return false;
    out.organization = std::move(organization);
    NoticeNumbers& numbers = tree.noticeRef.noticeNumbers;
    for (size_t i = 0; i < numbers.count(); ++i) {
      int64_t n = 0;
      // Read with integerToInt64 and not countOf, so a negative notice number is passed on as it
      // stands; only one that does not fit 64 bits is refused.
      if (!integerToInt64(*numbers.at(i), &n)) {
        failure = {kMalformed, where + ".noticeRef.noticeNumbers" + indexPath(i)};
        return false;
      }
      out.noticeNumbers.push_back(n);
    }
  }
  if (tree.explicitText.isPresent()) {
    std::string text;
    if (!displayTextOf(&tree.explicitText, where + ".explicitText", text, failure)) return false;
    out.explicitText = std::move(text);
    // The text alone does not tell which string type was used, so it is recorded from the tag of
    // the chosen alternative. It is left unset for a constructed string or a tag that
    // stringTypeName has no name for.
    const Asn1Value* chosen = tree.explicitText.inner();
    if (chosen && !chosen->isConstructed())
      if (const char* type = stringTypeName(chosen->tagNumber())) out.explicitTextType = type;
  }
  return true;
}

// Converts one policy and its qualifiers. A policy without qualifiers is complete after its
// identifier; otherwise each qualifier is read by its own identifier, and the first one that fails
// ends the whole value.
bool policyInformationOf(velt::PolicyInformation& information, size_t i, PolicyInformation& model,
                         Failure& failure) {
  const NamedOid policy = namedOid(information.policyIdentifier);
  model.oid = policy.oid;
  model.name = policy.name;
  if (!information.policyQualifiers.isPresent()) return true;
  PolicyQualifiers& qualifiers = information.policyQualifiers;
  for (size_t q = 0; q < qualifiers.count(); ++q) {
    PolicyQualifierInfo& info = *qualifiers.at(q);
    // For the first policy's second qualifier this is "[0].policyQualifiers[1].qualifier"; the
    // failures below are placed at it or beneath it.
    const std::string where = indexPath(i) + ".policyQualifiers" + indexPath(q) + ".qualifier";
    PolicyQualifier qualifier;
    qualifier.oid = info.type().dottedText();
    Asn1Value* inner = info.qualifier.inner();
    if (!inner) {
      failure = {kMalformed, where};
      return false;
    }
    if (info.type().equalsText(kQualifierCps)) {
      std::string cps;
      if (!displayTextOf(inner, where, cps, failure)) return false;
      qualifier.cps = std::move(cps);
    } else if (info.type().equalsText(kQualifierUserNotice)) {
      // The cast depends on the holder having decoded a UserNotice for this same identifier. A
      // change to how the qualifier's type is chosen has to be matched here.
      UserNotice notice;
      if (!userNoticeOf(static_cast<velt::UserNotice&>(*inner), where, notice, failure))
        return false;
      qualifier.userNotice = std::move(notice);
    } else {
      // A qualifier of another kind is not an error: its element is kept as octets beside its
      // identifier.
      qualifier.der = inputOctetsOf(*inner);
    }
    model.qualifiers.push_back(std::move(qualifier));
  }
  return true;
}

bool readCertificatePolicies(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::CertificatePolicies tree;
  CertificatePolicies out;
  auto reader = readEach(tree, out.policies, policyInformationOf);
  if (!decodeVisited(tree, tree, reader, der, failure)) return false;
  value = std::move(out);
  return true;
}

// A mapping is two identifiers, which the model keeps as dotted text in the order issuer's domain,
// then subject's domain.
bool readPolicyMappings(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::PolicyMappings tree;
  PolicyMappings out;
  auto reader = readEach(tree, out.mappings,
                         [](velt::PolicyMapping& mapping, size_t, PolicyMapping& model, Failure&) {
                           model = {mapping.issuerDomainPolicy.dottedText(),
                                    mapping.subjectDomainPolicy.dottedText()};
                           return true;
                         });
  if (!decodeVisited(tree, tree, reader, der, failure)) return false;
  value = std::move(out);
  return true;
}

bool readPolicyConstraints(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::PolicyConstraints tree;
  if (!decodeValue(tree, der, failure)) return false;
  PolicyConstraints out;
  // Absent and 0 mean different things and are kept apart: 0 asks for an explicit policy at once,
  // while an absent field asks for nothing.
  if (tree.requireExplicitPolicy.isPresent()) out.requireExplicitPolicy = tree.requireExplicitPolicy.value();
  if (tree.inhibitPolicyMapping.isPresent()) out.inhibitPolicyMapping = tree.inhibitPolicyMapping.value();
  value = out;
  return true;
}

bool readInhibitAnyPolicy(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::InhibitAnyPolicy tree;
  if (!decodeValue(tree, der, failure)) return false;
  value = InhibitAnyPolicy{tree.value()};
  return true;
}

// Each subtree of a list into the model, its failures placed at
// where[i].base.
auto subtreeConverter(const char* where) {
  // where is kept as a bare pointer, which is fine for the string literals the callers pass; a
  // pointer into a temporary string would dangle by the time of the decode.
  return [where](velt::GeneralSubtree& subtree, size_t i, GeneralSubtree& model,
                 Failure& failure) {
    if (!generalNameOf(subtree.base, IpForm::kSubnet, model.base, failure)) {
      failure.where = joinPath(where + indexPath(i) + ".base", failure.where);
      return false;
    }
    // minimum has the default 0 in the syntax, so an absent one is given as 0. maximum has no
    // default and stays unset when absent.
    model.minimum = subtree.minimum.isPresent() ? subtree.minimum.value() : 0;
    if (subtree.maximum.isPresent()) model.maximum = subtree.maximum.value();
    return true;
  };
}

// Two lists, each with its own reader, are filled by a single decode. decodeVisited can install
// only one visitor, so the one for the excluded subtrees is set and removed by hand around it.
bool readNameConstraints(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::NameConstraints tree;
  std::vector<GeneralSubtree> permitted;
  std::vector<GeneralSubtree> excluded;
  auto permittedReader = readEach(tree.permittedSubtrees, permitted,
                                  subtreeConverter("permittedSubtrees"));
  auto excludedReader = readEach(tree.excludedSubtrees, excluded,
                                 subtreeConverter("excludedSubtrees"));
  // Must come before decodeVisited: the check is read from failure, and the visitor has to be in
  // place when the decode reaches the second list.
  excludedReader.checkWith(failure.check, der, componentNameOf(tree, tree.excludedSubtrees));
  tree.excludedSubtrees.setElementVisitor(&excludedReader);
  const bool decoded =
      decodeVisited(tree, tree.permittedSubtrees, permittedReader, der, failure);
  tree.excludedSubtrees.setElementVisitor(nullptr);
  if (!decoded) {
    // The decode stops at the first refused element, so at most one of the readers has failed. If
    // it was this one, failure still holds the decode's general report, and is replaced by the
    // exact place, such as "excludedSubtrees[1].base".
    if (excludedReader.failed) failure = excludedReader.failure;
    return false;
  }
  NameConstraints out;
  // The presence flags of the tree decide which vector goes into the model, so an absent list
  // stays unset instead of showing as an empty one.
  if (tree.permittedSubtrees.isPresent()) out.permitted = std::move(permitted);
  if (tree.excludedSubtrees.isPresent()) out.excluded = std::move(excluded);
  value = std::move(out);
  return true;
}

// Each end of the period is optional and is converted on its own. A time that decodes but that
// timeOf cannot convert is reported under the name of its field.
bool readPrivateKeyUsagePeriod(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::PrivateKeyUsagePeriod tree;
  if (!decodeValue(tree, der, failure)) return false;
  PrivateKeyUsagePeriod out;
  Time time;
  if (tree.notBefore.isPresent()) {
    if (!timeOf(tree.notBefore, time)) {
      failure = {kMalformed, "notBefore"};
      return false;
    }
    out.notBefore = time;
  }
  if (tree.notAfter.isPresent()) {
    if (!timeOf(tree.notAfter, time)) {
      failure = {kMalformed, "notAfter"};
      return false;
    }
    out.notAfter = time;
  }
  value = std::move(out);
  return true;
}

std::string algorithmText(const char* name, uint8_t number) {
  // An algorithm without a name is shown by its number in decimal: 200 gives "200". The uint8_t is
  // promoted to int here, so it is printed as a number and not as a character.
  return name ? std::string(name) : std::to_string(number);
}

// Reads in two stages. The ASN.1 value is only an OCTET STRING; its contents are the list in the
// TLS presentation language (RFC 6962), which the ASN.1 decode does not look into and a second
// parser takes apart.
bool readTimestamps(const Bytes& der, ExtensionValue& value, Failure& failure) {
  SignedCertificateTimestampList tree;
  if (!decodeValue(tree, der, failure)) return false;
  std::vector<SignedCertificateTimestampEntry> entries;
  const int32_t status = readSignedCertificateTimestamps(
      tree.contents(), static_cast<size_t>(tree.contentLength()), entries);
  if (status != 0) {
    // The second parser's status is passed on as the failure's code. It gives no position inside
    // the list, so the path names the list as a whole.
    failure = {status, "timestamps"};
    return false;
  }
  SignedCertificateTimestamps out;
  for (const SignedCertificateTimestampEntry& entry : entries) {
    SignedCertificateTimestamp model;
    model.version = entry.version;
    // The entry refers to its identifier and signature by pointer and size, so the octets are
    // copied into the model, which outlives the tree.
    model.logId.assign(entry.logId.data, entry.logId.data + entry.logId.size);
    model.timestampMilliseconds = entry.timestamp;
    model.hashAlgorithm = algorithmText(tlsHashAlgorithmName(entry.hashAlgorithm), entry.hashAlgorithm);
    model.signatureAlgorithm =
        algorithmText(tlsSignatureAlgorithmName(entry.signatureAlgorithm), entry.signatureAlgorithm);
    model.signature.assign(entry.signature.data, entry.signature.data + entry.signature.size);
    out.timestamps.push_back(std::move(model));
  }
  value = std::move(out);
  return true;
}

// The extension says all it has to say by being there. The decode only makes sure that the value
// has the right form, and the model is an empty marker.
bool readPoison(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::PrecertificatePoison tree;
  if (!decodeValue(tree, der, failure)) return false;
  value = PrecertificatePoison{};
  return true;
}

// The features are TLS extension numbers, kept as plain integers without names.
bool readTlsFeature(const Bytes& der, ExtensionValue& value, Failure& failure) {
  TlsFeatures tree;
  TlsFeature out;
  auto reader = readEach(tree, out.features,
                         [](TlsExtensionType& feature, size_t, int64_t& model, Failure&) {
                           model = feature.value();
                           return true;
                         });
  if (!decodeVisited(tree, tree, reader, der, failure)) return false;
  value = std::move(out);
  return true;
}

// Each descriptor's URI as text, its hash algorithm with the parameters
// as their element, and the hash's octets with its length in bits.
bool torDescriptorHashOf(velt::TorServiceDescriptorHash& hash, size_t i,
                         TorServiceDescriptors::Hash& model, Failure& failure) {
  if (!displayTextOf(&hash.onionURI, indexPath(i) + ".onionURI", model.onionUri, failure))
    return false;
  const NamedOid algorithm = namedOid(hash.algorithm.algorithm());
  model.algorithm.oid = algorithm.oid;
  model.algorithm.name = algorithm.name;
  // Parameters are optional in an AlgorithmIdentifier. They are stored as their whole element,
  // header included, since their form depends on the algorithm.
  Asn1Value* parameters = hash.algorithm.parameters().inner();
  if (parameters && hash.algorithm.parameters().isPresent())
    model.algorithm.parameters = RawParameters{inputOctetsOf(*parameters)};
  model.subjectPublicKeyHash = bitStringContents(hash.subjectPublicKeyHash);
  // Clamped so that a negative count of bits cannot reach the model. The length in bits is kept
  // beside the octets because the octets alone do not show how many bits of the last one count.
  model.hashBits = std::max(0, hash.subjectPublicKeyHash.significantBits());
  return true;
}

bool readTorServiceDescriptors(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::TorServiceDescriptors tree;
  TorServiceDescriptors out;
  auto reader = readEach(tree, out.hashes, torDescriptorHashOf);
  if (!decodeVisited(tree, tree, reader, der, failure)) return false;
  value = std::move(out);
  return true;
}

// The names of the Netscape certificate type bits 0 to 7.
const char* const kNetscapeCertTypeNames[] = {
    "sslClient", "sslServer", "smime", "objectSigning", "reserved", "sslCA", "smimeCA",
    "objectSigningCA",
};

// Like readKeyUsage, gives the bits both as a number and by name, with the eight names of this
// type's own table.
bool readNetscapeCertType(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::NetscapeCertType tree;
  if (!decodeValue(tree, der, failure)) return false;
  NetscapeCertType out;
  out.bits = static_cast<uint32_t>(tree.bitsAsInt());
  out.names = setBitNames(tree, kNetscapeCertTypeNames, 8);
  value = std::move(out);
  return true;
}

bool readNetscapeComment(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::NetscapeComment tree;
  if (!decodeValue(tree, der, failure)) return false;
  NetscapeComment out;
  // The value is itself the string, so the path is empty and a failure is reported for the value
  // as a whole.
  if (!displayTextOf(&tree, "", out.text, failure)) return false;
  value = std::move(out);
  return true;
}

// As with the poison extension, presence is the message: a value that decodes gives an empty
// marker.
bool readOcspNoCheck(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::OcspNoCheck tree;
  if (!decodeValue(tree, der, failure)) return false;
  value = OcspNoCheck{};
  return true;
}

// The template's identifier and major version are read without asking whether they are present;
// only the minor version is treated as optional and stays unset when absent.
bool readCertificateTemplate(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::CertificateTemplate tree;
  if (!decodeValue(tree, der, failure)) return false;
  CertificateTemplate out;
  out.templateId = namedOid(tree.templateID);
  out.majorVersion = tree.templateMajorVersion.value();
  if (tree.templateMinorVersion.isPresent()) out.minorVersion = tree.templateMinorVersion.value();
  value = std::move(out);
  return true;
}

// The older form of the template extension, which is a single string with the template's name
// instead of an identifier with versions.
bool readCertificateTemplateName(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::CertificateTemplateName tree;
  if (!decodeValue(tree, der, failure)) return false;
  CertificateTemplateName out;
  if (!displayTextOf(&tree, "", out.name, failure)) return false;
  value = std::move(out);
  return true;
}

// Cannot fail: parameters are taken as octets and not interpreted, whatever capability they belong
// to.
bool smimeCapabilityOf(velt::SmimeCapability& capability, size_t, SmimeCapability& model,
                       Failure&) {
  model.capability = namedOid(capability.type());
  if (capability.parameters.isPresent() && capability.parameters.inner())
    model.parameters = inputOctetsOf(*capability.parameters.inner());
  return true;
}

bool readSmimeCapabilities(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::SmimeCapabilities tree;
  SmimeCapabilities out;
  auto reader = readEach(tree, out.capabilities, smimeCapabilityOf);
  if (!decodeVisited(tree, tree, reader, der, failure)) return false;
  value = std::move(out);
  return true;
}

// A statement's information as the model gives it, by the type its
// identifier chose (qc_statements.h).
bool statementInfoOf(Asn1Value& info, const std::string& where, QcStatement::Info& out,
                     Failure& failure) {
  // Asks the object for its type at run time, because the holder has already picked the type from
  // the statement's identifier. Each branch fills one alternative of the Info variant; a type that
  // none of them matches falls through to the raw octets at the end.
  if (auto* semantics = dynamic_cast<velt::SemanticsInformation*>(&info)) {
    QcStatement::Semantics model;
    if (semantics->semanticsIdentifier.isPresent())
      model.identifier = namedOid(semantics->semanticsIdentifier);
    if (semantics->nameRegistrationAuthorities.isPresent()) {
      GeneralNames names;
      if (!namesOf(semantics->nameRegistrationAuthorities, where + ".nameRegistrationAuthorities",
                   names, failure))
        return false;
      model.nameRegistrationAuthorities = std::move(names);
    }
    out = std::move(model);
    return true;
  }
  if (auto* limit = dynamic_cast<velt::MonetaryValue*>(&info)) {
    QcStatement::LimitValue model;
    Asn1Value* currency = limit->currency.inner();
    // The currency is a CHOICE of a letter code and a number. Both end up as text in the same
    // field, so the numeric code 978 becomes "978" and a letter code stays as written.
    if (auto* number = dynamic_cast<Asn1Integer*>(currency)) {
      int64_t code = 0;
      if (!countOf(*number, where + ".currency.numeric", code, failure)) return false;
      model.currency = std::to_string(code);
    } else if (!displayTextOf(currency, where + ".currency", model.currency, failure)) {
      return false;
    }
    // The amount stands for amount times ten to the power of exponent, and both are kept apart as
    // read. integerToInt64 is used and not countOf, so a negative exponent is accepted: 12550 with
    // -2 is 125.50.
    if (!integerToInt64(limit->amount, &model.amount)) {
      failure = {kMalformed, where + ".amount", -1};
      return false;
    }
    if (!integerToInt64(limit->exponent, &model.exponent)) {
      failure = {kMalformed, where + ".exponent", -1};
      return false;
    }
    out = std::move(model);
    return true;
  }
  if (auto* locations = dynamic_cast<velt::PdsLocations*>(&info)) {
    std::vector<QcStatement::PdsLocation> model;
    model.reserve(locations->count());
    for (size_t i = 0; i < locations->count(); ++i) {
      velt::PdsLocation& location = *locations->at(i);
      QcStatement::PdsLocation& entry = model.emplace_back();
      // The entry is filled in place. If its URL or language cannot be read, the whole local list
      // is dropped with the return and out is not touched.
      if (!displayTextOf(&location.url, where + indexPath(i) + ".url", entry.url, failure) ||
          !displayTextOf(&location.language, where + indexPath(i) + ".language", entry.language,
                         failure))
        return false;
    }
    out = std::move(model);
    return true;
  }
  if (auto* types = dynamic_cast<velt::QcTypes*>(&info)) {
    std::vector<NamedOid> model;
    model.reserve(types->count());
    for (size_t i = 0; i < types->count(); ++i) model.push_back(namedOid(*types->at(i)));
    out = std::move(model);
    return true;
  }
  // A bare INTEGER is taken as a number of years. It has no component below it, so a negative or
  // oversized one is reported at the statement's information itself.
  if (auto* period = dynamic_cast<Asn1Integer*>(&info)) {
    int64_t years = 0;
    if (!countOf(*period, where, years, failure)) return false;
    out = years;
    return true;
  }
  // Information of an unrecognized kind is kept as its element's octets, so an unfamiliar
  // statement does not make the whole value fail.
  out = inputOctetsOf(info);
  return true;
}

// A statement may consist of its identifier alone; info then stays unset. Otherwise the
// information is converted into a local first, so the model gets it only if it is complete.
bool qcStatementOf(velt::QcStatement& statement, size_t i, QcStatement& model, Failure& failure) {
  model.id = namedOid(statement.type());
  Asn1Value* info = statement.statementInfo.isPresent() ? statement.statementInfo.inner() : nullptr;
  if (!info) return true;
  QcStatement::Info decoded;
  if (!statementInfoOf(*info, indexPath(i) + ".statementInfo", decoded, failure)) return false;
  model.info = std::move(decoded);
  return true;
}

bool readQcStatements(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::QcStatements tree;
  QcStatements out;
  auto reader = readEach(tree, out.statements, qcStatementOf);
  if (!decodeVisited(tree, tree, reader, der, failure)) return false;
  value = std::move(out);
  return true;
}

// An IPAddress BIT STRING as the octets of a family's address of size
// octets, the bits beyond the encoded ones all fill; false when the
// encoding is longer than the family's addresses or its unused bits are
// more than seven.
bool addressOctets(const Asn1BitString& bits, size_t size, uint8_t fill, Bytes& out,
                   int32_t& prefix) {
  // The contents are one octet with the count of unused bits, then the address octets that were
  // encoded. For 07 C0 00 02 00, n is 5, so four octets are given with seven bits unused.
  const int32_t n = bits.contentLength();
  if (n < 1 || bits.contents()[0] > 7 || static_cast<size_t>(n - 1) > size) return false;
  const uint8_t unused = bits.contents()[0];
  // With no address octets there can be no unused bits. A lone 00 is valid and stands for the
  // prefix of length 0, which covers every address.
  if (n == 1 && unused != 0) return false;
  // Starts from a full address of fill octets and then lays the encoded ones over its front, so
  // that the octets left out of the encoding are already right.
  out.assign(size, fill);
  for (int32_t i = 1; i < n; ++i) out[static_cast<size_t>(i - 1)] = bits.contents()[i];
  if (n > 1) {
    const uint8_t low = static_cast<uint8_t>((1u << unused) - 1);
    uint8_t& last = out[static_cast<size_t>(n - 2)];
    last = static_cast<uint8_t>(fill ? (last | low) : (last & ~low));
  }
  // The number of bits really given: for four octets with seven unused, 32 - 7 = 25.
  prefix = 8 * (n - 1) - unused;
  return true;
}

// An address of the family: IPv4 and IPv6 as their texts, others in hex.
std::string familyAddressText(uint16_t afi, const Bytes& octets) {
  if (afi == 1 || afi == 2) return ipAddressText(octets.data(), octets.size());
  return hexText(octets);
}

// The octets of an address of the family: 4 for IPv4, 16 for IPv6, the
// encoding's own for the others.
size_t familyAddressSize(uint16_t afi, const Asn1BitString& bits) {
  if (afi == 1) return 4;
  if (afi == 2) return 16;
  // With the size taken from the encoding nothing is filled up, so an address of another family is
  // shown only as far as it was given.
  return bits.contentLength() > 0 ? static_cast<size_t>(bits.contentLength() - 1) : 0;
}

// Writes one entry as "address/length" for a prefix or "low-high" for a range. false means that
// neither alternative was chosen or that an address does not fit the family; the caller supplies
// the path.
bool addressEntryText(uint16_t afi, velt::IpAddressOrRange& entry, std::string& out) {
  Bytes low;
  Bytes high;
  int32_t bits = 0;
  if (IpAddress* prefix = entry.first()) {
    if (!addressOctets(*prefix, familyAddressSize(afi, *prefix), 0, low, bits)) return false;
    out = familyAddressText(afi, low) + "/" + std::to_string(bits);
    return true;
  }
  velt::IpAddressRange* range = entry.second();
  if (!range) return false;
  // The lower end is filled with zeros and the upper end with ones, as RFC 3779 leaves trailing
  // zeros out of the minimum and trailing ones out of the maximum. A maximum of 02 0A 00 00 in
  // IPv4 becomes 10.0.3.255. The lengths in bits are not used for a range.
  if (!addressOctets(range->min, familyAddressSize(afi, range->min), 0x00, low, bits) ||
      !addressOctets(range->max, familyAddressSize(afi, range->max), 0xFF, high, bits))
    return false;
  out = familyAddressText(afi, low) + "-" + familyAddressText(afi, high);
  return true;
}

// The AFI and SAFI of a family's addressFamily, false when it is not two or
// three octets.
bool familyOf(const velt::IpAddressFamily& family, IpAddressFamily& model) {
  const int32_t n = family.addressFamily.contentLength();
  const uint8_t* afi = family.addressFamily.contents();
  if (n < 2 || n > 3) return false;
  // Two octets, high one first: 00 01 gives 1 and 00 02 gives 2. A third octet is the SAFI, and -1
  // marks its absence, which no octet can be mistaken for.
  model.afi = static_cast<uint16_t>(afi[0] << 8 | afi[1]);
  model.safi = n == 3 ? afi[2] : -1;
  return true;
}

// The families are read one at a time, and the addresses of each one at a
// time as its list hands them over: addressFamily is decoded by then, so
// each address is read in its family and the failures are told in the
// order of a reading of the whole value (the family first).
bool readIpAddressBlocks(const Bytes& der, ExtensionValue& value, Failure& failure) {
  std::vector<std::string> addresses;  // the current family's
  size_t current = 0;
  // Points at the family being decoded, set by the prepare step below before any of its addresses
  // arrive. entryOf reads the address family through it, as the list hands over the address
  // without its parent.
  velt::IpAddressFamily* decoding = nullptr;
  auto entryOf = [&](velt::IpAddressOrRange& entry, size_t e, std::string& text, Failure& wrong) {
    IpAddressFamily family;
    if (!familyOf(*decoding, family)) {
      wrong = {kMalformed, indexPath(current) + ".addressFamily", -1};
      return false;
    }
    if (addressEntryText(family.afi, entry, text)) return true;
    wrong = {kMalformed, indexPath(current) + ".ipAddressChoice.addressesOrRanges" + indexPath(e),
             -1};
    return false;
  };
  // One reader serves the address lists of all families; its begin empties the vector for each new
  // list. The converter is copied in but refers to the locals above, so they all have to stay in
  // scope until the decode ends.
  ElementReader<velt::IpAddressOrRange, std::string, decltype(entryOf)> entryReader(addresses,
                                                                                     entryOf);
  std::string entriesName;  // the current family's list in the deviations' paths
  // Runs before each family is decoded: notes which family it is and puts the address reader on
  // its inner list, which exists only from this moment on.
  auto tree = preparedList<velt::IpAddrBlocks>([&](velt::IpAddressFamily& family, size_t i) {
    current = i;
    decoding = &family;
    // Assigned before checkWith, which keeps only a view of the characters. The string is declared
    // outside the lambda so that the view holds until the next family replaces both.
    entriesName = indexPath(i) + ".ipAddressChoice.addressesOrRanges";
    entryReader.checkWith(failure.check, der, entriesName);
    family.ipAddressChoice.addressesOrRanges.setElementVisitor(&entryReader);
  });
  IpAddressBlocks out;
  auto familyReader = readEach(
      tree, out.families,
      [&](velt::IpAddressFamily& family, size_t i, IpAddressFamily& model, Failure& wrong) {
        if (!familyOf(family, model)) {
          wrong = {kMalformed, indexPath(i) + ".addressFamily", -1};
          return false;
        }
        model.inherit = family.ipAddressChoice.inherit.isPresent();
        // By the time a family is handed over its addresses have all been visited, so the vector
        // can be moved out. For an inheriting family the model's addresses stay unset instead.
        if (!model.inherit) model.addresses = std::move(addresses);
        // Brings the vector back to a known empty state after the move. It also matters for a
        // family without a list, where begin is not called and nothing else would clear it.
        addresses = {};
        return true;
      });
  const bool decoded = decodeVisited(tree, tree, familyReader, der, failure);
  // A bad address ends the decode inside its family, before that family reaches familyReader, so
  // the two readers never both fail. The address reader's failure names the family and the entry,
  // and replaces the decode's general one.
  if (!decoded && entryReader.failed) failure = entryReader.failure;
  if (!decoded) return false;
  value = std::move(out);
  return true;
}

// Each ASIdOrRange of a choice's list into the model, its failures placed
// at where[i].
auto asIdConverter(const char* where) {
  // A single number is given as a range of one: 64496 becomes min 64496 and max 64496, with range
  // left unset, so a consumer can compare bounds without caring which form was used.
  return [where](velt::AsIdOrRange& entry, size_t i, AsIdRange& model, Failure& failure) {
    const std::string at = where + indexPath(i);
    if (AsId* id = entry.first()) {
      if (!countOf(*id, at, model.min, failure)) return false;
      model.max = model.min;
    } else if (velt::AsRange* range = entry.second()) {
      model.range = true;
      if (!countOf(range->min, at + ".min", model.min, failure) ||
          !countOf(range->max, at + ".max", model.max, failure))
        return false;
    }
    return true;
  };
}

// A choice as the model gives it, its ids those its list handed over.
AsIdentifierChoice asChoiceOf(const velt::AsIdentifierChoice& tree, std::vector<AsIdRange>& ids) {
  // inherit and a list exclude each other, so only one of the two fields is set. ids is emptied by
  // the move when it is used.
  AsIdentifierChoice out;
  if (tree.inherit.isPresent())
    out.inherit = true;
  else
    out.ids = std::move(ids);
  return out;
}

// Built like readNameConstraints, with one decode and two readers. The lists lie inside asnum and
// rdi, a level below the tree's own components, so their names are written out instead of looked
// up.
bool readAsIdentifiers(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::AsIdentifiers tree;
  std::vector<AsIdRange> asnum;
  std::vector<AsIdRange> rdi;
  auto asnumReader = readEach(tree.asnum.asIdsOrRanges, asnum, asIdConverter("asnum"));
  auto rdiReader = readEach(tree.rdi.asIdsOrRanges, rdi, asIdConverter("rdi"));
  rdiReader.checkWith(failure.check, der, "rdi.asIdsOrRanges");
  tree.rdi.asIdsOrRanges.setElementVisitor(&rdiReader);
  // The rdi reader is already in place here; decodeVisitedAs adds the one for asnum, runs the
  // decode and removes that one again, leaving rdi's to the next line.
  const bool decoded = decodeVisitedAs(tree, tree.asnum.asIdsOrRanges, "asnum.asIdsOrRanges",
                                       asnumReader, der, failure);
  tree.rdi.asIdsOrRanges.setElementVisitor(nullptr);
  if (!decoded) {
    if (rdiReader.failed) failure = rdiReader.failure;
    return false;
  }
  AsIdentifiers out;
  if (tree.asnum.isPresent()) out.asnum = asChoiceOf(tree.asnum, asnum);
  if (tree.rdi.isPresent()) out.rdi = asChoiceOf(tree.rdi, rdi);
  value = std::move(out);
  return true;
}

bool directoryAttributeOf(const Bytes& der, velt::DirectoryAttribute& attribute, size_t i,
                          DirectoryAttribute& model, Failure& failure) {
  size_t missing = 0;
  // The start of the value is passed as the base for the values' positions, as the attribute lies
  // within der. On failure, missing tells which value had no content, for a path such as
  // "[0].values[1]".
  if (inspectDirectoryAttribute(attribute, der.data(), model, &missing)) return true;
  failure = {kMalformed, indexPath(i) + ".values" + indexPath(missing), -1};
  return false;
}

bool readSubjectDirectoryAttributes(const Bytes& der, ExtensionValue& value, Failure& failure) {
  velt::SubjectDirectoryAttributes tree;
  SubjectDirectoryAttributes out;
  auto reader = readEach(tree, out.attributes,
                         [&der](velt::DirectoryAttribute& attribute, size_t i,
                                DirectoryAttribute& model, Failure& wrong) {
                           return directoryAttributeOf(der, attribute, i, model, wrong);
                         });
  if (!decodeVisited(tree, tree, reader, der, failure)) return false;
  // The model keeps a copy of the whole value beside the attributes read from it.
  out.der = der;
  value = std::move(out);
  return true;
}

}  // namespace

// Shared with callers outside this extension, hence within, the start of the octets the attribute
// was decoded from. On false, model holds the values read before the bad one and missing its
// index; missing is written only then, so it must not be null.
bool inspectDirectoryAttribute(velt::DirectoryAttribute& attribute, const uint8_t* within,
                               DirectoryAttribute& model, size_t* missing) {
  model.type = namedOid(attribute.type);
  model.values.reserve(attribute.values.count());
  for (size_t v = 0; v < attribute.values.count(); ++v) {
    const Asn1Value* element = attribute.values.at(v)->inner();
    if (!element) {
      *missing = v;
      return false;
    }
    Attribute read;
    // The value is read with the same code as an attribute of a name, into a temporary, and only
    // the type, the text and the octets are taken over. A value without a text keeps its octets
    // and leaves the text unset.
    attributeValueOf(*element, within, read);
    DirectoryAttributeValue& entry = model.values.emplace_back();
    entry.type = read.type;
    if (read.value) entry.text = std::move(*read.value);
    entry.der = read.der;
  }
  return true;
}

namespace {

// One row of the table: an identifier and the reader for its value. Supporting a further extension
// takes a reader and a row here; the lookup and the list of known identifiers both follow the
// table.
struct KnownExtension {
  std::string_view oid;
  Reader read;
};

// The extensions the inspection decodes, by dotted identifier.
constexpr KnownExtension kKnown[] = {
    {"2.5.29.9", readSubjectDirectoryAttributes},
    {"2.5.29.14", readSubjectKeyIdentifier},
    {"2.5.29.15", readKeyUsage},
    {"2.5.29.16", readPrivateKeyUsagePeriod},
    {"2.5.29.17", readAltNames},
    {"2.5.29.18", readAltNames},
    {"2.5.29.19", readBasicConstraints},
    {"2.5.29.30", readNameConstraints},
    {"2.5.29.31", readDistributionPoints},
    {"2.5.29.32", readCertificatePolicies},
    {"2.5.29.33", readPolicyMappings},
    {"2.5.29.35", readAuthorityKeyIdentifier},
    {"2.5.29.36", readPolicyConstraints},
    {"2.5.29.37", readExtKeyUsage},
    {"2.5.29.46", readDistributionPoints},
    {"2.5.29.54", readInhibitAnyPolicy},
    {"1.3.6.1.5.5.7.1.1", readInformationAccess},
    {"1.3.6.1.5.5.7.1.11", readInformationAccess},
    {"1.3.6.1.5.5.7.1.24", readTlsFeature},
    {"1.3.6.1.4.1.11129.2.4.2", readTimestamps},
    {"1.3.6.1.4.1.11129.2.4.3", readPoison},
    {"1.3.6.1.5.5.7.1.3", readQcStatements},
    {"1.3.6.1.5.5.7.1.7", readIpAddressBlocks},
    {"1.3.6.1.5.5.7.1.8", readAsIdentifiers},
    {"1.3.6.1.5.5.7.48.1.5", readOcspNoCheck},
    {"1.2.840.113549.1.9.15", readSmimeCapabilities},
    {"2.16.840.1.113730.1.1", readNetscapeCertType},
    {"2.16.840.1.113730.1.13", readNetscapeComment},
    {"1.3.6.1.4.1.311.20.2", readCertificateTemplateName},
    {"1.3.6.1.4.1.311.21.7", readCertificateTemplate},
    {"2.23.140.1.31", readTorServiceDescriptors},
};

// Compares the whole text, so the identifier must be in plain dotted form. The pointer leads into
// the constant table and stays valid for the life of the program.
const KnownExtension* findKnown(std::string_view oid) {
  for (const KnownExtension& known : kKnown)
    if (known.oid == oid) return &known;
  return nullptr;
}

}  // namespace

std::string valueErrorText(const ConversionError& failure) {
  // A reason given by the decode comes first. Failures set by the converters have none, so one is
  // derived from the code; for other codes it stays empty and is left out of the text.
  std::string reason = failure.reason;
  if (reason.empty())
    reason = failure.code == kUnexpectedTag ? "unexpected-tag"
             : failure.code == kMalformed || failure.code == kBadObjectId ? "bad-value"
                                                                        : "";
  std::string text = std::to_string(failure.code);
  if (!reason.empty()) text += " " + reason;
  // Puts the parts in a fixed order: code, reason, meaning in brackets, place, offset. A message
  // that came with the failure is preferred to the general meaning of its code.
  text += " (" + (failure.message.empty() ? std::string(codeMeaning(failure.code)) : failure.message) +
          ") at value";
  // The path follows the word "value" directly: "notBefore" gives "value.notBefore" and "[2].base"
  // gives "value[2].base". A negative offset means that none is known; 0 is a real place and is
  // printed.
  if (!failure.where.empty()) text += (failure.where[0] == '[' ? "" : ".") + failure.where;
  if (failure.offset >= 0) text += " (offset " + std::to_string(failure.offset) + ")";
  return text;
}

// Gives callers elsewhere the same decode, profile and diagnostics as the readers here. If
// failure.check is set on entry, the encoding is checked as well.
bool decodeWholeValue(Asn1Value& tree, const Bytes& der, ConversionError& failure) {
  return decodeValue(tree, der, failure);
}

bool isKnownExtension(const std::string& dottedOid) { return findKnown(dottedOid) != nullptr; }

// Returned in the order of the table. The views refer to string literals, so they may be kept
// after the vector is gone.
std::vector<std::string_view> knownExtensions() {
  std::vector<std::string_view> out;
  for (const KnownExtension& known : kKnown) out.push_back(known.oid);
  return out;
}

// Ends in one of three states: a value, an error text, or neither for an identifier that is not in
// the table. Both fields are cleared first, so an Extension can be inspected again without
// leftovers. check and values may be null.
void inspectExtensionValue(Extension& e, const ValueEncodingCheck* check, Arena* values) {
  e.value = std::monostate{};
  e.error.reset();
  const KnownExtension* known = findKnown(e.oid);
  if (!known) return;
  // Octet fields inside the value are taken from e.der as it stands.
  ElementSpanScope spans(e.der.data(), e.der.size());
  // A large value's tree on the heap rather than in an arena: the elements
  // of its long lists die one by one as they are read. The small values'
  // arena is bounded, so that it holds no more than kSmallValuesRoom
  // whatever the number of extensions.
  const bool small = values && e.der.size() <= kSmallValue &&
                     values->reservedBytes() < kSmallValuesRoom;
  // Opened after the span scope and before the reader runs, since the reader creates its tree
  // while decoding. The tree is a local of the reader and is gone before this scope closes.
  ArenaScope arena(small ? values : nullptr);
  ExtensionValue value;
  Failure failure;
  // Set before the read, because the readers find the check in the failure they are given and have
  // no other parameter for it.
  failure.check = check;
  if (known->read(e.der, value, failure)) {
    e.value = std::move(value);
  } else {
    // Only the error is set here; the value stays the empty state from above, so a partly read
    // model never reaches the caller.
    e.error = valueErrorText(failure);
  }
}

}  // namespace velt::inspect
