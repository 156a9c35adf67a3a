"""The linter from Python: Certificate.lint, Crl.lint, OcspResponse.lint,
velt.scan(lint=...) over every kind and the lints' table, each the same answers as `velt lint --json` for the samples,
the corpus and certificates made here (the self-signed decision over
libcrypto, as the tool's)."""

import datetime
import os
import subprocess
import unittest

import velt
from velt_test_support import CORPUS, EXAMPLES, TOOL, scratch, tool_json

FAMILIES = ("rfc", "cabf_br", "community")
DATA = os.path.join(os.path.dirname(EXAMPLES), "tests", "data")


def member(result):
    """A LintResult as its object in `velt lint --json`."""
    return {k: v for k, v in zip(("result", "details", "path", "offset"), result) if v is not None}


def tool_lints(*arguments):
    """{(file, index): the entry} of `velt lint --json ARGUMENTS`."""
    out = subprocess.run([TOOL, "lint", "--json", *arguments], capture_output=True, check=False).stdout
    import json

    return {(e["file"], e["index"]): e for e in map(json.loads, out.decode("utf-8").splitlines())}


def name_twins():
    """Two CA certificates whose issuer is their subject, without key
    identifiers: one signed by its own key, one by another. Only a check of
    the signature tells them apart."""
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    folder = scratch("lint-twins")
    name = x509.Name([x509.NameAttribute(NameOID.COUNTRY_NAME, "NL"),
                      x509.NameAttribute(NameOID.ORGANIZATION_NAME, "velt"),
                      x509.NameAttribute(NameOID.COMMON_NAME, "velt twin root")])
    start = datetime.datetime(2024, 1, 1, tzinfo=datetime.timezone.utc)
    key = ec.generate_private_key(ec.SECP256R1())
    other = ec.generate_private_key(ec.SECP256R1())
    paths = []
    for label, signer in (("own-key.der", key), ("other-key.der", other)):
        der = (x509.CertificateBuilder().subject_name(name).issuer_name(name)
               .public_key(key.public_key()).serial_number(7)
               .not_valid_before(start).not_valid_after(start + datetime.timedelta(days=3650))
               .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
               .add_extension(x509.KeyUsage(True, False, False, False, False, True, True, False, False),
                              critical=True)
               .sign(signer, hashes.SHA256()).public_bytes(serialization.Encoding.DER))
        path = os.path.join(folder, label)
        with open(path, "wb") as out:
            out.write(der)
        paths.append(path)
    return paths


class AsTheToolJudges(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.twins = name_twins()
        cls.inputs = ([EXAMPLES] + ([CORPUS] if CORPUS else []) + cls.twins +
                      [os.path.join(DATA, "crl"), os.path.join(DATA, "ocsp")])
        cls.tool = {}
        for path in cls.inputs:
            cls.tool.update(tool_lints(path))

    def test_certificate_lint_equals_the_tool_for_every_certificate(self):
        checked = 0
        for (file, index), entry in self.tool.items():
            if entry["status"] != "parsed" or entry["kind"] not in ("certificate", "precertificate"):
                continue
            cert = velt.load_file(file)[index]
            ours = {name: member(result) for name, result in cert.lint().items()}
            self.assertEqual(ours, entry["lints"], "%s #%d" % (file, index))
            checked += 1
        self.assertGreater(checked, 20 if CORPUS else 10)

    def test_list_and_response_lint_equal_the_tool(self):
        kinds = set()
        for (file, index), entry in self.tool.items():
            if entry["status"] != "parsed" or entry["kind"] in ("certificate", "precertificate"):
                continue
            with open(file, "rb") as f:
                found = velt.load_objects(f.read())[index]
            ours = {name: member(result) for name, result in found.lint().items()}
            self.assertEqual(ours, entry["lints"], "%s #%d" % (file, index))
            kinds.add(entry["kind"])
        self.assertEqual(kinds, {"crl", "ocsp-response"})

    def test_scan_lints_equal_the_tool_entries(self):
        for entries in ("dicts", "json"):
            with self.subTest(entries=entries):
                import json

                scanned = list(velt.scan(self.inputs, entries=entries, lint=True))
                if entries == "json":
                    scanned = [json.loads(text) for text in scanned]
                self.assertEqual({(e["file"], e["index"]) for e in scanned}, set(self.tool))
                for e in scanned:
                    self.assertEqual(e.get("lints"), self.tool[(e["file"], e["index"])].get("lints"))
                    # The inspection's members are all there beside them.
                    if e["status"] == "parsed" and e["kind"] in ("certificate", "precertificate"):
                        self.assertIn("subjectPublicKeyInfo", e)

    def test_the_signature_check_tells_the_twins_apart(self):
        own, other = (velt.load_file(p)[0].lint() for p in self.twins)
        self.assertNotEqual({n: r.result for n, r in own.items()}, {n: r.result for n, r in other.items()})

    def test_scan_without_lint_has_no_lints_member(self):
        self.assertTrue(all("lints" not in e for e in velt.scan(EXAMPLES)))
        self.assertTrue(all("lints" not in e for e in velt.scan(EXAMPLES, lint=False)))


class Selection(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cert = velt.load_file(os.path.join(EXAMPLES, "rsa.pem"))[0]
        # The certificate lints: a certificate answers to those.
        cls.table = [row for row in velt.lints() if row["kind"] == "certificate"]

    def test_every_lint_in_name_order_by_default(self):
        names = [row["name"] for row in self.table]
        self.assertEqual(names, sorted(names))
        self.assertEqual(list(self.cert.lint()), names)
        self.assertEqual(list(self.cert.lint(None)), names)
        self.assertEqual(velt._velt.chosen_lints(), names)

    def test_families_names_and_both_as_the_tool_takes_them(self):
        family_of = {row["name"]: row["family"] for row in self.table}
        some = [row["name"] for row in self.table[::40]]
        rfc = [n for n in family_of if family_of[n] == "rfc"]
        cases = [
            ("rfc", ["--source", "rfc"], rfc),
            (["cabf_br", "community"], ["--source", "cabf_br,community"],
             [n for n in family_of if family_of[n] != "rfc"]),
            (some, ["--include", ",".join(some)], some),
            (some + ["rfc"], ["--include", ",".join(some), "--source", "rfc"],
             [n for n in some if family_of[n] == "rfc"]),
            (some[0], ["--include", some[0]], some[:1]),
            ([], [], list(family_of)),
        ]
        path = os.path.join(EXAMPLES, "rsa.pem")
        for include, arguments, expected in cases:
            with self.subTest(include=include):
                ours = self.cert.lint(include)
                self.assertEqual(list(ours), expected)
                theirs = tool_lints(*arguments, path)[(path, 0)]["lints"]
                self.assertEqual({n: member(r) for n, r in ours.items()}, theirs)
                scanned = next(velt.scan(path, lint=include if include != [] else True))
                self.assertEqual(scanned["lints"], theirs)
        self.assertEqual({row["family"] for row in self.table}, set(FAMILIES))

    def test_unknown_names_and_wrong_types(self):
        for bad in ("no_such_lint", ["rfc", "no_such_family"]):
            with self.subTest(bad=bad):
                with self.assertRaisesRegex(ValueError, "no_such"):
                    self.cert.lint(bad)
                with self.assertRaisesRegex(ValueError, "no_such"):
                    next(velt.scan(EXAMPLES, lint=bad))
        with self.assertRaises(TypeError):
            self.cert.lint([1, 2])

    def test_the_result_class(self):
        results = self.cert.lint()
        found = [r for r in results.values() if r.result not in ("pass", "NA", "NE")]
        self.assertTrue(found)
        for r in results.values():
            self.assertIsInstance(r, velt.LintResult)
            self.assertIn(r.result, ("pass", "NA", "NE", "notice", "warn", "error", "fatal"))
            self.assertEqual(tuple(r), (r.result, r.details, r.path, r.offset))
            self.assertTrue(r.offset is None or r.offset >= 0)

    def test_table_equals_the_tool_list(self):
        self.assertEqual(velt.lints(), tool_json("lint", "--list"))
        self.assertEqual({row["kind"] for row in velt.lints()}, {"certificate", "crl", "ocsp"})


class Rejected(unittest.TestCase):
    def test_a_rejected_entry_has_no_lints(self):
        folder = scratch("lint-rejected")
        good = open(os.path.join(EXAMPLES, "rsa.der"), "rb").read()
        cut = os.path.join(folder, "cut.der")
        with open(cut, "wb") as out:
            out.write(good[:200])
        entries = list(velt.scan([cut, os.path.join(EXAMPLES, "rsa.der")], lint=True))
        self.assertEqual([e["status"] for e in entries], ["rejected", "parsed"])
        self.assertNotIn("lints", entries[0])
        self.assertIn("lints", entries[1])
        self.assertEqual(entries[0], tool_lints(cut)[(cut, 0)])


if __name__ == "__main__":
    unittest.main()
