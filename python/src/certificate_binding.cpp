// The certificate's classes: Certificate, Name, Attribute, Algorithm,
// PublicKey, Extension, Extensions, Deviation and NamedOid, each a view of
// the model (model_objects.h).
#include <pybind11/stl.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "inspect/certificate_json.h"
#include "inspect/json_writer.h"
#include "model_dict.h"
#include "model_objects.h"
#include "registry/oid_names.h"
#include "runtime/base64.h"

namespace py = pybind11;

namespace velt_python {
namespace {

struct AttributeView {
  Owner owner;
  const model::Name* name;
  const model::Attribute* attribute;
};

// The certificate object keeps what it has made of its parts, so that
// reading a part twice gives the same object. Those parts hold the owner,
// not this object: no cycle.
struct CertificateObject {
  Owner owner;
  py::object der, issuer, subject, extensions;
};

struct ExtensionsObject {
  py::tuple items;
};

py::object& cached(py::object& slot, const std::function<py::object()>& make) {
  if (!slot) slot = make();
  return slot;
}

const model::Certificate& certificateOf(const CertificateObject& c) { return c.owner->certificate; }

// The registry's long name of an identifier ("commonName"), "" when none.
std::string_view longName(const std::string& oid) {
  const char* name = velt::oidName(oid);
  return name ? std::string_view(name) : std::string_view();
}

bool attributeIs(const model::Attribute& attribute, std::string_view key) {
  return key == attribute.oid || (!attribute.name.empty() && key == attribute.name) ||
         (!key.empty() && key == longName(attribute.oid));
}

py::tuple rdnTuple(const Owner& owner, const model::Name& name,
                   const model::RelativeDistinguishedName& rdn) {
  py::tuple out(rdn.size());
  for (size_t i = 0; i < rdn.size(); ++i) {
    py::object attribute = objectOf(AttributeView{owner, &name, &rdn[i]});
    PyTuple_SET_ITEM(out.ptr(), static_cast<Py_ssize_t>(i), attribute.release().ptr());
  }
  return out;
}

py::list rdnsList(const View<model::Name>& name) {
  return listOf(name->rdns, [&name](const model::RelativeDistinguishedName& rdn) {
    return rdnTuple(name.owner, *name, rdn);
  });
}

py::list attributesOf(const View<model::Name>& name, const std::optional<std::string>& key) {
  py::list out;
  for (const model::RelativeDistinguishedName& rdn : name->rdns)
    for (const model::Attribute& attribute : rdn)
      if (!key || attributeIs(attribute, *key))
        out.append(objectOf(AttributeView{name.owner, name.value, &attribute}));
  return out;
}

py::object attributeValue(const model::Attribute& attribute) {
  return attribute.value ? py::object(textOf(*attribute.value)) : py::none();
}

std::string normalDigestName(std::string algorithm) {
  std::string out;
  for (char c : algorithm)
    if (c != '-' && c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The signed value of an unsigned big-endian magnitude.
py::int_ unsignedIntegerOf(const model::Bytes& magnitude) {
  if (magnitude.empty()) return py::int_(0);
  PyObject* value = _PyLong_FromByteArray(magnitude.data(), magnitude.size(), 0, 0);
  if (!value) throw py::error_already_set();
  return py::reinterpret_steal<py::int_>(value);
}

void defineNamedOid(py::module_& m) {
  using V = View<model::NamedOid>;
  py::class_<V>(m, "NamedOid", "An identifier with the registry's name for it (None when it has none).")
      .def_property_readonly("oid", [](const V& v) { return textOf(v->oid); })
      .def_property_readonly("dotted_string", [](const V& v) { return textOf(v->oid); })
      .def_property_readonly("name", [](const V& v) { return textOrNone(v->name); })
      .def("__eq__",
           [](const V& v, const py::object& other) {
             if (py::isinstance<py::str>(other)) return other.cast<std::string>() == v->oid;
             if (py::isinstance<V>(other)) return other.cast<const V&>()->oid == v->oid;
             return false;
           })
      .def("__hash__", [](const V& v) { return py::hash(textOf(v->oid)); })
      .def("__str__", [](const V& v) { return textOf(v->oid); })
      .def("__repr__", [](const V& v) {
        return "NamedOid(" + v->oid + (v->name.empty() ? "" : ", " + v->name) + ")";
      });
}

void defineName(py::module_& m) {
  py::class_<AttributeView>(m, "Attribute",
                            "One AttributeTypeAndValue of a name: oid, name (the short name), "
                            "long_name, type (the value's ASN.1 type), value (its text, None when "
                            "no string) and der (the value's encoding).")
      .def_property_readonly("oid", [](const AttributeView& a) { return textOf(a.attribute->oid); })
      .def_property_readonly("name", [](const AttributeView& a) { return textOrNone(a.attribute->name); })
      .def_property_readonly("long_name",
                             [](const AttributeView& a) { return textOrNone(longName(a.attribute->oid)); })
      .def_property_readonly("type", [](const AttributeView& a) { return textOf(a.attribute->type); })
      .def_property_readonly("value", [](const AttributeView& a) { return attributeValue(*a.attribute); })
      .def_property_readonly("der",
                             [](const AttributeView& a) {
                               return bytesOf(a.name->der.data() + a.attribute->der.offset,
                                              a.attribute->der.size);
                             })
      .def("__eq__",
           [](const AttributeView& a, const py::object& other) {
             if (!py::isinstance<AttributeView>(other)) return false;
             const AttributeView& o = other.cast<const AttributeView&>();
             return o.attribute->oid == a.attribute->oid &&
                    std::equal(o.name->der.begin() + o.attribute->der.offset,
                               o.name->der.begin() + o.attribute->der.offset + o.attribute->der.size,
                               a.name->der.begin() + a.attribute->der.offset,
                               a.name->der.begin() + a.attribute->der.offset + a.attribute->der.size);
           })
      .def("__hash__",
           [](const AttributeView& a) {
             return py::hash(py::make_tuple(a.attribute->oid, attributeValue(*a.attribute)));
           })
      .def("__repr__", [](const AttributeView& a) {
        const std::string key = a.attribute->name.empty() ? a.attribute->oid : std::string(a.attribute->name);
        return py::str("Attribute({}={!r})").format(key, attributeValue(*a.attribute));
      });

  using V = View<model::Name>;
  py::class_<V>(m, "Name",
                "A Name: a sequence of RDNs (tuples of Attribute) in encoding order; get() and "
                "attributes() find attributes by short name, long name or dotted identifier.")
      .def("__len__", [](const V& v) { return v->rdns.size(); })
      .def("__getitem__",
           [](const V& v, py::object index) -> py::object {
             py::list rdns = rdnsList(v);
             return py::tuple(rdns)[index];
           })
      .def("__iter__", [](const V& v) { return py::iter(rdnsList(v)); })
      .def("rfc4514", [](const V& v) { return textOf(v->rfc4514); }, "The RFC 4514 text: the last RDN first.")
      .def("__str__", [](const V& v) { return textOf(v->rfc4514); })
      .def_property_readonly("der", [](const V& v) { return bytesOf(v->der); })
      .def("attributes", &attributesOf, py::arg("key") = py::none(),
           "Every attribute, or those whose short name, long name or dotted identifier is key.")
      .def(
          "get",
          [](const V& v, const std::string& key, py::object otherwise) -> py::object {
            for (const model::RelativeDistinguishedName& rdn : v->rdns)
              for (const model::Attribute& attribute : rdn)
                if (attributeIs(attribute, key)) return attributeValue(attribute);
            return otherwise;
          },
          py::arg("key"), py::arg("default") = py::none(),
          "The value of the first attribute whose short name, long name or dotted identifier is "
          "key, else default.")
      .def("__eq__",
           [](const V& v, const py::object& other) {
             return py::isinstance<V>(other) && other.cast<const V&>()->der == v->der;
           })
      .def("__hash__", [](const V& v) { return py::hash(bytesOf(v->der)); })
      .def("__repr__", [](const V& v) { return py::str("Name({!r})").format(textOf(v->rfc4514)); });
}

void defineAlgorithm(py::module_& m) {
  using V = View<model::Algorithm>;
  py::class_<V>(m, "Algorithm",
                "An AlgorithmIdentifier: oid, name (None when unnamed) and parameters (None when "
                "absent, else the contract's decoded object or {\"der\": hex}).")
      .def_property_readonly("oid", [](const V& v) { return textOf(v->oid); })
      .def_property_readonly("name", [](const V& v) { return textOrNone(v->name); })
      .def_property_readonly("parameters", [](const V& v) { return algorithmParametersDict(v->parameters); })
      .def("__eq__",
           [](const V& v, const py::object& other) {
             if (!py::isinstance<V>(other)) return false;
             const V& o = other.cast<const V&>();
             return o->oid == v->oid &&
                    algorithmParametersDict(o->parameters).equal(algorithmParametersDict(v->parameters));
           })
      .def("__repr__", [](const V& v) { return "Algorithm(" + v->oid + (v->name.empty() ? "" : ", " + v->name) + ")"; });
}

void definePublicKey(py::module_& m) {
  using V = View<model::PublicKeyInfo>;
  py::class_<V>(m, "PublicKey",
                "The subjectPublicKeyInfo: algorithm, bits, curve, key (the BIT STRING's octets), "
                "type (\"RSA\", \"EC\", \"Ed25519\", ...), rsa, ec and dsa (the contract's decoded "
                "key, None for the other kinds), modulus, exponent, point, der (the element as it "
                "stood) and sha256_pin.")
      .def_property_readonly("algorithm", [](const V& v) { return viewOf(v.owner, v->algorithm); })
      .def_property_readonly("bits", [](const V& v) { return v->bits; })
      .def_property_readonly("curve", [](const V& v) { return textOrNone(v->curve); })
      .def_property_readonly("key", [](const V& v) { return bytesOf(v->publicKey); })
      .def_property_readonly("type", [](const V& v) { return textOf(v->type); })
      .def_property_readonly("rsa", [](const V& v) { return rsaKeyDict(*v); })
      .def_property_readonly("ec", [](const V& v) { return ecKeyDict(*v); })
      .def_property_readonly("dsa", [](const V& v) { return dsaKeyDict(*v); })
      .def_property_readonly("modulus",
                             [](const V& v) -> py::object {
                               if (!v->rsa) return py::none();
                               return unsignedIntegerOf(v->rsa->modulus);
                             })
      .def_property_readonly("exponent",
                             [](const V& v) -> py::object {
                               if (!v->rsa) return py::none();
                               return py::int_(v->rsa->exponent);
                             })
      .def_property_readonly("point",
                             [](const V& v) -> py::object {
                               if (!v->ec) return py::none();
                               return bytesOf(v->ec->point);
                             })
      .def_property_readonly("der",
                             [](const V& v) -> py::object {
                               if (v->der.size == 0) return py::none();
                               return bytesOf(v.owner->certificate.der.data() + v->der.offset, v->der.size);
                             })
      .def_property_readonly("sha256_pin",
                             [](const V& v) -> py::object {
                               const model::Bytes& pin = v.owner->fingerprints.spkiSha256;
                               if (pin.empty()) return py::none();
                               return textOf(velt::base64Encode(pin.data(), pin.size()));
                             })
      .def("__repr__", [](const V& v) {
        return py::str("PublicKey({!r}, bits={!r}, curve={!r})")
            .format(v->algorithm.name.empty() ? v->algorithm.oid : v->algorithm.name, v->bits,
                    textOrNone(v->curve));
      });
}

void defineDeviation(py::module_& m) {
  using V = View<model::Deviation>;
  py::class_<V>(m, "Deviation",
                "A departure from DER or from the certificate syntax in a certificate read all the "
                "same: code, path, offset, message, more.")
      .def_property_readonly("code", [](const V& v) { return textOf(v->code); })
      .def_property_readonly("path", [](const V& v) { return textOf(v->path); })
      .def_property_readonly("offset", [](const V& v) { return v->offset; })
      .def_property_readonly("message", [](const V& v) { return textOf(v->message); })
      .def_property_readonly("more", [](const V& v) { return v->more; })
      .def("__repr__", [](const V& v) {
        return "Deviation(" + std::string(v->code) + " at " + (v->path.empty() ? "(the whole input)" : v->path) + ")";
      });
}

bool extensionIs(const py::handle& item, const std::string& key) {
  const auto& e = item.cast<const View<model::Extension>&>();
  return key == e->oid || (!e->name.empty() && key == e->name);
}

void defineExtensions(py::module_& m) {
  using V = View<model::Extension>;
  py::class_<V>(m, "Extension",
                "One extension: oid, name, critical, der (the extnValue's contents), value (its "
                "class of velt.model, None for an extension the library does not know or that did "
                "not decode) and error (why a known one did not decode).")
      .def_property_readonly("oid", [](const V& v) { return textOf(v->oid); })
      .def_property_readonly("name", [](const V& v) { return textOrNone(v->name); })
      .def_property_readonly("critical", [](const V& v) { return v->critical; })
      .def_property_readonly("der", [](const V& v) { return bytesOf(v->der); })
      .def_property_readonly("value", [](const V& v) { return extensionValueObject(v.owner, *v); })
      .def_property_readonly("error",
                             [](const V& v) -> py::object {
                               if (!v->error) return py::none();
                               return textOf(*v->error);
                             })
      .def("__repr__", [](const V& v) {
        return py::str("Extension({}, critical={})").format(v->name.empty() ? v->oid : v->name, v->critical);
      });

  py::class_<ExtensionsObject>(m, "Extensions",
                               "Every extension in order; ext[\"subjectAltName\"] or "
                               "ext[\"2.5.29.17\"] finds the first of a name or dotted identifier.")
      .def("__len__", [](const ExtensionsObject& e) { return e.items.size(); })
      .def("__iter__", [](const ExtensionsObject& e) { return py::iter(e.items); })
      .def("__getitem__",
           [](const ExtensionsObject& e, const py::object& key) -> py::object {
             if (py::isinstance<py::str>(key)) {
               const std::string text = key.cast<std::string>();
               for (const py::handle item : e.items)
                 if (extensionIs(item, text)) return py::reinterpret_borrow<py::object>(item);
               throw py::key_error(text);
             }
             return e.items[key];
           })
      .def("__contains__",
           [](const ExtensionsObject& e, const py::object& key) {
             if (py::isinstance<py::str>(key)) {
               const std::string text = key.cast<std::string>();
               for (const py::handle item : e.items)
                 if (extensionIs(item, text)) return true;
               return false;
             }
             return e.items.contains(key);
           })
      .def(
          "get",
          [](const ExtensionsObject& e, const std::string& key, py::object otherwise) -> py::object {
            for (const py::handle item : e.items)
              if (extensionIs(item, key)) return py::reinterpret_borrow<py::object>(item);
            return otherwise;
          },
          py::arg("key"), py::arg("default") = py::none(),
          "The first extension of that name or dotted identifier, else default.")
      .def("__repr__", [](const ExtensionsObject& e) {
        std::string out = "Extensions(";
        for (size_t i = 0; i < e.items.size(); ++i) {
          const auto& x = e.items[i].cast<const V&>();
          out += (i ? ", " : "") + (x->name.empty() ? x->oid : x->name);
        }
        return out + ")";
      });
}

std::string documentText(const HeldCertificate& held) {
  velt::inspect::JsonWriter json;
  json.beginObject();
  velt::inspect::writeCertificateMembers(json, held.certificate, &held.fingerprints);
  json.endObject();
  return json.text();
}

void defineCertificate(py::module_& m) {
  using C = CertificateObject;
  py::class_<C>(m, "Certificate",
                "A certificate, decoded completely. Made by velt.load_der, velt.load_pem and "
                "velt.load; equal when their DER octets are.")
      .def_property_readonly("der",
                             [](C& c) { return cached(c.der, [&c] { return bytesOf(certificateOf(c).der); }); },
                             "The certificate's DER octets.")
      .def_property_readonly("tbs_der",
                             [](const C& c) {
                               const model::Certificate& cert = certificateOf(c);
                               return bytesOf(cert.der.data() + cert.tbs.offset, cert.tbs.size);
                             },
                             "The TBSCertificate's octets as they stood: what the signature signs.")
      .def_property_readonly("version", [](const C& c) { return certificateOf(c).version; })
      .def_property_readonly("serial_number", [](const C& c) { return integerOf(certificateOf(c).serialNumber.hex); })
      .def_property_readonly("signature_algorithm",
                             [](const C& c) { return viewOf(c.owner, certificateOf(c).signatureAlgorithm); })
      .def_property_readonly("inner_signature_algorithm",
                             [](const C& c) -> py::object {
                               const auto& inner = certificateOf(c).innerSignatureAlgorithm;
                               if (!inner) return py::none();
                               return viewOf(c.owner, *inner);
                             },
                             "The signed part's algorithm when its octets differ from the outer one's.")
      .def_property_readonly("signature_value", [](const C& c) { return bytesOf(certificateOf(c).signatureValue); })
      .def_property_readonly("issuer",
                             [](C& c) { return cached(c.issuer, [&c] { return viewOf(c.owner, certificateOf(c).issuer); }); })
      .def_property_readonly("subject",
                             [](C& c) { return cached(c.subject, [&c] { return viewOf(c.owner, certificateOf(c).subject); }); })
      .def_property_readonly("not_before", [](const C& c) { return datetimeOf(certificateOf(c).notBefore); },
                             "An aware datetime in UTC; None beyond the years 1 to 9999.")
      .def_property_readonly("not_after", [](const C& c) { return datetimeOf(certificateOf(c).notAfter); },
                             "An aware datetime in UTC; None beyond the years 1 to 9999.")
      .def_property_readonly("public_key",
                             [](const C& c) { return viewOf(c.owner, certificateOf(c).subjectPublicKeyInfo); })
      .def_property_readonly("issuer_unique_id",
                             [](const C& c) -> py::object {
                               const auto& id = certificateOf(c).issuerUniqueId;
                               if (!id) return py::none();
                               return bytesOf(*id);
                             })
      .def_property_readonly("subject_unique_id",
                             [](const C& c) -> py::object {
                               const auto& id = certificateOf(c).subjectUniqueId;
                               if (!id) return py::none();
                               return bytesOf(*id);
                             })
      .def_property_readonly("extensions",
                             [](C& c) {
                               return cached(c.extensions, [&c] {
                                 return objectOf(ExtensionsObject{
                                     py::tuple(viewsOf(c.owner, certificateOf(c).extensions))});
                               });
                             })
      .def_property_readonly("deviations", [](const C& c) { return viewsOf(c.owner, certificateOf(c).deviations); },
                             "Every departure from DER and from the syntax, in input order.")
      .def(
          "fingerprint",
          [](const C& c, const std::string& algorithm) -> py::object {
            const std::string name = normalDigestName(algorithm);
            if (name == "sha256") return bytesOf(c.owner->fingerprints.sha256);
            if (name == "sha1") return bytesOf(c.owner->fingerprints.sha1);
            const model::Bytes& der = certificateOf(c).der;
            return py::module_::import("hashlib").attr("new")(name, bytesOf(der)).attr("digest")();
          },
          py::arg("algorithm") = "sha256", "The digest of the DER octets: any algorithm hashlib knows by name.")
      .def("to_dict", [](const C& c) { return certificateDict(*c.owner); },
           "The JSON contract's object (without file, index and status): the same object as "
           "`velt info --json`. A new dict on every call.")
      .def("to_json", [](const C& c) { return textOf(documentText(*c.owner)); }, "to_dict() as compact JSON text.")
      .def("__eq__",
           [](const C& c, const py::object& other) {
             return py::isinstance<C>(other) && certificateOf(other.cast<const C&>()).der == certificateOf(c).der;
           })
      .def("__hash__", [](C& c) {
        return py::hash(cached(c.der, [&c] { return bytesOf(certificateOf(c).der); }));
      })
      .def("__repr__", [](const C& c) {
        const model::Certificate& cert = certificateOf(c);
        return py::str("<velt.Certificate {}, serial {:x}>")
            .format(cert.subject.rfc4514.empty() ? "(empty subject)" : cert.subject.rfc4514,
                    integerOf(cert.serialNumber.hex));
      });
}

}  // namespace

py::object certificateObject(std::shared_ptr<HeldCertificate> held) {
  return objectOf(CertificateObject{std::move(held), {}, {}, {}, {}});
}

py::object nameObject(const Owner& owner, const model::Name& name) { return viewOf(owner, name); }

void defineCertificateClasses(py::module_& m) {
  defineNamedOid(m);
  defineName(m);
  defineAlgorithm(m);
  definePublicKey(m);
  defineDeviation(m);
  defineExtensions(m);
  defineCertificate(m);
}

}  // namespace velt_python
