// velt info on an OCSP response: the response for a person, in the
// certificate text's sections and forms; each certificate it carries as
// velt info shows a certificate.
#include "velt/certificate_text.h"
#include "velt/extension_text.h"
#include "velt/text_layout.h"

namespace velt_tool {
namespace {

namespace model = velt::inspect;

const char* statusText(model::OcspSingleResponse::Status status) {
  switch (status) {
    case model::OcspSingleResponse::Status::kRevoked: return "revoked";
    case model::OcspSingleResponse::Status::kUnknown: return "unknown";
    case model::OcspSingleResponse::Status::kGood: break;
  }
  return "good";
}

// The field itself shows the count, or "(none)", and each extension follows one level deeper under
// its index, counted from 0.
void appendExtensions(TextLayout& out, int d, const char* label,
                      const std::vector<model::Extension>& extensions) {
  out.field(d, label, extensions.empty() ? "(none)" : std::to_string(extensions.size()));
  for (size_t i = 0; i < extensions.size(); ++i) appendExtension(out, d + 1, i, extensions[i]);
}

// Depth carries the structure: the index heads the entry at level 2, under the "responses" field
// at level 1, its fields stand at level 3, and the revocation details at level 4 beneath the
// status they explain.
void appendSingle(TextLayout& out, size_t i, const model::OcspSingleResponse& single) {
  out.field(2, "[" + std::to_string(i) + "]", "");
  appendAlgorithm(out, 3, "hash algorithm", single.certId.hashAlgorithm);
  out.field(3, "issuer name hash", fieldHex(single.certId.issuerNameHash));
  out.field(3, "issuer key hash", fieldHex(single.certId.issuerKeyHash));
  out.field(3, "serial number", integerText(single.certId.serialNumber));
  out.field(3, "status", statusText(single.status));
  if (single.revocationTime) out.field(4, "revoked at", utcText(*single.revocationTime));
  // The optional is tested rather than its value, so a reason of 0 is still shown. A reason with
  // no name prints as its number.
  if (single.revocationReason)
    out.field(4, "reason",
              single.revocationReasonName.empty() ? std::to_string(*single.revocationReason)
                                                   : single.revocationReasonName);
  out.field(3, "this update", utcText(single.thisUpdate));
  out.field(3, "next update", single.nextUpdate ? utcText(*single.nextUpdate) : "(none)");
  // An entry without extensions gets no field at all, unlike the response's own extensions below,
  // which say "(none)".
  if (!single.singleExtensions.empty())
    appendExtensions(out, 3, "extensions", single.singleExtensions);
}

}  // namespace

// Lays out the response itself first, then appends a complete certificate text for each
// certificate it carries. A response without a basic part shows just its status, its type if there
// is one, and any deviations.
std::string ocspResponseText(const std::string& label, const model::OcspResponse& r) {
  TextLayout out;
  out.line(0, label);
  out.field(1, "kind", "OCSP response");
  out.field(1, "response status",
            r.responseStatusName.empty() ? std::to_string(r.responseStatus) : r.responseStatusName);
  if (r.responseType) out.field(1, "response type", oidText(*r.responseType));
  if (r.basic) {
    out.field(1, "version", std::to_string(r.version));
    if (r.responderName) appendName(out, 1, "responder", *r.responderName);
    if (r.responderKeyHash) out.field(1, "responder key hash", fieldHex(*r.responderKeyHash));
    out.field(1, "produced at", utcText(r.producedAt));
    out.field(1, "responses", std::to_string(r.responses.size()));
    for (size_t i = 0; i < r.responses.size(); ++i) appendSingle(out, i, r.responses[i]);
    appendExtensions(out, 1, "extensions", r.responseExtensions);
    appendAlgorithm(out, 1, "signature algorithm", r.signatureAlgorithm);
  }
  if (!r.deviations.empty()) appendDeviations(out, 1, r.deviations);
  // The basic part is tested a second time so that the deviations come between the signature
  // algorithm and the long hex of the signature value.
  if (r.basic) {
    out.field(1, "signature", "");
    out.hexLines(2, r.signatureValue);
    out.field(1, "certificates", r.certificates.empty() ? "(none)"
                                                         : std::to_string(r.certificates.size()));
  }
  // The layout is turned into a string here because certificateText returns finished text of its
  // own, which can only be joined on behind it.
  std::string text = out.text();
  for (size_t i = 0; i < r.certificates.size(); ++i) {
    Inspection carried;
    // These certificates were decoded along with the response and do not pass through inspectItem,
    // so the parsed mark and the fingerprints that it would have set are filled in by hand.
    carried.parsed = true;
    carried.certificate = r.certificates[i];
    carried.fingerprints = velt::files::fingerprintsOf(carried.certificate, velt::digests::fingerprintsOf);
    // Each one is labelled after the response: for the label "r.der" the first is "r.der
    // certificate 0".
    text += "\n" + certificateText(label + " certificate " + std::to_string(i), carried);
  }
  return text;
}

}  // namespace velt_tool
