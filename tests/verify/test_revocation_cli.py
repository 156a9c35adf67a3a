"""velt verify --crl on the fixtures of tests/data/crl (make-crls.sh): a
revoked leaf fails with its reason and code, a list that does not count
for the leaf (another issuer's, a delta) is passed over, a list that
counts must verify and be current. The time of validation is a day after
the lists' thisUpdate, read from the full list, so the fixtures may be
made again."""
import datetime
import json
import os
import subprocess
import sys
import tempfile
import unittest

VELT = sys.argv[1] if len(sys.argv) > 1 else "velt"
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "crl")


def path(name):
    return os.path.join(DATA, name)


def run(*args):
    return subprocess.run([VELT, *args], capture_output=True, text=True, check=False)


def day_after_issue():
    info = json.loads(run("info", "--json", path("full.crl.pem")).stdout)
    issued = datetime.datetime.strptime(info["thisUpdate"], "%Y-%m-%dT%H:%M:%SZ")
    return (issued + datetime.timedelta(days=1)).strftime("%Y-%m-%dT%H:%M:%SZ")


class Revocation(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.at = day_after_issue()
        cls.scratch = tempfile.TemporaryDirectory()
        # The empty list with the last octet of its signature changed.
        with open(path("empty.crl.der"), "rb") as f:
            der = bytearray(f.read())
        der[-1] ^= 0x01
        cls.tampered = os.path.join(cls.scratch.name, "tampered.crl.der")
        with open(cls.tampered, "wb") as f:
            f.write(der)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def verify(self, leaf, *crls, at=None):
        # The fixtures' leaves are no TLS server certificates.
        args = ["verify", "--json", "--purpose", "any", "--roots", path("ca.pem"), "--at", at or self.at]
        for crl in crls:
            args += ["--crl", crl]
        r = run(*args, path(leaf))
        self.assertIn(r.returncode, (0, 1), r.stderr)
        return r.returncode, json.loads(r.stdout)

    def test_outcomes(self):
        week_later = (datetime.datetime.strptime(self.at, "%Y-%m-%dT%H:%M:%SZ")
                      + datetime.timedelta(days=7)).strftime("%Y-%m-%dT%H:%M:%SZ")
        rows = [
            # name, leaf, lists, expected code ("" for a valid path), in the message
            ("revoked leaf", "leaf-revoked.pem", [path("full.crl.pem")], "revoked", "code 1"),
            ("held leaf", "leaf-held.pem", [path("full.crl.pem")], "revoked", "certificateHold (code 6)"),
            ("superseded leaf", "leaf-superseded.pem", [path("full.crl.pem")], "revoked", "code 4"),
            ("leaf not listed", "leaf-good.pem", [path("full.crl.pem")], "", ""),
            ("no entries", "leaf-revoked.pem", [path("empty.crl.der")], "", ""),
            ("PEM and DER lists together", "leaf-revoked.pem",
             [path("empty.crl.der"), path("full.crl.pem")], "revoked", "keyCompromise"),
            ("another issuer's list", "leaf-revoked.pem", [path("rsa.crl.der")], "", ""),
            ("a delta list is not applied", "leaf-revoked.pem", [path("delta.crl.pem")], "", ""),
            ("a list past its nextUpdate", "leaf-good.pem", [path("expired.crl.pem")], "crl-expired", ""),
            ("a list whose signature fails", "leaf-good.pem", [self.tampered], "crl-bad-signature",
             "bad-signature"),
        ]
        for name, leaf, crls, code, detail in rows:
            with self.subTest(name):
                status, out = self.verify(leaf, *crls)
                if not code:
                    self.assertEqual(status, 0, out)
                    self.assertTrue(out["valid"])
                    continue
                self.assertEqual(status, 1)
                self.assertEqual(out["reasons"][0]["code"], code, out)
                self.assertIn(detail, out["reasons"][0]["message"])
        # A week on the full list (30 days) is still current.
        status, _ = self.verify("leaf-good.pem", path("full.crl.pem"), at=week_later)
        self.assertEqual(status, 0)

    def test_revoked_path_names_the_serial(self):
        status, out = self.verify("leaf-revoked.pem", path("full.crl.pem"))
        self.assertEqual(status, 1)
        self.assertEqual(out["reasons"][0]["path"], "tbsCertificate.serialNumber")

    def test_files_that_hold_no_list(self):
        for bad in (path("ca.pem"), os.path.join(DATA, "missing.crl")):
            with self.subTest(bad):
                r = run("verify", "--roots", path("ca.pem"), "--crl", bad, path("leaf-good.pem"))
                self.assertEqual(r.returncode, 2)
                self.assertTrue(r.stderr)


class ScopeAndUse(unittest.TestCase):
    """Lists built here with pyca/cryptography over a CA, a leaf and a
    subordinate CA of its own, for the rules the openssl fixtures do not
    reach: which lists count for a certificate (issuing distribution point,
    key identifier, delta and indirect lists) and which may be used (the
    signer's key usage, the time, critical extensions)."""

    NOW = datetime.datetime(2026, 6, 1, tzinfo=datetime.timezone.utc)
    AT = "2026-06-01T00:00:00Z"

    @classmethod
    def setUpClass(cls):
        try:
            from cryptography import x509
            from cryptography.hazmat.primitives.asymmetric import ec
        except ImportError:
            raise unittest.SkipTest("no pyca/cryptography")
        cls.x509 = x509
        cls.scratch = tempfile.TemporaryDirectory()
        cls.ca_key = ec.generate_private_key(ec.SECP256R1())
        cls.other_key = ec.generate_private_key(ec.SECP256R1())
        cls.ca = cls.certificate(cls.ca_key, 1, "Scope CA", ca=True, crl_sign=True)
        cls.no_crl_sign = cls.certificate(cls.ca_key, 2, "Scope CA", ca=True, crl_sign=False)
        cls.leaf_key = ec.generate_private_key(ec.SECP256R1())
        cls.leaf = cls.certificate(cls.leaf_key, 0x51, "leaf", ca=False)
        cls.files = {"ca": cls.save("ca.pem", cls.ca), "no-crl-sign": cls.save("ca2.pem", cls.no_crl_sign),
                     "leaf": cls.save("leaf.pem", cls.leaf)}

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    @classmethod
    def certificate(cls, key, serial, common_name, ca, crl_sign=False):
        x509 = cls.x509
        from cryptography.hazmat.primitives import hashes
        from cryptography.x509.oid import NameOID
        issuer = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "Scope CA")])
        subject = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, common_name)])
        b = (x509.CertificateBuilder().subject_name(subject).issuer_name(issuer)
             .public_key(key.public_key()).serial_number(serial)
             .not_valid_before(cls.NOW - datetime.timedelta(days=30))
             .not_valid_after(cls.NOW + datetime.timedelta(days=300))
             .add_extension(x509.BasicConstraints(ca=ca, path_length=None), critical=True)
             .add_extension(x509.KeyUsage(not ca, False, False, False, False, ca, crl_sign, False, False),
                            critical=True))
        if ca:
            b = b.add_extension(x509.SubjectKeyIdentifier.from_public_key(key.public_key()), critical=False)
        else:
            b = b.add_extension(x509.AuthorityKeyIdentifier.from_issuer_public_key(cls.ca_key.public_key()),
                                critical=False)
        return b.sign(cls.ca_key, hashes.SHA256())

    @classmethod
    def save(cls, name, obj):
        from cryptography.hazmat.primitives import serialization
        path = os.path.join(cls.scratch.name, name)
        with open(path, "wb") as f:
            f.write(obj.public_bytes(serialization.Encoding.DER if name.endswith(".der")
                                     else serialization.Encoding.PEM))
        return path

    def list_file(self, name, revoked=(0x51,), this_update=None, key=None, idp=None, extra=None,
                  aki_key=None, reason=None):
        x509 = self.x509
        from cryptography.hazmat.primitives import hashes
        this_update = this_update or self.NOW - datetime.timedelta(days=1)
        b = (x509.CertificateRevocationListBuilder().issuer_name(self.ca.subject)
             .last_update(this_update).next_update(this_update + datetime.timedelta(days=7))
             .add_extension(x509.CRLNumber(3), critical=False)
             .add_extension(x509.AuthorityKeyIdentifier.from_issuer_public_key(
                 (aki_key or self.ca_key).public_key()), critical=False))
        if idp is not None:
            b = b.add_extension(idp, critical=True)
        for extension, critical in extra or ():
            b = b.add_extension(extension, critical=critical)
        for serial in revoked:
            entry = x509.RevokedCertificateBuilder().serial_number(serial).revocation_date(
                this_update - datetime.timedelta(hours=1))
            if reason is not None:
                entry = entry.add_extension(x509.CRLReason(reason), critical=False)
            b = b.add_revoked_certificate(entry.build())
        return self.save(name, b.sign(key or self.ca_key, hashes.SHA256()))

    def idp(self, **flags):
        values = dict(full_name=None, relative_name=None, only_contains_user_certs=False,
                      only_contains_ca_certs=False, only_some_reasons=None, indirect_crl=False,
                      only_contains_attribute_certs=False)
        values.update(flags)
        return self.x509.IssuingDistributionPoint(**values)

    def verify(self, crl, root="ca"):
        r = run("verify", "--json", "--purpose", "any", "--roots", self.files[root], "--at", self.AT,
                "--crl", crl, self.files["leaf"])
        self.assertIn(r.returncode, (0, 1), r.stderr)
        out = json.loads(r.stdout)
        return "" if out["valid"] else out["reasons"][0]["code"]

    def test_rows(self):
        x509 = self.x509
        later = self.NOW + datetime.timedelta(days=2)
        rows = [
            ("a plain list names the leaf", self.list_file("plain.der"), "ca", "revoked"),
            ("a list of CA certificates only", self.list_file("ca-only.der", idp=self.idp(
                only_contains_ca_certs=True)), "ca", ""),
            ("a list of user certificates", self.list_file("user-only.der", idp=self.idp(
                only_contains_user_certs=True)), "ca", "revoked"),
            ("a list of attribute certificates only", self.list_file("attr-only.der", idp=self.idp(
                only_contains_attribute_certs=True)), "ca", ""),
            ("an indirect list", self.list_file("indirect.der", idp=self.idp(indirect_crl=True)), "ca", ""),
            ("a delta list", self.list_file("delta.der", extra=[(x509.DeltaCRLIndicator(2), True)]), "ca", ""),
            ("another key's identifier", self.list_file("other-aki.der", aki_key=self.other_key), "ca", ""),
            ("signed by another key", self.list_file("other-key.der", key=self.other_key), "ca",
             "crl-bad-signature"),
            ("an issuer without cRLSign", self.list_file("plain2.der"), "no-crl-sign",
             "crl-issuer-not-crl-signer"),
            ("issued after the time", self.list_file("future.der", this_update=later), "ca", "crl-not-yet-valid"),
            ("an unknown critical extension", self.list_file("critical.der", revoked=(), extra=[
                (x509.UnrecognizedExtension(x509.ObjectIdentifier("1.3.6.1.4.1.55555.1"), b"\x05\x00"),
                 True)]), "ca", "crl-unknown-critical-extension"),
            ("removeFromCRL names no revocation", self.list_file(
                "remove.der", reason=x509.ReasonFlags.remove_from_crl), "ca", ""),
            ("another serial only", self.list_file("others.der", revoked=(0x52,)), "ca", ""),
        ]
        for name, crl, root, code in rows:
            with self.subTest(name):
                self.assertEqual(self.verify(crl, root), code)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
