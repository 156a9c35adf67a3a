/*
 * Gives Python access to decoded revocation lists. Octets are inspected with the GIL released into
 * an Outcome, which then becomes either a Crl object or a tuple describing the error. The Crl, its
 * sequence of revoked entries and the single entries share ownership of one HeldCrl, so the model
 * lives as long as the last of them. Names, algorithms and extensions reuse the certificate's part
 * classes by way of partOwner.
 */
#include "crl_binding.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "digests/fingerprints.h"
#include "files/certificates.h"
#include "inspect/crl_inspector.h"
#include "inspect_binding.h"
#include "certificate_document.h"
#include "files/code_meanings.h"
#include "inspect/crl_json.h"
#include "inspect/json_writer.h"
#include "json_to_python.h"
#include "lint_binding.h"
#include "model_objects.h"
#include "runtime/asn1_errors.h"
#include "velt/inspect/crl.h"

namespace py = pybind11;

namespace velt_python {
namespace {

using CrlOwner = std::shared_ptr<const HeldCrl>;

// The certificate's part classes (names, algorithms, general names,
// extensions) hold an Owner: for a list's parts it shares the list's
// ownership and points at no certificate, which those parts never read.
Owner partOwner(const CrlOwner& held) {
  // The aliasing constructor of shared_ptr joins held's reference count but stores the address of
  // this static. The resulting pointer is therefore not null, and a part keeps the whole list
  // alive although it points elsewhere.
  static const HeldCertificate kNoCertificate;
  return Owner(held, &kNoCertificate);
}

struct CrlObject {
  CrlOwner held;
};

// Holds no position or copy of the entries: length, indexing and iteration all read the shared
// model.
struct RevokedListObject {
  CrlOwner held;
};

struct RevokedObject {
  CrlOwner held;
  // Points into held->crl.revoked. It stays valid because held keeps that vector alive and gives
  // only const access to it.
  const model::RevokedEntry* entry;
};

py::object optionalTime(const model::Time* time) { return time ? datetimeOf(*time) : py::none(); }

// The test is on the optional and not on the number, so a present zero still gives an integer and
// only an absent value gives None.
py::object optionalInteger(const std::optional<model::Integer>& integer) {
  return integer ? py::object(integerOf(integer->hex)) : py::none();
}

// The list's JSON object, as `velt info --json` gives it without file,
// index and status.
py::object crlDict(const HeldCrl& held) {
  velt::inspect::JsonWriter json;
  // An estimate from the DER size that spares regrowth while writing: a list of 2000 octets
  // reserves 5 * 2000 + 1024 = 11024.
  json.reserve(5 * held.crl.der.size() + 1024);
  json.beginObject();
  // Writes members only, so the object has to be opened before this call and closed after it.
  velt::inspect::writeCrlMembers(json, held.crl, &held.fingerprints);
  json.endObject();
  return jsonToPython(json.text());
}

py::object revokedAt(const RevokedListObject& list, Py_ssize_t i) {
  const auto& revoked = list.held->crl.revoked;
  // Signed, so that the negative indexes Python allows can be added and compared without wrapping
  // around.
  const Py_ssize_t n = static_cast<Py_ssize_t>(revoked.size());
  // With 5 entries, -1 becomes 4 and is accepted, while -6 becomes -1 and fails the range check
  // below. On an empty list every index fails.
  if (i < 0) i += n;
  if (i < 0 || i >= n) throw py::index_error("revoked entry index out of range");
  return objectOf(RevokedObject{list.held, &revoked[static_cast<size_t>(i)]});
}

void defineRevoked(py::module_& m) {
  using R = RevokedObject;
  RawClass<R>(m, "velt.model.RevokedCertificate",
              "One entry of a revocation list, made when first read.")
      .def_property_readonly("serial_number", [](const R& r) { return integerOf(r.entry->serialNumber.hex); })
      .def_property_readonly("revocation_date", [](const R& r) { return datetimeOf(r.entry->revocationDate); },
                             "An aware datetime in UTC.")
      .def_property_readonly("reason_code",
                             [](const R& r) -> py::object {
                               // A negative code marks an entry without a reason. Zero is a real
                               // CRLReason value and is returned as a number.
                               if (r.entry->reasonCode < 0) return py::none();
                               return py::int_(r.entry->reasonCode);
                             },
                             "The CRLReason value, None without one.")
      .def_property_readonly("reason",
                             [](const R& r) -> py::object {
                               // The same test as in reason_code, so an entry without a reason
                               // gives None for both.
                               if (r.entry->reasonCode < 0) return py::none();
                               return textOrNone(model::crlReasonText(r.entry->reasonCode));
                             },
                             "The reason's RFC 5280 name (\"keyCompromise\", ...), None without one.")
      .def_property_readonly("invalidity_date",
                             [](const R& r) {
                               // Turns the optional into a pointer that is null when there is no
                               // date; it is used only during this call.
                               return optionalTime(r.entry->invalidityDate ? &*r.entry->invalidityDate : nullptr);
                             })
      .def_property_readonly("certificate_issuer",
                             [](const R& r) -> py::object {
                               // Only this entry's own field is consulted; the getter does not
                               // search earlier entries for an issuer that carries over.
                               if (!r.entry->certificateIssuer) return py::none();
                               return generalNamesObject(partOwner(r.held), *r.entry->certificateIssuer);
                             },
                             "The GeneralNames of an indirect list's entry, None without them.")
      .def_property_readonly("extensions",
                             [](const R& r) { return extensionsObject(partOwner(r.held), r.entry->extensions); })
      .def("to_dict",
           [](const R& r) {
             velt::inspect::JsonWriter json;
             // Writes the complete object itself, so no beginObject and endObject surround it as
             // they do in crlDict.
             velt::inspect::writeRevokedEntry(json, *r.entry);
             return jsonToPython(json.text());
           },
           "The entry's object of the list's to_dict()[\"revoked\"].")
      .def("__repr__", [](const R& r) {
        return py::str("<velt.RevokedCertificate serial {:x}>").format(integerOf(r.entry->serialNumber.hex));
      });
  using L = RevokedListObject;
  RawClass<L>(m, "velt.model.RevokedCertificates",
              "A list's revoked entries: a sequence whose items are made when read.")
      .def("__len__", [](const L& l) { return l.held->crl.revoked.size(); })
      .def("__getitem__", [](const L& l, Py_ssize_t i) { return revokedAt(l, i); })
      .iterate([](const L& l) -> py::object {
        // A new sequence object for the iterator to hold: its bound __getitem__ keeps the list
        // alive even if the caller drops the sequence during the loop.
        py::object list = objectOf(RevokedListObject{l.held});
        // map over range(n) makes each entry only when the loop reaches it, so starting to iterate
        // over a long list creates no entry objects up front.
        return py::module_::import("builtins")
            .attr("map")(list.attr("__getitem__"), py::module_::import("builtins").attr("range")(
                                                       l.held->crl.revoked.size()));
      });
}

void defineCrl(py::module_& m) {
  using C = CrlObject;
  RawClass<C>(m, "velt.model.Crl",
              "A certificate revocation list, decoded completely. Made by velt.load_crl; equal when "
              "their DER octets are.")
      .def_property_readonly("kind", [](const C&) { return "crl"; }, "The list's kind word, as to_dict() gives it.")
      .def_property_readonly("der", [](const C& c) { return bytesOf(c.held->crl.der); }, "The list's DER octets.")
      .def_property_readonly("tbs_der",
                             [](const C& c) {
                               const model::Crl& crl = c.held->crl;
                               // tbs is an offset and size within der. The octets are cut from the
                               // kept input and not encoded again, so any departure from DER in
                               // them is preserved for a signature check.
                               return bytesOf(crl.der.data() + crl.tbs.offset, crl.tbs.size);
                             },
                             "The TBSCertList's octets as they stood: what the signature signs.")
      .def_property_readonly("version", [](const C& c) { return c.held->crl.version; }, "1 or 2.")
      .def_property_readonly("signature_algorithm",
                             [](const C& c) { return viewOf(partOwner(c.held), c.held->crl.signatureAlgorithm); })
      .def_property_readonly("signature_value", [](const C& c) { return bytesOf(c.held->crl.signatureValue); })
      .def_property_readonly("issuer", [](const C& c) { return nameObject(partOwner(c.held), c.held->crl.issuer); })
      .def_property_readonly("this_update", [](const C& c) { return datetimeOf(c.held->crl.thisUpdate); },
                             "An aware datetime in UTC.")
      .def_property_readonly("next_update",
                             [](const C& c) {
                               const auto& next = c.held->crl.nextUpdate;
                               return optionalTime(next ? &*next : nullptr);
                             },
                             "An aware datetime in UTC, None when the list has none.")
      .def_property_readonly("crl_number", [](const C& c) { return optionalInteger(c.held->crl.crlNumber); })
      .def_property_readonly("delta_crl_indicator",
                             [](const C& c) { return optionalInteger(c.held->crl.deltaCrlIndicator); },
                             "The base list's number of a delta list, None for a complete list.")
      .def_property_readonly("issuing_distribution_point",
                             [](const C& c) {
                               // Builds the dict of the entire list to read one member, so the
                               // cost grows with the number of revoked entries; code that needs
                               // the value repeatedly should keep it.
                               const py::object dict = crlDict(*c.held);
                               // Subscripting raises KeyError for a missing key, so the None of a
                               // list without this extension depends on writeCrlMembers writing
                               // the member as null.
                               return py::object(dict["issuingDistributionPoint"]);
                             },
                             "The issuing distribution point as to_dict() gives it, None when absent.")
      .def_property_readonly("revoked", [](const C& c) { return objectOf(RevokedListObject{c.held}); },
                             "The revoked entries (RevokedCertificates), each made when read.")
      .def_property_readonly("extensions",
                             [](const C& c) { return extensionsObject(partOwner(c.held), c.held->crl.extensions); })
      .def_property_readonly("deviations",
                             [](const C& c) { return viewsOf(partOwner(c.held), c.held->crl.deviations); },
                             "Every departure from DER and from the syntax, in input order.")
      .def(
          "fingerprint",
          [](const C& c, const std::string& algorithm) -> py::object {
            // These two digests were computed at inspection and are returned as stored. The match
            // is on the exact spelling; every other name goes to hashlib, which raises ValueError
            // for one it does not know.
            if (algorithm == "sha256") return bytesOf(c.held->fingerprints.sha256);
            if (algorithm == "sha1") return bytesOf(c.held->fingerprints.sha1);
            return py::module_::import("hashlib").attr("new")(algorithm, bytesOf(c.held->crl.der)).attr("digest")();
          },
          py::arg("algorithm") = "sha256", "The digest of the DER octets, any algorithm hashlib knows by name.")
      .def("lint", [](const C& c, const py::object& include) { return lintDict(c.held->crl, include); },
           py::arg("include") = py::none(),
           "lint(include=None): {lint name: LintResult} of the revocation list lints chosen, in name "
           "order. include: None for every one, or lint names and families as Certificate.lint "
           "takes them (names of other kinds' lints choose none of these).")
      .def("to_dict", [](const C& c) { return crlDict(*c.held); },
           "The JSON contract's \"crl\" object (without file, index and status): the same object as "
           "`velt info --json`. A new dict on every call.")
      .def("__eq__",
           [](const C& c, const py::object& other) {
             // The type check comes first because of() is applied to an arbitrary object; anything
             // but a Crl compares unequal. __hash__ uses the same DER octets, so equal lists hash
             // alike, and the two must change together.
             return RawClass<C>::check(other) && RawClass<C>::of(other).held->crl.der == c.held->crl.der;
           })
      .def("__hash__", [](const C& c) { return py::hash(bytesOf(c.held->crl.der)); })
      .def("__repr__", [](const C& c) {
        const model::Crl& crl = c.held->crl;
        return py::str("<velt.Crl {}, {} revoked>").format(crl.issuer.rfc4514, crl.revoked.size());
      });
}

// A list's model, or why it did not decode (or which PEM block gave no
// DER). Made without the GIL.
struct Outcome {
  // Set only on success. While it is null, error holds what the caller reports.
  std::shared_ptr<HeldCrl> held;
  velt::inspect::DecodeError error;
};

// Leaves held and the error's other fields, such as path and offset, as they were, so an outcome
// that may be partly filled has to be reset first.
void fail(Outcome& out, int32_t code, const char* reason, std::string message) {
  out.error.code = code;
  out.error.reason = reason;
  out.error.message = std::move(message);
}

// PEM: the first list the files layer reads among the objects of the text;
// DER: the octets as a list, so that one that does not decode says why.
void inspectOctets(std::vector<uint8_t>&& data, Outcome& out) {
  try {
    static constexpr std::string_view kArmour = "-----BEGIN ";
    // A view into data without a copy, so it must not be used once data has been moved from.
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    auto held = std::make_shared<HeldCrl>();
    // One armour start anywhere in the octets selects the PEM branch, so text ahead of the first
    // block is allowed.
    if (text.find(kArmour) == std::string_view::npos) {
      // A nonzero result means that the inspector has described the failure in out.error; out.held
      // stays null and the partly filled model is dropped.
      if (velt::inspect::inspectCertificateList(data.data(), data.size(), held->crl, &out.error) != 0)
        return;
      held->fingerprints = velt::digests::fingerprintsOf(held->crl.der.data(), held->crl.der.size());
      out.held = std::move(held);
      return;
    }
    // Consumes data; the search through text is finished by now.
    const velt::files::FileCertificates found =
        velt::files::extractCertificates(std::move(data), velt::files::Reading::kObjects);
    for (const velt::files::CertificateItem& item : found.items) {
      // Blocks of other kinds are passed over: in a text with a certificate followed by a list,
      // the list is the one inspected.
      if (item.object != velt::files::PkiObject::kCrl) continue;
      Inspection inspection;
      // Relies on the default digests = true, which is what fills the fingerprints moved out
      // below.
      inspectItem(item, inspection);
      // The first list decides the result. If it does not decode, its error is returned and later
      // lists in the text are not tried.
      if (!inspection.parsed) {
        out.error = std::move(inspection.error);
        return;
      }
      held->crl = std::move(inspection.crl);
      held->fingerprints = std::move(inspection.fingerprints);
      out.held = std::move(held);
      return;
    }
    // Reached when the text has armour but none of the items found is a revocation list.
    fail(out, velt::kUnexpectedTag, "not-a-crl", "no X509 CRL block in it");
  } catch (const std::bad_alloc&) {
    // Drops whatever was filled in before memory ran out, so the error does not mix with an
    // earlier path or offset.
    out = Outcome();
    fail(out, velt::kOutOfMemory, "", "memory exhausted");
  }
}

// A Crl, or (code, message, path, offset, detail).
py::object inspectCrlData(const py::bytes& data) {
  // Points at the storage of the bytes object. That can be read without the GIL because bytes are
  // immutable and the caller's reference outlives the call.
  const std::string_view view = data;
  Outcome out;
  {
    // The inner block ends before any Python object is made, since the GIL must be held again for
    // that.
    py::gil_scoped_release unlocked;
    inspectOctets(std::vector<uint8_t>(view.begin(), view.end()), out);
  }
  if (out.held) return crlObject(std::move(out.held));
  const velt::inspect::DecodeError& e = out.error;
  // Failure is a returned tuple and not an exception, so the Python caller tells the two results
  // apart by type.
  return py::make_tuple(e.code, e.message, e.path, e.offset, errorDetail(e));
}

}  // namespace

py::object crlObject(std::shared_ptr<const HeldCrl> held) { return objectOf(CrlObject{std::move(held)}); }

// The pointer leads into the Python object's own holder, and is null for an object of another
// type. Use it only while that object is alive, or copy the shared_ptr to keep the list longer.
const std::shared_ptr<const HeldCrl>* crlHolder(py::handle object) {
  return RawClass<CrlObject>::check(object) ? &RawClass<CrlObject>::of(object).held : nullptr;
}

void defineCrlClasses(py::module_& m) {
  defineRevoked(m);
  defineCrl(m);
  m.def("inspect_crl", &inspectCrlData, py::arg("data"),
        "Inspects one revocation list, DER or the first X509 CRL block of PEM: a Crl, or (code, "
        "message, path, offset, detail). The GIL is released while it runs.");
}

}  // namespace velt_python
