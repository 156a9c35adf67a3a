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
        args = ["verify", "--json", "--roots", path("ca.pem"), "--at", at or self.at]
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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
