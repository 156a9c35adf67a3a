"""velt.verify from Python: chains made here with pyca/cryptography, each
row one fault and its reason's code, pyca/cryptography's own verifier as a
second opinion on the rows where its rules are the same; the inputs velt
takes (Certificates, DER, PEM, files, folders, the system store), the
chain's ownership and the errors."""

import datetime
import gc
import hashlib
import importlib
import ipaddress
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from typing import Any

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
# pyca/cryptography's verifier came in its version 42; Debian's may be older.
verification: Any
try:
    verification = importlib.import_module("cryptography.x509.verification")
except ImportError:
    verification = None
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

import velt

AT = datetime.datetime(2025, 6, 1, tzinfo=datetime.timezone.utc)
NOT_BEFORE = datetime.datetime(2024, 1, 1, tzinfo=datetime.timezone.utc)
NOT_AFTER = datetime.datetime(2030, 1, 1, tzinfo=datetime.timezone.utc)
KEYS = [ec.generate_private_key(ec.SECP256R1()) for _ in range(4)]


def name(text):
    return x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, text)])


def key_usage(cert_sign):
    return x509.KeyUsage(digital_signature=not cert_sign, content_commitment=False,
                         key_encipherment=False, data_encipherment=False, key_agreement=False,
                         key_cert_sign=cert_sign, crl_sign=cert_sign, encipher_only=False,
                         decipher_only=False)


class Pki:
    """A root, an intermediate and a leaf for leaf.example, each a list of
    (extension, critical) to change before they are made."""

    def __init__(self):
        root_key, intermediate_key, leaf_key = KEYS[:3]
        self.keys = {"root": root_key, "intermediate": intermediate_key, "leaf": leaf_key}
        self.names = {"root": name("Velt Py Root"), "intermediate": name("Velt Py Intermediate"),
                      "leaf": name("leaf.example")}
        self.not_after = {"root": NOT_AFTER, "intermediate": NOT_AFTER, "leaf": NOT_AFTER}
        self.signer = {"root": "root", "intermediate": "root", "leaf": "intermediate"}
        ski = lambda who: x509.SubjectKeyIdentifier.from_public_key(self.keys[who].public_key())
        aki = lambda who: x509.AuthorityKeyIdentifier.from_issuer_public_key(self.keys[who].public_key())
        self.extensions = {
            "root": [(x509.BasicConstraints(ca=True, path_length=None), True),
                     (key_usage(True), True), (ski("root"), False)],
            "intermediate": [(x509.BasicConstraints(ca=True, path_length=0), True),
                             (key_usage(True), True), (ski("intermediate"), False),
                             (aki("root"), False)],
            "leaf": [(x509.BasicConstraints(ca=False, path_length=None), True),
                     (key_usage(False), True),
                     (x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]), False),
                     (x509.SubjectAlternativeName([x509.DNSName("leaf.example"),
                                                   x509.DNSName("xn--bcher-kva.example"),
                                                   x509.IPAddress(ipaddress.ip_address("192.0.2.1"))]), False),
                     (aki("intermediate"), False)],
        }

    def replace(self, who, value, critical=False):
        """value in place of the extension of its type (added when none)."""
        kept = [(e, c) for e, c in self.extensions[who] if type(e) is not type(value)]
        self.extensions[who] = kept + [(value, critical)]

    def remove(self, who, kind):
        self.extensions[who] = [(e, c) for e, c in self.extensions[who] if type(e) is not kind]

    def build(self, who):
        builder = (x509.CertificateBuilder().subject_name(self.names[who])
                   .issuer_name(self.names[self.signer[who]])
                   .public_key(self.keys[who].public_key()).serial_number(1000 + len(who))
                   .not_valid_before(NOT_BEFORE).not_valid_after(self.not_after[who]))
        for extension, critical in self.extensions[who]:
            builder = builder.add_extension(extension, critical)
        return builder.sign(self.keys[self.signer[who]], hashes.SHA256())

    def chain(self):
        return [self.build(who) for who in ("leaf", "intermediate", "root")]


def der(certificate):
    return certificate.public_bytes(serialization.Encoding.DER)


def velt_verdict(pki, name="leaf.example"):
    """"" when velt finds the chain valid, else the first reason's code."""
    leaf, intermediate, root = [velt.load_der(der(c)) for c in pki.chain()]
    try:
        velt.verify(leaf, [intermediate], [root], name=name, at=AT)
        return ""
    except velt.VerificationError as error:
        return error.reasons[0].code


def pyca_accepts(pki, name="leaf.example"):
    leaf, intermediate, root = pki.chain()
    verifier = (verification.PolicyBuilder().store(verification.Store([root])).time(AT)
                .build_server_verifier(x509.DNSName(name)))
    try:
        verifier.verify(leaf, [intermediate])
        return True
    except verification.VerificationError:
        return False


def leaf_ca(p):
    p.replace("leaf", x509.BasicConstraints(ca=True, path_length=None), True)


def permitted(p, *names):
    p.replace("intermediate", x509.NameConstraints(permitted_subtrees=list(names), excluded_subtrees=None), True)


def excluded(p, *names):
    p.replace("intermediate", x509.NameConstraints(permitted_subtrees=None, excluded_subtrees=list(names)), True)


def expire(p, who):
    p.not_after[who] = datetime.datetime(2025, 1, 1, tzinfo=datetime.timezone.utc)


# (name, fault, velt's code or "" for valid, whether pyca/cryptography's
# verifier judges the row the same way)
ROWS = [
    ("valid", lambda p: None, "", True),
    ("leaf expired", lambda p: expire(p, "leaf"), "expired", True),
    ("root expired", lambda p: expire(p, "root"), "expired", True),
    ("leaf is a CA", leaf_ca, "leaf-is-ca", True),
    ("intermediate without keyUsage", lambda p: p.remove("intermediate", x509.KeyUsage),
     "missing-key-cert-sign", True),
    ("intermediate without keyCertSign", lambda p: p.replace("intermediate", key_usage(False), True),
     "missing-key-cert-sign", True),
    ("intermediate cA false",
     lambda p: p.replace("intermediate", x509.BasicConstraints(ca=False, path_length=None), True),
     "not-a-ca", True),
    ("leaf without subjectAltName", lambda p: p.remove("leaf", x509.SubjectAlternativeName),
     "missing-extension", True),
    ("leaf without authorityKeyIdentifier", lambda p: p.remove("leaf", x509.AuthorityKeyIdentifier),
     "missing-extension", True),
    ("leaf for clients only",
     lambda p: p.replace("leaf", x509.ExtendedKeyUsage([ExtendedKeyUsageOID.CLIENT_AUTH])),
     "eku-mismatch", True),
    ("leaf with anyExtendedKeyUsage alone",
     lambda p: p.replace("leaf", x509.ExtendedKeyUsage([ExtendedKeyUsageOID.ANY_EXTENDED_KEY_USAGE])),
     "eku-mismatch", True),
    ("root pathLen 0 above an intermediate",
     lambda p: p.replace("root", x509.BasicConstraints(ca=True, path_length=0), True),
     "path-length-exceeded", True),
    ("permitted DNS subtree", lambda p: permitted(p, x509.DNSName("example")), "", True),
    ("DNS outside the permitted subtree", lambda p: permitted(p, x509.DNSName("leaf.example")),
     "name-constraints-violated", True),
    ("excluded DNS subtree", lambda p: excluded(p, x509.DNSName("leaf.example")),
     "name-constraints-violated", True),
    ("IP outside the permitted subtree",
     lambda p: permitted(p, x509.DNSName("example"), x509.IPAddress(ipaddress.ip_network("198.51.100.0/24"))),
     "name-constraints-violated", True),
    ("permitted IP subtree",
     lambda p: permitted(p, x509.DNSName("example"), x509.IPAddress(ipaddress.ip_network("192.0.2.0/24"))),
     "", True),
    ("extKeyUsage critical",
     lambda p: p.replace("leaf", x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]), True),
     "extension-criticality", True),
]


class Verdicts(unittest.TestCase):
    def test_each_row_gives_its_reason(self):
        for label, fault, code, _ in ROWS:
            with self.subTest(label):
                pki = Pki()
                fault(pki)
                self.assertEqual(velt_verdict(pki), code)

    @unittest.skipIf(verification is None, "this pyca/cryptography has no verifier")
    def test_pyca_agrees_where_its_rules_are_the_same(self):
        for label, fault, code, agrees in ROWS:
            if not agrees:
                continue
            with self.subTest(label):
                pki = Pki()
                fault(pki)
                self.assertEqual(pyca_accepts(pki), code == "")

    def test_names(self):
        pki = Pki()
        for reference, code in (("leaf.example", ""), ("LEAF.example.", ""), ("other.example", "name-mismatch"),
                                ("bücher.example", ""), ("192.0.2.1", ""), ("192.0.2.2", "name-mismatch")):
            with self.subTest(reference):
                self.assertEqual(velt_verdict(pki, reference), code)


class Inputs(unittest.TestCase):
    def setUp(self):
        self.pki = Pki()
        self.leaf, self.intermediate, self.root = self.pki.chain()
        self.folder = tempfile.mkdtemp(prefix="velt-verify-")

    def tearDown(self):
        shutil.rmtree(self.folder)

    def write(self, file, *certificates):
        path = os.path.join(self.folder, file)
        with open(path, "wb") as out:
            for c in certificates:
                out.write(c.public_bytes(serialization.Encoding.PEM))
        return path

    def test_certificates_come_back_leaf_first_as_given(self):
        leaf, intermediate, root = (velt.load_der(der(c)) for c in (self.leaf, self.intermediate, self.root))
        chain = velt.verify(leaf, [intermediate], [root], name="leaf.example", at=AT)
        self.assertEqual(len(chain), 3)
        self.assertIs(chain[0], leaf)
        self.assertIs(chain[1], intermediate)
        self.assertIs(chain[2], root)

    def test_der_pem_and_a_bundle(self):
        pem = lambda c: c.public_bytes(serialization.Encoding.PEM)
        chain = velt.verify(der(self.leaf), [pem(self.intermediate)], [der(self.root)], at=AT)
        self.assertEqual([c.der for c in chain], [der(self.leaf), der(self.intermediate), der(self.root)])
        # The leaf's own bundle carries its intermediate, as a server sends it.
        chain = velt.verify(pem(self.leaf) + pem(self.intermediate), roots=[pem(self.root)], at=AT)
        self.assertEqual(len(chain), 3)

    def test_roots_from_a_file_a_folder_and_the_system_store(self):
        bundle = self.write("roots.pem", self.root)
        self.assertEqual(len(velt.verify(der(self.leaf), [der(self.intermediate)], bundle, at=AT)), 3)
        folder = os.path.join(self.folder, "store")
        os.mkdir(folder)
        shutil.copy(bundle, folder)
        with open(os.path.join(folder, "notes.txt"), "w") as notes:
            notes.write("not a certificate\n")
        self.assertEqual(len(velt.verify(der(self.leaf), [der(self.intermediate)], folder, at=AT)), 3)
        # "system" is the store libcrypto uses, SSL_CERT_FILE honoured: a
        # child interpreter, so that this one's environment stays as it is.
        script = ("import datetime, velt, sys\n"
                  "chain = velt.verify(open(sys.argv[1], 'rb').read(), [open(sys.argv[2], 'rb').read()],"
                  " at=datetime.datetime(2025, 6, 1, tzinfo=datetime.timezone.utc))\n"
                  "print(len(chain))\n")
        environment = dict(os.environ, SSL_CERT_FILE=bundle)
        out = subprocess.run([sys.executable, "-c", script, self.write("leaf.pem", self.leaf),
                              self.write("intermediate.pem", self.intermediate)],
                             env=environment, capture_output=True, text=True, check=True)
        self.assertEqual(out.stdout.strip(), "3")

    def test_chain_outlives_its_inputs(self):
        chain = velt.verify(der(self.leaf), [der(self.intermediate)], [der(self.root)], at=AT)
        gc.collect()
        self.assertEqual(chain[2].subject.get("CN"), "Velt Py Root")
        self.assertEqual(chain[0].der, der(self.leaf))

    def test_verification_error_and_its_reasons(self):
        expire(self.pki, "leaf")
        leaf = der(self.pki.build("leaf"))
        with self.assertRaises(velt.VerificationError) as caught:
            velt.verify(leaf, [der(self.intermediate)], [der(self.root)], at=AT)
        error = caught.exception
        self.assertIsInstance(error, ValueError)
        self.assertEqual(len(error.reasons), 1)
        reason = error.reasons[0]
        self.assertEqual(reason.code, "expired")
        self.assertEqual(reason.certificate, hashlib.sha256(leaf).hexdigest())
        self.assertEqual(reason.path, "tbsCertificate.validity.notAfter")
        self.assertEqual(leaf[reason.offset], 0x17)  # the UTCTime's identifier
        self.assertIn("expired", str(error))

    def test_options(self):
        args = (der(self.leaf), [der(self.intermediate)], [der(self.root)])
        self.assertEqual(len(velt.verify(*args, at=AT, eku=["serverAuth"], key_usage="digitalSignature")), 3)
        with self.assertRaises(velt.VerificationError) as caught:
            velt.verify(*args, at=AT, eku="codeSigning")
        self.assertEqual(caught.exception.reasons[0].code, "eku-mismatch")
        with self.assertRaises(velt.VerificationError) as caught:
            velt.verify(*args, at=AT, max_depth=0)
        self.assertEqual(caught.exception.reasons[0].code, "max-depth-exceeded")
        with self.assertRaises(velt.VerificationError) as caught:
            velt.verify(*args, at=AT, purpose="client")
        self.assertEqual(caught.exception.reasons[0].code, "eku-mismatch")
        self.assertEqual(len(velt.verify(*args, at=AT, purpose="any")), 3)
        later = datetime.datetime(2031, 1, 1, 2, tzinfo=datetime.timezone(datetime.timedelta(hours=2)))
        with self.assertRaises(velt.VerificationError):
            velt.verify(*args, at=later)

    def test_wrong_arguments(self):
        args = (der(self.leaf), [der(self.intermediate)], [der(self.root)])
        for kwargs, error in (({"at": datetime.datetime(2025, 6, 1)}, ValueError),
                              ({"at": 1748736000}, TypeError),
                              ({"purpose": "email"}, ValueError),
                              ({"eku": ["nonsense"]}, ValueError),
                              ({"key_usage": ["signing"]}, ValueError),
                              ({"max_depth": -1}, ValueError),
                              ({"crls": [b"crl"]}, velt.DecodeError),
                              ({"crls": [12]}, TypeError)):
            with self.subTest(kwargs):
                with self.assertRaises(error):
                    velt.verify(*args, **kwargs)
        with self.assertRaises(TypeError):
            velt.verify(12, [], [der(self.root)])
        with self.assertRaises(velt.DecodeError):
            velt.verify(b"\x30\x03\x02\x01\x01", [], [der(self.root)])


if __name__ == "__main__":
    unittest.main()
