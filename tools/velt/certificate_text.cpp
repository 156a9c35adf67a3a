/*
 * Renders an inspection as indented text, with labelled fields and long octet strings as hex lines
 * below them. certificateText is the entry point: it chooses a layout from the state and object
 * kind of the inspection, and the certificate and request layouts share the append functions.
 * These write to one TextLayout in call order, so moving a call moves its lines in the output, and
 * take() hands over the finished text. Where a function receives a depth d, its heading goes there
 * and its details go deeper.
 */
#include "velt/certificate_text.h"

#include <cstdio>
#include <type_traits>
#include <variant>

#include "inspect/value_text.h"
#include "runtime/base64.h"
#include "velt/crl_text.h"
#include "velt/extension_text.h"
#include "velt/text_layout.h"

namespace velt_tool {
namespace {

namespace model = velt::inspect;

// The variant's alternative decides the layout at compile time. The final branch takes whatever is
// not named before it and relies on that type having a der member, so a new alternative without
// one fails to compile until it gets its own branch.
void appendParameters(TextLayout& out, int d, const model::AlgorithmParameters& parameters) {
  std::visit(
      [&](const auto& p) {
        using T = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          out.field(d, "parameters", "(absent)");
        } else if constexpr (std::is_same_v<T, model::PssParameters>) {
          out.field(d, "parameters", "RSASSA-PSS");
          out.field(d + 1, "hash", oidText(p.hashAlgorithm));
          out.field(d + 1, "mask generation",
                    oidText(p.maskGenAlgorithm) + " with " + oidText(p.maskGenHashAlgorithm));
          out.field(d + 1, "salt length", std::to_string(p.saltLength));
          out.field(d + 1, "trailer field", std::to_string(p.trailerField));
        } else if constexpr (std::is_same_v<T, model::DsaParameters>) {
          out.field(d, "parameters", "DSA");
          out.field(d + 1, "p", integerText(p.p));
          out.field(d + 1, "q", integerText(p.q));
          out.field(d + 1, "g", integerText(p.g));
        } else if constexpr (std::is_same_v<T, model::NamedCurveParameters>) {
          out.field(d, "parameters", "named curve " + oidText(p.curve));
        } else {
          // 05 00 is the complete DER encoding of NULL: the tag and a zero length. Other
          // parameters that were not decoded are shown as hex.
          const bool null = p.der.size() == 2 && p.der[0] == 0x05 && p.der[1] == 0x00;
          out.field(d, "parameters", null ? "NULL" : fieldHex(p.der));
        }
      },
      parameters);
}

}  // namespace

void appendAlgorithm(TextLayout& out, int d, const char* label, const model::Algorithm& a) {
  out.field(d, label, oidText(a.oid, a.name));
  appendParameters(out, d + 1, a.parameters);
}

void appendName(TextLayout& out, int d, const char* label, const model::Name& name) {
  // The heading carries the whole name on one line, and the lines below repeat it attribute by
  // attribute with the string types. A name with no RDNs prints "(empty)" and nothing below.
  out.field(d, label, name.rdns.empty() ? "(empty)" : shown(name.rfc4514));
  for (const model::RelativeDistinguishedName& rdn : name.rdns) {
    for (size_t i = 0; i < rdn.size(); ++i) {
      const model::Attribute& a = rdn[i];
      // Attributes after the first in the same RDN get a "+ " prefix, so a multi-valued RDN can be
      // told from two separate ones. An attribute type without a known name is shown by its OID.
      const std::string key = (i ? "+ " : "") + (a.name.empty() ? a.oid : std::string(a.name));
      // An attribute without a text value is written as "#" and the hex of its encoding, the form
      // RFC 4514 uses for such values. The octets are looked up through the name that holds the
      // attribute.
      const std::string value =
          a.value ? shown(*a.value) : "#" + velt::inspect::hexText(name.octetsOf(a.der));
      out.field(d + 1, key, value + " (" + std::string(a.type) + ")");
    }
  }
}

namespace {

// The NIST names of the curves that have one (FIPS 186-4, appendix D).
const char* nistCurveName(const std::string& curveOid) {
  static const struct {
    const char* oid;
    const char* name;
  } kNames[] = {
      {"1.2.840.10045.3.1.1", "P-192"}, {"1.3.132.0.33", "P-224"}, {"1.2.840.10045.3.1.7", "P-256"},
      {"1.3.132.0.34", "P-384"},        {"1.3.132.0.35", "P-521"},
  };
  for (const auto& row : kNames)
    if (curveOid == row.oid) return row.name;
  // A null result means the curve has no entry in the table; the caller then leaves the line out.
  return nullptr;
}

// An INTEGER's content octets for the hex lines: the magnitude with a zero
// octet before a top bit that is set, as the INTEGER encodes it.
model::Bytes signedOctets(const model::Bytes& magnitude) {
  model::Bytes octets;
  // The extra octet keeps a positive number from reading as negative: C1 02 becomes 00 C1 02,
  // while 41 02 stays as it is. An empty magnitude becomes the single octet 00, which is how an
  // INTEGER encodes zero.
  if (magnitude.empty() || magnitude[0] & 0x80) octets.push_back(0);
  octets.insert(octets.end(), magnitude.begin(), magnitude.end());
  return octets;
}

// An INTEGER's content octets in hex lines: the model keeps them as the
// contract's hex text.
void appendIntegerLines(TextLayout& out, int d, const char* label, const model::Integer& n) {
  // The arithmetic holds for digits 0-9 and lower-case a-f; upper-case letters would give wrong
  // values.
  auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  model::Bytes octets;
  // Two digits make one octet: "1f" gives 1 << 4 | 15, which is 31. Writing the bound as i + 1 <
  // size avoids the unsigned wrap that size - 1 would have on an empty string.
  for (size_t i = 0; i + 1 < n.hex.size(); i += 2)
    octets.push_back(static_cast<uint8_t>(digit(n.hex[i]) << 4 | digit(n.hex[i + 1])));
  out.field(d, label, "");
  out.hexLines(d + 1, octets);
}

// The key as the kind shows it: an RSA key's modulus and exponent, an EC
// key's point with its curve, a DSA key's y with its domain parameters;
// the BIT STRING's octets otherwise.
void appendPublicKey(TextLayout& out, int d, const model::PublicKeyInfo& key,
                     const model::Fingerprints& fingerprints) {
  out.field(d, "public key", "");
  appendAlgorithm(out, d + 1, "algorithm", key.algorithm);
  out.field(d + 1, "type", key.type);
  if (!key.curve.empty()) out.field(d + 1, "curve", key.curve);
  out.field(d + 1, "bits", key.bits ? std::to_string(*key.bits) : "(unknown)");
  if (key.rsa) {
    // A 64-bit value needs at most 16 hex digits and the terminating zero, so 24 characters are
    // enough. An exponent of 65537 is printed as "65537 (0x10001)".
    char hex[24];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(key.rsa->exponent));
    out.field(d + 1, "Modulus", "");
    out.hexLines(d + 2, signedOctets(key.rsa->modulus));
    out.field(d + 1, "Exponent", std::to_string(key.rsa->exponent) + " (0x" + hex + ")");
  } else if (key.ec) {
    out.field(d + 1, "pub", "");
    out.hexLines(d + 2, key.ec->point);
    // The curve lines depend on the algorithm's parameters naming a curve; for an EC key with
    // other parameters the point is printed without them.
    if (const auto* curve = std::get_if<model::NamedCurveParameters>(&key.algorithm.parameters)) {
      out.field(d + 1, "ASN1 OID", key.ec->curve);
      if (const char* nist = nistCurveName(curve->curve.oid)) out.field(d + 1, "NIST CURVE", nist);
    }
  } else if (key.dsa) {
    // p, q and g are the algorithm's parameters, shown above.
    appendIntegerLines(out, d + 1, "pub", key.dsa->y);
  } else {
    out.field(d + 1, "key", "");
    out.hexLines(d + 2, key.publicKey);
  }
  // The pin is the base64 of the key's SHA-256 digest, whose 32 octets give 44 characters. It is
  // left out when no digest was computed.
  if (!fingerprints.spkiSha256.empty())
    out.field(d + 1, "SHA-256 pin",
              velt::base64Encode(fingerprints.spkiSha256.data(), fingerprints.spkiSha256.size()));
}

}  // namespace

void appendDeviations(TextLayout& out, int d, const std::vector<model::Deviation>& deviations) {
  // The callers below skip an empty list, so a document without deviations gets no such heading
  // from them; "(none)" serves a direct call with an empty list.
  out.field(d, "deviations", deviations.empty() ? "(none)" : std::to_string(deviations.size()));
  for (const model::Deviation& v : deviations) {
    std::string where = v.path.empty() ? "(the whole input)" : v.path;
    out.line(d + 1, std::string(v.code) + " at " + where + " (offset " + std::to_string(v.offset) + ")");
    std::string message = shown(v.message);
    // The count covers further occurrences beyond the one whose path and offset are printed.
    if (v.more) message += " (and " + std::to_string(v.more) + " more)";
    out.line(d + 2, message);
  }
}

namespace {

// Built from the error alone, apart from the object kind and the stage, because the decoded fields
// mean nothing when parsing failed. The stage is passed along with the code, since codeMeaning
// needs both to find the wording.
std::string rejectedText(const std::string& label, const Inspection& inspection) {
  const model::DecodeError& e = inspection.error;
  TextLayout out;
  out.line(0, label);
  // The dereference tests the first character, so a kind whose name is an empty string gets no
  // line.
  if (inspection.object != velt::files::PkiObject::kNone &&
      *velt::files::objectKind(inspection.object))
    out.field(1, "kind", velt::files::objectKind(inspection.object));
  out.field(1, "status", "rejected");
  out.field(1, "code", std::to_string(e.code) + " (" + codeMeaning(e.code, inspection.stage) + ")");
  if (!e.reason.empty()) out.field(1, "reason", e.reason + " (" + shown(e.message) + ")");
  out.field(1, "at", e.path.empty() ? "(the whole input)" : e.path);
  out.field(1, "offset", std::to_string(e.offset));
  if (e.line && e.column)
    out.field(1, "line", std::to_string(*e.line) + ", column " + std::to_string(*e.column));
  return out.take();
}

// A request's attributes: each value's text and type, a value of no string
// type as its hex (the extension request's is shown decoded after them).
void appendAttributes(TextLayout& out, int d, const model::Request& r) {
  out.field(d, "attributes", r.attributes.empty() ? "(none)" : std::to_string(r.attributes.size()));
  for (const model::DirectoryAttribute& a : r.attributes) {
    out.field(d + 1, oidText(a.type), "");
    for (const model::DirectoryAttributeValue& v : a.values) {
      // The value's offset counts from the start of the request's own DER, so the slice has to be
      // taken from r.der and not from the attribute.
      const model::Bytes der(r.der.begin() + v.der.offset, r.der.begin() + v.der.offset + v.der.size);
      out.line(d + 2, (v.text ? shown(*v.text) : fieldHex(der)) + " (" + std::string(v.type) + ")");
    }
  }
}

void appendFingerprints(TextLayout& out, const model::Fingerprints& fingerprints) {
  out.field(1, "fingerprints", "");
  out.field(2, "SHA-1", fieldHex(fingerprints.sha1));
  out.field(2, "SHA-256", fieldHex(fingerprints.sha256));
}

std::string requestText(const std::string& label, const Inspection& inspection) {
  const model::Request& r = inspection.request;
  TextLayout out;
  out.line(0, label);
  out.field(1, "kind", "csr");
  out.field(1, "version", std::to_string(r.version));
  appendName(out, 1, "subject", r.subject);
  appendPublicKey(out, 1, r.subjectPublicKeyInfo, inspection.fingerprints);
  appendAttributes(out, 1, r);
  // An absent optional means the request asked for no extensions and prints nothing, whereas a
  // present but empty list prints "(none)".
  if (r.extensions) {
    out.field(1, "requested extensions",
              r.extensions->empty() ? "(none)" : std::to_string(r.extensions->size()));
    for (size_t i = 0; i < r.extensions->size(); ++i)
      appendExtension(out, 2, i, (*r.extensions)[i]);
  }
  if (!r.deviations.empty()) appendDeviations(out, 1, r.deviations);
  appendAlgorithm(out, 1, "signature algorithm", r.signatureAlgorithm);
  out.field(1, "signature", "");
  out.hexLines(2, r.signatureValue);
  // Three outcomes are kept apart: an unset optional is "(not checked)", and a set one is "yes" or
  // "no". Testing the optional alone would show a failed check as valid.
  out.field(1, "signature valid",
            inspection.signatureValid ? (*inspection.signatureValid ? "yes" : "no")
                                      : "(not checked)");
  appendFingerprints(out, inspection.fingerprints);
  return out.take();
}

}  // namespace

std::string certificateText(const std::string& label, const Inspection& inspection) {
  // The order of these tests matters. A rejected inspection must leave first, because the later
  // layouts read decoded fields, and whatever passes all the tests is laid out as a certificate.
  if (!inspection.parsed) return rejectedText(label, inspection);
  if (inspection.object == velt::files::PkiObject::kCertificateRequest)
    return requestText(label, inspection);
  if (inspection.ocspResponse) return ocspResponseText(label, *inspection.ocspResponse);
  if (inspection.object == velt::files::PkiObject::kCrl)
    return crlText(label, inspection.crl, inspection.fingerprints);
  const model::Certificate& c = inspection.certificate;
  TextLayout out;
  out.line(0, label);
  const std::string kind = velt::files::kindOf(inspection);
  // The kind is printed just when it differs from a plain certificate, so the usual output stays
  // without the line.
  if (kind != "certificate") out.field(1, "kind", kind);
  if (const auto& entry = inspection.logEntry)
    out.field(1, "log entry", std::to_string(entry->index) + ", " + entry->typeName() + ", at " +
                                  std::to_string(entry->timestamp) + " ms");
  out.field(1, "version", std::to_string(c.version));
  out.field(1, "serial number", integerText(c.serialNumber));
  appendAlgorithm(out, 1, "signature algorithm", c.signatureAlgorithm);
  // The inner algorithm is optional in the model; its line appears when the inspection has set it.
  if (c.innerSignatureAlgorithm)
    appendAlgorithm(out, 1, "inner algorithm", *c.innerSignatureAlgorithm);
  appendName(out, 1, "issuer", c.issuer);
  out.field(1, "validity", "");
  out.field(2, "not before", utcText(c.notBefore));
  out.field(2, "not after", utcText(c.notAfter));
  appendName(out, 1, "subject", c.subject);
  appendPublicKey(out, 1, c.subjectPublicKeyInfo, inspection.fingerprints);
  if (c.issuerUniqueId) out.field(1, "issuer unique id", fieldHex(*c.issuerUniqueId));
  if (c.subjectUniqueId) out.field(1, "subject unique id", fieldHex(*c.subjectUniqueId));
  out.field(1, "extensions", c.extensions.empty() ? "(none)" : std::to_string(c.extensions.size()));
  // The position is passed along with the extension and counts from zero, as in the request
  // layout.
  for (size_t i = 0; i < c.extensions.size(); ++i) appendExtension(out, 2, i, c.extensions[i]);
  if (!c.deviations.empty()) appendDeviations(out, 1, c.deviations);
  out.field(1, "signature", "");
  out.hexLines(2, c.signatureValue);
  appendFingerprints(out, inspection.fingerprints);
  return out.take();
}

}  // namespace velt_tool
