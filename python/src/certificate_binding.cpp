// The certificate's classes: Certificate, Name, Algorithm, PublicKey,
// Extensions, Deviation and NamedOid, each a view of the model
// (model_objects.h) in a RawClass (raw_class.h); Attribute and Extension
// are struct sequences (struct_objects.h).
#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <unordered_map>

#include "inspect/certificate_json.h"
#include "inspect/json_writer.h"
#include "lint_binding.h"
#include "model_dict.h"
#include "model_objects.h"
#include "registry/oid_names.h"
#include "runtime/base64.h"
#include "struct_objects.h"

namespace py = pybind11;

namespace velt_python {

// One attribute of a name, whose der holds its value's octets.
struct AttributeView {
  // Shares ownership of the decoded certificate, so that name and attribute, plain pointers into
  // the model, stay valid for as long as Python holds the object.
  Owner owner;
  const model::Name* name;
  const model::Attribute* attribute;
};

// A name keeps its RDNs' objects once made.
struct NameObject {
  Owner owner;
  const model::Name* name;
  // Empty until rdnsOf first fills it; mutable because the getters see the object as const.
  mutable py::object rdns;
};

// The certificate object keeps what it has made of its parts, so that
// reading a part twice gives the same object. Those parts hold the owner,
// not this object: no cycle.
struct CertificateObject {
  Owner owner;
  mutable py::object der, issuer, subject, extensions;
};

// Has no owner of its own: extensionsObject passes the owner to each item as it makes it, and the
// tuple keeps the items.
struct ExtensionsObject {
  py::tuple items;
};

namespace {

// An empty slot is a null handle, which is not the same as None: a part that comes out as None
// would count as made. If make throws, the slot stays empty and the next read tries again. The
// caller gets a reference of its own.
py::object cached(py::object& slot, const std::function<py::object()>& make) {
  if (!slot) slot = make();
  return slot;
}

const model::Certificate& certificateOf(const CertificateObject& c) { return c.owner->certificate; }

// The registry's long name of an identifier ("commonName"), "" when none.
std::string_view longName(const std::string& oid) {
  const char* name = velt::oidName(oid);
  return name ? std::string_view(name) : std::string_view();
}

// The comparisons are exact, with case. The two guards keep an empty key from matching an
// attribute that has no short name or no long one, since both are then empty texts as well. The
// registry is asked last, only when the cheaper comparisons have failed.
bool attributeIs(const model::Attribute& attribute, std::string_view key) {
  return key == attribute.oid || (!attribute.name.empty() && key == attribute.name) ||
         (!key.empty() && key == longName(attribute.oid));
}

// PyTuple_SET_ITEM takes over the reference, hence release(); without it the item would be
// released twice. The objects keep the addresses of name and of rdn's elements, so both arguments
// must be parts of what owner keeps alive, not copies.
py::tuple rdnTuple(const Owner& owner, const model::Name& name, const model::RelativeDistinguishedName& rdn) {
  py::tuple out(rdn.size());
  for (size_t i = 0; i < rdn.size(); ++i)
    PyTuple_SET_ITEM(out.ptr(), static_cast<Py_ssize_t>(i),
                     objectOf(AttributeView{owner, &name, &rdn[i]}).release().ptr());
  return out;
}

// Makes the tuples on the first call and hands out the same ones afterwards, so an Attribute
// reached twice through one Name is the same Python object. The borrow adds a reference, and the
// slot keeps its own.
py::tuple rdnsOf(const NameObject& n) {
  if (!n.rdns) {
    py::tuple rdns(n.name->rdns.size());
    for (size_t i = 0; i < n.name->rdns.size(); ++i)
      PyTuple_SET_ITEM(rdns.ptr(), static_cast<Py_ssize_t>(i), rdnTuple(n.owner, *n.name, n.name->rdns[i]).release().ptr());
    n.rdns = std::move(rdns);
  }
  return py::reinterpret_borrow<py::tuple>(n.rdns);
}

// Walks the model and the Python tuples side by side: the test reads the model's attribute, and
// the object at the same i and j is what goes into the list. This rests on rdnsOf keeping the
// model's order and leaving nothing out. Without a key each attribute is taken; without a match
// the list is empty.
py::list attributesOf(const NameObject& n, const std::optional<std::string>& key) {
  py::list out;
  const py::tuple rdns = rdnsOf(n);
  for (size_t i = 0; i < n.name->rdns.size(); ++i) {
    const model::RelativeDistinguishedName& rdn = n.name->rdns[i];
    const py::tuple objects = rdns[i].cast<py::tuple>();
    for (size_t j = 0; j < rdn.size(); ++j)
      if (!key || attributeIs(rdn[j], *key)) out.append(objects[j]);
  }
  return out;
}

py::object attributeValue(const model::Attribute& attribute) {
  return attribute.value ? py::object(textOf(*attribute.value)) : py::none();
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, and an octet above 0x7F is negative where char is signed.
std::string normalDigestName(const std::string& algorithm) {
  std::string out;
  for (char c : algorithm)
    if (c != '-' && c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The value of an unsigned big-endian magnitude.
py::int_ unsignedIntegerOf(const model::Bytes& magnitude) {
  // Zero octets mean zero, answered without handing over the data pointer of an empty vector,
  // which may be null.
  if (magnitude.empty()) return py::int_(0);
  // The two zeros say big-endian and unsigned. 01 00 01 gives 65537, and a lone 80 gives 128,
  // where a signed reading would give -128.
  PyObject* value = _PyLong_FromByteArray(magnitude.data(), magnitude.size(), 0, 0);
  // A null result means that Python has already set its exception; this carries it through the C++
  // frames. A result that is not null is a new reference, hence the steal below.
  if (!value) throw py::error_already_set();
  return py::reinterpret_steal<py::int_>(value);
}

std::string namedText(const std::string& oid, const std::string& name) {
  return oid + (name.empty() ? "" : ", " + name);
}

void defineNamedOid(py::module_& m) {
  using V = View<model::NamedOid>;
  RawClass<V>(m, "velt.model.NamedOid",
              "An identifier with the registry's name for it (None when it has none); equal to another "
              "NamedOid or to a str of the same dotted text.")
      .def_property_readonly("oid", [](const V& v) { return textOf(v->oid); }, "the dotted identifier")
      .def_property_readonly("dotted_string", [](const V& v) { return textOf(v->oid); }, "the dotted identifier")
      .def_property_readonly("name", [](const V& v) { return textOrNone(v->name); }, "the registry's name")
      .def("__eq__",
           [](const V& v, const py::object& other) {
             // Since a str of the same dotted text is equal, __hash__ below must be that of this
             // very text; then a dict keyed by str is also found with a NamedOid. Changing one of
             // the two without the other breaks such lookups.
             if (py::isinstance<py::str>(other)) return other.cast<std::string>() == v->oid;
             if (RawClass<V>::check(other)) return RawClass<V>::of(other)->oid == v->oid;
             return false;
           })
      .def("__hash__", [](const V& v) { return py::hash(textOf(v->oid)); })
      .def("__str__", [](const V& v) { return textOf(v->oid); })
      .def("__repr__", [](const V& v) { return "NamedOid(" + namedText(v->oid, v->name) + ")"; });
}

// The registry's names of attribute types, by the short name's constant
// text: one lookup for each type, the first time it is seen.
py::object longNameOf(const model::Attribute& attribute) {
  // Without a short name there is no constant text to serve as the key, so the registry is asked
  // on each call.
  if (attribute.name.empty()) return textOrNone(longName(attribute.oid));
  // Keyed by the text's address, not its characters: this holds only while the short names are
  // constants that are neither freed nor moved. The map is allocated and never deleted, because
  // its destructor would otherwise run at process exit and release Python objects after the
  // interpreter has shut down.
  static auto* names = new std::unordered_map<const char*, py::object>();
  auto found = names->find(attribute.name.data());
  if (found == names->end()) found = names->emplace(attribute.name.data(), textOrNone(longName(attribute.oid))).first;
  return found->second;
}

// The dotted text of a named attribute type, made once: the short name's
// constant text tells the type (the set of them is the registry's, so the
// texts kept are bounded).
py::object oidTextOf(const model::Attribute& attribute) {
  // An unnamed type gets a new text each time. Keeping those would let the table grow with
  // whatever identifiers the certificates bring.
  if (attribute.name.empty()) return textOf(attribute.oid);
  // Never deleted, for the same reason as the table of long names: its Python objects must not be
  // released after the interpreter's end.
  static auto* texts = new std::unordered_map<const char*, py::object>();
  auto found = texts->find(attribute.name.data());
  if (found == texts->end()) found = texts->emplace(attribute.name.data(), textOf(attribute.oid)).first;
  return found->second;
}

py::bytes attributeDer(const AttributeView& a) {
  // This offset counts from the start of the Name's own octets, not the certificate's, which is
  // why a view needs the name beside the attribute.
  return bytesOf(a.name->der.data() + a.attribute->der.offset, a.attribute->der.size);
}

void defineAttribute(py::module_& m) {
  using V = AttributeView;
  RawClass<V>(m, "velt.model.Attribute",
              "One AttributeTypeAndValue of a name: oid, name (the short name), long_name (the registry's), "
              "type (the value's ASN.1 type), value (its text, None when no string) and der (the value's "
              "element as it stood).")
      .def_property_readonly("oid", [](const V& a) { return oidTextOf(*a.attribute); })
      .def_property_readonly("name", [](const V& a) {
        // None is wrapped as py::object because both branches of the conditional have to meet in
        // one type.
        return a.attribute->name.empty() ? py::object(py::none()) : constantText(a.attribute->name);
      })
      .def_property_readonly("long_name", [](const V& a) { return longNameOf(*a.attribute); })
      .def_property_readonly("type", [](const V& a) { return constantText(a.attribute->type); })
      .def_property_readonly("value", [](const V& a) { return attributeValue(*a.attribute); })
      .def_property_readonly("der", attributeDer)
      .def("__eq__",
           [](const V& a, const py::object& other) {
             // check() must come first, since of() is for objects of this class. Equality goes by
             // the value's encoded octets, not its text: the same word as a PrintableString and as
             // a UTF8String differs in its tag and is unequal. __hash__ takes the same two parts,
             // so equal attributes hash alike.
             return RawClass<V>::check(other) && RawClass<V>::of(other).attribute->oid == a.attribute->oid &&
                    attributeDer(RawClass<V>::of(other)).equal(attributeDer(a));
           })
      .def("__hash__", [](const V& a) { return py::hash(py::make_tuple(a.attribute->oid, attributeDer(a))); })
      .def("__repr__", [](const V& a) {
        // An unnamed attribute shows its dotted identifier instead, and the value goes through
        // repr, so it is quoted, or None when it is no string.
        const std::string key = a.attribute->name.empty() ? a.attribute->oid : std::string(a.attribute->name);
        return py::str("Attribute({}={!r})").format(key, attributeValue(*a.attribute));
      });
}

void defineName(py::module_& m) {
  using V = NameObject;
  RawClass<V>(m, "velt.model.Name",
              "A Name: a sequence of RDNs (tuples of Attribute) in encoding order; get() and attributes() "
              "find attributes by short name, long name or dotted identifier.")
      .def_property_readonly("der", [](const V& v) { return bytesOf(v.name->der); }, "the Name's element as it stood")
      .def_property_readonly("rdns", [](const V& v) { return rdnsOf(v); }, "the RDNs: tuples of Attribute")
      .def("__len__", [](const V& v) { return v.name->rdns.size(); })
      .def("__getitem__",
           [](const V& v, const py::object& index) -> py::object {
             const py::tuple rdns = rdnsOf(v);
             // The tuple does the indexing, so negative numbers and slices work as Python expects,
             // and an index out of range raises the tuple's own IndexError.
             return rdns[index];
           })
      .iterate([](const V& v) -> py::object { return rdnsOf(v); })
      .fast(
          "rfc4514", [](const V& v, PyObject* const*, Py_ssize_t) -> py::object { return textOf(v.name->rfc4514); },
          "The RFC 4514 text: the last RDN first.")
      .def("__str__", [](const V& v) { return textOf(v.name->rfc4514); })
      .def("attributes", [](const V& v, const std::optional<std::string>& key) { return attributesOf(v, key); },
           py::arg("key") = py::none(),
           "Every attribute, or those whose short name, long name or dotted identifier is key.")
      .fast(
          "get",
          [](const V& v, PyObject* const* args, Py_ssize_t count) -> py::object {
            // A fast method receives the bare argument array, so count and type are tested by
            // hand. The count is tested first, because args[0] may be read only when there is one.
            if (count < 1 || count > 2 || !PyUnicode_Check(args[0]))
              throw py::type_error("get(key: str, default=None)");
            const std::string key = py::handle(args[0]).cast<std::string>();
            // The first match ends the search even when its value is no string: the answer is then
            // None and not the default, which is for a key that matches nothing.
            for (const model::RelativeDistinguishedName& rdn : v.name->rdns)
              for (const model::Attribute& attribute : rdn)
                if (attributeIs(attribute, key)) return attributeValue(attribute);
            // The argument array only lends its references; the borrow adds the one that the
            // caller receives.
            return count == 2 ? py::reinterpret_borrow<py::object>(args[1]) : py::none();
          },
          "get(key, default=None): the value of the first attribute whose short name, long name or "
          "dotted identifier is key, else default.")
      .def("__eq__",
           [](const V& v, const py::object& other) {
             // Names are compared by their octets, as __hash__ does below. Two names with the same
             // RFC 4514 text but differently encoded strings are therefore unequal.
             return RawClass<V>::check(other) && RawClass<V>::of(other).name->der == v.name->der;
           })
      .def("__hash__", [](const V& v) { return py::hash(bytesOf(v.name->der)); })
      .def("__repr__", [](const V& v) { return py::str("Name({!r})").format(textOf(v.name->rfc4514)); });
}

void defineAlgorithm(py::module_& m) {
  using V = View<model::Algorithm>;
  RawClass<V>(m, "velt.model.Algorithm",
              "An AlgorithmIdentifier: oid, name (None when unnamed) and parameters (None when absent, "
              "else the contract's decoded object or {\"der\": hex}).")
      .def_property_readonly("oid", [](const V& v) { return textOf(v->oid); })
      .def_property_readonly("name", [](const V& v) { return textOrNone(v->name); })
      .def_property_readonly("parameters", [](const V& v) { return algorithmParametersDict(v->parameters); })
      .def("__eq__",
           [](const V& v, const py::object& other) {
             // The parameters are compared as decoded Python objects, made anew for both sides,
             // and only when the identifiers agree. A dict cannot be hashed, so __hash__ uses the
             // identifier alone; equal algorithms still hash alike, and those that differ only in
             // parameters share a hash.
             if (!RawClass<V>::check(other)) return false;
             const V& o = RawClass<V>::of(other);
             return o->oid == v->oid &&
                    algorithmParametersDict(o->parameters).equal(algorithmParametersDict(v->parameters));
           })
      .def("__hash__", [](const V& v) { return py::hash(textOf(v->oid)); })
      .def("__repr__", [](const V& v) { return "Algorithm(" + namedText(v->oid, v->name) + ")"; });
}

void definePublicKey(py::module_& m) {
  using V = View<model::PublicKeyInfo>;
  RawClass<V>(m, "velt.model.PublicKey",
              "The subjectPublicKeyInfo: algorithm, bits, curve, key (the BIT STRING's octets), type (\"RSA\", "
              "\"EC\", \"Ed25519\", ...), rsa, ec and dsa (the contract's decoded key, None for the other "
              "kinds), modulus, exponent, point, der (the element as it stood) and sha256_pin.")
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
                               // The magnitude is read as unsigned, so a modulus whose first octet
                               // is 80 or more stays positive.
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
                               // A size of zero means that no element was noted, since even an
                               // empty DER element has a tag and a length.
                               if (v->der.size == 0) return py::none();
                               // Here the offset counts from the start of the whole certificate,
                               // unlike that of an attribute, so the octets come from the owner's
                               // DER.
                               return bytesOf(v.owner->certificate.der.data() + v->der.offset, v->der.size);
                             })
      .def_property_readonly("sha256_pin",
                             [](const V& v) -> py::object {
                               // An empty digest means there is none to show, and the pin is None.
                               // Otherwise the 32 octets of a SHA-256 become 44 characters of
                               // base64: eleven groups of three, the last one padded, four
                               // characters for each.
                               const model::Bytes& pin = v.owner->fingerprints().spkiSha256;
                               if (pin.empty()) return py::none();
                               return textOf(velt::base64Encode(pin.data(), pin.size()));
                             })
      .def("__repr__", [](const V& v) {
        // An unnamed algorithm is shown by its dotted identifier, so the text always says which
        // kind of key it is.
        return py::str("PublicKey({!r}, bits={!r}, curve={!r})")
            .format(v->algorithm.name.empty() ? v->algorithm.oid : v->algorithm.name, py::cast(v->bits),
                    textOrNone(v->curve));
      });
}

void defineDeviation(py::module_& m) {
  using V = View<model::Deviation>;
  RawClass<V>(m, "velt.model.Deviation",
              "A departure from DER or from the certificate syntax in a certificate read all the same: "
              "code, path, offset, message, more.")
      .def_property_readonly("code", [](const V& v) { return constantText(v->code); })
      .def_property_readonly("path", [](const V& v) { return textOf(v->path); })
      .def_property_readonly("offset", [](const V& v) { return v->offset; })
      .def_property_readonly("message", [](const V& v) { return textOf(v->message); })
      .def_property_readonly("more", [](const V& v) { return v->more; })
      .def("__repr__", [](const V& v) {
        // An empty path stands for the input as a whole and is spelled out, so that the text does
        // not end in a bare "at".
        return "Deviation(" + std::string(v->code) + " at " + (v->path.empty() ? "(the whole input)" : v->path) + ")";
      });
}

// Returns the first match in encoding order, or a null object, not None, when there is none. The
// callers test for null and choose their own answer: KeyError, False or the default.
py::object findExtension(const ExtensionsObject& e, const std::string& key) {
  for (const py::handle item : e.items)
    if (extensionObjectIs(item, key)) return py::reinterpret_borrow<py::object>(item);
  return py::object();
}

void defineExtensions(py::module_& m) {
  using V = ExtensionsObject;
  RawClass<V>(m, "velt.model.Extensions",
              "Every extension in order; ext[\"subjectAltName\"] or ext[\"2.5.29.17\"] finds the first of a "
              "name or dotted identifier.")
      .def("__len__", [](const V& e) { return e.items.size(); })
      .iterate([](const V& e) -> py::object { return e.items; })
      .def("__getitem__",
           [](const V& e, const py::object& key) -> py::object {
             // Anything but a str goes to the tuple, so ext[0], ext[-1] and slices work, with the
             // tuple's own errors for the rest.
             if (!py::isinstance<py::str>(key)) return e.items[key];
             py::object found = findExtension(e, key.cast<std::string>());
             if (!found) throw py::key_error(key.cast<std::string>());
             return found;
           })
      .def("__contains__",
           [](const V& e, const py::object& key) {
             // A str is looked up by name or identifier, as in __getitem__; another object is
             // sought among the items by Python equality.
             if (py::isinstance<py::str>(key)) return static_cast<bool>(findExtension(e, key.cast<std::string>()));
             return e.items.contains(key);
           })
      .def(
          "get",
          [](const V& e, const std::string& key, py::object otherwise) -> py::object {
            // A found extension is never null, so the test separates "not there" from an extension
            // whose value happens to be empty or None.
            py::object found = findExtension(e, key);
            return found ? found : otherwise;
          },
          py::arg("key"), py::arg("default") = py::none(),
          "The first extension of that name or dotted identifier, else default.")
      .def("__repr__", [](const V& e) {
        std::string out = "Extensions(";
        for (size_t i = 0; i < e.items.size(); ++i) {
          const py::object item = e.items[i];
          const py::object name = item.attr("name");
          out += (i ? ", " : "") + py::str(name.is_none() ? item.attr("oid") : name).cast<std::string>();
        }
        return out + ")";
      });
}

py::object extensionsOf(const CertificateObject& c) {
  // The lambda may capture c by reference because cached runs it before returning. It passes on
  // the owner and not the Python object, which keeps the cached part from referring back to its
  // holder.
  return cached(c.extensions, [&c] { return extensionsObject(c.owner, certificateOf(c).extensions); });
}

py::object derOf(const CertificateObject& c) {
  // Reading der, hashing the certificate and digesting it through hashlib all share this one bytes
  // object. Python keeps a bytes object's hash once computed, so repeated dict lookups do not read
  // the octets again.
  return cached(c.der, [&c] { return bytesOf(certificateOf(c).der); });
}

std::string documentText(const HeldCertificate& held) {
  velt::inspect::JsonWriter json;
  // writeCertificateMembers writes members only, so the braces around them are the caller's to
  // add.
  json.beginObject();
  velt::inspect::writeCertificateMembers(json, held.certificate, &held.fingerprints());
  json.endObject();
  return json.text();
}

py::object optionalBytes(const std::optional<model::Bytes>& octets) {
  // Absent gives None, whereas a field that is present with no octets gives b"", so Python code
  // can tell the two apart.
  if (!octets) return py::none();
  return bytesOf(*octets);
}

void defineCertificate(py::module_& m) {
  using C = CertificateObject;
  RawClass<C>(m, "velt.model.Certificate",
              "A certificate, decoded completely. Made by velt.load_der, velt.load_pem and velt.load; equal "
              "when their DER octets are.")
      .def_property_readonly("der", derOf, "The certificate's DER octets.")
      .def_property_readonly("tbs_der",
                             [](const C& c) {
                               const model::Certificate& cert = certificateOf(c);
                               // A slice of the certificate's own octets, not a new encoding: a
                               // signature check needs them exactly as they were signed.
                               return bytesOf(cert.der.data() + cert.tbs.offset, cert.tbs.size);
                             },
                             "The TBSCertificate's octets as they stood: what the signature signs.")
      .def_property_readonly("version", [](const C& c) { return certificateOf(c).version; }, "1, 2 or 3.")
      .def_property_readonly("serial_number", [](const C& c) { return integerOf(certificateOf(c).serialNumber.hex); },
                             "The signed value, from the INTEGER's octets, any length.")
      .def_property_readonly("signature_algorithm",
                             [](const C& c) { return viewOf(c.owner, certificateOf(c).signatureAlgorithm); })
      .def_property_readonly("inner_signature_algorithm",
                             [](const C& c) -> py::object {
                               // Bound by reference, so that the view is made of the owner's value
                               // and not of a local copy that ends with this call.
                               const auto& inner = certificateOf(c).innerSignatureAlgorithm;
                               if (!inner) return py::none();
                               return viewOf(c.owner, *inner);
                             },
                             "The signed part's algorithm when its octets differ from the outer one's.")
      .def_property_readonly("signature_value", [](const C& c) { return bytesOf(certificateOf(c).signatureValue); })
      .def_property_readonly("issuer",
                             [](const C& c) {
                               // Keeping the Name also keeps the RDN tuples it has made, so
                               // cert.issuer.rdns builds its attributes once and not on each read.
                               return cached(c.issuer, [&c] { return nameObject(c.owner, certificateOf(c).issuer); });
                             })
      .def_property_readonly("subject",
                             [](const C& c) {
                               return cached(c.subject, [&c] { return nameObject(c.owner, certificateOf(c).subject); });
                             })
      .def_property_readonly("not_before", [](const C& c) { return datetimeOf(certificateOf(c).notBefore); },
                             "An aware datetime in UTC; None beyond the years 1 to 9999.")
      .def_property_readonly("not_after", [](const C& c) { return datetimeOf(certificateOf(c).notAfter); },
                             "An aware datetime in UTC; None beyond the years 1 to 9999.")
      .def_property_readonly("public_key",
                             [](const C& c) { return viewOf(c.owner, certificateOf(c).subjectPublicKeyInfo); })
      .def_property_readonly("issuer_unique_id", [](const C& c) { return optionalBytes(certificateOf(c).issuerUniqueId); })
      .def_property_readonly("subject_unique_id", [](const C& c) { return optionalBytes(certificateOf(c).subjectUniqueId); })
      .def_property_readonly("extensions", extensionsOf, "Every extension in order (Extensions).")
      .def_property_readonly("deviations", [](const C& c) { return viewsOf(c.owner, certificateOf(c).deviations); },
                             "Every departure from DER and from the syntax, in input order.")
      .fast(
          "fingerprint",
          [](const C& c, PyObject* const* args, Py_ssize_t count) -> py::object {
            // Accepts no argument or one str; args[0] is looked at only when count is 1.
            if (count > 1 || (count == 1 && !PyUnicode_Check(args[0])))
              throw py::type_error("fingerprint(algorithm: str = \"sha256\")");
            const std::string name = count ? normalDigestName(py::handle(args[0]).cast<std::string>()) : "sha256";
            // SHA-256 and SHA-1 come from the held certificate, so hashlib is imported only for
            // other names. The import runs on each such call and is cheap after the first, because
            // Python keeps loaded modules.
            if (name == "sha256") return bytesOf(c.owner->sha256());
            if (name == "sha1") return bytesOf(c.owner->fingerprints().sha1);
            return py::module_::import("hashlib").attr("new")(name, derOf(c)).attr("digest")();
          },
          "fingerprint(algorithm=\"sha256\"): the digest of the DER octets, any algorithm hashlib knows "
          "by name.")
      .def("to_dict", [](const C& c) { return certificateDict(*c.owner); },
           "The JSON contract's object (without file, index and status): the same object as `velt info "
           "--json`. A new dict on every call.")
      .def("to_json", [](const C& c) { return textOf(documentText(*c.owner)); }, "to_dict() as compact JSON text.")
      .def("lint", [](const C& c, const py::object& include) { return lintDict(certificateOf(c), include); },
           py::arg("include") = py::none(),
           "lint(include=None): {lint name: LintResult} of the lints chosen, in name order. include: "
           "None for every lint, or lint names and families (\"rfc\", \"cabf_br\", \"community\"), "
           "as `velt lint --include` and `--source` take them; ValueError for an unknown one.")
      .def("__eq__",
           [](const C& c, const py::object& other) {
             // Equality looks at the DER octets alone, so the same certificate loaded twice is
             // equal. __hash__ uses the same octets; the two must be changed together, or sets and
             // dicts would hold duplicates.
             return RawClass<C>::check(other) && certificateOf(RawClass<C>::of(other)).der == certificateOf(c).der;
           })
      .def("__hash__", [](const C& c) { return py::hash(derOf(c)); })
      .def("__repr__", [](const C& c) {
        const model::Certificate& cert = certificateOf(c);
        // The format is Python's, so {:x} takes an integer of any length. It shows the value and
        // not the octets: a serial whose hex is "0a1b" appears as a1b, without its leading zero.
        return py::str("<velt.Certificate {}, serial {:x}>")
            .format(cert.subject.rfc4514.empty() ? "(empty subject)" : cert.subject.rfc4514,
                    integerOf(cert.serialNumber.hex));
      });
}

}  // namespace

py::object certificateObject(std::shared_ptr<HeldCertificate> held) {
  // The four empty braces are the slots for der, issuer, subject and extensions, in the order of
  // their declaration; cached fills each on its first read.
  return objectOf(CertificateObject{std::move(held), {}, {}, {}, {}});
}

// Makes an object for each extension at once, where a Name waits until its RDNs are asked for. The
// elements must belong to what owner keeps alive, since the objects are made from references to
// them. No extensions gives an empty tuple, so len() is 0 and the loops simply end.
py::object extensionsObject(const Owner& owner, const std::vector<model::Extension>& extensions) {
  py::tuple items(extensions.size());
  for (size_t i = 0; i < extensions.size(); ++i)
    PyTuple_SET_ITEM(items.ptr(), static_cast<Py_ssize_t>(i), extensionObject(owner, extensions[i]).release().ptr());
  return objectOf(ExtensionsObject{std::move(items)});
}

// The pointer leads into the Python object itself, so it is valid only while the caller keeps that
// object alive; copy the Owner to hold the certificate longer. An object of another class gives
// null and no exception.
const Owner* certificateOwner(py::handle object) {
  return RawClass<CertificateObject>::check(object) ? &RawClass<CertificateObject>::of(object).owner
                                                    : nullptr;
}

// Stores the address of name, so it must be a part of what owner keeps alive; a temporary would
// leave the object pointing at freed memory. The RDNs start empty and are made on demand.
py::object nameObject(const Owner& owner, const model::Name& name) {
  return objectOf(NameObject{owner, &name, py::object()});
}

// The define functions above are local to this source and have their one call here, so a class
// added without a line in this list would not be registered.
void defineCertificateClasses(py::module_& m) {
  defineStructObjects(m);
  defineNamedOid(m);
  defineAttribute(m);
  defineName(m);
  defineAlgorithm(m);
  definePublicKey(m);
  defineDeviation(m);
  defineExtensions(m);
  defineCertificate(m);
}

}  // namespace velt_python
