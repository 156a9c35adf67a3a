"""velt verify and velt chain on chains the openssl command makes here:
exit statuses, the JSON shapes, the text, and usage errors."""
import json
import os
import shutil
import ssl
import subprocess
import sys
import tempfile
import unittest

VELT = sys.argv[1] if len(sys.argv) > 1 else "velt"
SCHEMA = sys.argv[2] if len(sys.argv) > 2 else None
OPENSSL = shutil.which("openssl")

EXTENSIONS = """
[ca]
basicConstraints=critical,CA:TRUE
keyUsage=critical,keyCertSign,cRLSign
subjectKeyIdentifier=hash
[leaf]
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=serverAuth
subjectAltName=DNS:www.example.test,DNS:*.wild.example.test,IP:192.0.2.7
authorityKeyIdentifier=keyid
"""


def check_schema(test, document, definition):
    """The document against the schema's definition, when jsonschema is there."""
    if not SCHEMA:
        return
    try:
        import jsonschema
    except ImportError:
        return
    with open(SCHEMA) as f:
        schema = json.load(f)
    jsonschema.validate(document, {"$ref": "#/$defs/" + definition, "$defs": schema["$defs"]})


def run(*args):
    return subprocess.run([VELT, *args], capture_output=True, text=True, timeout=60)


@unittest.skipUnless(OPENSSL, "no openssl command")
class VerifyCli(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="velt-verify-")
        d = cls.dir

        def ssl(*args):
            subprocess.run([OPENSSL, *args], check=True, capture_output=True, cwd=d)

        with open(os.path.join(d, "ext.cnf"), "w") as f:
            f.write(EXTENSIONS)
        ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"]
        ssl("req", "-x509", *ec, "-keyout", "root.key", "-subj", "/CN=Root", "-days", "3650",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
            "keyUsage=critical,keyCertSign", "-out", "root.pem")
        ssl("req", *ec, "-keyout", "int.key", "-subj", "/CN=Int", "-out", "int.csr")
        ssl("x509", "-req", "-in", "int.csr", "-CA", "root.pem", "-CAkey", "root.key",
            "-set_serial", "2", "-days", "3000", "-extfile", "ext.cnf", "-extensions", "ca",
            "-out", "int.pem")
        ssl("req", *ec, "-keyout", "leaf.key", "-subj", "/CN=www.example.test", "-out", "leaf.csr")
        ssl("x509", "-req", "-in", "leaf.csr", "-CA", "int.pem", "-CAkey", "int.key",
            "-set_serial", "3", "-days", "300", "-extfile", "ext.cnf", "-extensions", "leaf",
            "-out", "leaf.pem")
        with open(os.path.join(d, "bundle.pem"), "w") as out:
            for name in ("int.pem", "root.pem", "leaf.pem"):
                with open(os.path.join(d, name)) as f:
                    out.write(f.read())
        os.mkdir(os.path.join(d, "roots"))
        shutil.copy(os.path.join(d, "root.pem"), os.path.join(d, "roots", "root.pem"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def test_valid_chain_json(self):
        r = run("verify", "--json", "--roots", self.path("root.pem"), "--untrusted",
                self.path("int.pem"), "--name", "www.example.test", self.path("leaf.pem"))
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        out = json.loads(r.stdout)
        self.assertTrue(out["valid"])
        self.assertEqual([c["subject"] for c in out["chain"]],
                         ["CN=www.example.test", "CN=Int", "CN=Root"])
        check_schema(self, out, "verifyResult")

    def test_roots_folder_and_names(self):
        for name, status in (("a.wild.example.test", 0), ("192.0.2.7", 0),
                             ("other.example.test", 1), ("192.0.2.8", 1)):
            with self.subTest(name=name):
                r = run("verify", "--roots", self.path("roots"), "--untrusted",
                        self.path("int.pem"), "--name", name, self.path("leaf.pem"))
                self.assertEqual(r.returncode, status, r.stdout + r.stderr)

    def test_invalid_reasons_json(self):
        r = run("verify", "--json", "--roots", self.path("root.pem"), "--untrusted",
                self.path("int.pem"), "--at", "2020-01-01T00:00:00Z", self.path("leaf.pem"))
        self.assertEqual(r.returncode, 1)
        out = json.loads(r.stdout)
        self.assertFalse(out["valid"])
        reason = out["reasons"][0]
        self.assertEqual(set(reason), {"code", "message", "certificate", "path", "offset"})
        self.assertEqual(reason["code"], "not-yet-valid")
        # The offset is the notBefore's, in the leaf: a UTCTime there.
        self.assertEqual(reason["path"], "tbsCertificate.validity.notBefore")
        with open(self.path("leaf.pem")) as f:
            der = ssl.PEM_cert_to_DER_cert(f.read())
        self.assertGreater(reason["offset"], 0)
        self.assertEqual(der[reason["offset"]], 0x17)
        check_schema(self, out, "verifyResult")

    def test_requirements_of_the_leaf(self):
        base = ["verify", "--roots", self.path("root.pem"), "--untrusted", self.path("int.pem")]
        for extra, status in ((["--eku", "serverAuth"], 0), (["--eku", "codeSigning"], 1),
                              (["--key-usage", "digitalSignature"], 0),
                              (["--key-usage", "keyEncipherment"], 1),
                              (["--purpose", "client"], 1), (["--purpose", "any"], 0),
                              (["--max-depth", "0"], 1), (["--max-depth", "1"], 0)):
            with self.subTest(extra=extra):
                r = run(*base, *extra, self.path("leaf.pem"))
                self.assertEqual(r.returncode, status, r.stdout + r.stderr)

    def test_text_output(self):
        r = run("verify", "--roots", self.path("root.pem"), self.path("leaf.pem"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("not valid: 1 candidate path failed", r.stdout)
        self.assertIn("no-issuer:", r.stdout)

    def test_usage_errors(self):
        leaf = self.path("leaf.pem")
        root = self.path("root.pem")
        for args in (["verify", leaf], ["verify", "--roots", root, "--at", "yesterday", leaf],
                     ["verify", "--roots", root, "--purpose", "mail", leaf],
                     ["verify", "--roots", root, "--eku", "serverauth", leaf],
                     ["verify", "--roots", root, "--key-usage", "sign", leaf],
                     ["verify", "--roots", root, "--max-depth", "-1", leaf],
                     ["verify", "--roots", root, "--crl", root, leaf],
                     ["verify", "--roots", self.path("missing.pem"), leaf],
                     ["verify", "--roots", root, leaf, leaf]):
            with self.subTest(args=args):
                r = run(*args)
                self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
                self.assertTrue(r.stderr)

    def test_chain_orders_a_bundle(self):
        r = run("chain", "--json", self.path("bundle.pem"))
        self.assertEqual(r.returncode, 0, r.stderr)
        out = json.loads(r.stdout)
        self.assertTrue(out["complete"])
        self.assertEqual([c["subject"] for c in out["chain"]],
                         ["CN=www.example.test", "CN=Int", "CN=Root"])
        self.assertEqual([c["selfSigned"] for c in out["chain"]], [False, False, True])
        self.assertEqual(out["unused"], [])
        check_schema(self, out, "chainResult")

    def test_chain_shows_the_gap(self):
        r = run("chain", self.path("leaf.pem"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("gap: no certificate in the bundle is CN=Int", r.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
