#!/usr/bin/env python3
"""`velt info --json` on revocation lists against pyca/cryptography: the
fixtures of tests/data/crl (made with openssl, make-crls.sh) and lists built
here with pyca for the forms openssl's ca does not write (an indirect list
with certificate issuers, an issuing distribution point of CA certificates
and some reasons, a delta list, an entry of every reason). Every field both
give must agree: version, algorithm, issuer, the two times, CRL number,
delta indicator, issuing distribution point, the authority key identifier,
each entry's serial, date, reason, invalidity date and certificate issuer,
each extension's identifier, criticality and octets, the fingerprints.

    crl_vs_pyca.py VELT_TOOL FIXTURE_DIR [SCHEMA]

With the schema, every object is validated against its parsedCrl too.
"""
import datetime
import hashlib
import json
import os
import subprocess
import sys
import tempfile

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import ExtensionOID, NameOID

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from inspect_vs_pyca import attributes, general_name, utc_text, velt_attributes, velt_general_name  # noqa: E402

REASON_CODES = {
    x509.ReasonFlags.unspecified: 0, x509.ReasonFlags.key_compromise: 1,
    x509.ReasonFlags.ca_compromise: 2, x509.ReasonFlags.affiliation_changed: 3,
    x509.ReasonFlags.superseded: 4, x509.ReasonFlags.cessation_of_operation: 5,
    x509.ReasonFlags.certificate_hold: 6, x509.ReasonFlags.remove_from_crl: 8,
    x509.ReasonFlags.privilege_withdrawn: 9, x509.ReasonFlags.aa_compromise: 10,
}
FLAG_NAMES = {
    x509.ReasonFlags.key_compromise: "keyCompromise", x509.ReasonFlags.ca_compromise: "cACompromise",
    x509.ReasonFlags.affiliation_changed: "affiliationChanged",
    x509.ReasonFlags.superseded: "superseded",
    x509.ReasonFlags.cessation_of_operation: "cessationOfOperation",
    x509.ReasonFlags.certificate_hold: "certificateHold",
    x509.ReasonFlags.privilege_withdrawn: "privilegeWithdrawn",
    x509.ReasonFlags.aa_compromise: "aACompromise",
}


def aware(value, member):
    """A datetime member of a pyca object in UTC: its _utc reader where pyca
    has one, else the naive value older versions give, in UTC."""
    if hasattr(value, member + "_utc"):
        return getattr(value, member + "_utc")
    moment = getattr(value, member)
    return moment.replace(tzinfo=datetime.timezone.utc) if moment is not None else None


class Checker:
    def __init__(self):
        self.failures = 0
        self.checked = 0

    def expect(self, where, field, ours, theirs):
        self.checked += 1
        if ours != theirs:
            self.failures += 1
            print(f"{where}: {field}: velt {ours!r}, pyca {theirs!r}")


def load(path):
    data = open(path, "rb").read()
    if b"-----BEGIN" in data:
        return x509.load_pem_x509_crl(data)
    return x509.load_der_x509_crl(data)


def extension_or_none(extensions, cls):
    try:
        return extensions.get_extension_for_class(cls)
    except x509.ExtensionNotFound:
        return None


def names(value):
    return [velt_general_name(n) for n in value] if value is not None else None


def compare_idp(c, where, ours, ext):
    if ext is None:
        c.expect(where, "issuingDistributionPoint", ours, None)
        return
    idp = ext.value
    if ours is None:
        c.expect(where, "issuingDistributionPoint", None, "present")
        return
    c.expect(where, "idp.fullName", names(ours["fullName"]),
             [general_name(n) for n in idp.full_name] if idp.full_name else None)
    c.expect(where, "idp.onlyContainsUserCerts", ours["onlyContainsUserCerts"], idp.only_contains_user_certs)
    c.expect(where, "idp.onlyContainsCACerts", ours["onlyContainsCACerts"], idp.only_contains_ca_certs)
    c.expect(where, "idp.indirectCRL", ours["indirectCRL"], idp.indirect_crl)
    c.expect(where, "idp.onlyContainsAttributeCerts", ours["onlyContainsAttributeCerts"],
             idp.only_contains_attribute_certs)
    theirs = sorted(FLAG_NAMES[f] for f in idp.only_some_reasons) if idp.only_some_reasons else None
    c.expect(where, "idp.onlySomeReasons", sorted(ours["onlySomeReasons"]) if ours["onlySomeReasons"] else None,
             theirs)


def compare_extensions(c, where, ours, theirs):
    c.expect(where, "extension count", len(ours), len(theirs))
    for mine, other in zip(ours, theirs):
        c.expect(where, "extension oid", mine["oid"], other.oid.dotted_string)
        c.expect(where, f"{mine['oid']} critical", mine["critical"], other.critical)
        c.expect(where, f"{mine['oid']} der", mine["der"], other.value.public_bytes().hex())


def compare(c, where, ours, crl, der):
    c.expect(where, "kind", ours["kind"], "crl")
    c.expect(where, "status", ours["status"], "parsed")
    c.expect(where, "signatureAlgorithm", ours["signatureAlgorithm"]["oid"],
             crl.signature_algorithm_oid.dotted_string)
    c.expect(where, "signatureValue", ours["signatureValue"], crl.signature.hex())
    c.expect(where, "issuer", velt_attributes(ours["issuer"]), attributes(crl.issuer))
    c.expect(where, "issuer rfc4514", ours["issuer"]["rfc4514"], crl.issuer.rfc4514_string())
    c.expect(where, "thisUpdate", ours["thisUpdate"], utc_text(aware(crl, "last_update")))
    c.expect(where, "nextUpdate", ours["nextUpdate"],
             utc_text(aware(crl, "next_update")) if aware(crl, "next_update") else None)
    number = extension_or_none(crl.extensions, x509.CRLNumber)
    c.expect(where, "crlNumber", ours["crlNumber"]["decimal"] if ours["crlNumber"] else None,
             str(number.value.crl_number) if number else None)
    delta = extension_or_none(crl.extensions, x509.DeltaCRLIndicator)
    c.expect(where, "deltaCrlIndicator",
             ours["deltaCrlIndicator"]["decimal"] if ours["deltaCrlIndicator"] else None,
             str(delta.value.crl_number) if delta else None)
    compare_idp(c, where, ours["issuingDistributionPoint"],
                extension_or_none(crl.extensions, x509.IssuingDistributionPoint))
    aki = extension_or_none(crl.extensions, x509.AuthorityKeyIdentifier)
    mine = next((e for e in ours["extensions"] if e["oid"] == "2.5.29.35"), None)
    c.expect(where, "authorityKeyIdentifier",
             mine["value"]["keyIdentifier"] if mine else None,
             aki.value.key_identifier.hex() if aki else None)
    compare_extensions(c, where, ours["extensions"], list(crl.extensions))
    # pyca gives no version: a list with extensions is v2, and the one
    # fixture made without any is v1.
    has_extensions = len(crl.extensions) or any(len(r.extensions) for r in crl)
    c.expect(where, "version", ours["version"], 2 if has_extensions else 1)
    revoked = list(crl)
    c.expect(where, "revoked count", len(ours["revoked"] or []), len(revoked))
    for i, (entry, theirs) in enumerate(zip(ours["revoked"] or [], revoked)):
        at = f"{where} revoked[{i}]"
        c.expect(at, "serialNumber", int(entry["serialNumber"]["decimal"]), theirs.serial_number)
        c.expect(at, "revocationDate", entry["revocationDate"], utc_text(aware(theirs, "revocation_date")))
        reason = extension_or_none(theirs.extensions, x509.CRLReason)
        c.expect(at, "reasonCode", entry["reasonCode"], REASON_CODES[reason.value.reason] if reason else None)
        invalidity = extension_or_none(theirs.extensions, x509.InvalidityDate)
        c.expect(at, "invalidityDate", entry["invalidityDate"],
                 utc_text(aware(invalidity.value, "invalidity_date")) if invalidity else None)
        issuer = extension_or_none(theirs.extensions, x509.CertificateIssuer)
        c.expect(at, "certificateIssuer", names(entry["certificateIssuer"]),
                 [general_name(n) for n in issuer.value] if issuer else None)
        compare_extensions(c, at, entry["extensions"], list(theirs.extensions))
    c.expect(where, "sha256", ours["fingerprints"]["sha256"], hashlib.sha256(der).hexdigest())


def built_lists(folder):
    """Lists of the forms the openssl fixtures lack, built with pyca."""
    key = ec.generate_private_key(ec.SECP256R1())
    issuer = x509.Name([x509.NameAttribute(NameOID.ORGANIZATION_NAME, "Velt Test"),
                        x509.NameAttribute(NameOID.COMMON_NAME, "Velt pyca CA")])
    other = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "Another CA")])
    now = datetime.datetime(2026, 3, 1, 12, 0, 0, tzinfo=datetime.timezone.utc)

    def base():
        return (x509.CertificateRevocationListBuilder().issuer_name(issuer).last_update(now)
                .next_update(now + datetime.timedelta(days=3))
                .add_extension(x509.CRLNumber(2 ** 150 + 5), critical=False))

    def entry(serial, *extensions):
        b = x509.RevokedCertificateBuilder().serial_number(serial).revocation_date(
            now - datetime.timedelta(hours=serial))
        for ext in extensions:
            b = b.add_extension(ext, critical=False)
        return b.build()

    lists = {}
    b = base().add_extension(x509.IssuingDistributionPoint(
        full_name=None, relative_name=None, only_contains_user_certs=False,
        only_contains_ca_certs=False, only_some_reasons=None, indirect_crl=True,
        only_contains_attribute_certs=False), critical=True)
    b = b.add_revoked_certificate(entry(1, x509.CertificateIssuer([x509.DirectoryName(other)])))
    b = b.add_revoked_certificate(entry(2, x509.CertificateIssuer(
        [x509.DNSName("ca.example.test"), x509.UniformResourceIdentifier("http://ca.example.test/")])))
    lists["indirect"] = b
    b = base().add_extension(x509.IssuingDistributionPoint(
        full_name=[x509.UniformResourceIdentifier("ldap://ldap.example.test/cn=ca")],
        relative_name=None, only_contains_user_certs=False, only_contains_ca_certs=True,
        only_some_reasons=frozenset({x509.ReasonFlags.key_compromise, x509.ReasonFlags.ca_compromise}),
        indirect_crl=False, only_contains_attribute_certs=False), critical=True)
    lists["ca-reasons"] = b
    b = base().add_extension(x509.DeltaCRLIndicator(7), critical=True)
    for i, reason in enumerate(REASON_CODES):
        b = b.add_revoked_certificate(entry(0x7F00 + i, x509.CRLReason(reason),
                                            x509.InvalidityDate(datetime.datetime(2025, 1, 1 + i))))
    lists["delta-every-reason"] = b
    paths = []
    for name, builder in lists.items():
        path = os.path.join(folder, name + ".crl.der")
        with open(path, "wb") as f:
            f.write(builder.sign(key, hashes.SHA256()).public_bytes(serialization.Encoding.DER))
        paths.append(path)
    return paths


def schema_validator(path):
    import jsonschema
    with open(path) as f:
        schema = json.load(f)
    shape = {k: v for k, v in schema.items() if k != "oneOf"}
    shape["$ref"] = "#/$defs/parsedCrl"
    return jsonschema.Draft202012Validator(shape)


def main():
    tool, fixtures = sys.argv[1], sys.argv[2]
    validator = schema_validator(sys.argv[3]) if len(sys.argv) > 3 else None
    c = Checker()
    with tempfile.TemporaryDirectory() as folder:
        paths = sorted(os.path.join(fixtures, f) for f in os.listdir(fixtures) if ".crl." in f)
        paths += built_lists(folder)
        for path in paths:
            run = subprocess.run([tool, "info", "--json", path], capture_output=True, check=False)
            if run.returncode != 0:
                c.failures += 1
                print(f"{path}: velt info exited {run.returncode}: {run.stderr.decode()}")
                continue
            ours = json.loads(run.stdout)
            if validator:
                validator.validate(ours)
            crl = load(path)
            compare(c, os.path.basename(path), ours, crl, crl.public_bytes(serialization.Encoding.DER))
    print(f"{len(paths)} lists, {c.checked} fields compared, {c.failures} disagreements")
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
