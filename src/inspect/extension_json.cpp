/*
 * Writes the decoded value of a certificate extension as JSON. writeExtensionValue hands the
 * value's variant to ValueWriter, whose overload for the alternative held emits one JSON value,
 * using the helpers above it and the general name and directory attribute writers below. The only
 * shared state is the JsonWriter, which takes tokens in call order, so each key must be followed
 * by exactly one value and each begin by its end. An absent optional member mostly keeps its key
 * with null, which gives an object the same keys whatever was decoded; policy qualifiers and QC
 * statements instead choose a key by what they hold.
 */
#include "inspect/extension_json.h"

#include <type_traits>

#include "inspect/certificate_json.h"
#include "inspect/value_text.h"

namespace velt::inspect {
namespace {

// writeOne must emit exactly one JSON value per call, as writeArray adds nothing but the brackets
// around the items. An empty vector gives [], never null; a caller that must tell an absent list
// from an empty one tests for that first.
template <typename T, typename WriteOne>
void writeArray(JsonWriter& json, const std::vector<T>& items, WriteOne writeOne) {
  json.beginArray();
  for (const T& item : items) writeOne(item);
  json.endArray();
}

void writeStrings(JsonWriter& json, const std::vector<std::string>& texts) {
  writeArray(json, texts, [&json](const std::string& text) { json.string(text); });
}

// Takes std::optional and Rare alike.
template <typename OptionalNames>
void writeNamesOrNull(JsonWriter& json, const OptionalNames& names) {
  // Tests presence, not length: a list that is present but empty goes on to writeGeneralNames and
  // comes out as [].
  if (names)
    writeGeneralNames(json, *names);
  else
    json.null();
}

// The test is on the optional, not the number, so a count of 0 is written as 0 and only a missing
// one as null.
void writeCountOrNull(JsonWriter& json, const std::optional<int64_t>& n) {
  if (n)
    json.number(*n);
  else
    json.null();
}

void writeTimeOrNull(JsonWriter& json, const Rare<Time>& time) {
  if (time)
    writeTime(json, *time);
  else
    json.null();
}

void writeOptionalString(JsonWriter& json, const std::optional<std::string>& text) {
  if (text)
    json.string(*text);
  else
    json.null();
}

// Null means the subtree list was absent, while a list present without elements is written as [].
void writeSubtrees(JsonWriter& json, const std::optional<std::vector<GeneralSubtree>>& subtrees) {
  if (!subtrees) {
    json.null();
    return;
  }
  writeArray(json, *subtrees, [&json](const GeneralSubtree& subtree) {
    json.beginObject();
    json.key("base");
    writeGeneralName(json, subtree.base);
    json.key("minimum").number(subtree.minimum);
    // The minimum is a plain number and always written; the maximum is optional, and null says
    // that no upper bound was given.
    json.key("maximum");
    writeCountOrNull(json, subtree.maximum);
    json.endObject();
  });
}

// After oid comes exactly one further key, cps, userNotice or der, and a reader learns the kind of
// qualifier from which one is there. The order of the tests decides if more than one member is
// set: cps wins over userNotice, and both win over der.
void writeQualifier(JsonWriter& json, const PolicyQualifier& qualifier) {
  json.beginObject();
  json.key("oid").string(qualifier.oid);
  if (qualifier.cps) {
    json.key("cps").string(*qualifier.cps);
  } else if (qualifier.userNotice) {
    const UserNotice& notice = *qualifier.userNotice;
    json.key("userNotice").beginObject();
    json.key("organization");
    writeOptionalString(json, notice.organization);
    json.key("noticeNumbers");
    writeArray(json, notice.noticeNumbers, [&json](int64_t n) { json.number(n); });
    json.key("explicitText");
    writeOptionalString(json, notice.explicitText);
    json.endObject();
  } else {
    // The fallback for a qualifier that is neither of the two known kinds. The der key is written
    // even when no octets were kept, with an empty octet string as its value, so the object still
    // has its second key.
    json.key("der");
    writeHex(json, qualifier.der ? *qualifier.der : Bytes{});
  }
  json.endObject();
}

// "YYYY-MM-DDTHH:MM:SS.mmmZ" of milliseconds since 1970, written on the
// stack.
void writeMilliseconds(JsonWriter& json, uint64_t milliseconds) {
  // Splits the count into whole seconds and a remainder. For 1234567890045 the remainder is 45 and
  // the seconds are 1234567890. The caller checks the range first, since the text has room for a
  // four-digit year only.
  const auto thousandths = static_cast<unsigned>(milliseconds % 1000);
  // Each digit is taken separately so that leading zeros stay: 45 gives 45 / 100 = 0, 45 / 10 % 10
  // = 4 and 45 % 10 = 5, hence "045". The array has no terminating null, which is why its size is
  // passed along with it below.
  const char fraction[3] = {static_cast<char>('0' + thousandths / 100),
                            static_cast<char>('0' + thousandths / 10 % 10),
                            static_cast<char>('0' + thousandths % 10)};
  char room[timeTextRoom(sizeof fraction)];
  // The division comes before the cast: any uint64_t divided by 1000 fits in int64_t, whereas
  // casting first could turn a large count negative. writeTimeText fills room and its result
  // serves as the length of the text.
  json.string(std::string_view(
      room, writeTimeText(static_cast<int64_t>(milliseconds / 1000),
                          std::string_view(fraction, sizeof fraction), room)));
}

// A statement without info ends after oid and name. With info, one more key follows, named after
// the alternative the variant holds, so that key tells the reader how to take its value.
void writeStatement(JsonWriter& json, const QcStatement& statement) {
  json.beginObject();
  json.key("oid").string(statement.id.oid);
  json.key("name");
  writeStringOrNull(json, statement.id.name);
  if (statement.info) {
    // The lambda is instantiated once per alternative. decay_t strips the const and the reference
    // from info so that T compares equal to the bare type, and if constexpr drops the branches
    // whose members T does not have.
    std::visit(
        [&json](const auto& info) {
          using T = std::decay_t<decltype(info)>;
          if constexpr (std::is_same_v<T, QcStatement::Semantics>) {
            json.key("semantics").beginObject();
            json.key("identifier");
            writeStringOrNull(json, info.identifier.oid);
            json.key("nameRegistrationAuthorities");
            writeNamesOrNull(json, info.nameRegistrationAuthorities);
            json.endObject();
          } else if constexpr (std::is_same_v<T, QcStatement::LimitValue>) {
            json.key("limitValue").beginObject();
            json.key("currency").string(info.currency);
            json.key("amount").number(info.amount);
            json.key("exponent").number(info.exponent);
            json.endObject();
          } else if constexpr (std::is_same_v<T, int64_t>) {
            json.key("retentionPeriod").number(info);
          } else if constexpr (std::is_same_v<T, std::vector<QcStatement::PdsLocation>>) {
            json.key("pds");
            writeArray(json, info, [&json](const QcStatement::PdsLocation& location) {
              json.beginObject();
              json.key("url").string(location.url);
              json.key("language").string(location.language);
              json.endObject();
            });
          } else if constexpr (std::is_same_v<T, std::vector<NamedOid>>) {
            json.key("types");
            writeArray(json, info, [&json](const NamedOid& type) { writeNamedOid(json, type); });
          } else {
            // Takes whatever alternative the branches above do not name, as raw octets. An
            // alternative added to the variant lands here too, and compiles only if writeHex
            // accepts it.
            json.key("der");
            writeHex(json, info);
          }
        },
        *statement.info);
  }
  json.endObject();
}

void writeAsChoice(JsonWriter& json, const std::optional<AsIdentifierChoice>& choice) {
  if (!choice) {
    json.null();
    return;
  }
  json.beginObject();
  json.key("inherit").boolean(choice->inherit);
  json.key("ids");
  // Inheritance and a list of identifiers exclude each other, so ids is null when inherit is true.
  // An empty array would instead read as a choice that lists no identifiers.
  if (choice->inherit) {
    json.null();
  } else {
    // The array may mix two forms. A single identifier 64496 is written as the number 64496, a
    // range from 64500 to 64510 as an object with min 64500 and max 64510. For a single one only
    // min is read.
    writeArray(json, choice->ids, [&json](const AsIdRange& id) {
      if (!id.range) {
        json.number(id.min);
        return;
      }
      json.beginObject();
      json.key("min").number(id.min);
      json.key("max").number(id.max);
      json.endObject();
    });
  }
  json.endObject();
}

// One writer per alternative of ExtensionValue.
struct ValueWriter {
  // A reference, so the const call operators can still write through it. The struct is built for
  // one std::visit call and must not outlive the writer.
  JsonWriter& json;

  // The empty value of an extension that is unknown or did not decode. PrecertificatePoison and
  // OcspNoCheck are written as null as well, so null alone does not tell a reader whether decoding
  // succeeded.
  void operator()(const std::monostate&) const { json.null(); }
  void operator()(const AltNames& v) const { writeGeneralNames(json, v.names); }
  void operator()(const ExtendedKeyUsage& v) const {
    writeArray(json, v.purposes, [this](const NamedOid& oid) { writeNamedOid(json, oid); });
  }
  void operator()(const SubjectKeyIdentifier& v) const { writeHex(json, v.keyIdentifier); }
  void operator()(const AuthorityKeyIdentifier& v) const {
    json.beginObject();
    json.key("keyIdentifier");
    if (v.keyIdentifier)
      writeHex(json, *v.keyIdentifier);
    else
      json.null();
    json.key("authorityCertIssuer");
    writeNamesOrNull(json, v.authorityCertIssuer);
    json.key("authorityCertSerialNumber");
    if (v.authorityCertSerialNumber)
      writeInteger(json, *v.authorityCertSerialNumber);
    else
      json.null();
    json.endObject();
  }
  void operator()(const BasicConstraints& v) const {
    json.beginObject();
    json.key("cA").boolean(v.cA);
    json.key("pathLenConstraint");
    // Null and 0 differ in meaning here: without the constraint the path length is unlimited,
    // while 0 allows no further intermediate certificate below this one.
    writeCountOrNull(json, v.pathLenConstraint);
    json.endObject();
  }
  void operator()(const KeyUsage& v) const { writeStrings(json, v.names); }
  void operator()(const DistributionPoints& v) const {
    writeArray(json, v.points, [this](const DistributionPoint& point) {
      json.beginObject();
      json.key("fullName");
      writeNamesOrNull(json, point.fullName);
      json.key("nameRelativeToCRLIssuer");
      // The relative name is held as a Name of which only the first RDN is written. front() needs
      // at least one element, so code that sets this member must put an RDN in it.
      if (point.nameRelativeToCRLIssuer)
        writeRelativeDistinguishedName(json, *point.nameRelativeToCRLIssuer,
                                       point.nameRelativeToCRLIssuer->rdns.front());
      else
        json.null();
      json.key("reasons");
      // Reasons that are present with no names are written as [], and null is kept for a point
      // that has no reasons member at all.
      if (point.reasons)
        writeStrings(json, *point.reasons);
      else
        json.null();
      json.key("cRLIssuer");
      writeNamesOrNull(json, point.cRLIssuer);
      json.endObject();
    });
  }
  void operator()(const InformationAccess& v) const {
    writeArray(json, v.descriptions, [this](const AccessDescription& description) {
      json.beginObject();
      json.key("method");
      writeNamedOid(json, description.method);
      json.key("location");
      writeGeneralName(json, description.location);
      json.endObject();
    });
  }
  void operator()(const CertificatePolicies& v) const {
    writeArray(json, v.policies, [this](const PolicyInformation& policy) {
      json.beginObject();
      json.key("oid").string(policy.oid);
      json.key("name");
      writeStringOrNull(json, policy.name);
      json.key("qualifiers");
      writeArray(json, policy.qualifiers,
                 [this](const PolicyQualifier& qualifier) { writeQualifier(json, qualifier); });
      json.endObject();
    });
  }
  void operator()(const PolicyMappings& v) const {
    writeArray(json, v.mappings, [this](const PolicyMapping& mapping) {
      json.beginObject();
      json.key("issuerDomainPolicy").string(mapping.issuerDomainPolicy);
      json.key("subjectDomainPolicy").string(mapping.subjectDomainPolicy);
      json.endObject();
    });
  }
  void operator()(const PolicyConstraints& v) const {
    json.beginObject();
    json.key("requireExplicitPolicy");
    writeCountOrNull(json, v.requireExplicitPolicy);
    json.key("inhibitPolicyMapping");
    writeCountOrNull(json, v.inhibitPolicyMapping);
    json.endObject();
  }
  void operator()(const InhibitAnyPolicy& v) const { json.number(v.skipCerts); }
  void operator()(const NameConstraints& v) const {
    json.beginObject();
    json.key("permitted");
    writeSubtrees(json, v.permitted);
    json.key("excluded");
    writeSubtrees(json, v.excluded);
    json.endObject();
  }
  void operator()(const PrivateKeyUsagePeriod& v) const {
    json.beginObject();
    json.key("notBefore");
    writeTimeOrNull(json, v.notBefore);
    json.key("notAfter");
    writeTimeOrNull(json, v.notAfter);
    json.endObject();
  }
  void operator()(const SignedCertificateTimestamps& v) const {
    writeArray(json, v.timestamps, [this](const SignedCertificateTimestamp& sct) {
      json.beginObject();
      json.key("version").number(int64_t{sct.version});
      json.key("logId");
      writeHex(json, sct.logId);
      json.key("timestamp");
      // The test is made on the raw count, before writeMilliseconds formats it into a buffer of
      // fixed size. The order matters, as writeMilliseconds has no range check of its own.
      if (millisecondsInContract(sct.timestampMilliseconds))
        writeMilliseconds(json, sct.timestampMilliseconds);
      else
        json.null();  // beyond the four-digit years: a time-range deviation says so
      json.key("hashAlgorithm").string(sct.hashAlgorithm);
      json.key("signatureAlgorithm").string(sct.signatureAlgorithm);
      json.key("signature");
      writeHex(json, sct.signature);
      json.endObject();
    });
  }
  void operator()(const PrecertificatePoison&) const { json.null(); }
  void operator()(const TlsFeature& v) const {
    writeArray(json, v.features, [this](int64_t n) { json.number(n); });
  }
  void operator()(const NetscapeCertType& v) const { writeStrings(json, v.names); }
  void operator()(const NetscapeComment& v) const { json.string(v.text); }
  void operator()(const OcspNoCheck&) const { json.null(); }
  void operator()(const CertificateTemplate& v) const {
    json.beginObject();
    json.key("templateID");
    writeNamedOid(json, v.templateId);
    json.key("majorVersion").number(v.majorVersion);
    json.key("minorVersion");
    // Rewraps the minor version as the std::optional<int64_t> that writeCountOrNull takes.
    // Presence is what is tested, so minor version 0 is written as 0 and not as null.
    writeCountOrNull(json, v.minorVersion ? std::optional<int64_t>(*v.minorVersion) : std::nullopt);
    json.endObject();
  }
  void operator()(const CertificateTemplateName& v) const { json.string(v.name); }
  void operator()(const SmimeCapabilities& v) const {
    writeArray(json, v.capabilities, [this](const SmimeCapability& capability) {
      json.beginObject();
      json.key("oid").string(capability.capability.oid);
      json.key("name");
      writeStringOrNull(json, capability.capability.name);
      json.key("parameters");
      if (capability.parameters)
        writeHex(json, *capability.parameters);
      else
        json.null();
      json.endObject();
    });
  }
  void operator()(const IpAddressBlocks& v) const {
    writeArray(json, v.families, [this](const IpAddressFamily& family) {
      json.beginObject();
      json.key("afi").number(int64_t{family.afi});
      json.key("safi");
      // A negative safi marks one that is absent, so 0 still counts as a value and is written as a
      // number.
      if (family.safi >= 0)
        json.number(int64_t{family.safi});
      else
        json.null();
      json.key("inherit").boolean(family.inherit);
      json.key("addresses");
      // As with AS identifiers, an inheriting family has null addresses, which keeps it apart from
      // a family that lists none.
      if (family.inherit)
        json.null();
      else
        writeStrings(json, family.addresses);
      json.endObject();
    });
  }
  void operator()(const AsIdentifiers& v) const {
    json.beginObject();
    json.key("asnum");
    writeAsChoice(json, v.asnum);
    json.key("rdi");
    writeAsChoice(json, v.rdi);
    json.endObject();
  }
  void operator()(const SubjectDirectoryAttributes& v) const {
    // The attribute values hold offsets rather than octets of their own, and v.der is the buffer
    // those offsets count from.
    writeDirectoryAttributes(json, v.attributes, v.der.data());
  }
  void operator()(const QcStatements& v) const {
    writeArray(json, v.statements,
               [this](const QcStatement& statement) { writeStatement(json, statement); });
  }
  void operator()(const TorServiceDescriptors& v) const {
    writeArray(json, v.hashes, [this](const TorServiceDescriptors::Hash& hash) {
      json.beginObject();
      json.key("onionURI").string(hash.onionUri);
      json.key("algorithm");
      writeAlgorithm(json, hash.algorithm);
      json.key("subjectPublicKeyHash");
      writeHex(json, hash.subjectPublicKeyHash);
      json.key("hashBits").number(int64_t{hash.hashBits});
      json.endObject();
    });
  }
};

}  // namespace

// An alternative of ExtensionValue that no ValueWriter overload accepts stops the build here, so
// adding one to the model means adding its writer too.
void writeExtensionValue(JsonWriter& json, const ExtensionValue& value) {
  std::visit(ValueWriter{json}, value);
}

const char* generalNameTypeName(GeneralName::Kind kind) {
  // The switch has no default, which lets a compiler warn when a new Kind lacks a name. The return
  // after it serves only a value outside the enumerators.
  switch (kind) {
    case GeneralName::Kind::kOtherName: return "otherName";
    case GeneralName::Kind::kRfc822Name: return "rfc822Name";
    case GeneralName::Kind::kDnsName: return "dNSName";
    case GeneralName::Kind::kX400Address: return "x400Address";
    case GeneralName::Kind::kDirectoryName: return "directoryName";
    case GeneralName::Kind::kEdiPartyName: return "ediPartyName";
    case GeneralName::Kind::kUniformResourceIdentifier: return "uniformResourceIdentifier";
    case GeneralName::Kind::kIpAddress: return "iPAddress";
    case GeneralName::Kind::kRegisteredId: return "registeredID";
  }
  return "";
}

// The form of value depends on type: an object for otherName, x400Address and ediPartyName, the
// output of writeName for directoryName, and a string for the rest. The accessors for a kind's own
// data are called only in the case of that kind, and a new case should keep to that.
void writeGeneralName(JsonWriter& json, const GeneralName& name) {
  json.beginObject();
  json.key("type").string(generalNameTypeName(name.kind));
  json.key("value");
  switch (name.kind) {
    case GeneralName::Kind::kOtherName:
      json.beginObject();
      json.key("typeId").string(name.text);
      json.key("der");
      writeHex(json, name.der());
      json.endObject();
      break;
    case GeneralName::Kind::kX400Address:
      json.beginObject();
      json.key("components").beginArray();
      for (const GeneralName::Component& component : name.x400Components()) {
        json.beginObject();
        json.key("name").string(component.name);
        json.key("value").string(component.value);
        json.endObject();
      }
      json.endArray();
      // The octets go out beside the components, so a reader has the encoding itself as well as
      // the parts taken from it.
      json.key("der");
      writeHex(json, name.der());
      json.endObject();
      break;
    case GeneralName::Kind::kDirectoryName:
      writeName(json, name.directoryName());
      break;
    case GeneralName::Kind::kEdiPartyName:
      json.beginObject();
      json.key("nameAssigner");
      writeOptionalString(json, name.ediPartyName().nameAssigner);
      json.key("partyName").string(name.ediPartyName().partyName);
      json.endObject();
      break;
    // A Kind without a case of its own also ends here and is written from text alone, so one that
    // keeps its data elsewhere needs its own case.
    default:  // the IA5 kinds, iPAddress, registeredID
      json.string(name.text);
      break;
  }
  json.endObject();
}

void writeGeneralNames(JsonWriter& json, const GeneralNames& names) {
  writeArray(json, names, [&json](const GeneralName& name) { writeGeneralName(json, name); });
}

// within must point to the start of the same octets the values' ranges were measured from, and
// those octets must stay alive during the call. A different start would write the wrong bytes or
// read past the end, as no bounds are checked here.
void writeDirectoryAttributes(JsonWriter& json, const std::vector<DirectoryAttribute>& attributes,
                              const uint8_t* within) {
  writeArray(json, attributes, [&json, within](const DirectoryAttribute& attribute) {
    json.beginObject();
    json.key("oid").string(attribute.type.oid);
    json.key("name");
    writeStringOrNull(json, attribute.type.name);
    json.key("values");
    writeArray(json, attribute.values, [&json, within](const DirectoryAttributeValue& value) {
      json.beginObject();
      json.key("type").string(value.type);
      json.key("value");
      // A value without a text form gets null here, but its type and its octets are still written,
      // so nothing of it is lost to the reader.
      if (value.text)
        json.string(*value.text);
      else
        json.null();
      json.key("der");
      // Writes the value's range straight from the shared buffer without copying it: offset 12 and
      // size 5 give the octets at 12 to 16.
      writeHex(json, within + value.der.offset, value.der.size);
      json.endObject();
    });
    json.endObject();
  });
}

}  // namespace velt::inspect
