/*
 * Turns one item of an input into an Inspection and writes that as JSON members. inspectItem
 * clears what an earlier item left, passes on an error the item already carries, and otherwise
 * picks the decoder by the item's object. Digests and a request's signature verdict are taken only
 * after decoding succeeded, from the octets the model holds. The writers and kindOf choose by
 * object again, so they need an Inspection that inspectItem has filled.
 */
#include "files/inspection.h"

#include <cstdint>

#include "files/ocsp_entry.h"
#include "inspect/certificate_json.h"
#include "inspect/crl_inspector.h"
#include "inspect/crl_json.h"
#include "inspect/inspector.h"
#include "inspect/ocsp_json.h"
#include "inspect/request_inspector.h"
#include "inspect/request_json.h"

namespace velt::files {

namespace {

// The inspection of a request, with its key's pin and its signature's
// verdict.
int32_t inspectRequestItem(const CertificateItem& item, Inspection& out,
                           FingerprintFunction fingerprints, RequestSignatureFunction signature) {
  // A failure returns before any digest is taken; inspectItem then moves the error's offset.
  const int32_t status = velt::inspect::inspectCertificationRequest(item.der.data(), item.der.size(),
                                                                    out.request, &out.error);
  if (status != 0) return status;
  const velt::inspect::Bytes& der = out.request.der;
  if (fingerprints) {
    out.fingerprints = fingerprints(der.data(), der.size());
    const velt::inspect::OctetRange& spki = out.request.subjectPublicKeyInfo.der;
    // The sum is taken in 64 bits so that it does not wrap in a narrower type. A key at offset 300
    // of 294 octets needs a der of at least 594; an empty range or one past the end leaves the pin
    // as the first digest call returned it.
    if (spki.size != 0 && spki.offset + uint64_t{spki.size} <= der.size())
      out.fingerprints.spkiSha256 = fingerprints(der.data() + spki.offset, spki.size).sha256;
  }
  // With no function the verdict stays nullopt, as inspectItem reset it.
  if (signature) out.signatureValid = signature(der.data(), der.size());
  return 0;
}

// The inspection of a revocation list, with the digests of its octets.
int32_t inspectCrlItem(const CertificateItem& item, Inspection& out,
                       FingerprintFunction fingerprints) {
  const int32_t status =
      velt::inspect::inspectCertificateList(item.der.data(), item.der.size(), out.crl, &out.error);
  if (status != 0) return status;
  if (fingerprints) out.fingerprints = fingerprints(out.crl.der.data(), out.crl.der.size());
  return 0;
}

}  // namespace

void inspectItem(const CertificateItem& item, Inspection& out, FingerprintFunction fingerprints,
                 RequestSignatureFunction signature) {
  // One Inspection may serve many items, so old results go first. The certificate, request and crl
  // models are not cleared here: read them only as parsed and object allow.
  out.parsed = false;
  out.object = item.object;
  out.error = velt::inspect::DecodeError();
  out.fingerprints = velt::inspect::Fingerprints();
  out.signatureValid.reset();
  out.logEntry.reset();
  // Copied before the status is looked at, so that a rejected entry still shows its place in the
  // log.
  if (item.logEntry) out.logEntry = *item.logEntry;
  // An item that failed earlier is not decoded; its error is dereferenced, so a nonzero status
  // must come with one.
  if (item.status != 0) {
    out.stage = item.stage;
    out.error = *item.error;
    return;
  }
  out.stage = Stage::kLibrary;
  out.ocspResponse.reset();
  if (item.object == PkiObject::kOcspResponse) {
    inspectOcspItem(item, out);
    return;
  }
  if (item.object == PkiObject::kCrl) {
    if (inspectCrlItem(item, out, fingerprints) != 0) {
      // The decoder counts from the item's first octet: an error at 15 in an item at 1200 of a DER
      // file becomes 1215. A PEM block's offset stays relative to its DER.
      if (!item.fromPem) out.error.offset += static_cast<int64_t>(item.offset);
      return;
    }
    out.parsed = true;
    return;
  }
  if (item.object == PkiObject::kCertificateRequest) {
    if (inspectRequestItem(item, out, fingerprints, signature) != 0) {
      if (!item.fromPem) out.error.offset += static_cast<int64_t>(item.offset);
      return;
    }
    out.parsed = true;
    return;
  }
  const int32_t status =
      velt::inspect::inspectCertificate(item.der.data(), item.der.size(), out.certificate, &out.error);
  if (status != 0) {
    // Keeps a failure from being reported with code 0 when the decoder set none.
    if (out.error.code == 0) out.error.code = status;
    // The library counts from the entry's first octet; an entry of a DER
    // file is reported where it lies in the file.
    if (!item.fromPem) out.error.offset += static_cast<int64_t>(item.offset);
    return;
  }
  out.parsed = true;
  if (fingerprints) out.fingerprints = fingerprintsOf(out.certificate, fingerprints);
}

// Calls fingerprints without testing it, so it must not be nullptr here; inspectItem tests it
// first.
velt::inspect::Fingerprints fingerprintsOf(const velt::inspect::Certificate& certificate,
                                           FingerprintFunction fingerprints) {
  // The certificate's own octets: a trusted certificate's block carries more
  // after them.
  const velt::inspect::Bytes& der = certificate.der;
  velt::inspect::Fingerprints out = fingerprints(der.data(), der.size());
  // The key pin: SHA-256 of the SubjectPublicKeyInfo's octets.
  const velt::inspect::OctetRange& spki = certificate.subjectPublicKeyInfo.der;
  if (spki.size != 0 && spki.offset + uint64_t{spki.size} <= der.size())
    out.spkiSha256 = fingerprints(der.data() + spki.offset, spki.size).sha256;
  return out;
}

namespace {

// Writes nothing for an item that came from no log. The mask drops the timestamp's top bit, so a
// value of 2^63 + 5 is written as 5 and not as a negative number.
void writeLogEntry(velt::inspect::JsonWriter& json, const std::optional<LogEntry>& entry) {
  if (!entry) return;
  json.key("logEntry").beginObject();
  json.key("index").number(entry->index);
  // Milliseconds since 1970 fit a signed 64-bit number for 292 million years.
  json.key("timestamp").number(static_cast<int64_t>(entry->timestamp & INT64_MAX));
  json.key("type").string(entry->typeName());
  json.endObject();
}

}  // namespace

// An OCSP response is told by ocspResponse being set, which inspectItem resets before each
// decoding; what is left is a certificate.
void writeParsedMembers(velt::inspect::JsonWriter& json, const Inspection& inspection) {
  if (inspection.object == PkiObject::kCrl)
    velt::inspect::writeCrlMembers(json, inspection.crl, &inspection.fingerprints);
  else if (inspection.object == PkiObject::kCertificateRequest)
    velt::inspect::writeRequestMembers(json, inspection.request, &inspection.fingerprints,
                                       inspection.signatureValid);
  else if (inspection.ocspResponse)
    velt::inspect::writeOcspResponseMembers(json, *inspection.ocspResponse);
  else
    velt::inspect::writeCertificateMembers(json, inspection.certificate, &inspection.fingerprints);
  writeLogEntry(json, inspection.logEntry);
}

void writeRejectedMembers(velt::inspect::JsonWriter& json, const Inspection& inspection) {
  // The kind is left out when the object is kNone or its text is empty.
  if (inspection.object != PkiObject::kNone && *objectKind(inspection.object))
    json.key("kind").string(objectKind(inspection.object));
  writeLogEntry(json, inspection.logEntry);
  json.key("error");
  velt::inspect::writeDecodeError(json, inspection.error);
}

const char* kindOf(const Inspection& inspection) {
  // Only a parsed certificate can be asked for its finer kind; a rejected one gets the text for
  // kNone.
  if (inspection.object == PkiObject::kNone && inspection.parsed)
    return velt::inspect::certificateKind(inspection.certificate);
  return objectKind(inspection.object);
}

}  // namespace velt::files
