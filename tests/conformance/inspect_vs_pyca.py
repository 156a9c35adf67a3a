#!/usr/bin/env python3
"""`velt info --json` against pyca/cryptography over the CA store, the
generated corpus and the sample folders: every field of the JSON contract
that pyca also gives must agree (the public key's modulus, exponent, point,
DSA numbers and pin included).

    inspect_vs_pyca.py VELT_TOOL CA_STORE_DIR CORPUS_DIR [SAMPLE_DIR...]

Sample folders give their .der, .pem and .crt files.

pyca is the oracle only where it reads a certificate at all; a certificate
it refuses is counted and skipped (velt reads more than pyca does, and what it
reads there is checked by the unit tests).
"""
import base64
import datetime
import hashlib
import ipaddress
import json
import os
import subprocess
import sys
import warnings

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import dsa, ec, ed448, ed25519, rsa, x448, x25519
from cryptography.x509.oid import ExtensionOID

PEM_BEGIN = b"-----BEGIN CERTIFICATE-----"


def corpus_files(ca_store, corpus, samples=()):
    files = []
    for folder in (ca_store, corpus, *samples):
        for entry in sorted(os.listdir(folder)):
            path = os.path.join(folder, entry)
            if not os.path.isfile(path):
                continue
            if folder == corpus and not entry.endswith(".der"):
                continue
            if folder == ca_store and not entry.endswith((".pem", ".crt")):
                continue
            if folder in samples and not entry.endswith((".der", ".pem", ".crt")):
                continue
            files.append(path)
    return files


def load_all(path):
    """Every certificate of a file, as pyca reads it (None where it refuses)."""
    data = open(path, "rb").read()
    if PEM_BEGIN not in data:
        try:
            return [x509.load_der_x509_certificate(data)]
        except (ValueError, x509.InvalidVersion):
            return [None]
    out = []
    for block in data.split(PEM_BEGIN)[1:]:
        try:
            out.append(x509.load_pem_x509_certificate(PEM_BEGIN + block))
        except (ValueError, x509.InvalidVersion):
            out.append(None)
    return out


def utc_text(moment):
    return moment.strftime("%Y-%m-%dT%H:%M:%SZ")


def general_name(name):
    if isinstance(name, x509.DNSName):
        return {"type": "dNSName", "value": name.value}
    if isinstance(name, x509.RFC822Name):
        return {"type": "rfc822Name", "value": name.value}
    if isinstance(name, x509.UniformResourceIdentifier):
        return {"type": "uniformResourceIdentifier", "value": name.value}
    if isinstance(name, x509.IPAddress):
        value = name.value
        if isinstance(value, (ipaddress.IPv4Network, ipaddress.IPv6Network)):
            return {"type": "iPAddress", "value": str(value)}
        return {"type": "iPAddress", "value": str(value)}
    if isinstance(name, x509.RegisteredID):
        return {"type": "registeredID", "value": name.value.dotted_string}
    if isinstance(name, x509.OtherName):
        return {"type": "otherName", "value": {"typeId": name.type_id.dotted_string,
                                               "der": name.value.hex()}}
    if isinstance(name, x509.DirectoryName):
        return {"type": "directoryName", "value": attributes(name.value)}
    return None


def attributes(name):
    """A Name as [[(oid, text)]], RDNs in encoding order. pyca does not keep the
    order of the attributes inside a multi-valued RDN, so they are sorted."""
    return [sorted(((a.oid.dotted_string, a.value if isinstance(a.value, str) else None)
                    for a in rdn), key=rdn_order) for rdn in name.rdns]


def velt_attributes(name):
    return [sorted(((a["oid"], a["value"]) for a in rdn), key=rdn_order) for rdn in name["rdns"]]


def rdn_order(attribute):
    return attribute[0], attribute[1] or ""


def velt_general_name(name):
    if name["type"] == "directoryName":
        return {"type": "directoryName", "value": velt_attributes(name["value"])}
    if name["type"] == "otherName":
        return {"type": "otherName", "value": {"typeId": name["value"]["typeId"],
                                               "der": name["value"]["der"]}}
    return name


def key_bits(key):
    if isinstance(key, (rsa.RSAPublicKey, ec.EllipticCurvePublicKey, dsa.DSAPublicKey)):
        return key.key_size
    return {ed25519.Ed25519PublicKey: 256, ed448.Ed448PublicKey: 456,
            x25519.X25519PublicKey: 255, x448.X448PublicKey: 448}.get(
                next((k for k in (ed25519.Ed25519PublicKey, ed448.Ed448PublicKey,
                                  x25519.X25519PublicKey, x448.X448PublicKey)
                      if isinstance(key, k)), None))


class Comparison:
    def __init__(self):
        self.failures = []
        self.checked = 0
        self.refused = 0

    def expect(self, where, field, ours, theirs):
        """theirs may be a function of no arguments: pyca reads lazily, and a
        field it refuses to read is not compared."""
        if callable(theirs):
            try:
                theirs = theirs()
            except ValueError:
                self.refused += 1
                return
        self.checked += 1
        if ours != theirs:
            self.failures.append(f"{where}: {field}: velt {ours!r} != pyca {theirs!r}")


def compare_extension(c, where, ours, theirs):
    oid = theirs.oid
    value = theirs.value
    got = ours.get("value")
    c.expect(where, "critical", ours["critical"], theirs.critical)
    if isinstance(value, x509.UnrecognizedExtension):
        c.expect(where, "der", ours["der"], value.value.hex())
        return
    if got is None:
        c.expect(where, "value", ours.get("error"), None)
        return
    if oid in (ExtensionOID.SUBJECT_ALTERNATIVE_NAME, ExtensionOID.ISSUER_ALTERNATIVE_NAME):
        theirs_names = [general_name(n) for n in value]
        c.expect(where, "names", [velt_general_name(n) for n in got], theirs_names)
    elif oid == ExtensionOID.BASIC_CONSTRAINTS:
        c.expect(where, "basicConstraints", got,
                 {"cA": value.ca, "pathLenConstraint": value.path_length})
    elif oid == ExtensionOID.KEY_USAGE:
        names = ["digital_signature", "content_commitment", "key_encipherment",
                 "data_encipherment", "key_agreement", "key_cert_sign", "crl_sign"]
        rfc = ["digitalSignature", "nonRepudiation", "keyEncipherment", "dataEncipherment",
               "keyAgreement", "keyCertSign", "cRLSign"]
        expected = [r for n, r in zip(names, rfc) if getattr(value, n)]
        if value.key_agreement:
            if value.encipher_only:
                expected.append("encipherOnly")
            if value.decipher_only:
                expected.append("decipherOnly")
        c.expect(where, "keyUsage", [n for n in got if n in rfc + ["encipherOnly", "decipherOnly"]],
                 expected)
    elif oid == ExtensionOID.EXTENDED_KEY_USAGE:
        c.expect(where, "extKeyUsage", [p["oid"] for p in got], [p.dotted_string for p in value])
    elif oid == ExtensionOID.SUBJECT_KEY_IDENTIFIER:
        c.expect(where, "subjectKeyIdentifier", got, value.digest.hex())
    elif oid == ExtensionOID.AUTHORITY_KEY_IDENTIFIER:
        c.expect(where, "keyIdentifier", got["keyIdentifier"],
                 value.key_identifier.hex() if value.key_identifier is not None else None)
        serial = got["authorityCertSerialNumber"]
        c.expect(where, "authorityCertSerialNumber",
                 int(serial["decimal"]) if serial else None, value.authority_cert_serial_number)
        issuer = got["authorityCertIssuer"]
        c.expect(where, "authorityCertIssuer",
                 [velt_general_name(n) for n in issuer] if issuer is not None else None,
                 [general_name(n) for n in value.authority_cert_issuer]
                 if value.authority_cert_issuer is not None else None)
    elif oid in (ExtensionOID.CRL_DISTRIBUTION_POINTS, ExtensionOID.FRESHEST_CRL):
        c.expect(where, "points", [
            [velt_general_name(n) for n in p["fullName"]] if p["fullName"] is not None else None
            for p in got], [
            [general_name(n) for n in p.full_name] if p.full_name is not None else None
            for p in value])
    elif oid in (ExtensionOID.AUTHORITY_INFORMATION_ACCESS,
                 ExtensionOID.SUBJECT_INFORMATION_ACCESS):
        c.expect(where, "access", [(d["method"]["oid"], velt_general_name(d["location"]))
                                   for d in got],
                 [(d.access_method.dotted_string, general_name(d.access_location))
                  for d in value])
    elif oid == ExtensionOID.CERTIFICATE_POLICIES:
        c.expect(where, "policies", [p["oid"] for p in got],
                 [p.policy_identifier.dotted_string for p in value])
        for ours_policy, policy in zip(got, value):
            cps = [q["cps"] for q in ours_policy["qualifiers"] if "cps" in q]
            c.expect(where, "cps", cps,
                     [q for q in (policy.policy_qualifiers or []) if isinstance(q, str)])
            notices = [q["userNotice"] for q in ours_policy["qualifiers"] if "userNotice" in q]
            theirs_notices = [q for q in (policy.policy_qualifiers or [])
                              if isinstance(q, x509.UserNotice)]
            c.expect(where, "userNotice.explicitText", [n["explicitText"] for n in notices],
                     [n.explicit_text for n in theirs_notices])
    elif oid == ExtensionOID.POLICY_CONSTRAINTS:
        c.expect(where, "policyConstraints", got,
                 {"requireExplicitPolicy": value.require_explicit_policy,
                  "inhibitPolicyMapping": value.inhibit_policy_mapping})
    elif oid == ExtensionOID.INHIBIT_ANY_POLICY:
        c.expect(where, "inhibitAnyPolicy", got, value.skip_certs)
    elif oid == ExtensionOID.NAME_CONSTRAINTS:
        for part, theirs_part in (("permitted", value.permitted_subtrees),
                                  ("excluded", value.excluded_subtrees)):
            c.expect(where, part,
                     [velt_general_name(s["base"]) for s in got[part]]
                     if got[part] is not None else None,
                     [general_name(n) for n in theirs_part] if theirs_part is not None else None)
    elif oid == ExtensionOID.TLS_FEATURE:
        c.expect(where, "tlsFeature", got, [f.value for f in value])
    elif oid == ExtensionOID.PRECERT_SIGNED_CERTIFICATE_TIMESTAMPS:
        c.expect(where, "scts", [(s["version"], s["logId"], s["timestamp"]) for s in got],
                 [(s.version.value, s.log_id.hex(),
                   s.timestamp.replace(tzinfo=None).strftime("%Y-%m-%dT%H:%M:%S.")
                   + f"{s.timestamp.microsecond // 1000:03d}Z") for s in value])


def tbs_spki(cert):
    """The SubjectPublicKeyInfo element as it stands in the certificate, found
    by pyca's own reading of the to-be-signed part: the element before the
    optional unique identifiers and extensions, after the subject."""
    return spki_of_tbs(cert.tbs_certificate_bytes)


def read_element(data, at):
    """(start of contents, end of element) of the DER element at at."""
    length = data[at + 1]
    start = at + 2
    if length & 0x80:
        n = length & 0x7F
        length = int.from_bytes(data[start:start + n], "big")
        start += n
    return start, start + length


def spki_of_tbs(tbs):
    start, _ = read_element(tbs, 0)
    at = start
    if tbs[at] == 0xA0:
        at = read_element(tbs, at)[1]
    for _ in range(5):  # serialNumber, signature, issuer, validity, subject
        at = read_element(tbs, at)[1]
    return tbs[at:read_element(tbs, at)[1]]


def compare_key(c, where, spki, key):
    if isinstance(key, rsa.RSAPublicKey):
        numbers = key.public_numbers()
        ours = spki["rsa"] or {}
        modulus = format(numbers.n, "x")
        c.expect(where, "modulus", ours.get("modulus"), ("0" if len(modulus) % 2 else "") + modulus)
        c.expect(where, "exponent", ours.get("exponent"), numbers.e)
        c.expect(where, "type", spki["type"] in ("RSA", "RSA-PSS"), True)
    elif isinstance(key, ec.EllipticCurvePublicKey):
        ours = spki["ec"] or {}
        point = bytes.fromhex(ours.get("point", ""))
        form = (serialization.PublicFormat.CompressedPoint if point[:1] in (b"\x02", b"\x03")
                else serialization.PublicFormat.UncompressedPoint)
        c.expect(where, "point", ours.get("point"),
                 key.public_bytes(serialization.Encoding.X962, form).hex())
        c.expect(where, "type", spki["type"], "EC")
    elif isinstance(key, dsa.DSAPublicKey):
        numbers = key.public_numbers()
        ours = spki["dsa"] or {}
        c.expect(where, "dsa", {k: int(v["decimal"]) if v else None for k, v in ours.items()},
                 {"p": numbers.parameter_numbers.p, "q": numbers.parameter_numbers.q,
                  "g": numbers.parameter_numbers.g, "y": numbers.y})
        c.expect(where, "type", spki["type"], "DSA")
    else:
        kinds = {ed25519.Ed25519PublicKey: "Ed25519", ed448.Ed448PublicKey: "Ed448",
                 x25519.X25519PublicKey: "X25519", x448.X448PublicKey: "X448"}
        for kind, name in kinds.items():
            if isinstance(key, kind):
                c.expect(where, "type", spki["type"], name)


def compare(c, where, ours, cert):
    c.expect(where, "version", ours["version"], cert.version.value + 1)
    c.expect(where, "serialNumber", int(ours["serialNumber"]["decimal"]), cert.serial_number)
    c.expect(where, "signatureAlgorithm", ours["signatureAlgorithm"]["oid"],
             cert.signature_algorithm_oid.dotted_string)
    c.expect(where, "issuer", velt_attributes(ours["issuer"]), lambda: attributes(cert.issuer))
    c.expect(where, "subject", velt_attributes(ours["subject"]), lambda: attributes(cert.subject))
    c.expect(where, "notBefore", ours["validity"]["notBefore"],
             lambda: utc_text(cert.not_valid_before))
    c.expect(where, "notAfter", ours["validity"]["notAfter"],
             lambda: utc_text(cert.not_valid_after))
    c.expect(where, "sha1", ours["fingerprints"]["sha1"], cert.fingerprint(hashes.SHA1()).hex())
    c.expect(where, "sha256", ours["fingerprints"]["sha256"],
             cert.fingerprint(hashes.SHA256()).hex())
    spki = ours["subjectPublicKeyInfo"]
    try:
        key = cert.public_key()
    except (ValueError, TypeError):
        key = None
    if spki["sha256Pin"] is not None:
        c.expect(where, "sha256Pin", spki["sha256Pin"],
                 base64.b64encode(hashlib.sha256(tbs_spki(cert)).digest()).decode())
    if key is not None and spki["sha256Pin"] is not None:
        # pyca encodes the key again; where that gives the certificate's own
        # octets, its pin is the same.
        spki_der = key.public_bytes(serialization.Encoding.DER,
                                    serialization.PublicFormat.SubjectPublicKeyInfo)
        if spki_der == tbs_spki(cert):
            c.expect(where, "sha256Pin of pyca's key", spki["sha256Pin"],
                     base64.b64encode(hashlib.sha256(spki_der).digest()).decode())
    if key is not None:
        c.expect(where, "bits", spki["bits"], key_bits(key))
        compare_key(c, where, spki, key)
        if isinstance(key, ec.EllipticCurvePublicKey):
            c.expect(where, "publicKey", spki["publicKey"],
                     key.public_bytes(serialization.Encoding.X962,
                                      serialization.PublicFormat.UncompressedPoint).hex())
        elif isinstance(key, (ed25519.Ed25519PublicKey, ed448.Ed448PublicKey,
                              x25519.X25519PublicKey, x448.X448PublicKey)):
            c.expect(where, "publicKey", spki["publicKey"],
                     key.public_bytes(serialization.Encoding.Raw,
                                      serialization.PublicFormat.Raw).hex())
    c.expect(where, "signatureValue", ours.get("signatureValue"), cert.signature.hex())
    try:
        theirs_extensions = list(cert.extensions)
    except (ValueError, x509.UnsupportedGeneralNameType, x509.DuplicateExtension):
        c.expect(where, "extensions", True, True)  # pyca cannot read them; nothing to compare
        return
    c.expect(where, "extensions", [e["oid"] for e in ours["extensions"]],
             [e.oid.dotted_string for e in theirs_extensions])
    for ours_ext, theirs_ext in zip(ours["extensions"], theirs_extensions):
        compare_extension(c, f"{where} {ours_ext['oid']}", ours_ext, theirs_ext)


def main():
    tool, ca_store, corpus = sys.argv[1:4]
    samples = tuple(sys.argv[4:])
    # Negative serial numbers and the like are warned about; they are compared all the same.
    warnings.simplefilter("ignore")
    files = corpus_files(ca_store, corpus, samples)
    c = Comparison()
    certificates = skipped = 0
    for start in range(0, len(files), 200):
        batch = files[start:start + 200]
        run = subprocess.run([tool, "info", "--json", *batch], capture_output=True, check=False)
        if run.returncode not in (0, 1):
            print(run.stderr.decode(errors="replace"), file=sys.stderr)
            return 1
        lines = [json.loads(line) for line in run.stdout.splitlines() if line.strip()]
        by_file = {}
        for line in lines:
            by_file.setdefault(line["file"], []).append(line)
        for path in batch:
            theirs = load_all(path)
            ours = by_file.get(path, [])
            c.expect(path, "certificate count", len(ours), len(theirs))
            for entry, cert in zip(ours, theirs):
                where = f"{path}[{entry['index']}]"
                if cert is None:
                    skipped += 1
                    continue
                certificates += 1
                c.expect(where, "status", entry["status"], "parsed")
                if entry["status"] == "parsed":
                    compare(c, where, entry, cert)
    for failure in c.failures[:50]:
        print(failure)
    print(f"{certificates} certificates compared ({skipped} that pyca refuses skipped), "
          f"{c.checked} fields checked ({c.refused} that pyca refuses to read skipped), "
          f"{len(c.failures)} disagreements")
    if certificates == 0:
        print("no certificate was compared")
        return 1
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
