#!/usr/bin/env python3
"""velt lint as a user runs it: the text and JSON renderings against golden
files, every lint answering for every parsed object of its kind
(certificates, revocation lists, OCSP responses, in files, folders, mixed
files and bundles), the list, the summary line, and the exit statuses.

Usage: test_lint_cli.py VELT EXAMPLES GOLDEN [--update]
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

VELT, EXAMPLES, GOLDEN = (os.path.abspath(p) for p in sys.argv[1:4])
UPDATE = "--update" in sys.argv[4:]
SAMPLES = ["ca.pem", "rsa.pem", "v1.der", "many-ext.pem"]
RESULTS = {"pass", "NA", "NE", "notice", "warn", "error", "fatal"}
DATA = os.path.join(os.path.dirname(EXAMPLES), "tests", "data")
# The lint kind of --list that judges an object of each kind of the output.
LINT_KIND = {"certificate": "certificate", "precertificate": "certificate", "crl": "crl",
             "ocsp-response": "ocsp"}


def run(*args):
    done = subprocess.run([VELT, "lint", *args], cwd=EXAMPLES, capture_output=True, timeout=120)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def until_summary(text):
    """The text output before the summary, whose timing changes from run to run."""
    return text[: text.index("scanned ")]


class LintCliTest(unittest.TestCase):
    def compare(self, name, text):
        path = os.path.join(GOLDEN, name)
        if UPDATE:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            return
        with open(path, encoding="utf-8") as f:
            self.assertEqual(text, f.read(), name)

    def test_golden_text(self):
        for sample in SAMPLES:
            _, out, _ = run("-j", "1", sample)
            self.compare(sample + ".lint.txt", until_summary(out))

    def test_golden_json(self):
        for sample in SAMPLES:
            _, out, _ = run("--json", "-j", "1", sample)
            self.compare(sample + ".lint.json", out)

    def test_every_lint_answers(self):
        code, out, _ = run("--list", "--json")
        self.assertEqual(code, 0)
        listed = [json.loads(line) for line in out.splitlines()]
        self.assertEqual(len({entry["name"] for entry in listed}), len(listed))
        for entry in listed:
            self.assertEqual(set(entry), {"name", "kind", "family", "source", "citation", "effective",
                                          "ineffective", "description"})
            self.assertIn(entry["family"], {"rfc", "cabf_br", "community"})
            self.assertIn(entry["kind"], {"certificate", "crl", "ocsp"})
        names = {kind: {entry["name"] for entry in listed if entry["kind"] == kind}
                 for kind in ("certificate", "crl", "ocsp")}
        self.assertEqual({kind: bool(n) for kind, n in names.items()},
                         {"certificate": True, "crl": True, "ocsp": True})
        # The certificates of the folder answer to the certificate lints, and
        # to those alone.
        code, out, err = run("--json", ".")
        lines = [json.loads(line) for line in out.splitlines()]
        self.assertTrue(lines)
        for line in lines:
            self.assertEqual(line["status"], "parsed", line["file"])
            self.assertEqual(line["kind"], "certificate", line["file"])
            self.assertEqual(set(line["lints"]), names["certificate"], line["file"])
            for result in line["lints"].values():
                self.assertIn(result["result"], RESULTS)
        summary = json.loads(err.splitlines()[-1])["summary"]
        self.assertEqual(set(summary["lints"]), set().union(*names.values()))
        for name in names["certificate"]:
            self.assertEqual(sum(summary["lints"][name].values()), len(lines))
        for name in names["crl"] | names["ocsp"]:
            self.assertEqual(sum(summary["lints"][name].values()), 0)

    def test_every_kind_in_files_folders_and_bundles(self):
        """Lists and responses in a folder, in a file beside a certificate and
        in a PKCS #7 bundle: each judged by its own kind's lints."""
        listed = [json.loads(line) for line in run("--list", "--json")[1].splitlines()]
        names = {}
        for entry in listed:
            names.setdefault(entry["kind"], set()).add(entry["name"])
        with tempfile.TemporaryDirectory() as folder:
            def read(*parts):
                with open(os.path.join(*parts), "rb") as f:
                    return f.read()

            def write(name, octets):
                path = os.path.join(folder, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(octets)

            write("ca.pem", read(EXAMPLES, "ca.pem"))
            write("lists/full.crl.pem", read(DATA, "crl", "full.crl.pem"))
            write("lists/v1.crl.der", read(DATA, "crl", "v1.crl.der"))
            write("mixed.pem", read(EXAMPLES, "ca.pem") + read(DATA, "crl", "full.crl.pem"))
            write("responses/late.der", read(DATA, "ocsp", "this-update-after-produced-at.der"))
            bundle = subprocess.run(["openssl", "crl2pkcs7", "-in", os.path.join(DATA, "crl", "full.crl.pem"),
                                     "-certfile", os.path.join(DATA, "crl", "ca.pem"), "-outform", "DER"],
                                    check=True, capture_output=True).stdout
            write("bundles/chain.p7b", bundle)
            code, out, err = run("--json", "-j", "2", folder)
            lines = [json.loads(line) for line in out.splitlines()]
            got = sorted((os.path.relpath(line["file"], folder), line["index"], line["kind"]) for line in lines)
            self.assertEqual(got, [
                ("bundles/chain.p7b", 0, "certificate"), ("bundles/chain.p7b", 1, "crl"),
                ("ca.pem", 0, "certificate"),
                ("lists/full.crl.pem", 0, "crl"), ("lists/v1.crl.der", 0, "crl"),
                ("mixed.pem", 0, "certificate"), ("mixed.pem", 1, "crl"),
                ("responses/late.der", 0, "ocsp-response")])
            for line in lines:
                self.assertEqual(line["status"], "parsed")
                self.assertEqual(set(line["lints"]), names[LINT_KIND[line["kind"]]], line["file"])
            late = [line for line in lines if line["kind"] == "ocsp-response"][0]
            self.assertEqual(late["lints"]["e_this_update_not_after_produced_at"]["result"], "error")
            self.assertEqual(code, 1)  # the late response's error
            summary = json.loads(err.splitlines()[-1])["summary"]
            counted = {kind: sum(1 for line in lines if LINT_KIND[line["kind"]] == kind) for kind in names}
            for kind, kind_names in names.items():
                for name in kind_names:
                    self.assertEqual(sum(summary["lints"][name].values()), counted[kind], name)
            self.assertEqual(summary["certificates"], 3)
            self.assertEqual(summary["objects"], {"certificate": {"parsed": 3, "rejected": 0},
                                                  "crl": {"parsed": 4, "rejected": 0},
                                                  "ocsp-response": {"parsed": 1, "rejected": 0}})
            # The text names each object's findings under its label.
            code, out, _ = run("-j", "1", "--include", "e_this_update_not_after_produced_at",
                               os.path.join(folder, "responses"))
            self.assertIn("late.der:\n  error  e_this_update_not_after_produced_at: ", out)
            self.assertIn("  lints:                1 (0 found nothing)\n", out)

    def test_schema(self):
        try:
            import jsonschema
        except ImportError:
            self.fail("python3-jsonschema is not installed (scripts/install-deps.sh)")
        with open(os.path.join(os.path.dirname(EXAMPLES), "schema", "certificate.schema.json")) as f:
            schema = json.load(f)

        def validator(definition):
            shape = {k: v for k, v in schema.items() if k != "oneOf"}
            shape["$ref"] = "#/$defs/" + definition
            return jsonschema.Draft202012Validator(shape)

        _, out, err = run("--json", ".", os.path.join(DATA, "crl", "full.crl.pem"),
                          os.path.join(DATA, "ocsp", "good-by-ca.der"))
        kinds = set()
        for line in out.splitlines():
            validator("lintCertificate").validate(json.loads(line))
            kinds.add(json.loads(line)["kind"])
        self.assertEqual(kinds, {"certificate", "crl", "ocsp-response"})
        validator("scanSummary").validate(json.loads(err.splitlines()[-1]))
        _, out, _ = run("--list", "--json")
        for line in out.splitlines():
            validator("lintListEntry").validate(json.loads(line))

    def test_selection(self):
        _, out, _ = run("--json", "--source", "rfc", "--exclude", "e_issuer_field_empty", "ca.pem")
        lints = json.loads(out)["lints"]
        self.assertTrue(all(name.startswith(("e_", "w_", "n_")) for name in lints))
        self.assertNotIn("e_issuer_field_empty", lints)
        self.assertNotIn("e_ca_key_usage_missing", lints)
        _, out, _ = run("--json", "--include", "e_issuer_field_empty,e_serial_number_not_positive",
                        "--include=w_ext_key_usage_not_critical", "ca.pem")
        self.assertEqual(set(json.loads(out)["lints"]),
                         {"e_issuer_field_empty", "e_serial_number_not_positive",
                          "w_ext_key_usage_not_critical"})

    def test_exit_status(self):
        # ca.pem finds a warning and a notice only.
        self.assertEqual(run("ca.pem")[0], 0)
        self.assertEqual(run("--fail-on", "warn", "ca.pem")[0], 1)
        self.assertEqual(run("--fail-on=notice", "ca.pem")[0], 1)
        self.assertEqual(run("rsa.pem")[0], 1)
        self.assertEqual(run("--include", "e_issuer_field_empty", "rsa.pem")[0], 0)
        for usage in (["--include", "e_nope", "ca.pem"], ["--source", "x", "ca.pem"],
                      ["--fail-on", "fatal", "ca.pem"], ["--include"], []):
            self.assertEqual(run(*usage)[0], 2, usage)
        self.assertEqual(run("no-such-file.pem")[0], 2)

    def test_self_signed_keys_decided_alike_on_every_worker(self):
        """Many self-signed RSASSA-PSS roots linted on sixteen workers: each is
        a root, as one alone is (libcrypto's key decoding, which the check of
        the certificate's own signature goes through, once failed now and
        then when threads decoded at once)."""
        with tempfile.TemporaryDirectory() as folder:
            key = os.path.join(folder, "key.pem")
            subprocess.run(["openssl", "genpkey", "-algorithm", "RSA-PSS", "-pkeyopt",
                            "rsa_keygen_bits:2048", "-out", key], check=True, capture_output=True)
            for i in range(64):
                subprocess.run(["openssl", "req", "-x509", "-new", "-key", key, "-subj",
                                "/CN=pss root %d" % i, "-days", "30", "-addext",
                                "keyUsage=critical,keyCertSign,cRLSign",
                                "-out", os.path.join(folder, "root%02d.pem" % i)],
                               check=True, capture_output=True)
            os.remove(key)
            code, out, _ = run("--json", "-j", "16", "--include", "e_root_ca_key_usage_present", folder)
            results = [json.loads(line)["lints"]["e_root_ca_key_usage_present"]["result"]
                       for line in out.splitlines()]
            self.assertEqual(results, ["pass"] * 64)

    def test_rejected_certificate(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "broken.der")
            with open(os.path.join(EXAMPLES, "rsa.der"), "rb") as f:
                der = f.read()
            with open(path, "wb") as f:
                f.write(der[:200])
            code, out, _ = run("--json", "--include", "e_issuer_field_empty", path)
            self.assertEqual(code, 1)
            line = json.loads(out)
            self.assertEqual(line["status"], "rejected")
            self.assertNotIn("lints", line)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
