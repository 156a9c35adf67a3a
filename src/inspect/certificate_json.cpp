/*
 * Writes a parsed certificate as JSON by pushing keys and values into one JsonWriter, the state
 * these functions share. writeCertificateMembers drives the work and hands each part of the model
 * to a smaller writer, down to single OIDs, integers and times. A writer that opens an object or
 * array closes it again, so calls nest as the document does, and a caller has to set the key
 * before it calls. Some absent values come out as null, so that their key stays in the output,
 * while others, such as the unique IDs and the details of a decode error, are left out with their
 * key.
 */
#include "inspect/certificate_json.h"

#include <type_traits>

#include "inspect/extension_json.h"
#include "inspect/value_text.h"
#include "runtime/base64.h"

namespace velt::inspect {

// Emptiness stands for absence: an OID that has no known name carries an empty name in the model
// and comes out as null, so "" is not written from here.
void writeStringOrNull(JsonWriter& json, std::string_view text) {
  if (text.empty())
    json.null();
  else
    json.string(text);
}

void writeHex(JsonWriter& json, const Bytes& octets) { json.hex(octets.data(), octets.size()); }
void writeHex(JsonWriter& json, const uint8_t* octets, size_t n) { json.hex(octets, n); }

void writeNamedOid(JsonWriter& json, const NamedOid& oid) {
  json.beginObject();
  json.key("oid").string(oid.oid);
  json.key("name");
  writeStringOrNull(json, oid.name);
  json.endObject();
}

void writeInteger(JsonWriter& json, const Integer& integer) {
  json.beginObject();
  json.key("hex").string(integer.hex);
  // decimal() may give no text. The key is written all the same, with null, and hex carries the
  // value in either case.
  const std::optional<std::string> decimal = integer.decimal();
  json.key("decimal");
  if (decimal)
    json.string(*decimal);
  else
    json.null();
  json.endObject();
}

void writeTime(JsonWriter& json, const Time& time) {
  if (!timeInContract(time)) {
    json.null();  // beyond the four-digit years: a time-range deviation gives its text
    return;
  }
  // Written on the stack: a time makes no string of its own.
  char room[timeTextRoom(0) + 32];
  // The limit of 32 has to stay in step with the + 32 in the size of room, because writeTimeText
  // is not told how large the buffer is. A fraction of 32 characters still goes through the
  // buffer; one of 33 takes timeText, which builds a string. The result of writeTimeText is used
  // as the length of the text.
  if (time.fraction.size() <= 32)
    json.string(std::string_view(room, writeTimeText(time.unixSeconds, time.fraction, room)));
  else
    json.string(timeText(time));
}

void writeAlgorithm(JsonWriter& json, const Algorithm& algorithm) {
  json.beginObject();
  json.key("oid").string(algorithm.oid);
  json.key("name");
  writeStringOrNull(json, algorithm.name);
  json.key("parameters");
  // The branches are chosen at compile time, as each alternative has members the others lack. The
  // last branch takes whatever type is not named above it and needs a der member: a new
  // alternative without one does not compile, and one that has it is written as plain hex until it
  // gets a branch of its own.
  std::visit(
      [&json](const auto& p) {
        using T = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          json.null();
        } else if constexpr (std::is_same_v<T, PssParameters>) {
          json.beginObject();
          json.key("hashAlgorithm");
          writeNamedOid(json, p.hashAlgorithm);
          json.key("maskGenAlgorithm");
          writeNamedOid(json, p.maskGenAlgorithm);
          json.key("maskGenHashAlgorithm");
          writeNamedOid(json, p.maskGenHashAlgorithm);
          json.key("saltLength").number(p.saltLength);
          json.key("trailerField").number(p.trailerField);
          json.endObject();
        } else if constexpr (std::is_same_v<T, DsaParameters>) {
          json.beginObject();
          json.key("p");
          writeInteger(json, p.p);
          json.key("q");
          writeInteger(json, p.q);
          json.key("g");
          writeInteger(json, p.g);
          json.endObject();
        } else if constexpr (std::is_same_v<T, NamedCurveParameters>) {
          json.beginObject();
          json.key("namedCurve");
          writeNamedOid(json, p.curve);
          json.endObject();
        } else {
          json.beginObject();
          json.key("der");
          writeHex(json, p.der);
          json.endObject();
        }
      },
      algorithm.parameters);
  json.endObject();
}

// The rdn has to come from this same name: its attributes hold no octets themselves, only an
// offset and a size into name.der. An attribute with offset 11 and size 9 is written as the 18 hex
// digits of octets 11 to 19.
void writeRelativeDistinguishedName(JsonWriter& json, const Name& name,
                                    const RelativeDistinguishedName& rdn) {
  json.beginArray();
  for (const Attribute& attribute : rdn) {
    json.beginObject();
    json.key("oid").string(attribute.oid);
    json.key("name");
    writeStringOrNull(json, attribute.name);
    json.key("type").string(attribute.type);
    json.key("value");
    // An attribute may have no text form. Its value is then null, and type and der still tell a
    // reader what was there.
    if (attribute.value)
      json.string(*attribute.value);
    else
      json.null();
    json.key("der");
    writeHex(json, name.der.data() + attribute.der.offset, attribute.der.size);
    json.endObject();
  }
  json.endArray();
}

void writeName(JsonWriter& json, const Name& name) {
  json.beginObject();
  json.key("rfc4514").string(name.rfc4514);
  // The same name in parts, beside its one-line text. A name without RDNs gives an empty array,
  // not null.
  json.key("rdns").beginArray();
  for (const RelativeDistinguishedName& rdn : name.rdns)
    writeRelativeDistinguishedName(json, name, rdn);
  json.endArray();
  json.endObject();
}

void writeDecodeError(JsonWriter& json, const DecodeError& error) {
  json.beginObject();
  json.key("code").number(int64_t{error.code});
  // The reason and its detail, each only when set.
  if (!error.reason.empty()) json.key("reason").string(error.reason);
  // needed, line and column are tested for presence and not for their value, so a needed of 0 is
  // still written. The texts around them count as unset when they are empty.
  if (error.needed) json.key("needed").number(*error.needed);
  if (!error.component.empty()) json.key("component").string(error.component);
  if (!error.expected.empty()) json.key("expected").string(error.expected);
  if (!error.found.empty()) json.key("found").string(error.found);
  if (error.line) json.key("line").number(*error.line);
  if (error.column) json.key("column").number(*error.column);
  json.key("message").string(error.message);
  json.key("path").string(error.path);
  json.key("offset").number(error.offset);
  json.endObject();
}

void writeDeviations(JsonWriter& json, const std::vector<Deviation>& deviations) {
  // With no deviations the result is an empty array, so a reader can loop over it without a test
  // for null.
  json.beginArray();
  for (const Deviation& d : deviations) {
    json.beginObject();
    json.key("code").string(d.code);
    json.key("path").string(d.path);
    json.key("offset").number(d.offset);
    json.key("message").string(d.message);
    if (d.more) json.key("more").number(int64_t{d.more});
    json.endObject();
  }
  json.endArray();
}

namespace {

void writeIntegerOrNull(JsonWriter& json, const std::optional<Integer>& integer) {
  if (integer)
    writeInteger(json, *integer);
  else
    json.null();
}

// The key's kind and its decoded form (null for the other kinds, and for
// a key whose octets do not hold its kind's encoding), with its pin.
void writePublicKeyMembers(JsonWriter& json, const PublicKeyInfo& key,
                           const Fingerprints* fingerprints) {
  json.key("type").string(key.type);
  // The keys rsa, ec and dsa are written for every key, whatever its type, so a reader can look
  // one up without first asking which kind it has.
  json.key("rsa");
  if (key.rsa) {
    json.beginObject();
    json.key("modulus");
    writeHex(json, key.rsa->modulus);
    json.key("exponent").number(key.rsa->exponent);
    json.endObject();
  } else {
    json.null();
  }
  json.key("ec");
  if (key.ec) {
    json.beginObject();
    json.key("curve");
    writeStringOrNull(json, key.ec->curve);
    json.key("point");
    writeHex(json, key.ec->point);
    json.endObject();
  } else {
    json.null();
  }
  json.key("dsa");
  if (key.dsa) {
    // A DSA key can come without its domain parameters. p, q and g are then null, while y, which
    // belongs to the key itself, is still written.
    const std::optional<DsaParameters>& parameters = key.dsa->parameters;
    json.beginObject();
    json.key("p");
    // Both arms of the conditional need one common type, so the present value is wrapped in an
    // optional, which copies the integer.
    writeIntegerOrNull(json, parameters ? std::optional<Integer>(parameters->p) : std::nullopt);
    json.key("q");
    writeIntegerOrNull(json, parameters ? std::optional<Integer>(parameters->q) : std::nullopt);
    json.key("g");
    writeIntegerOrNull(json, parameters ? std::optional<Integer>(parameters->g) : std::nullopt);
    json.key("y");
    writeInteger(json, key.dsa->y);
    json.endObject();
  } else {
    json.null();
  }
  json.key("sha256Pin");
  // The pin is base64, unlike the certificate's fingerprints, which are hex. It is null both when
  // the caller passes no fingerprints and when the key's digest was left empty.
  if (!fingerprints || fingerprints->spkiSha256.empty())
    json.null();
  else
    json.string(base64Encode(fingerprints->spkiSha256.data(), fingerprints->spkiSha256.size()));
}

void writeExtension(JsonWriter& json, const Extension& extension) {
  json.beginObject();
  json.key("oid").string(extension.oid);
  json.key("name");
  writeStringOrNull(json, extension.name);
  json.key("critical").boolean(extension.critical);
  // The raw octets are written in every case, so a value that is unknown or did not decode can
  // still be read from the output.
  json.key("der");
  writeHex(json, extension.der);
  // No value member for an extension the inspection does not know, nor for
  // a known one whose value did not decode (then the error member says why).
  if (!std::holds_alternative<std::monostate>(extension.value)) {
    json.key("value");
    writeExtensionValue(json, extension.value);
  }
  if (extension.error) json.key("error").string(*extension.error);
  json.endObject();
}

}  // namespace

void writePublicKeyInfo(JsonWriter& json, const PublicKeyInfo& key,
                        const Fingerprints* fingerprints) {
  json.beginObject();
  json.key("algorithm");
  writeAlgorithm(json, key.algorithm);
  json.key("bits");
  // bits is tested for presence: a key whose size was not determined gives null rather than 0.
  if (key.bits)
    json.number(int64_t{*key.bits});
  else
    json.null();
  json.key("curve");
  writeStringOrNull(json, key.curve);
  json.key("publicKey");
  writeHex(json, key.publicKey);
  // Adds type, rsa, ec, dsa and sha256Pin to the object still open here, so the call has to stay
  // before endObject.
  writePublicKeyMembers(json, key, fingerprints);
  json.endObject();
}

void writeExtensions(JsonWriter& json, const std::vector<Extension>& extensions) {
  json.beginArray();
  for (const Extension& extension : extensions) writeExtension(json, extension);
  json.endArray();
}

// The third digest, spkiSha256, is not written here: it belongs to the key and appears as
// sha256Pin in writePublicKeyMembers.
void writeFingerprints(JsonWriter& json, const Fingerprints& fingerprints) {
  json.beginObject();
  json.key("sha1");
  writeHex(json, fingerprints.sha1);
  json.key("sha256");
  writeHex(json, fingerprints.sha256);
  json.endObject();
}

// The OID alone decides. Whether the extension is marked critical, or its value decoded, makes no
// difference, and the search ends at the first match.
const char* certificateKind(const Certificate& certificate) {
  constexpr std::string_view kPoison = "1.3.6.1.4.1.11129.2.4.3";
  for (const Extension& extension : certificate.extensions)
    if (extension.oid == kPoison) return "precertificate";
  return "certificate";
}

// The room asked for follows from the size of der: a certificate of 1,200 octets gets 5 * 1,200 +
// 1,024 = 7,024 characters, where about 5,400 are expected. The fixed part covers small
// certificates, in which the member names weigh more than the hex.
void writeCertificateMembers(JsonWriter& json, const Certificate& certificate,
                             const Fingerprints* fingerprints) {
  // The document is some four and a half characters an octet of the
  // certificate (the hex of its keys, signatures and values, the names
  // twice over, the members' names): its room is made once rather than
  // doubled a dozen times.
  json.reserve(5 * certificate.der.size() + 1024);
  json.key("kind").string(certificateKind(certificate));
  json.key("version").number(int64_t{certificate.version});
  json.key("serialNumber");
  writeInteger(json, certificate.serialNumber);
  json.key("signatureAlgorithm");
  writeAlgorithm(json, certificate.signatureAlgorithm);
  if (certificate.innerSignatureAlgorithm) {
    json.key("innerSignatureAlgorithm");
    writeAlgorithm(json, *certificate.innerSignatureAlgorithm);
  }
  json.key("signatureValue");
  writeHex(json, certificate.signatureValue);
  json.key("issuer");
  writeName(json, certificate.issuer);
  json.key("subject");
  writeName(json, certificate.subject);
  json.key("validity").beginObject();
  json.key("notBefore");
  writeTime(json, certificate.notBefore);
  json.key("notAfter");
  writeTime(json, certificate.notAfter);
  json.endObject();
  json.key("subjectPublicKeyInfo");
  writePublicKeyInfo(json, certificate.subjectPublicKeyInfo, fingerprints);
  // Unlike the null members above, an absent unique ID leaves no key at all.
  if (certificate.issuerUniqueId) {
    json.key("issuerUniqueID");
    writeHex(json, *certificate.issuerUniqueId);
  }
  if (certificate.subjectUniqueId) {
    json.key("subjectUniqueID");
    writeHex(json, *certificate.subjectUniqueId);
  }
  json.key("extensions");
  writeExtensions(json, certificate.extensions);
  json.key("deviations");
  writeDeviations(json, certificate.deviations);
  // Fingerprints are the last member, so returning here leaves a complete set of members and the
  // caller closes its object the same way in both cases. A member added below this line would be
  // lost whenever no fingerprints are passed.
  if (!fingerprints) return;
  json.key("fingerprints");
  writeFingerprints(json, *fingerprints);
}

}  // namespace velt::inspect
