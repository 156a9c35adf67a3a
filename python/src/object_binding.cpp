/*
 * Gives Python the Request class and two functions that inspect octets: one DER request, or every
 * object found in a file. Both work in two steps. With the GIL released, inspectItem fills an
 * Inspection and conclude moves its model into an Outcome, which holds only C++ data; with the GIL
 * back, outcomeObject turns the Outcome into a Python object or an error tuple. Running out of
 * memory in the first step is recorded in the Outcome, so one entry's failure leaves the others
 * intact. Structured properties of a Request are read out of its JSON document, which keeps them
 * equal to to_dict().
 */
#include "object_binding.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "certificate_document.h"
#include "certificate_files.h"
#include "crl_binding.h"
#include "inspect/request_json.h"
#include "inspect_binding.h"
#include "json_to_python.h"
#include "model_objects.h"
#include "ocsp_binding.h"
#include "runtime/asn1_errors.h"

namespace py = pybind11;

namespace velt_python {
namespace {

// A request's model, with its digests and its signature's verdict.
struct HeldRequest {
  model::Request request;
  model::Fingerprints fingerprints;
  // Three states: true, false, and empty when the verdict could not be reached.
  std::optional<bool> signatureValid;

  // The contract's object without file, index and status: what
  // `velt info --json` prints for it.
  std::string document() const {
    // writeRequestMembers writes members only, so the braces are opened and closed here. The text
    // is built anew on each call.
    velt::inspect::JsonWriter json;
    json.beginObject();
    velt::inspect::writeRequestMembers(json, request, &fingerprints, signatureValid);
    json.endObject();
    return json.take();
  }
};

// An entry's model, or why it did not decode. Made without the GIL.
struct Outcome {
  // After conclude, at most one of these four pointers is set. outcomeObject reads all four being
  // null as a failure described by error.
  std::shared_ptr<HeldCertificate> certificate;
  std::shared_ptr<HeldRequest> request;
  std::shared_ptr<HeldOcsp> ocsp;
  std::shared_ptr<HeldCrl> crl;
  velt::inspect::DecodeError error;
  std::string kind;  // the entry's kind word ("" for what the layer names none)
};

// Moves the model out of inspection, which must not be used for it afterwards. The order of the
// tests matters: failure comes first, a response is told by its filled optional, a list or request
// by the object kind, and whatever is left is taken as a certificate.
void conclude(Inspection& inspection, Outcome& out) {
  out.kind = velt::files::kindOf(inspection);
  if (!inspection.parsed) {
    out.error = std::move(inspection.error);
    // A failure that came without a code gets a general one, so the tuple Python receives names a
    // reason.
    if (out.error.code == 0) out.error.code = velt::kCertUndecodable;
    return;
  }
  if (inspection.ocspResponse) {
    out.ocsp = std::make_shared<HeldOcsp>();
    out.ocsp->response = std::move(*inspection.ocspResponse);
    return;
  }
  if (inspection.object == velt::files::PkiObject::kCrl) {
    out.crl = std::make_shared<HeldCrl>();
    out.crl->crl = std::move(inspection.crl);
    out.crl->fingerprints = std::move(inspection.fingerprints);
    return;
  }
  if (inspection.object == velt::files::PkiObject::kCertificateRequest) {
    out.request = std::make_shared<HeldRequest>();
    out.request->request = std::move(inspection.request);
    out.request->fingerprints = std::move(inspection.fingerprints);
    out.request->signatureValid = inspection.signatureValid;
    return;
  }
  out.certificate = heldCertificateOf(inspection);
}

// Starting from a fresh Outcome drops any pointer already set. Were a half-filled request left in
// place, outcomeObject would return it as a success, since it looks at the pointers before the
// error.
void outOfMemory(Outcome& out) {
  out = Outcome();
  out.error.code = velt::kOutOfMemory;
  out.error.message = "memory exhausted";
}

// A Certificate, a Request, a Crl, or (code, message, path, offset, detail).
py::object outcomeObject(Outcome& out) {
  // The pointers are moved into the Python objects, so an Outcome can be converted once only; a
  // second call would find them null and return the error tuple.
  if (out.certificate) return certificateObject(std::move(out.certificate));
  if (out.request) return py::cast(std::move(out.request));
  if (out.ocsp) return ocspResponseObject(std::move(out.ocsp));
  if (out.crl) return crlObject(std::move(out.crl));
  const velt::inspect::DecodeError& e = out.error;
  return py::make_tuple(e.code, e.message, e.path, e.offset, errorDetail(e));
}

py::object inspectRequest(const py::bytes& data) {
  // The view points into the bytes object, which is immutable and kept alive by the caller's
  // argument, so it can be read while the GIL is released.
  const std::string_view der = data;
  Outcome out;
  {
    // The scope ends before outcomeObject is called, because making Python objects needs the GIL
    // again.
    py::gil_scoped_release unlocked;
    try {
      velt::files::CertificateItem item;
      // No search for objects runs here, so the kind is set by hand and the octets are inspected
      // as a request whatever they hold.
      item.object = velt::files::PkiObject::kCertificateRequest;
      item.der = velt::files::Octets(reinterpret_cast<const uint8_t*>(der.data()), der.size());
      Inspection inspection;
      inspectItem(item, inspection);
      conclude(inspection, out);
    } catch (const std::bad_alloc&) {
      outOfMemory(out);
    }
  }
  return outcomeObject(out);
}

// Every object of a file's octets: (content kind, [(index, status, outcome,
// kind)]).
py::tuple inspectObjects(const py::bytes& data) {
  const std::string_view view = data;
  FileCertificates found;
  std::vector<Outcome> outcomes;
  {
    py::gil_scoped_release unlocked;
    try {
      found = velt::files::extractCertificates(std::vector<uint8_t>(view.begin(), view.end()),
                                               velt::files::Reading::kObjects);
      // One Outcome per item, so that outcomes[i] belongs to found.items[i] in both loops below.
      outcomes.resize(found.items.size());
    } catch (const std::bad_alloc&) {
      // Zero items with one outcome marks that the extraction itself ran out of memory. A file
      // with no objects gives zero items and zero outcomes, and so an empty list.
      found = FileCertificates();
      outcomes.assign(1, Outcome());
      outOfMemory(outcomes[0]);
    }
    for (size_t i = 0; i < found.items.size(); ++i) {
      // The try is inside the loop so that an entry that exhausts memory gets its own error and
      // the remaining entries are still inspected.
      try {
        // A certificate takes its digests when asked for; a request's
        // and a list's documents hold them.
        Inspection inspection;
        inspectItem(found.items[i], inspection,
                    found.items[i].object != velt::files::PkiObject::kNone);
        conclude(inspection, outcomes[i]);
      } catch (const std::bad_alloc&) {
        outOfMemory(outcomes[i]);
      }
    }
  }
  // Thrown only now that the GIL is held; pybind11 turns it into MemoryError. inspectRequest
  // differs: it reports the same condition as an error tuple.
  if (found.items.empty() && !outcomes.empty()) throw std::bad_alloc();
  py::list items;
  // outcomeObject empties the outcome's pointer but leaves its kind alone, so the order in which
  // the tuple's arguments are evaluated does not matter.
  for (size_t i = 0; i < found.items.size(); ++i)
    items.append(py::make_tuple(found.items[i].index, found.items[i].status,
                                outcomeObject(outcomes[i]), outcomes[i].kind));
  return py::make_tuple(contentKindName(found.kind), items);
}

// Writes and parses the whole document for each property read, so code that needs several members
// does better with one to_dict(). A name the document lacks raises KeyError; None comes out only
// where the document holds null.
py::object member(const HeldRequest& held, const char* name) {
  return jsonToPython(held.document())[name];
}

}  // namespace

void defineObjectClasses(py::module_& m) {
  // The shared_ptr holder matches Outcome::request, so py::cast takes over the model without
  // copying it. No constructor is bound, so Python code cannot make a Request itself.
  py::class_<HeldRequest, std::shared_ptr<HeldRequest>>(
      m, "Request",
      "A PKCS #10 certification request, decoded completely: its subject, key, attributes and "
      "the extensions it asks for, in the forms a certificate's take.")
      .def_property_readonly("kind", [](const HeldRequest&) { return "csr"; })
      .def_property_readonly("version", [](const HeldRequest& r) { return r.request.version; },
                             "The version INTEGER plus one: 1 for v1.")
      .def_property_readonly("subject", [](const HeldRequest& r) { return member(r, "subject"); },
                             "{rfc4514, rdns}, as to_dict() gives it.")
      .def_property_readonly(
          "public_key", [](const HeldRequest& r) { return member(r, "subjectPublicKeyInfo"); },
          "The subjectPublicKeyInfo member of to_dict().")
      .def_property_readonly("attributes",
                             [](const HeldRequest& r) { return member(r, "attributes"); },
                             "[{oid, name, values: [{type, value, der}]}], the extension request "
                             "among them.")
      .def_property_readonly(
          "challenge_password",
          [](const HeldRequest& r) -> py::object {
            // Only the first value of an attribute is looked at. An attribute of this type with no
            // values, or whose first value has no text, is passed over and the search goes on.
            for (const model::DirectoryAttribute& a : r.request.attributes)
              if (a.type.oid == "1.2.840.113549.1.9.7" && !a.values.empty() && a.values[0].text)
                return textOf(*a.values[0].text);
            return py::none();
          },
          "The challengePassword's text, None without one.")
      .def_property_readonly("extensions",
                             [](const HeldRequest& r) { return member(r, "extensions"); },
                             "The extension request's extensions as a certificate's are given "
                             "in to_dict(); None without an extension request.")
      .def_property_readonly("signature_algorithm",
                             [](const HeldRequest& r) { return textOf(r.request.signatureAlgorithm.oid); },
                             "The dotted identifier.")
      .def_property_readonly("signature",
                             [](const HeldRequest& r) { return bytesOf(r.request.signatureValue); })
      .def_property_readonly(
          "signature_valid",
          [](const HeldRequest& r) -> py::object {
            // The empty state must be caught before the optional is read, and it becomes None so
            // that callers can tell it from False.
            if (!r.signatureValid) return py::none();
            return py::bool_(*r.signatureValid);
          },
          "Whether the signature verifies with the request's own key (libcrypto); None when it "
          "cannot be told.")
      .def_property_readonly("der", [](const HeldRequest& r) { return bytesOf(r.request.der); })
      .def_property_readonly("tbs_der",
                             [](const HeldRequest& r) {
                               // info is a range into the request's own DER, not a copy: offset 4
                               // and size 200 give octets 4 to 203, header included or not just as
                               // the range says.
                               const model::OctetRange& info = r.request.info;
                               return bytesOf(r.request.der.data() + info.offset, info.size);
                             },
                             "The CertificationRequestInfo's octets: what the signature signs.")
      .def("to_dict", [](const HeldRequest& r) { return jsonToPython(r.document()); },
           "The contract's object, as `velt info --json` prints it without file, index and "
           "status.")
      .def("to_json", [](const HeldRequest& r) { return r.document(); },
           "to_dict() as compact JSON text.");
  m.def("inspect_request", &inspectRequest, py::arg("der"),
        "Inspects one DER request: a Request, or (code, message, path, offset, detail).");
  m.def("inspect_objects", &inspectObjects, py::arg("data"),
        "Every object of a file's octets, each by its kind, found and inspected without the "
        "GIL: (content kind, [(index, status, outcome, kind)]).");
}

}  // namespace velt_python
