// The extension values and general names of the model as the contract's
// members (inspect/extension_json.h gives their shape).
#include <cstdio>
#include <type_traits>
#include <variant>

#include "inspect/extension_json.h"
#include "inspect/value_text.h"
#include "model_dict.h"

namespace py = pybind11;

namespace velt_python {
namespace {

// Calls make once per item, in the vector's order, and appends whatever Python object it returns,
// so one helper serves lists of dicts, ints and texts. An empty vector gives an empty list, never
// None; callers that must show absence test for it before they come here.
template <typename T, typename Make>
py::list listDict(const std::vector<T>& items, Make make) {
  py::list out;
  for (const T& item : items) out.append(make(item));
  return out;
}

py::list textsList(const std::vector<std::string>& texts) {
  return listDict(texts, [](const std::string& text) { return textOf(text); });
}

// Needs only that names can be tested with ! and dereferenced with *, so it takes a std::optional
// member as well as the plain pointer the AltNames maker passes. Absent names give None, while
// names that are present but empty give [], and the two must stay distinct.
template <typename OptionalNames>
py::object namesOrNone(const OptionalNames& names) {
  if (!names) return py::none();
  return listDict(*names, [](const model::GeneralName& name) { return generalNameDict(name); });
}

// Tests whether a number is there, not whether it is non-zero, so a present 0 comes out as 0 and
// only an absent count as None. The py::object wrapper gives both arms of the conditional one
// type.
py::object countOrNone(const std::optional<int64_t>& n) {
  return n ? py::object(py::int_(*n)) : py::none();
}

// Only an absent text becomes None; a text that is present but empty still goes through textOf.
py::object textOrNull(const std::optional<std::string>& text) {
  return text ? py::object(textOf(*text)) : py::none();
}

// None means the whole subtree list is absent, [] that it is there with no entries. Within an
// entry minimum is a plain number, but maximum is optional and goes through countOrNone.
py::object subtreesList(const std::optional<std::vector<model::GeneralSubtree>>& subtrees) {
  if (!subtrees) return py::none();
  return listDict(*subtrees, [](const model::GeneralSubtree& subtree) {
    py::dict out;
    out["base"] = generalNameDict(subtree.base);
    out["minimum"] = py::int_(subtree.minimum);
    out["maximum"] = countOrNone(subtree.maximum);
    return out;
  });
}

// Next to the oid the dict gets exactly one more key, cps, userNotice or der, so a reader can tell
// the kind of qualifier by which key is there. The order of the tests decides: cps wins over
// userNotice, and der is what remains.
py::dict qualifierDict(const model::PolicyQualifier& qualifier) {
  py::dict out;
  out["oid"] = textOf(qualifier.oid);
  if (qualifier.cps) {
    out["cps"] = textOf(*qualifier.cps);
  } else if (qualifier.userNotice) {
    const model::UserNotice& notice = *qualifier.userNotice;
    py::dict member;
    member["organization"] = textOrNull(notice.organization);
    member["noticeNumbers"] = listDict(notice.noticeNumbers, [](int64_t n) { return py::int_(n); });
    member["explicitText"] = textOrNull(notice.explicitText);
    out["userNotice"] = std::move(member);
  } else {
    // The der key is written even when the model kept no octets, with an empty byte string
    // standing in, so this branch never leaves the dict with the oid alone.
    out["der"] = hexOf(qualifier.der ? *qualifier.der : model::Bytes{});
  }
  return out;
}

// The contract's text of an SCT's milliseconds since 1970, None beyond the
// four-digit years.
py::object millisecondsTime(uint64_t milliseconds) {
  if (!velt::inspect::millisecondsInContract(milliseconds)) return py::none();
  model::Time time;
  // The division comes before the cast: the largest uint64_t, about 1.8e19, divided by 1000 is
  // about 1.8e16, which fits int64_t, so the cast cannot overflow.
  time.unixSeconds = static_cast<int64_t>(milliseconds / 1000);
  // Room for three digits and the terminating null, enough because the remainder lies between 0
  // and 999. The zero padding carries the value: 1700000000045 gives 1700000000 seconds and the
  // fraction "045", where an unpadded "45" would read as 450 milliseconds.
  char fraction[4];
  std::snprintf(fraction, sizeof fraction, "%03u", static_cast<unsigned>(milliseconds % 1000));
  time.fraction = fraction;
  time.generalized = true;
  return contractTime(time);
}

// The oid and name keys are set for each statement. Info adds one further key whose name follows
// from the type the variant holds; without info no such key is added, not even as None.
py::dict statementDict(const model::QcStatement& statement) {
  py::dict out;
  out["oid"] = textOf(statement.id.oid);
  out["name"] = textOrNone(statement.id.name);
  if (!statement.info) return out;
  // The lambda is instantiated once for each alternative, and if constexpr drops the branches that
  // would not compile for that type. info is a const reference, so its type must be decayed before
  // is_same_v can match. An alternative not named here lands in the last branch and must be
  // something hexOf accepts.
  std::visit(
      [&out](const auto& info) {
        using T = std::decay_t<decltype(info)>;
        if constexpr (std::is_same_v<T, model::QcStatement::Semantics>) {
          py::dict member;
          member["identifier"] = textOrNone(info.identifier.oid);
          member["nameRegistrationAuthorities"] = namesOrNone(info.nameRegistrationAuthorities);
          out["semantics"] = std::move(member);
        } else if constexpr (std::is_same_v<T, model::QcStatement::LimitValue>) {
          py::dict member;
          member["currency"] = textOf(info.currency);
          member["amount"] = py::int_(info.amount);
          member["exponent"] = py::int_(info.exponent);
          out["limitValue"] = std::move(member);
        } else if constexpr (std::is_same_v<T, int64_t>) {
          out["retentionPeriod"] = py::int_(info);
        } else if constexpr (std::is_same_v<T, std::vector<model::QcStatement::PdsLocation>>) {
          out["pds"] = listDict(info, [](const model::QcStatement::PdsLocation& location) {
            py::dict member;
            member["url"] = textOf(location.url);
            member["language"] = textOf(location.language);
            return member;
          });
        } else if constexpr (std::is_same_v<T, std::vector<model::NamedOid>>) {
          out["types"] = listDict(info, [](const model::NamedOid& type) { return namedOidDict(type); });
        } else {
          out["der"] = hexOf(info);
        }
      },
      *statement.info);
  return out;
}

// Three states stay apart: None when the choice is absent, inherit true with ids None, and inherit
// false with a list of ids, which may be empty.
py::object asChoiceDict(const std::optional<model::AsIdentifierChoice>& choice) {
  if (!choice) return py::none();
  py::dict out;
  out["inherit"] = py::bool_(choice->inherit);
  if (choice->inherit) {
    out["ids"] = py::none();
  } else {
    // The lambda states its return type because its two returns differ, an int and a dict, and
    // would otherwise not deduce to one type.
    out["ids"] = listDict(choice->ids, [](const model::AsIdRange& id) -> py::object {
      // A single id is held in min alone, so max is read only for a range: the id 64500 becomes
      // the int 64500, the range 64500 to 64510 becomes {"min": 64500, "max": 64510}.
      if (!id.range) return py::int_(id.min);
      py::dict range;
      range["min"] = py::int_(id.min);
      range["max"] = py::int_(id.max);
      return std::move(range);
    });
  }
  return std::move(out);
}

// One maker per alternative of ExtensionValue.
struct ValueDict {
  py::object operator()(const std::monostate&) const { return py::none(); }
  // The address of a member is never null, so this maker always gives a list, unlike the optional
  // name lists elsewhere that can give None.
  py::object operator()(const model::AltNames& v) const { return namesOrNone(&v.names); }
  py::object operator()(const model::ExtendedKeyUsage& v) const {
    return listDict(v.purposes, [](const model::NamedOid& oid) { return namedOidDict(oid); });
  }
  py::object operator()(const model::SubjectKeyIdentifier& v) const { return hexOf(v.keyIdentifier); }
  // The three members are independent of each other, and each key is written even when its member
  // is absent, with None as its value.
  py::object operator()(const model::AuthorityKeyIdentifier& v) const {
    py::dict out;
    out["keyIdentifier"] = v.keyIdentifier ? py::object(hexOf(*v.keyIdentifier)) : py::none();
    out["authorityCertIssuer"] = namesOrNone(v.authorityCertIssuer);
    out["authorityCertSerialNumber"] =
        v.authorityCertSerialNumber ? py::object(integerDict(*v.authorityCertSerialNumber)) : py::none();
    return std::move(out);
  }
  // A pathLenConstraint of 0 allows no further intermediate CA certificate, while None sets no
  // limit, so the two must not be merged.
  py::object operator()(const model::BasicConstraints& v) const {
    py::dict out;
    out["cA"] = py::bool_(v.cA);
    out["pathLenConstraint"] = countOrNone(v.pathLenConstraint);
    return std::move(out);
  }
  py::object operator()(const model::KeyUsage& v) const { return textsList(v.names); }
  py::object operator()(const model::DistributionPoints& v) const {
    return listDict(v.points, [](const model::DistributionPoint& point) {
      py::dict out;
      out["fullName"] = namesOrNone(point.fullName);
      // Only the first RDN of the held name is written, and front() requires that there is at
      // least one whenever this member is set.
      if (point.nameRelativeToCRLIssuer)
        out["nameRelativeToCRLIssuer"] =
            rdnList(*point.nameRelativeToCRLIssuer, point.nameRelativeToCRLIssuer->rdns.front());
      else
        out["nameRelativeToCRLIssuer"] = py::none();
      // None when the point gives no reasons at all, as opposed to a list that is present but
      // empty.
      out["reasons"] = point.reasons ? py::object(textsList(*point.reasons)) : py::none();
      out["cRLIssuer"] = namesOrNone(point.cRLIssuer);
      return out;
    });
  }
  py::object operator()(const model::InformationAccess& v) const {
    return listDict(v.descriptions, [](const model::AccessDescription& description) {
      py::dict out;
      out["method"] = namedOidDict(description.method);
      out["location"] = generalNameDict(description.location);
      return out;
    });
  }
  py::object operator()(const model::CertificatePolicies& v) const {
    return listDict(v.policies, [](const model::PolicyInformation& policy) {
      py::dict out;
      out["oid"] = textOf(policy.oid);
      out["name"] = textOrNone(policy.name);
      // qualifierDict is passed by name as the maker, so a policy without qualifiers gets an empty
      // list here, not None.
      out["qualifiers"] = listDict(policy.qualifiers, qualifierDict);
      return out;
    });
  }
  py::object operator()(const model::PolicyMappings& v) const {
    return listDict(v.mappings, [](const model::PolicyMapping& mapping) {
      py::dict out;
      out["issuerDomainPolicy"] = textOf(mapping.issuerDomainPolicy);
      out["subjectDomainPolicy"] = textOf(mapping.subjectDomainPolicy);
      return out;
    });
  }
  // Both counts are numbers of certificates that may still follow, so 0 takes effect at once and
  // None means the constraint is not set.
  py::object operator()(const model::PolicyConstraints& v) const {
    py::dict out;
    out["requireExplicitPolicy"] = countOrNone(v.requireExplicitPolicy);
    out["inhibitPolicyMapping"] = countOrNone(v.inhibitPolicyMapping);
    return std::move(out);
  }
  // The extension holds a single number, so its value is a bare int and not a dict with one
  // member.
  py::object operator()(const model::InhibitAnyPolicy& v) const { return py::int_(v.skipCerts); }
  py::object operator()(const model::NameConstraints& v) const {
    py::dict out;
    out["permitted"] = subtreesList(v.permitted);
    out["excluded"] = subtreesList(v.excluded);
    return std::move(out);
  }
  py::object operator()(const model::PrivateKeyUsagePeriod& v) const {
    py::dict out;
    // Either end of the period may be missing on its own; its key stays, with None.
    out["notBefore"] = v.notBefore ? contractTime(*v.notBefore) : py::none();
    out["notAfter"] = v.notAfter ? contractTime(*v.notAfter) : py::none();
    return std::move(out);
  }
  py::object operator()(const model::SignedCertificateTimestamps& v) const {
    return listDict(v.timestamps, [](const model::SignedCertificateTimestamp& sct) {
      py::dict out;
      out["version"] = py::int_(sct.version);
      out["logId"] = hexOf(sct.logId);
      // This can be None for a timestamp outside the range millisecondsTime accepts, while the
      // other members of the entry are still given.
      out["timestamp"] = millisecondsTime(sct.timestampMilliseconds);
      out["hashAlgorithm"] = textOf(sct.hashAlgorithm);
      out["signatureAlgorithm"] = textOf(sct.signatureAlgorithm);
      out["signature"] = hexOf(sct.signature);
      return out;
    });
  }
  // The presence of this extension is its whole message, so there is no value to give. The result
  // equals that of std::monostate, so the value alone does not tell the two apart.
  py::object operator()(const model::PrecertificatePoison&) const { return py::none(); }
  py::object operator()(const model::TlsFeature& v) const {
    return listDict(v.features, [](int64_t n) { return py::int_(n); });
  }
  py::object operator()(const model::NetscapeCertType& v) const { return textsList(v.names); }
  py::object operator()(const model::NetscapeComment& v) const { return textOf(v.text); }
  py::object operator()(const model::OcspNoCheck&) const { return py::none(); }
  py::object operator()(const model::CertificateTemplate& v) const {
    py::dict out;
    out["templateID"] = namedOidDict(v.templateId);
    out["majorVersion"] = py::int_(v.majorVersion);
    out["minorVersion"] = v.minorVersion ? py::object(py::int_(*v.minorVersion)) : py::none();
    return std::move(out);
  }
  py::object operator()(const model::CertificateTemplateName& v) const { return textOf(v.name); }
  py::object operator()(const model::SmimeCapabilities& v) const {
    return listDict(v.capabilities, [](const model::SmimeCapability& capability) {
      py::dict out;
      out["oid"] = textOf(capability.capability.oid);
      out["name"] = textOrNone(capability.capability.name);
      out["parameters"] = capability.parameters ? py::object(hexOf(*capability.parameters)) : py::none();
      return out;
    });
  }
  py::object operator()(const model::TorServiceDescriptors& v) const {
    return listDict(v.hashes, [](const model::TorServiceDescriptors::Hash& hash) {
      py::dict out;
      out["onionURI"] = textOf(hash.onionUri);
      out["algorithm"] = algorithmDict(hash.algorithm);
      out["subjectPublicKeyHash"] = hexOf(hash.subjectPublicKeyHash);
      out["hashBits"] = py::int_(hash.hashBits);
      return out;
    });
  }
  py::object operator()(const model::IpAddressBlocks& v) const {
    return listDict(v.families, [](const model::IpAddressFamily& family) {
      py::dict out;
      out["afi"] = py::int_(family.afi);
      // A negative safi marks one that is absent and gives None; 0 and above are passed on as they
      // are, so 0 is not taken for absence.
      out["safi"] = family.safi >= 0 ? py::object(py::int_(family.safi)) : py::none();
      out["inherit"] = py::bool_(family.inherit);
      // With inherit set, addresses is None and whatever the family's own list holds is not read;
      // otherwise it is a list, possibly empty.
      out["addresses"] = family.inherit ? py::object(py::none()) : py::object(textsList(family.addresses));
      return out;
    });
  }
  py::object operator()(const model::AsIdentifiers& v) const {
    py::dict out;
    out["asnum"] = asChoiceDict(v.asnum);
    out["rdi"] = asChoiceDict(v.rdi);
    return std::move(out);
  }
  py::object operator()(const model::SubjectDirectoryAttributes& v) const {
    // Both lambdas capture v because the attribute values do not hold their own octets but point
    // into the extension's der buffer.
    return listDict(v.attributes, [&v](const model::DirectoryAttribute& attribute) {
      py::dict out;
      out["oid"] = textOf(attribute.type.oid);
      out["name"] = textOrNone(attribute.type.name);
      out["values"] = listDict(attribute.values, [&v](const model::DirectoryAttributeValue& value) {
        py::dict member;
        member["type"] = textOf(value.type);
        // A value without a text form gives None here; the der member below is written in either
        // case.
        member["value"] = value.text ? py::object(textOf(*value.text)) : py::none();
        // The offset counts from the start of v.der, not from the attribute: offset 10 with size 4
        // takes octets 10 to 13. Pairing a value with the der of another extension would read the
        // wrong octets.
        member["der"] = hexOf(v.der.data() + value.der.offset, value.der.size);
        return member;
      });
      return out;
    });
  }
  py::object operator()(const model::QcStatements& v) const {
    return listDict(v.statements, statementDict);
  }
};

}  // namespace

// std::visit needs a fitting call operator in ValueDict for each alternative of the variant, and
// there is no catch-all, so an alternative added to the model needs a maker there too.
py::object extensionValueDict(const model::ExtensionValue& value) { return std::visit(ValueDict{}, value); }

// The type key comes from the kind, and the same kind decides the shape of value: a dict for
// otherName, x400Address and ediPartyName, what nameDict gives for a directoryName, and a plain
// text for the rest. The accessors for x400, directory and EDI data are each called only under
// their own kind.
py::object generalNameDict(const model::GeneralName& name) {
  using Kind = model::GeneralName::Kind;
  py::dict out;
  out["type"] = textOf(velt::inspect::generalNameTypeName(name.kind));
  switch (name.kind) {
    case Kind::kOtherName: {
      py::dict value;
      value["typeId"] = textOf(name.text);
      // The raw DER goes along with the typeId because the content of an otherName depends on that
      // identifier and is not interpreted here.
      value["der"] = hexOf(name.der());
      out["value"] = std::move(value);
      break;
    }
    case Kind::kX400Address: {
      py::dict value;
      value["components"] = listDict(name.x400Components(), [](const model::GeneralName::Component& c) {
        py::dict member;
        member["name"] = textOf(c.name);
        member["value"] = textOf(c.value);
        return member;
      });
      value["der"] = hexOf(name.der());
      out["value"] = std::move(value);
      break;
    }
    case Kind::kDirectoryName:
      out["value"] = nameDict(name.directoryName());
      break;
    case Kind::kEdiPartyName: {
      py::dict value;
      value["nameAssigner"] = textOrNull(name.ediPartyName().nameAssigner);
      value["partyName"] = textOf(name.ediPartyName().partyName);
      out["value"] = std::move(value);
      break;
    }
    // A kind added to the model falls through to here and is shown by its text alone, so one with
    // structured content needs its own case.
    default:  // the IA5 kinds, iPAddress, registeredID
      out["value"] = textOf(name.text);
      break;
  }
  return std::move(out);
}

}  // namespace velt_python
