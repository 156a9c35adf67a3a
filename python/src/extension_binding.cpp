// The decoded extension values, a class each, and the general names, as
// views of the model (model_objects.h). Values made of a list (the
// alternative names, the distribution points, the policies, ...) are
// sequences of their items as well.
#include <pybind11/stl.h>

#include <type_traits>
#include <variant>

#include "inspect/extension_json.h"
#include "model_dict.h"
#include "model_objects.h"
#include "registry/oid_names.h"

namespace py = pybind11;

namespace velt_python {
namespace {

using Kind = model::GeneralName::Kind;

// The views of a GeneralName's kinds that hold more than a text.
enum GeneralNameTag : int { kOtherName = 10, kEdiPartyName = 11, kX400Address = 12 };

// What iPAddress holds, as the ipaddress module's objects: an address, or in
// name constraints a network ("10.0.0.0/8"; an interface when host bits are
// set). The text itself when the module reads neither.
py::object ipAddressOf(const std::string& text) {
  // The module is imported on the first call and kept in a heap object that is never deleted, so
  // no destructor drops a Python reference after the interpreter has shut down. If the import
  // throws, the static stays uninitialized and the next call tries again.
  static py::object* module = new py::object(py::module_::import("ipaddress"));
  const bool hasPrefix = text.find('/') != std::string::npos;
  const char* tried[] = {hasPrefix ? "ip_network" : "ip_address", hasPrefix ? "ip_interface" : nullptr};
  for (const char* function : tried) {
    if (!function) break;
    try {
      return module->attr(function)(text);
    } catch (const py::error_already_set& e) {
      // A ValueError means that this function can't read the text, so the next candidate gets its
      // turn. The module's address and netmask errors derive from it. Anything else, such as a
      // KeyboardInterrupt, goes on to the caller.
      if (!e.matches(PyExc_ValueError)) throw;
    }
  }
  // Reached when each candidate has refused the text, so callers must be ready for a str in place
  // of an ipaddress object.
  return textOf(text);
}

// The Python value behind GeneralName.value, its repr and get_values_for_type. The three tagged
// views point at the same GeneralName as the caller's view, and the tag alone picks their Python
// class. They hold a bare pointer, so owner must be what keeps name alive.
py::object generalNameValue(const Owner& owner, const model::GeneralName& name) {
  switch (name.kind) {
    case Kind::kOtherName: return objectOf(View<model::GeneralName, kOtherName>{owner, &name});
    case Kind::kEdiPartyName: return objectOf(View<model::GeneralName, kEdiPartyName>{owner, &name});
    case Kind::kX400Address: return objectOf(View<model::GeneralName, kX400Address>{owner, &name});
    case Kind::kDirectoryName: return nameObject(owner, name.directoryName());
    case Kind::kIpAddress: return ipAddressOf(name.text);
    default: return textOf(name.text);  // the IA5 kinds, registeredID's dotted text
  }
}

// T is whatever tests as a bool and dereferences to GeneralNames, so one helper serves the
// differently wrapped optional fields of the model.
template <typename T>
py::object optionalNames(const Owner& owner, const T& names) {
  // None stands for an absent field. A field that is present but empty passes this test and
  // becomes an empty list, so Python code can tell the two apart.
  if (!names) return py::none();
  return generalNamesObject(owner, *names);
}

// Each end of a period is tested by itself, so one that gives just a start yields a datetime and a
// None.
py::object optionalTime(const model::Rare<model::Time>& time) {
  if (!time) return py::none();
  return datetimeOf(*time);
}

// __len__, __iter__ and __getitem__ over the list items(view) gives.
template <typename V, typename Items>
void sequenceOf(RawClass<V>& c, Items items) {
  // Each of the three methods keeps its own copy of items and calls it anew, so nothing is stored
  // between calls and len() costs a whole list. The iterator made below holds a reference to its
  // list, which is why that list may be a temporary.
  c.def("__len__", [items](const V& v) { return py::len(items(v)); });
  c.def("__iter__", [items](const V& v) { return py::iter(items(v)); });
  // The item taken while the list is held: an item accessor of a temporary
  // list would outlive the list.
  c.def("__getitem__", [items](const V& v, const py::object& index) -> py::object {
    // The index goes to the list untouched, so Python's own list rules apply: -1 gives the last
    // item, 1:3 a list of two, and an index past the end raises IndexError. That IndexError also
    // ends loops that rely on __getitem__.
    const py::object list = items(v);
    return list[index];
  });
}

// Registers GeneralName and the three classes its value can take. All four are views of one model
// type and differ by tag, so each needs its own View instantiation to get its own Python class.
void defineGeneralNames(py::module_& m) {
  using V = View<model::GeneralName>;
  RawClass<V>(m, "velt.model.GeneralName",
                "One GeneralName: type (\"dNSName\", \"rfc822Name\", \"uniformResourceIdentifier\", "
                "\"iPAddress\", \"registeredID\", \"directoryName\", \"otherName\", \"ediPartyName\", "
                "\"x400Address\") and value: a str for the IA5 kinds and registeredID, an ipaddress "
                "object for iPAddress, a Name, an OtherName, an EdiPartyName or an X400Address.")
      .def_property_readonly("type", [](const V& v) { return velt::inspect::generalNameTypeName(v->kind); })
      .def_property_readonly("value", [](const V& v) { return generalNameValue(v.owner, *v); })
      .def("__eq__",
           [](const V& v, const py::object& other) {
             // Names are compared by content through their dicts, so equal names from two
             // certificates are equal. The check comes first because of() may be applied just to
             // an object of this class; any other object compares as False. __hash__ below takes
             // the kind and the text alone: names that differ elsewhere may share a hash, but
             // equal dicts must go with equal kind and text, or sets and dicts would miss entries.
             return RawClass<V>::check(other) && generalNameDict(*RawClass<V>::of(other)).equal(generalNameDict(*v));
           })
      .def("__hash__", [](const V& v) { return py::hash(py::make_tuple(static_cast<int>(v->kind), textOf(v->text))); })
      .def("__repr__", [](const V& v) {
        // Python's str.format does the work so that {!r} applies the value's own repr: a dNSName
        // reads GeneralName(dNSName, 'example.com'), and a nested name shows as its class shows
        // itself.
        return py::str("GeneralName({}, {!r})").format(velt::inspect::generalNameTypeName(v->kind),
                                                      generalNameValue(v.owner, *v));
      });

  using O = View<model::GeneralName, kOtherName>;
  // An otherName has no text of its own, so the model's text field carries its type identifier in
  // dotted form. type_id, the name lookup and the repr all read it from there.
  RawClass<O>(m, "velt.model.OtherName", "An otherName: type_id (dotted), type_name (None when unnamed), der (the value's element).")
      .def_property_readonly("type_id", [](const O& v) { return textOf(v->text); })
      .def_property_readonly("type_name", [](const O& v) {
        const char* name = velt::oidName(v->text);
        // oidName gives a null pointer for an identifier it has no name for, and that becomes
        // None. The cast to py::object gives both arms of the conditional a common type.
        return name ? py::object(textOf(name)) : py::none();
      })
      .def_property_readonly("der", [](const O& v) { return bytesOf(v->der()); })
      .def("__repr__", [](const O& v) { return "OtherName(" + v->text + ")"; });

  using E = View<model::GeneralName, kEdiPartyName>;
  RawClass<E>(m, "velt.model.EdiPartyName", "An ediPartyName: name_assigner (None when absent) and party_name.")
      .def_property_readonly("name_assigner", [](const E& v) { return v->ediPartyName().nameAssigner; })
      .def_property_readonly("party_name", [](const E& v) { return v->ediPartyName().partyName; });

  using X = View<model::GeneralName, kX400Address>;
  RawClass<X>(m, "velt.model.X400Address", "An x400Address: components, (name, value) pairs in encoding order, and der.")
      .def_property_readonly("components",
                             [](const X& v) {
                               // A list of pairs keeps the encoding order and any repeated
                               // component name, both of which a dict keyed by name would lose.
                               return listOf(v->x400Components(), [](const model::GeneralName::Component& c) {
                                 return py::make_tuple(textOf(c.name), textOf(c.value));
                               });
                             })
      .def_property_readonly("der", [](const X& v) { return bytesOf(v->der()); });
}

// Two extensions share model::AltNames, and Tag makes a separate C++ type, hence a separate Python
// class, for each. The tags used in defineListValues must be the ones ValueObject picks, or a
// value would have no class.
template <int Tag>
void defineAltNames(py::module_& m, const char* name) {
  using V = View<model::AltNames, Tag>;
  RawClass<V> c(m, name, "A sequence of GeneralName; get_values_for_type(\"dNSName\") gives the values of one kind.");
  sequenceOf(c, [](const V& v) { return generalNamesObject(v.owner, v->names); });
  c.def_property_readonly("names", [](const V& v) { return generalNamesObject(v.owner, v->names); });
  c.def(
      "get_values_for_type",
      [](const V& v, const std::string& type) {
        // The wanted type is compared with the same names GeneralName.type returns, case included.
        // Order and duplicates are kept, and an unknown type gives an empty list, not an error.
        // Values are converted as in GeneralName.value, so "iPAddress" yields ipaddress objects
        // where the module can read them.
        py::list out;
        for (const model::GeneralName& n : v->names)
          if (type == velt::inspect::generalNameTypeName(n.kind)) out.append(generalNameValue(v.owner, n));
        return out;
      },
      py::arg("type"));
}

// Works as defineAltNames does, for the two extensions whose value is a list of distribution
// points. Indexing the object and reading points go through the same viewsOf call, so both show
// the same items in the same order.
template <int Tag>
void defineDistributionPoints(py::module_& m, const char* name) {
  using V = View<model::DistributionPoints, Tag>;
  RawClass<V> c(m, name, "A sequence of DistributionPoint.");
  sequenceOf(c, [](const V& v) { return viewsOf(v.owner, v->points); });
  c.def_property_readonly("points", [](const V& v) { return viewsOf(v.owner, v->points); });
}

// The same pattern for the authority's and the subject's information access, which differ in
// meaning but not in structure.
template <int Tag>
void defineInformationAccess(py::module_& m, const char* name) {
  using V = View<model::InformationAccess, Tag>;
  RawClass<V> c(m, name, "A sequence of AccessDescription.");
  sequenceOf(c, [](const V& v) { return viewsOf(v.owner, v->descriptions); });
  c.def_property_readonly("descriptions", [](const V& v) { return viewsOf(v.owner, v->descriptions); });
}

// Key usage bits by their names, bit 0 first.
const char* const kKeyUsageBits[] = {"digital_signature", "content_commitment", "key_encipherment",
                                     "data_encipherment", "key_agreement",      "key_cert_sign",
                                     "crl_sign",          "encipher_only",      "decipher_only"};

// Each class is set up in a block of its own, so that the short alias V can name a different view
// every time.
void defineSimpleValues(py::module_& m) {
  {
    using V = View<model::BasicConstraints>;
    RawClass<V>(m, "velt.model.BasicConstraints", "basicConstraints: ca and path_length (None when absent).")
        .def_property_readonly("ca", [](const V& v) { return v->cA; })
        .def_property_readonly("path_length", [](const V& v) { return v->pathLenConstraint; })
        .def("__repr__", [](const V& v) {
          // The path length is cast to a Python object first so that {!r} can show an absent one
          // as None: BasicConstraints(ca=True, path_length=None) is unlimited, while path_length=0
          // allows no further intermediate CA.
          return py::str("BasicConstraints(ca={}, path_length={!r})").format(v->cA, py::cast(v->pathLenConstraint));
        });
  }
  {
    using V = View<model::KeyUsage>;
    RawClass<V> c(m, "velt.model.KeyUsage", "keyUsage: bits (bit i of the BIT STRING is 1 << i), names, and a flag per bit.");
    c.def_property_readonly("bits", [](const V& v) { return v->bits; });
    c.def_property_readonly("names", [](const V& v) { return v->names; });
    // The index in kKeyUsageBits is the bit number, so the order of that array must not change.
    // The lambda outlives the loop and therefore copies bit. With bits = 96 (32 + 64), bits 5 and
    // 6 are set, so key_cert_sign and crl_sign are True and the rest False. A bit past the end of
    // the array still shows in bits but has no flag.
    for (size_t bit = 0; bit < std::size(kKeyUsageBits); ++bit)
      c.def_property_readonly(kKeyUsageBits[bit], [bit](const V& v) { return (v->bits >> bit & 1u) != 0; });
    // Looks in the model's list, the strings that names returns, and not in kKeyUsageBits, so a
    // spelling taken from names is the one to test with.
    c.def("__contains__", [](const V& v, const std::string& name) {
      return std::find(v->names.begin(), v->names.end(), name) != v->names.end();
    });
    c.def("__repr__", [](const V& v) { return py::str("KeyUsage({!r})").format(py::cast(v->names)); });
  }
  {
    using V = View<model::ExtendedKeyUsage>;
    RawClass<V> c(m, "velt.model.ExtendedKeyUsage", "extKeyUsage: a sequence of NamedOid; `\"1.3.6.1.5.5.7.3.1\" in value` or by name.");
    sequenceOf(c, [](const V& v) { return viewsOf(v.owner, v->purposes); });
    c.def_property_readonly("purposes", [](const V& v) { return viewsOf(v.owner, v->purposes); });
    // Without this method Python would run `in` over the items and compare NamedOid objects with
    // the string. A purpose matches by dotted identifier or by name. The test for an empty name
    // keeps "" from matching a purpose that has none.
    c.def("__contains__", [](const V& v, const std::string& key) {
      for (const model::NamedOid& p : v->purposes)
        if (key == p.oid || (!p.name.empty() && key == p.name)) return true;
      return false;
    });
  }
  {
    using V = View<model::SubjectKeyIdentifier>;
    // Both properties return the same octets; digest is a second name for key_identifier.
    RawClass<V>(m, "velt.model.SubjectKeyIdentifier", "subjectKeyIdentifier: key_identifier (also as digest).")
        .def_property_readonly("key_identifier", [](const V& v) { return bytesOf(v->keyIdentifier); })
        .def_property_readonly("digest", [](const V& v) { return bytesOf(v->keyIdentifier); });
  }
  {
    using V = View<model::AuthorityKeyIdentifier>;
    RawClass<V>(m, "velt.model.AuthorityKeyIdentifier",
                  "authorityKeyIdentifier: key_identifier, authority_cert_issuer (GeneralName list) and "
                  "authority_cert_serial_number, each None when absent.")
        .def_property_readonly("key_identifier",
                               [](const V& v) -> py::object {
                                 // Tested before it is dereferenced. An identifier that is present
                                 // with no octets is still passed to bytesOf, so None means absent
                                 // and nothing else.
                                 if (!v->keyIdentifier) return py::none();
                                 return bytesOf(*v->keyIdentifier);
                               })
        .def_property_readonly("authority_cert_issuer", [](const V& v) { return optionalNames(v.owner, v->authorityCertIssuer); })
        .def_property_readonly("authority_cert_serial_number", [](const V& v) -> py::object {
          if (!v->authorityCertSerialNumber) return py::none();
          // The serial travels as hex text because X.509 serials may take up to 20 octets, more
          // than a 64-bit integer holds, while a Python int has no such limit.
          return integerOf(v->authorityCertSerialNumber->hex);
        });
  }
  {
    using V = View<model::PolicyConstraints>;
    RawClass<V>(m, "velt.model.PolicyConstraints", "policyConstraints: require_explicit_policy, inhibit_policy_mapping (None when absent).")
        .def_property_readonly("require_explicit_policy", [](const V& v) { return v->requireExplicitPolicy; })
        .def_property_readonly("inhibit_policy_mapping", [](const V& v) { return v->inhibitPolicyMapping; });
  }
  {
    using V = View<model::InhibitAnyPolicy>;
    RawClass<V>(m, "velt.model.InhibitAnyPolicy", "inhibitAnyPolicy: skip_certs.")
        .def_property_readonly("skip_certs", [](const V& v) { return v->skipCerts; });
  }
  {
    using V = View<model::PrivateKeyUsagePeriod>;
    RawClass<V>(m, "velt.model.PrivateKeyUsagePeriod", "privateKeyUsagePeriod: not_before, not_after (aware datetimes, None when absent).")
        .def_property_readonly("not_before", [](const V& v) { return optionalTime(v->notBefore); })
        .def_property_readonly("not_after", [](const V& v) { return optionalTime(v->notAfter); });
  }
  // This class and the next have no members: that the extension is there is all it says. They are
  // still registered, because ValueObject's last branch makes a view for them like for any other
  // type.
  RawClass<View<model::PrecertificatePoison>>(m, "velt.model.PrecertificatePoison", "The precertificate poison: no value.");
  RawClass<View<model::OcspNoCheck>>(m, "velt.model.OCSPNoCheck", "ocspNoCheck: no value.");
  {
    using V = View<model::TlsFeature>;
    RawClass<V> c(m, "velt.model.TLSFeature", "TLS feature: a sequence of the feature numbers (5 is status_request).");
    // The features are plain numbers with nothing inside to view, so they are copied into a Python
    // list instead of going through viewsOf. Changing that list leaves the model as it was.
    sequenceOf(c, [](const V& v) { return py::list(py::cast(v->features)); });
    c.def_property_readonly("features", [](const V& v) { return v->features; });
  }
  {
    using V = View<model::NetscapeCertType>;
    RawClass<V>(m, "velt.model.NetscapeCertType", "nsCertType: bits and names.")
        .def_property_readonly("bits", [](const V& v) { return v->bits; })
        .def_property_readonly("names", [](const V& v) { return v->names; });
  }
  {
    using V = View<model::NetscapeComment>;
    RawClass<V>(m, "velt.model.NetscapeComment", "nsComment: text.")
        .def_property_readonly("text", [](const V& v) { return textOf(v->text); });
  }
  {
    using V = View<model::CertificateTemplate>;
    RawClass<V>(m, "velt.model.CertificateTemplate", "msCertificateTemplate: template_id (NamedOid), major_version, minor_version.")
        .def_property_readonly("template_id", [](const V& v) { return viewOf(v.owner, v->templateId); })
        .def_property_readonly("major_version", [](const V& v) { return v->majorVersion; })
        .def_property_readonly("minor_version", [](const V& v) -> py::object {
          if (!v->minorVersion) return py::none();
          return py::int_(*v->minorVersion);
        });
  }
  {
    using V = View<model::CertificateTemplateName>;
    RawClass<V>(m, "velt.model.CertificateTemplateName", "msCertificateTemplateName: name.")
        .def_property_readonly("name", [](const V& v) { return textOf(v->name); });
  }
}

void defineListValues(py::module_& m) {
  defineAltNames<kPlain>(m, "velt.model.SubjectAlternativeName");
  defineAltNames<kIssuerSide>(m, "velt.model.IssuerAlternativeName");
  {
    using V = View<model::DistributionPoint>;
    RawClass<V>(m, "velt.model.DistributionPoint",
                  "full_name (GeneralName list), relative_name (Attribute list of the one RDN), reasons "
                  "(names) and crl_issuer (GeneralName list), each None when absent.")
        .def_property_readonly("full_name", [](const V& v) { return optionalNames(v.owner, v->fullName); })
        .def_property_readonly("relative_name",
                               [](const V& v) -> py::object {
                                 if (!v->nameRelativeToCRLIssuer) return py::none();
                                 // The relative name is wrapped as a Python Name and its
                                 // attributes method is called through Python. This gives the
                                 // attributes as a flat list, and it ties this property to the
                                 // Name class having a method of that name.
                                 return nameObject(v.owner, *v->nameRelativeToCRLIssuer).attr("attributes")();
                               })
        .def_property_readonly("reasons",
                               [](const V& v) -> py::object {
                                 if (!v->reasons) return py::none();
                                 return py::cast(*v->reasons);
                               })
        .def_property_readonly("crl_issuer", [](const V& v) { return optionalNames(v.owner, v->cRLIssuer); });
  }
  defineDistributionPoints<kPlain>(m, "velt.model.CRLDistributionPoints");
  defineDistributionPoints<kFreshest>(m, "velt.model.FreshestCRL");
  {
    using V = View<model::AccessDescription>;
    RawClass<V>(m, "velt.model.AccessDescription", "access_method (NamedOid) and access_location (GeneralName).")
        .def_property_readonly("access_method", [](const V& v) { return viewOf(v.owner, v->method); })
        .def_property_readonly("access_location", [](const V& v) { return generalNameObject(v.owner, v->location); });
  }
  defineInformationAccess<kPlain>(m, "velt.model.AuthorityInformationAccess");
  defineInformationAccess<kSubjectSide>(m, "velt.model.SubjectInformationAccess");
  {
    using V = View<model::UserNotice>;
    RawClass<V>(m, "velt.model.UserNotice", "organization and notice_numbers (the notice reference), explicit_text.")
        .def_property_readonly("organization", [](const V& v) { return v->organization; })
        .def_property_readonly("notice_numbers", [](const V& v) { return v->noticeNumbers; })
        .def_property_readonly("explicit_text", [](const V& v) { return v->explicitText; });
  }
  {
    using V = View<model::PolicyQualifier>;
    RawClass<V>(m, "velt.model.PolicyQualifier",
                  "oid, and cps (id-qt-cps: the URI), user_notice (id-qt-unotice) or der (any other "
                  "qualifier's element); the others None.")
        .def_property_readonly("oid", [](const V& v) { return textOf(v->oid); })
        .def_property_readonly("cps", [](const V& v) { return v->cps; })
        .def_property_readonly("user_notice",
                               [](const V& v) -> py::object {
                                 // The notice lies inside the qualifier in the model, so its view
                                 // takes the same owner. It stays valid after the Python
                                 // PolicyQualifier it came from is gone.
                                 if (!v->userNotice) return py::none();
                                 return viewOf(v.owner, *v->userNotice);
                               })
        .def_property_readonly("der", [](const V& v) -> py::object {
          if (!v->der) return py::none();
          return bytesOf(*v->der);
        });
  }
  {
    using V = View<model::PolicyInformation>;
    RawClass<V>(m, "velt.model.PolicyInformation", "policy_identifier (dotted), name (None when unnamed), qualifiers.")
        .def_property_readonly("policy_identifier", [](const V& v) { return textOf(v->oid); })
        .def_property_readonly("name", [](const V& v) { return textOrNone(v->name); })
        .def_property_readonly("qualifiers", [](const V& v) { return viewsOf(v.owner, v->qualifiers); });
  }
  {
    using V = View<model::CertificatePolicies>;
    RawClass<V> c(m, "velt.model.CertificatePolicies", "A sequence of PolicyInformation.");
    sequenceOf(c, [](const V& v) { return viewsOf(v.owner, v->policies); });
    c.def_property_readonly("policies", [](const V& v) { return viewsOf(v.owner, v->policies); });
  }
  {
    using V = View<model::PolicyMapping>;
    RawClass<V>(m, "velt.model.PolicyMapping", "issuer_domain_policy and subject_domain_policy (dotted).")
        .def_property_readonly("issuer_domain_policy", [](const V& v) { return textOf(v->issuerDomainPolicy); })
        .def_property_readonly("subject_domain_policy", [](const V& v) { return textOf(v->subjectDomainPolicy); });
  }
  {
    using V = View<model::PolicyMappings>;
    RawClass<V> c(m, "velt.model.PolicyMappings", "A sequence of PolicyMapping.");
    sequenceOf(c, [](const V& v) { return viewsOf(v.owner, v->mappings); });
    c.def_property_readonly("mappings", [](const V& v) { return viewsOf(v.owner, v->mappings); });
  }
  {
    using V = View<model::GeneralSubtree>;
    RawClass<V>(m, "velt.model.GeneralSubtree", "base (GeneralName), minimum, maximum (None when absent).")
        .def_property_readonly("base", [](const V& v) { return generalNameObject(v.owner, v->base); })
        .def_property_readonly("minimum", [](const V& v) { return v->minimum; })
        .def_property_readonly("maximum", [](const V& v) { return v->maximum; });
  }
  {
    using V = View<model::NameConstraints>;
    // Shared by both properties, each of which holds a copy. None means the field is absent and so
    // sets no constraint, which is not the same as a list without entries.
    auto subtrees = [](const V& v, const std::optional<std::vector<model::GeneralSubtree>>& s) -> py::object {
      if (!s) return py::none();
      return viewsOf(v.owner, *s);
    };
    RawClass<V>(m, "velt.model.NameConstraints", "permitted_subtrees and excluded_subtrees: GeneralSubtree lists, None when absent.")
        .def_property_readonly("permitted_subtrees", [subtrees](const V& v) { return subtrees(v, v->permitted); })
        .def_property_readonly("excluded_subtrees", [subtrees](const V& v) { return subtrees(v, v->excluded); });
  }
  {
    using V = View<model::SignedCertificateTimestamp>;
    RawClass<V>(m, "velt.model.SignedCertificateTimestamp",
                  "version, log_id, timestamp (aware datetime, None beyond the year 9999), "
                  "hash_algorithm, signature_algorithm (names, or numbers as text), signature.")
        .def_property_readonly("version", [](const V& v) { return v->version; })
        .def_property_readonly("log_id", [](const V& v) { return bytesOf(v->logId); })
        .def_property_readonly("timestamp",
                               [](const V& v) {
                                 // The count is split into whole seconds and microseconds:
                                 // 1700000000123 gives 1700000000 and 123 * 1000 = 123000. The
                                 // remainder is at most 999, so the second part stays below one
                                 // million and fits 32 bits. The division comes before the cast to
                                 // keep a large 64-bit count within int64_t.
                                 return datetimeOf(static_cast<int64_t>(v->timestampMilliseconds / 1000),
                                                   static_cast<uint32_t>(v->timestampMilliseconds % 1000 * 1000));
                               })
        .def_property_readonly("hash_algorithm", [](const V& v) { return textOf(v->hashAlgorithm); })
        .def_property_readonly("signature_algorithm", [](const V& v) { return textOf(v->signatureAlgorithm); })
        .def_property_readonly("signature", [](const V& v) { return bytesOf(v->signature); });
  }
  {
    using V = View<model::SignedCertificateTimestamps>;
    RawClass<V> c(m, "velt.model.SignedCertificateTimestamps", "The timestamp list: a sequence of SignedCertificateTimestamp.");
    sequenceOf(c, [](const V& v) { return viewsOf(v.owner, v->timestamps); });
    c.def_property_readonly("timestamps", [](const V& v) { return viewsOf(v.owner, v->timestamps); });
  }
  {
    using V = View<model::SmimeCapability>;
    RawClass<V>(m, "velt.model.SMIMECapability", "capability (NamedOid), parameters (the element's octets, None when absent).")
        .def_property_readonly("capability", [](const V& v) { return viewOf(v.owner, v->capability); })
        .def_property_readonly("parameters", [](const V& v) -> py::object {
          // None means the capability came without parameters. An encoded NULL is an element too,
          // so it comes back as its octets and not as None.
          if (!v->parameters) return py::none();
          return bytesOf(*v->parameters);
        });
  }
  {
    using V = View<model::SmimeCapabilities>;
    RawClass<V> c(m, "velt.model.SMIMECapabilities", "A sequence of SMIMECapability.");
    sequenceOf(c, [](const V& v) { return viewsOf(v.owner, v->capabilities); });
    c.def_property_readonly("capabilities", [](const V& v) { return viewsOf(v.owner, v->capabilities); });
  }
  {
    using V = View<model::TorServiceDescriptors::Hash>;
    RawClass<V>(m, "velt.model.TorServiceDescriptorHash",
                "onion_uri, algorithm (Algorithm), subject_public_key_hash (the BIT STRING's octets "
                "after its unused-bits octet), hash_bits (its length in bits).")
        .def_property_readonly("onion_uri", [](const V& v) { return textOf(v->onionUri); })
        .def_property_readonly("algorithm", [](const V& v) { return viewOf(v.owner, v->algorithm); })
        .def_property_readonly("subject_public_key_hash", [](const V& v) { return bytesOf(v->subjectPublicKeyHash); })
        .def_property_readonly("hash_bits", [](const V& v) { return v->hashBits; });
  }
  {
    using V = View<model::TorServiceDescriptors>;
    RawClass<V> c(m, "velt.model.TorServiceDescriptors", "A sequence of TorServiceDescriptorHash.");
    sequenceOf(c, [](const V& v) { return viewsOf(v.owner, v->hashes); });
    c.def_property_readonly("hashes", [](const V& v) { return viewsOf(v.owner, v->hashes); });
    // extensionValueDict takes the whole variant, not one alternative, so the value is copied into
    // a temporary ExtensionValue for the call.
    c.def("to_dict", [](const V& v) { return extensionValueDict(model::ExtensionValue(*v)); },
          "The extension's value as Certificate.to_dict() and `velt info --json` give it.");
  }
}

void defineResourceValues(py::module_& m) {
  {
    using V = View<model::QcStatement>;
    RawClass<V>(m, "velt.model.QCStatement",
                  "statement_id (NamedOid) and what it carries, the one of semantics, limit_value, "
                  "retention_period, pds_locations, types or der that applies (the others None).")
        .def_property_readonly("statement_id", [](const V& v) { return viewOf(v.owner, v->id); })
        .def_property_readonly("semantics",
                               [](const V& v) -> py::object {
                                 // info is an optional variant, so it is tested first and
                                 // std::get_if then gives null unless this alternative is held.
                                 // The properties that follow use the same step. As a variant
                                 // holds one alternative at a time, at most one of them is not
                                 // None, and all are None when info is absent.
                                 const auto* s = v->info ? std::get_if<model::QcStatement::Semantics>(&*v->info) : nullptr;
                                 if (!s) return py::none();
                                 return py::make_tuple(textOrNone(s->identifier.oid),
                                                       optionalNames(v.owner, s->nameRegistrationAuthorities));
                               })
        .def_property_readonly("limit_value",
                               [](const V& v) -> py::object {
                                 const auto* l = v->info ? std::get_if<model::QcStatement::LimitValue>(&*v->info) : nullptr;
                                 if (!l) return py::none();
                                 // Amount and exponent are given apart, as encoded, and not
                                 // multiplied out. By the standard's rule the limit is amount *
                                 // 10^exponent, so ("EUR", 5, 3) is 5000 euros.
                                 return py::make_tuple(textOf(l->currency), l->amount, l->exponent);
                               })
        .def_property_readonly("retention_period",
                               [](const V& v) -> py::object {
                                 // The period has no struct of its own and is found by its bare
                                 // type. A second int64_t alternative in the variant would stop
                                 // this from compiling, so a further number needs its own type.
                                 const auto* years = v->info ? std::get_if<int64_t>(&*v->info) : nullptr;
                                 if (!years) return py::none();
                                 return py::int_(*years);
                               })
        .def_property_readonly("pds_locations",
                               [](const V& v) -> py::object {
                                 const auto* p = v->info ? std::get_if<std::vector<model::QcStatement::PdsLocation>>(&*v->info) : nullptr;
                                 if (!p) return py::none();
                                 return listOf(*p, [](const model::QcStatement::PdsLocation& l) {
                                   return py::make_tuple(textOf(l.url), textOf(l.language));
                                 });
                               })
        .def_property_readonly("types",
                               [](const V& v) -> py::object {
                                 const auto* t = v->info ? std::get_if<std::vector<model::NamedOid>>(&*v->info) : nullptr;
                                 if (!t) return py::none();
                                 // The views point at elements of the vector inside the variant,
                                 // so the model must not change once views of it exist.
                                 return viewsOf(v.owner, *t);
                               })
        .def_property_readonly("der", [](const V& v) -> py::object {
          // Holds a statement's raw octets, for when none of the structured alternatives is used.
          const auto* d = v->info ? std::get_if<model::Bytes>(&*v->info) : nullptr;
          if (!d) return py::none();
          return bytesOf(*d);
        });
  }
  {
    using V = View<model::QcStatements>;
    RawClass<V> c(m, "velt.model.QCStatements", "A sequence of QCStatement.");
    sequenceOf(c, [](const V& v) { return viewsOf(v.owner, v->statements); });
    c.def_property_readonly("statements", [](const V& v) { return viewsOf(v.owner, v->statements); });
  }
  {
    using V = View<model::IpAddressFamily>;
    RawClass<V>(m, "velt.model.IPAddressFamily", "afi, safi (None when absent), inherit, addresses (texts; None with inherit).")
        .def_property_readonly("afi", [](const V& v) { return v->afi; })
        .def_property_readonly("safi", [](const V& v) -> py::object {
          // The model marks an absent safi with a negative number. Zero is therefore a real value
          // and comes back as the int 0.
          if (v->safi < 0) return py::none();
          return py::int_(v->safi);
        })
        .def_property_readonly("inherit", [](const V& v) { return v->inherit; })
        .def_property_readonly("addresses", [](const V& v) -> py::object {
          // None says that the addresses are inherited from the issuer. An empty list would say
          // that the family names no addresses, so the two are kept apart.
          if (v->inherit) return py::none();
          return py::cast(v->addresses);
        });
  }
  {
    using V = View<model::IpAddressBlocks>;
    RawClass<V> c(m, "velt.model.IPAddressBlocks", "A sequence of IPAddressFamily.");
    sequenceOf(c, [](const V& v) { return viewsOf(v.owner, v->families); });
    c.def_property_readonly("families", [](const V& v) { return viewsOf(v.owner, v->families); });
  }
  {
    using V = View<model::AsIdentifiers>;
    // Turns either field into one of three shapes, so callers must check for None and for the str
    // "inherit" before they loop over the result. Iterating that str would give its letters.
    auto choice = [](const std::optional<model::AsIdentifierChoice>& c) -> py::object {
      if (!c) return py::none();
      if (c->inherit) return py::str("inherit");
      return listOf(c->ids, [](const model::AsIdRange& id) -> py::object {
        // The range flag decides, not a comparison of the ends: a range encoded as 64500 to 64500
        // stays the pair (64500, 64500). A single id reads min alone. An id 64496 followed by the
        // range 64500 to 64510 gives [64496, (64500, 64510)]. The lambda names its return type
        // because the branches return different ones.
        if (!id.range) return py::int_(id.min);
        return py::make_tuple(id.min, id.max);
      });
    };
    RawClass<V>(m, "velt.model.ASIdentifiers",
                  "asnum and rdi: None when absent, \"inherit\", or a list of ids (int) and ranges ((min, max)).")
        .def_property_readonly("asnum", [choice](const V& v) { return choice(v->asnum); })
        .def_property_readonly("rdi", [choice](const V& v) { return choice(v->rdi); });
  }
  {
    using V = View<model::SubjectDirectoryAttributes>;
    RawClass<V> c(m, "velt.model.SubjectDirectoryAttributes",
                    "A sequence of (type, values): type a NamedOid, values (type, text or None, der) triples.");
    // One function serves both the sequence methods and the attributes property. It captures
    // nothing, so it can be copied freely.
    auto items = [](const V& v) {
      return listOf(v->attributes, [&v](const model::DirectoryAttribute& a) {
        return py::make_tuple(viewOf(v.owner, a.type), listOf(a.values, [&v](const model::DirectoryAttributeValue& value) {
                                // A value doesn't hold its own octets: value.der is an offset and
                                // a size within the der buffer of the whole extension value.
                                // Offset 12 and size 5 give the octets 12 to 16. This is why the
                                // lambda needs v, and why der and the offsets must stay in step.
                                // Values that have no text form give None but still have their
                                // octets.
                                return py::make_tuple(textOf(value.type),
                                                      value.text ? py::object(textOf(*value.text)) : py::none(),
                                                      bytesOf(v->der.data() + value.der.offset, value.der.size));
                              }));
      });
    };
    sequenceOf(c, items);
    c.def_property_readonly("attributes", items);
  }
}

// The class of each alternative of ExtensionValue, told apart by the
// extension's identifier where two extensions share a model type.
struct ValueObject {
  // Both members are references, so the visitor must not outlive the std::visit call it is made
  // for.
  const Owner& owner;
  const std::string& oid;

  // Compiled once for each alternative of the variant. An alternative added to the model falls
  // into the last branch without a compile-time hint, so its View class has to be registered in
  // one of the define functions as well.
  template <typename T>
  py::object operator()(const T& value) const {
    if constexpr (std::is_same_v<T, std::monostate>) {
      // An extension whose value was not decoded holds std::monostate, and Python sees None.
      return py::none();
    } else if constexpr (std::is_same_v<T, model::AltNames>) {
      if (oid == "2.5.29.18") return objectOf(View<T, kIssuerSide>{owner, &value});
      return objectOf(View<T>{owner, &value});
    } else if constexpr (std::is_same_v<T, model::DistributionPoints>) {
      if (oid == "2.5.29.46") return objectOf(View<T, kFreshest>{owner, &value});
      return objectOf(View<T>{owner, &value});
    } else if constexpr (std::is_same_v<T, model::InformationAccess>) {
      // This is subjectInfoAccess. authorityInfoAccess, 1.3.6.1.5.5.7.1.1, takes the line after
      // it.
      if (oid == "1.3.6.1.5.5.7.1.11") return objectOf(View<T, kSubjectSide>{owner, &value});
      return objectOf(View<T>{owner, &value});
    } else {
      return objectOf(View<T>{owner, &value});
    }
  }
};

}  // namespace

// Makes the untagged view, the GeneralName class itself; generalNameValue adds a tagged one when
// value is read.
py::object generalNameObject(const Owner& owner, const model::GeneralName& name) { return viewOf(owner, name); }

py::list generalNamesObject(const Owner& owner, const model::GeneralNames& names) { return viewsOf(owner, names); }

py::object extensionValueObject(const Owner& owner, const model::Extension& extension) {
  // The views made here point into extension.value, so extension must be the one inside the model
  // that owner holds. A local copy would leave the Python object with a dangling pointer.
  return std::visit(ValueObject{owner, extension.oid}, extension.value);
}

// Has to run before any extension value is handed to Python, since a view can become an object
// just when its class exists.
void defineExtensionClasses(py::module_& m) {
  defineGeneralNames(m);
  defineSimpleValues(m);
  defineListValues(m);
  defineResourceValues(m);
}

}  // namespace velt_python
