#include "velt/certificate_text.h"

#include <type_traits>
#include <variant>

#include "inspect/value_text.h"
#include "velt/extension_text.h"
#include "velt/text_layout.h"

namespace velt_tool {
namespace {

namespace model = velt::inspect;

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
          const bool null = p.der.size() == 2 && p.der[0] == 0x05 && p.der[1] == 0x00;
          out.field(d, "parameters", null ? "NULL" : fieldHex(p.der));
        }
      },
      parameters);
}

void appendAlgorithm(TextLayout& out, int d, const char* label, const model::Algorithm& a) {
  out.field(d, label, oidText(a.oid, a.name));
  appendParameters(out, d + 1, a.parameters);
}

// Each attribute in encoding order: "CN: text (UTF8String)"; a value of no
// string type as "#hex (TYPE)"; the later attributes of a multi-valued RDN
// marked "+".
void appendName(TextLayout& out, int d, const char* label, const model::Name& name) {
  out.field(d, label, name.rdns.empty() ? "(empty)" : shown(name.rfc4514));
  for (const model::RelativeDistinguishedName& rdn : name.rdns) {
    for (size_t i = 0; i < rdn.size(); ++i) {
      const model::Attribute& a = rdn[i];
      const std::string key = (i ? "+ " : "") + (a.name.empty() ? a.oid : std::string(a.name));
      const std::string value =
          a.value ? shown(*a.value) : "#" + velt::inspect::hexText(name.octetsOf(a.der));
      out.field(d + 1, key, value + " (" + std::string(a.type) + ")");
    }
  }
}

void appendPublicKey(TextLayout& out, int d, const model::PublicKeyInfo& key) {
  out.field(d, "public key", "");
  appendAlgorithm(out, d + 1, "algorithm", key.algorithm);
  if (!key.curve.empty()) out.field(d + 1, "curve", key.curve);
  out.field(d + 1, "bits", key.bits ? std::to_string(*key.bits) : "(unknown)");
  out.field(d + 1, "key", "");
  out.hexLines(d + 2, key.publicKey);
}

std::string rejectedText(const std::string& label, const Inspection& inspection) {
  const model::DecodeError& e = inspection.error;
  TextLayout out;
  out.line(0, label);
  out.field(1, "status", "rejected");
  out.field(1, "code", std::to_string(e.code) + " (" + shown(e.message) + ")");
  out.field(1, "at", e.path.empty() ? "(the whole input)" : e.path);
  out.field(1, "offset", std::to_string(e.offset));
  return out.text();
}

}  // namespace

std::string certificateText(const std::string& label, const Inspection& inspection) {
  if (!inspection.parsed) return rejectedText(label, inspection);
  const model::Certificate& c = inspection.certificate;
  TextLayout out;
  out.line(0, label);
  out.field(1, "version", std::to_string(c.version));
  out.field(1, "serial number", integerText(c.serialNumber));
  appendAlgorithm(out, 1, "signature algorithm", c.signatureAlgorithm);
  if (c.innerSignatureAlgorithm)
    appendAlgorithm(out, 1, "inner algorithm", *c.innerSignatureAlgorithm);
  appendName(out, 1, "issuer", c.issuer);
  out.field(1, "validity", "");
  out.field(2, "not before", utcText(c.notBefore));
  out.field(2, "not after", utcText(c.notAfter));
  appendName(out, 1, "subject", c.subject);
  appendPublicKey(out, 1, c.subjectPublicKeyInfo);
  if (c.issuerUniqueId) out.field(1, "issuer unique id", fieldHex(*c.issuerUniqueId));
  if (c.subjectUniqueId) out.field(1, "subject unique id", fieldHex(*c.subjectUniqueId));
  out.field(1, "extensions", c.extensions.empty() ? "(none)" : std::to_string(c.extensions.size()));
  for (size_t i = 0; i < c.extensions.size(); ++i) appendExtension(out, 2, i, c.extensions[i]);
  out.field(1, "signature", "");
  out.hexLines(2, c.signatureValue);
  out.field(1, "fingerprints", "");
  out.field(2, "SHA-1", fieldHex(inspection.fingerprints.sha1));
  out.field(2, "SHA-256", fieldHex(inspection.fingerprints.sha256));
  return out.text();
}

}  // namespace velt_tool
