/*
 * Builds the nested dicts and lists of one certificate from the top down: certificateDict makes a
 * dict per member through the smaller builders, and these end in a few leaf helpers for hex, text,
 * integers and times. The builders here copy what they show into new Python objects, so their
 * results do not depend on the held model staying alive. An absent value is shown in one of two
 * ways, and readers of the dict can tell them apart: some keys stay with None, others are left
 * out. Everything here makes Python objects, so the GIL must be held.
 */
#include "model_dict.h"

#include <type_traits>
#include <variant>

#include "inspect/certificate_json.h"
#include "inspect/value_text.h"
#include "runtime/base64.h"

namespace py = pybind11;

namespace velt_python {

using model::Bytes;

py::str hexOf(const uint8_t* octets, size_t n) { return textOf(velt::inspect::hexText(octets, n)); }
py::str hexOf(const Bytes& octets) { return hexOf(octets.data(), octets.size()); }

// An identifier without a name keeps its "name" key, with None in place of the empty text.
py::dict namedOidDict(const model::NamedOid& oid) {
  py::dict out;
  out["oid"] = textOf(oid.oid);
  out["name"] = textOrNone(oid.name);
  return out;
}

py::dict integerDict(const model::Integer& integer) {
  py::dict out;
  out["hex"] = textOf(integer.hex);
  const std::optional<std::string> decimal = integer.decimal();
  // The cast gives both arms of the conditional the type py::object. Without a decimal form the
  // key stays with None, and "hex" still carries the number.
  out["decimal"] = decimal ? py::object(textOf(*decimal)) : py::none();
  return out;
}

// The range is tested before any text is made, so timeText is called only for times the contract
// can write.
py::object contractTime(const model::Time& time) {
  if (!velt::inspect::timeInContract(time)) return py::none();
  return textOf(velt::inspect::timeText(time));
}

py::dict algorithmDict(const model::Algorithm& algorithm) {
  py::dict out;
  out["oid"] = textOf(algorithm.oid);
  out["name"] = textOrNone(algorithm.name);
  out["parameters"] = algorithmParametersDict(algorithm.parameters);
  return out;
}

// name must be the Name that rdn belongs to: an attribute holds only a range into name.der, not
// octets of its own. With offset 4 and size 11, "der" shows octets 4 to 14 of name.der.
py::list rdnList(const model::Name& name, const model::RelativeDistinguishedName& rdn) {
  py::list attributes;
  for (const model::Attribute& attribute : rdn) {
    py::dict member;
    member["oid"] = textOf(attribute.oid);
    member["name"] = textOrNone(attribute.name);
    member["type"] = textOf(attribute.type);
    // A value without a text form gives None; the octets in "der" are there either way.
    member["value"] = attribute.value ? py::object(textOf(*attribute.value)) : py::none();
    member["der"] = hexOf(name.der.data() + attribute.der.offset, attribute.der.size);
    attributes.append(std::move(member));
  }
  return attributes;
}

py::dict nameDict(const model::Name& name) {
  py::dict out;
  out["rfc4514"] = textOf(name.rfc4514);
  py::list rdns;
  // Each RDN becomes a list of its own, so attributes that share one stay together: a name of two
  // RDNs, the second with two attributes, gives lists of lengths 1 and 2.
  for (const model::RelativeDistinguishedName& rdn : name.rdns) rdns.append(rdnList(name, rdn));
  out["rdns"] = std::move(rdns);
  return out;
}

namespace {

py::object integerOrNone(const std::optional<model::Integer>& integer) {
  return integer ? py::object(integerDict(*integer)) : py::none();
}

// The digests come in from the holder because the pin is made from one already taken, not computed
// here. "rsa", "ec" and "dsa" are all set, with None for the kinds the key is not.
py::dict publicKeyDict(const model::PublicKeyInfo& key, const model::Fingerprints& fingerprints) {
  py::dict out;
  out["algorithm"] = algorithmDict(key.algorithm);
  out["bits"] = key.bits ? py::object(py::int_(*key.bits)) : py::none();
  out["curve"] = textOrNone(key.curve);
  out["publicKey"] = hexOf(key.publicKey);
  out["type"] = textOf(key.type);
  out["rsa"] = rsaKeyDict(key);
  out["ec"] = ecKeyDict(key);
  out["dsa"] = dsaKeyDict(key);
  // The pin is the SHA-256 of the key's SPKI in base64, unlike the certificate's fingerprints,
  // which are hex. An empty digest gives None rather than an empty text.
  if (fingerprints.spkiSha256.empty())
    out["sha256Pin"] = py::none();
  else
    out["sha256Pin"] = textOf(
        velt::base64Encode(fingerprints.spkiSha256.data(), fingerprints.spkiSha256.size()));
  return out;
}

py::dict extensionDict(const model::Extension& extension) {
  py::dict out;
  out["oid"] = textOf(extension.oid);
  out["name"] = textOrNone(extension.name);
  out["critical"] = py::bool_(extension.critical);
  out["der"] = hexOf(extension.der);
  // An extension whose value was not decoded has no "value" key at all; "der" above still shows
  // its octets. The error below is tested on its own, not as the other arm of this check.
  if (!std::holds_alternative<std::monostate>(extension.value))
    out["value"] = extensionValueDict(extension.value);
  if (extension.error) out["error"] = textOf(*extension.error);
  return out;
}

py::list deviationsList(const std::vector<model::Deviation>& deviations) {
  py::list out;
  for (const model::Deviation& d : deviations) {
    py::dict member;
    member["code"] = textOf(d.code);
    member["path"] = textOf(d.path);
    member["offset"] = py::int_(d.offset);
    member["message"] = textOf(d.message);
    // A count of zero is left out, so a missing "more" means zero.
    if (d.more) member["more"] = py::int_(d.more);
    out.append(std::move(member));
  }
  return out;
}

}  // namespace

py::object algorithmParametersDict(const model::AlgorithmParameters& parameters) {
  // The lambda names its return type because its branches return different Python types. The last
  // branch takes every alternative not named before it and needs a der member: a new alternative
  // without one fails to compile, and one with it is shown as raw octets until it gets a branch.
  return std::visit(
      [](const auto& p) -> py::object {
        using T = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return py::none();
        } else if constexpr (std::is_same_v<T, model::PssParameters>) {
          py::dict out;
          out["hashAlgorithm"] = namedOidDict(p.hashAlgorithm);
          out["maskGenAlgorithm"] = namedOidDict(p.maskGenAlgorithm);
          out["maskGenHashAlgorithm"] = namedOidDict(p.maskGenHashAlgorithm);
          out["saltLength"] = py::int_(p.saltLength);
          out["trailerField"] = py::int_(p.trailerField);
          return std::move(out);
        } else if constexpr (std::is_same_v<T, model::DsaParameters>) {
          py::dict out;
          out["p"] = integerDict(p.p);
          out["q"] = integerDict(p.q);
          out["g"] = integerDict(p.g);
          return std::move(out);
        } else if constexpr (std::is_same_v<T, model::NamedCurveParameters>) {
          py::dict out;
          out["namedCurve"] = namedOidDict(p.curve);
          return std::move(out);
        } else {
          py::dict out;
          out["der"] = hexOf(p.der);
          return std::move(out);
        }
      },
      parameters);
}

// The modulus is given as hex text but the exponent as a Python int.
py::object rsaKeyDict(const model::PublicKeyInfo& key) {
  if (!key.rsa) return py::none();
  py::dict out;
  out["modulus"] = hexOf(key.rsa->modulus);
  out["exponent"] = py::int_(key.rsa->exponent);
  return std::move(out);
}

py::object ecKeyDict(const model::PublicKeyInfo& key) {
  if (!key.ec) return py::none();
  py::dict out;
  out["curve"] = textOrNone(key.ec->curve);
  out["point"] = hexOf(key.ec->point);
  return std::move(out);
}

py::object dsaKeyDict(const model::PublicKeyInfo& key) {
  if (!key.dsa) return py::none();
  // The domain parameters can be missing while y is present. Then "p", "q" and "g" stay as keys
  // with None and "y" is still given.
  const std::optional<model::DsaParameters>& parameters = key.dsa->parameters;
  py::dict out;
  out["p"] = integerOrNone(parameters ? std::optional<model::Integer>(parameters->p) : std::nullopt);
  out["q"] = integerOrNone(parameters ? std::optional<model::Integer>(parameters->q) : std::nullopt);
  out["g"] = integerOrNone(parameters ? std::optional<model::Integer>(parameters->g) : std::nullopt);
  out["y"] = integerDict(key.dsa->y);
  return std::move(out);
}

py::dict certificateDict(const HeldCertificate& held) {
  const model::Certificate& c = held.certificate;
  py::dict out;
  out["kind"] = textOf(velt::inspect::certificateKind(c));
  out["version"] = py::int_(c.version);
  out["serialNumber"] = integerDict(c.serialNumber);
  out["signatureAlgorithm"] = algorithmDict(c.signatureAlgorithm);
  // Optional fields of the certificate itself, here and at the unique identifiers below, add no
  // key when absent.
  if (c.innerSignatureAlgorithm) out["innerSignatureAlgorithm"] = algorithmDict(*c.innerSignatureAlgorithm);
  out["signatureValue"] = hexOf(c.signatureValue);
  out["issuer"] = nameDict(c.issuer);
  out["subject"] = nameDict(c.subject);
  py::dict validity;
  validity["notBefore"] = contractTime(c.notBefore);
  validity["notAfter"] = contractTime(c.notAfter);
  out["validity"] = std::move(validity);
  // This is the first use of the digests, which are taken now if the inspection did not take them;
  // the calls further down reuse them.
  out["subjectPublicKeyInfo"] = publicKeyDict(c.subjectPublicKeyInfo, held.fingerprints());
  if (c.issuerUniqueId) out["issuerUniqueID"] = hexOf(*c.issuerUniqueId);
  if (c.subjectUniqueId) out["subjectUniqueID"] = hexOf(*c.subjectUniqueId);
  py::list extensions;
  for (const model::Extension& extension : c.extensions) extensions.append(extensionDict(extension));
  out["extensions"] = std::move(extensions);
  out["deviations"] = deviationsList(c.deviations);
  py::dict fingerprints;
  fingerprints["sha1"] = hexOf(held.fingerprints().sha1);
  fingerprints["sha256"] = hexOf(held.fingerprints().sha256);
  out["fingerprints"] = std::move(fingerprints);
  // Only a certificate read from a log's response has this member.
  if (held.logEntry) {
    py::dict entry;
    entry["index"] = py::int_(held.logEntry->index);
    entry["timestamp"] = py::int_(held.logEntry->timestamp);
    entry["type"] = textOf(held.logEntry->typeName());
    out["logEntry"] = std::move(entry);
  }
  return out;
}

}  // namespace velt_python
