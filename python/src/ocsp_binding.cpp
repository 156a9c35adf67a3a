/*
 * Turns octets into a decoded OCSP response and shows it to Python as a read-only OcspResponse.
 * The loader reads with the GIL released into a shared HeldOcsp, then either wraps that holder or
 * returns a tuple describing the failure. Simple properties read the model directly, while the
 * nested ones go through the JSON contract and come back as Python values. A response that is a
 * status alone has no basic part, and several properties test for that before they touch its
 * fields.
 */
#include "ocsp_binding.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "files/certificates.h"
#include "files/inspection.h"
#include "inspect/ocsp_inspector.h"
#include "json_to_python.h"
#include "lint_binding.h"
#include "model_objects.h"
#include "runtime/asn1_errors.h"

namespace py = pybind11;

namespace velt_python {
namespace {

// The response in data: DER as it stands, or the first OCSP RESPONSE block
// of PEM through the files layer. Made without the GIL.
bool readResponse(std::string_view data, HeldOcsp& out, model::DecodeError& error) {
  const auto* octets = reinterpret_cast<const uint8_t*>(data.data());
  // 0x30 is the tag of a DER SEQUENCE, which opens every OCSPResponse. Data starting with it is
  // decoded here and a failure is final, with no second try as PEM. The empty test must come
  // first, as it guards octets[0].
  if (!data.empty() && octets[0] == 0x30)
    return velt::inspect::inspectOcsp(octets, data.size(), out.response, &error) == 0;
  // The extraction takes a vector of its own, hence the copy. Keep found alive through the loop:
  // its items view the octets it holds.
  velt::files::FileCertificates found =
      velt::files::extractCertificates(std::vector<uint8_t>(data.begin(), data.end()),
                                       velt::files::Reading::kObjects);
  // The first response decides the outcome: certificates and other objects before it are skipped,
  // but if it does not decode, its error is returned and later blocks are not tried.
  for (const velt::files::CertificateItem& item : found.items) {
    if (item.object != velt::files::PkiObject::kOcspResponse) continue;
    velt::files::Inspection inspection;
    velt::files::inspectItem(item, inspection, nullptr);
    if (!inspection.parsed) {
      error = std::move(inspection.error);
      return false;
    }
    out.response = std::move(*inspection.ocspResponse);
    return true;
  }
  // Reached when no item is a response, for instance PEM holding only certificates. Path and
  // offset keep their defaults, since no place in the data is to blame.
  error = model::DecodeError();
  error.code = velt::kUnexpectedTag;
  error.reason = "not-a-certificate";
  error.message = "no OCSP response in the data (DER, or an OCSP RESPONSE block)";
  return false;
}

// The response, or (code, message, path, offset, reason) of why not.
py::object load(const py::bytes& data) {
  // A view into the bytes object's own buffer, taken while the GIL is held. It stays valid without
  // the GIL because bytes are immutable and the caller's reference lasts for the whole call.
  const std::string_view view = data;
  auto held = std::make_shared<HeldOcsp>();
  model::DecodeError error;
  bool ok = false;
  {
    // The inner block ends before any Python object is made: its end takes the GIL back, which
    // py::cast and make_tuple below need.
    py::gil_scoped_release unlocked;
    try {
      ok = readResponse(view, *held, error);
    } catch (const std::bad_alloc&) {
      // Starts from a fresh error, so that nothing a half-finished read wrote is reported along
      // with the memory code.
      error = model::DecodeError();
      error.code = velt::kOutOfMemory;
      error.message = "memory exhausted";
    }
  }
  if (ok) return py::cast(held);
  return py::make_tuple(error.code, error.message, error.path, error.offset, error.reason);
}

using Held = std::shared_ptr<HeldOcsp>;

const model::OcspResponse& of(const Held& h) { return h->response; }

py::object optionalBytes(const std::optional<model::Bytes>& octets) {
  // Octets that are present but empty give b"", not None. Both branches are made py::object so
  // that the conditional has one type.
  return octets ? py::object(bytesOf(*octets)) : py::object(py::none());
}

// The members the JSON contract gives, as its dict: the single responses
// and the extensions are read as the contract writes them.
py::object member(const Held& h, const char* name) {
  // Each call writes the whole response as JSON and parses it back to pick one member. Nothing is
  // cached, so a caller that loops should keep the value it got.
  return jsonToPython(velt::inspect::toJson(of(h)))[name];
}

}  // namespace

// Shares the holder, without copying the response. The cast needs the GIL, and defineOcspResponse
// must have registered the class before.
py::object ocspResponseObject(std::shared_ptr<HeldOcsp> held) { return py::cast(std::move(held)); }

void defineOcspResponse(py::module_& m) {
  // The holder type must stay shared_ptr, as load casts one and the getters take one. No
  // constructor is defined, so Python code gets instances only from native functions.
  py::class_<HeldOcsp, Held>(m, "OcspResponse",
                             "An OCSP response (RFC 6960), decoded completely.")
      .def_property_readonly("kind", [](const Held&) { return "ocsp-response"; })
      .def_property_readonly(
          "response_status",
          [](const Held& h) -> py::object {
            const model::OcspResponse& r = of(h);
            if (r.responseStatusName.empty()) return py::int_(r.responseStatus);
            return py::str(r.responseStatusName);
          },
          "\"successful\", \"malformedRequest\", ...; the number for another value")
      .def_property_readonly(
          "response_type",
          [](const Held& h) -> py::object {
            return of(h).responseType ? py::object(textOf(of(h).responseType->oid)) : py::none();
          },
          "the dotted response type, None for a status alone")
      .def_property_readonly("version", [](const Held& h) { return of(h).version; })
      .def_property_readonly(
          "responder_name",
          [](const Held& h) -> py::object {
            const model::OcspResponse& r = of(h);
            if (!r.responderName) return py::none();
            // The name's view needs a certificate owner: one holding nothing else.
            auto owner = std::make_shared<HeldCertificate>();
            // The name is copied into the new owner, so the view made below refers to memory that
            // owner keeps alive and not to this response.
            owner->certificate.issuer = *r.responderName;
            const Owner shared = owner;
            return nameObject(shared, shared->certificate.issuer);
          },
          "the responder's Name when named so, else None")
      .def_property_readonly(
          "responder_key_hash", [](const Held& h) { return optionalBytes(of(h).responderKeyHash); },
          "the SHA-1 of the responder's key when named so, else None")
      .def_property_readonly(
          "produced_at",
          [](const Held& h) -> py::object {
            return of(h).basic ? datetimeOf(of(h).producedAt) : py::none();
          })
      .def_property_readonly(
          "responses",
          [](const Held& h) -> py::object {
            // A status alone gives an empty list, so Python can iterate without testing for None,
            // and the JSON round trip is skipped.
            return of(h).basic ? member(h, "responses") : py::list();
          },
          "each single response as the contract's dict")
      .def_property_readonly(
          "response_extensions",
          [](const Held& h) -> py::object {
            return of(h).basic ? member(h, "responseExtensions") : py::list();
          },
          "the response extensions as the contract's dicts")
      .def_property_readonly(
          "signature_algorithm",
          [](const Held& h) -> py::object {
            return of(h).basic ? py::object(textOf(of(h).signatureAlgorithm.oid)) : py::none();
          },
          "the dotted signature algorithm, None for a status alone")
      .def_property_readonly("signature",
                             [](const Held& h) { return bytesOf(of(h).signatureValue); })
      .def_property_readonly(
          "certificates",
          [](const Held& h) {
            return listOf(of(h).certificates, [](const model::Certificate& c) {
              auto held = std::make_shared<HeldCertificate>();
              // Copied because certificateObject takes over a holder of its own. The list is built
              // again at each read, so two reads give distinct Certificate objects.
              held->certificate = c;
              return certificateObject(std::move(held));
            });
          },
          "the certificates the responder sent, as Certificate objects")
      .def_property_readonly("der", [](const Held& h) { return bytesOf(of(h).der); })
      .def_property_readonly(
          "tbs_response_data",
          [](const Held& h) { return bytesOf(of(h).octetsOf(of(h).tbsResponseData)); },
          "the ResponseData's octets: what the signature signs")
      .def_property_readonly("deviations", [](const Held& h) { return member(h, "deviations"); })
      .def("lint", [](const Held& h, const py::object& include) { return lintDict(of(h), include); },
           py::arg("include") = py::none(),
           "lint(include=None): {lint name: LintResult} of the OCSP response lints chosen, in name "
           "order. include: None for every one, or lint names and families as Certificate.lint "
           "takes them (names of other kinds' lints choose none of these).")
      .def(
          "to_dict", [](const Held& h) { return jsonToPython(velt::inspect::toJson(of(h))); },
          "the JSON contract's object, as `velt info --json` prints it without file and index");
  // The parameter is py::bytes, so pybind11 refuses a str or bytearray with a TypeError before
  // load runs.
  m.def("load_ocsp_response", &load, py::arg("data"),
        "An OcspResponse from DER or PEM octets, or (code, message, path, offset, reason). "
        "The GIL is released while it is read.");
}

}  // namespace velt_python
