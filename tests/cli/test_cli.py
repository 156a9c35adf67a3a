#!/usr/bin/env python3
"""Tests of the velt command-line tool on the sample certificates.

    test_cli.py VELT_BINARY EXAMPLES_DIR [unittest arguments...]

Runs the binary as a user would and checks its output (text and JSON), its
messages and its exit statuses. openssl, where installed, serves as the
oracle for the sample certificates' contents; a small DER reader and writer
here takes apart the samples and builds the odd certificates the samples do
not cover.
"""

import base64
import hashlib
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

VELT = None
EXAMPLES = None

PEM_SAMPLES = ["ca.pem", "rsa.pem", "ec.pem", "cn-bmp.pem", "cn-utf8.pem", "many-ext.pem"]
DER_SAMPLES = ["rsa.der", "v1.der"]
# The core base64 codec's status for a character outside the alphabet.
BASE64_BAD_CHARACTER = -10601
BAD_VALUE = "contents the element's type does not take"
MALFORMED = ("malformed encoding: a length beyond its container, content left over, "
             "a missing component or an unreadable value")
CHINESE_NAMES = {"commonName": "测试证书", "organizationName": "示例单位",
                 "stateOrProvinceName": "北京", "countryName": "CN"}


def run(args, stdin=None, env_extra=None):
    env = dict(os.environ)
    env["TZ"] = "UTC"
    if env_extra:
        env.update(env_extra)
    proc = subprocess.run([VELT] + args, input=stdin if stdin is not None else b"",
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, timeout=120)
    return proc.returncode, proc.stdout, proc.stderr


def run_text(args, stdin=None):
    rc, out, err = run(args, stdin)
    # Everything the tool writes is UTF-8; a decoding error fails the test.
    return rc, out.decode("utf-8"), err.decode("utf-8")


def unique_keys(pairs):
    # json.loads keeps the last of two equal keys without a word; the
    # contract's objects never repeat one.
    keys = [k for k, _ in pairs]
    repeated = sorted({k for k in keys if keys.count(k) > 1})
    if repeated:
        raise ValueError("repeated keys %s in %s" % (repeated, keys))
    return dict(pairs)


def json_lines(text):
    # Lines end in "\n" only: str.splitlines would also split at U+0085 and
    # U+2028, which JSON strings may hold unescaped.
    return [json.loads(line, object_pairs_hook=unique_keys) for line in text.split("\n")
            if line.strip()]


def sample(name):
    return os.path.join(EXAMPLES, name)


def read(name):
    with open(sample(name), "rb") as f:
        return f.read()


# ---- a minimal DER reader and writer ---------------------------------------

def der_read(data, pos=0):
    """(tag, content, end) of the element at pos."""
    tag = data[pos]
    length = data[pos + 1]
    pos += 2
    if length & 0x80:
        n = length & 0x7F
        length = int.from_bytes(data[pos:pos + n], "big")
        pos += n
    return tag, data[pos:pos + length], pos + length


def der_children(content):
    pos, out = 0, []
    while pos < len(content):
        tag, body, end = der_read(content, pos)
        out.append((tag, body, content[pos:end]))
        pos = end
    return out


def der(tag, content):
    n = len(content)
    if n < 0x80:
        length = bytes([n])
    else:
        octets = n.to_bytes((n.bit_length() + 7) // 8, "big")
        length = bytes([0x80 | len(octets)]) + octets
    return bytes([tag]) + length + content


def seq(*items):
    return der(0x30, b"".join(items))


def oid(dotted):
    arcs = [int(a) for a in dotted.split(".")]
    out = bytearray([40 * arcs[0] + arcs[1]])
    for arc in arcs[2:]:
        chunk = [arc & 0x7F]
        arc >>= 7
        while arc:
            chunk.append(0x80 | (arc & 0x7F))
            arc >>= 7
        out += bytes(reversed(chunk))
    return der(0x06, bytes(out))


def pem_to_der(pem_text, index=0):
    blocks = re.findall(r"-----BEGIN CERTIFICATE-----(.*?)-----END CERTIFICATE-----",
                        pem_text, re.S)
    return base64.b64decode("".join(blocks[index].split()))


def certificate_extensions(cert_der):
    """[(dashed id, critical, value octets)] read straight from the DER."""
    _, cert_body, _ = der_read(cert_der)
    _, tbs_body, _ = der_read(cert_body)
    for tag, body, _ in der_children(tbs_body):
        if tag == 0xA3:
            _, exts, _ = der_read(body)
            result = []
            for _, ext, _ in der_children(exts):
                parts = der_children(ext)
                ident = dashed(parts[0][1])
                critical = len(parts) == 3 and parts[1][1] == b"\xff"
                result.append((ident, critical, parts[-1][1]))
            return result
    return []


def dashed(oid_content):
    arcs, value = [], 0
    for b in oid_content:
        value = (value << 7) | (b & 0x7F)
        if not b & 0x80:
            arcs.append(value)
            value = 0
    first = min(arcs[0] // 40, 2)
    return "-".join(str(a) for a in [first, arcs[0] - 40 * first] + arcs[1:])


def make_certificate(subject_cn=None, extensions=(), version=2, serial=b"\x2a"):
    """A certificate the library accepts (it checks no signature): an RSA key
    taken from a sample, names and extensions as given."""
    rsa = read("rsa.der")
    _, body, _ = der_read(rsa)
    _, tbs_body, _ = der_read(body)
    spki = [raw for tag, _, raw in der_children(tbs_body) if tag == 0x30][4]
    sha256_rsa = seq(oid("1.2.840.113549.1.1.11"), der(0x05, b""))
    cn = subject_cn if subject_cn is not None else der(0x13, b"odd")
    name = seq(der(0x31, seq(oid("2.5.4.3"), cn)))
    issuer = seq(der(0x31, seq(oid("2.5.4.3"), der(0x13, b"issuer"))))
    validity = seq(der(0x17, b"250101120000Z"), der(0x17, b"450101120000Z"))
    parts = [der(0xA0, der(0x02, bytes([version]))), der(0x02, serial), sha256_rsa, issuer,
             validity, name, spki]
    if extensions:
        parts.append(der(0xA3, seq(*extensions)))
    tbs = seq(*parts)
    return seq(tbs, sha256_rsa, der(0x03, b"\x00" + b"\x01" * 32))


def extension(dotted, value, critical=False):
    items = [oid(dotted)]
    if critical:
        items.append(der(0x01, b"\xff"))
    items.append(der(0x04, value))
    return seq(*items)


def openssl(*args, data=None):
    if not shutil.which("openssl"):
        raise unittest.SkipTest("openssl is not installed")
    return subprocess.run(["openssl"] + list(args), input=data, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, check=True).stdout.decode()


def openssl_bytes(*args, data=None):
    if not shutil.which("openssl"):
        raise unittest.SkipTest("openssl is not installed")
    return subprocess.run(["openssl"] + list(args), input=data, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, check=True).stdout


class TempDirTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="velt-cli-")

    def tearDown(self):
        for root, dirs, _ in os.walk(self.tmp):
            for d in dirs:
                try:
                    os.chmod(os.path.join(root, d), 0o755)
                except OSError:  # a path longer than the system takes
                    pass
        shutil.rmtree(self.tmp, ignore_errors=True)

    def write(self, name, data):
        path = os.path.join(self.tmp, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        return path


# ---- info -------------------------------------------------------------------

def openssl_text(name, *options):
    form = "DER" if name.endswith(".der") else "PEM"
    return openssl("x509", "-inform", form, "-in", sample(name), "-noout", *options)


def colon_hex(octets_hex):
    return ":".join(octets_hex[i:i + 2] for i in range(0, len(octets_hex), 2))


class InfoTest(TempDirTest):
    """velt info: the whole certificate, through the library's inspection."""

    def test_json_agrees_with_openssl(self):
        for name in PEM_SAMPLES + DER_SAMPLES:
            with self.subTest(name=name):
                rc, out, err = run_text(["info", "--json", sample(name)])
                self.assertEqual(rc, 0, err)
                [doc] = json_lines(out)
                self.assertEqual((doc["file"], doc["index"], doc["status"]),
                                 (sample(name), 0, "parsed"))
                text = openssl_text(name, "-text", "-serial", "-fingerprint", "-sha1")
                serial = re.search(r"^serial=([0-9A-F]+)$", text, re.M).group(1)
                self.assertEqual(int(doc["serialNumber"]["decimal"]), int(serial, 16))
                self.assertEqual(int(doc["serialNumber"]["hex"], 16), int(serial, 16))
                version = int(re.search(r"Version: (\d)", text).group(1))
                self.assertEqual(doc["version"], version)
                bits = int(re.search(r"Public-Key: \((\d+) bit\)", text).group(1))
                self.assertEqual(doc["subjectPublicKeyInfo"]["bits"], bits)
                sha1 = re.search(r"(?i)^sha1 Fingerprint=([0-9A-F:]+)$", text, re.M).group(1)
                self.assertEqual(doc["fingerprints"]["sha1"], sha1.replace(":", "").lower())
                sha256 = openssl_text(name, "-fingerprint", "-sha256").strip().split("=")[1]
                self.assertEqual(doc["fingerprints"]["sha256"], sha256.replace(":", "").lower())
                for which in ["subject", "issuer"]:
                    rfc = openssl_text(name, "-" + which, "-nameopt", "RFC2253,utf8,-esc_msb")
                    self.assertEqual(doc[which]["rfc4514"], rfc.split("=", 1)[1].strip())
                dates = openssl_text(name, "-dates", "-dateopt", "iso_8601")
                not_before = re.search(r"notBefore=(.+)", dates).group(1).strip()
                self.assertEqual(doc["validity"]["notBefore"], not_before.replace(" ", "T"))

    def test_der_is_the_certificates_own(self):
        # The fingerprints are of the certificate's DER as it stands in the
        # file, PEM or DER.
        with open(sample("rsa.der"), "rb") as f:
            octets = f.read()
        for name in ["rsa.der", "rsa.pem"]:
            with self.subTest(name=name):
                [doc] = json_lines(run_text(["info", "--json", sample(name)])[1])
                self.assertEqual(doc["fingerprints"]["sha256"], hashlib.sha256(octets).hexdigest())
                self.assertEqual(doc["fingerprints"]["sha1"], hashlib.sha1(octets).hexdigest())

    def test_text_of_the_rsa_sample(self):
        rc, out, err = run_text(["info", sample("rsa.der")])
        self.assertEqual((rc, err), (0, ""))
        lines = out.splitlines()
        self.assertEqual(lines[0], sample("rsa.der"))
        expected = [
            r"^  version: +3$",
            r"^  serial number: +10:01 \(4097\)$",
            r"^  signature algorithm: +sha1WithRSAEncryption \(1\.2\.840\.113549\.1\.1\.5\)$",
            r"^      parameters: +NULL$",
            r"^    not before: +2025-01-01 12:00:00 UTC$",
            r"^    CN: +rsa\.example\.com \(PrintableString\)$",
            r"^    bits: +2048$",
            r"^    SHA-1: +([0-9a-f]{2}:){19}[0-9a-f]{2}$",
        ]
        for pattern in expected:
            self.assertTrue(any(re.match(pattern, l) for l in lines), pattern + "\n" + out)

    def test_chinese_names_in_bmp_and_utf8_strings(self):
        for name, kind in [("cn-bmp.pem", "BMPString"), ("cn-utf8.pem", "UTF8String")]:
            with self.subTest(name=name):
                rc, out, err = run_text(["info", "--json", sample(name)])
                self.assertEqual(rc, 0, err)
                [doc] = json_lines(out)
                attributes = {a["name"]: a for rdn in doc["subject"]["rdns"] for a in rdn}
                self.assertEqual(attributes["CN"]["value"], CHINESE_NAMES["commonName"])
                self.assertEqual(attributes["CN"]["type"], kind)
                self.assertEqual(attributes["O"]["value"], CHINESE_NAMES["organizationName"])
                rc, out, err = run_text(["info", sample(name)])
                self.assertEqual(rc, 0, err)
                self.assertRegex(out, r"(?m)^    CN: +测试证书 \(%s\)$" % kind)

    def test_rejected_certificate_says_where(self):
        cert = make_certificate().replace(b"250101120000Z", b"251301120000Z")
        path = self.write("bad-time.der", cert)
        rc, out, err = run_text(["info", path])
        self.assertEqual(rc, 1)
        offset = cert.index(b"\x17\x0d251301")
        self.assertEqual(out, path + "\n"
                         "  status:                 rejected\n"
                         "  code:                   -10405 (%s)\n"
                         "  reason:                 bad-value (%s)\n"
                         "  at:                     tbsCertificate.validity.notBefore.utcTime\n"
                         "  offset:                 %d\n" % (MALFORMED, BAD_VALUE, offset))
        self.assertEqual(err, "velt: %s: rejected: -10405 bad-value (%s) at "
                              "tbsCertificate.validity.notBefore.utcTime, offset %d\n"
                         % (path, BAD_VALUE, offset))
        rc, out, _ = run_text(["info", "--json", path])
        self.assertEqual(rc, 1)
        [doc] = json_lines(out)
        self.assertEqual(doc, {"file": path, "index": 0, "status": "rejected",
                               "error": {"code": -10405, "reason": "bad-value",
                                         "message": BAD_VALUE,
                                         "path": "tbsCertificate.validity.notBefore.utcTime",
                                         "offset": offset}})

    def test_rejections_say_why(self):
        cert = make_certificate()
        signature = der(0x03, b"\x00" + b"\x01" * 32)
        _, body, _ = der_read(cert)
        tbs = [raw for _, _, raw in der_children(body)][0]
        not_before = cert.index(b"\x17\x0d")
        cases = [
            # The input ends inside the signature: it is named, with the
            # octets it needs.
            ("cut.der", cert[:-3], -10405,
             {"reason": "truncated", "needed": len(signature),
              "message": "the input ends inside the element, which needs %d octets" % len(signature),
              "path": "signature", "offset": len(cert) - len(signature)}),
            ("two-parts.der", seq(tbs, seq(oid("1.2.840.113549.1.1.11"), der(0x05, b""))), -10405,
             {"reason": "missing-component", "component": "signature",
              "message": "the component signature is missing", "path": "signature"}),
            ("integer-time.der", cert[:not_before] + b"\x02" + cert[not_before + 1:], -10405,
             {"reason": "unexpected-tag", "expected": "UTCTime or GeneralizedTime",
              "found": "INTEGER", "message": "found INTEGER where UTCTime or GeneralizedTime belongs",
              "path": "tbsCertificate.validity.notBefore", "offset": not_before}),
        ]
        for name, data, code, error in cases:
            with self.subTest(name):
                path = self.write(name, data)
                rc, out, err = run_text(["info", "--json", path])
                self.assertEqual(rc, 1)
                [doc] = json_lines(out)
                error = dict(error, code=code)
                error.setdefault("offset", len(data))
                self.assertEqual(doc["error"], error)
                rc, out, err = run_text(["info", path])
                self.assertIn("\n  reason:                 %s (%s)\n" % (error["reason"], error["message"]),
                              out)
                self.assertIn(": rejected: %d %s (" % (code, error["reason"]), err)

    def test_terminal_controls_in_texts_are_escaped(self):
        cn = der(0x0C, "a\x1b[31mb\x07 \u0085北京".encode("utf-8"))
        path = self.write("controls.der", make_certificate(subject_cn=cn))
        rc, out, err = run(["info", path])
        self.assertEqual(rc, 0, err)
        self.assertNotIn(b"\x1b", out)
        self.assertNotIn(b"\x07", out)
        self.assertIn("    CN:                   a\\x1b[31mb\\x07 \\x85北京 (UTF8String)\n"
                      .encode("utf-8"), out)
        # JSON carries the text as it is, escaped by JSON's own rules.
        rc, out, err = run_text(["info", "--json", path])
        [doc] = json_lines(out)
        self.assertEqual(doc["subject"]["rdns"][0][0]["value"], "a\x1b[31mb\x07 \u0085北京")


    def test_controls_from_the_input_and_the_file_system_are_escaped(self):
        # The library's texts are in the GB code page, which has no U+0085.
        controls = "a\x1b[31mb\x07 \x7f北京"
        escaped = "a\\x1b[31mb\\x07 \\x7f北京"
        cert = make_certificate(subject_cn=der(0x0C, controls.encode("utf-8")))
        # The dump and the record show the name's text with its controls
        # escaped too.
        path = self.write("cn.der", cert)
        for command in ["dump", "record"]:
            with self.subTest(command=command):
                rc, out, err = run([command, path])
                self.assertEqual(rc, 0, err)
                self.assertNotIn(b"\x1b", out)
                self.assertIn(escaped.encode("utf-8"), out)
        # A PEM label is echoed escaped.
        label = b"\x1b]0;pwned\x07\x1b[31m"
        pem = self.write("label.pem", b"-----BEGIN " + label + b"-----\nAAAA\n-----END " + label +
                         b"-----\n")
        rc, out, err = run(["info", pem])
        self.assertEqual(rc, 1)
        self.assertNotIn(b"\x1b", out + err)
        self.assertIn(b"found '\\x1b]0;pwned\\x07\\x1b[31m'", err)
        # File names, from a folder or the command line, with controls and
        # octets that are not UTF-8: escaped in labels, the summary and the
        # messages; JSON escapes them by its own rules.
        folder = os.path.join(self.tmp, "names").encode()
        os.makedirs(folder)
        bad = os.path.join(folder, b"bad\x1b[2J\xe9.der")
        with open(bad, "wb") as f:
            f.write(b"\x30\x82\x05\x00" + b"\x00" * 20)
        with open(os.path.join(folder, b"good\x9b.der"), "wb") as f:
            f.write(read("rsa.der"))
        for args in (["scan", "--no-progress", "-v", folder], ["info", bad],
                     ["info", os.path.join(folder, b"good\x9b.der")]):
            with self.subTest(args=args[0]):
                proc = subprocess.run([VELT.encode()] + args, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, timeout=120)
                both = proc.stdout + proc.stderr
                self.assertNotIn(b"\x1b", both)
                self.assertNotIn(b"\xe9", both)
                self.assertNotIn(b"\x9b", both)
                both.decode("utf-8")
                if args[0] == "scan":
                    self.assertIn(b"bad\\x1b[2J\\xe9.der", proc.stdout)
                    self.assertIn(b"bad\\x1b[2J\\xe9.der: rejected", proc.stderr)
                else:
                    self.assertTrue(proc.stdout.startswith(folder + b"/"), proc.stdout)
                    self.assertRegex(proc.stdout.split(b"\n")[0], rb"\\x(1b|9b|e9)")

# ---- golden renderings ----------------------------------------------------------

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GOLDEN = os.path.join(REPO, "tests", "golden", "info")


class GoldenTest(TempDirTest):
    """velt info on the certificates of scripts/make-info-golden.py against
    their reviewed renderings in tests/golden/info (rerun the script with
    --tool to write new ones, and review the difference)."""

    def test_renderings_match_the_golden_texts(self):
        stems = sorted(n[:-4] for n in os.listdir(GOLDEN) if n.endswith(".der"))
        self.assertGreaterEqual(len(stems), 8)
        for stem in stems:
            with self.subTest(certificate=stem):
                with open(os.path.join(GOLDEN, stem + ".txt"), encoding="utf-8") as f:
                    golden = f.read()
                proc = subprocess.run([VELT, "info", stem + ".der"], cwd=GOLDEN,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      env=dict(os.environ, TZ="UTC"), timeout=120)
                self.assertEqual(proc.returncode, 1 if stem == "rejected" else 0)
                self.assertEqual(proc.stdout.decode("utf-8"), golden)

    def test_the_script_makes_the_certificates_it_describes(self):
        script = os.path.join(REPO, "scripts", "make-info-golden.py")
        subprocess.run([sys.executable, script, "--out", self.tmp], check=True, timeout=120)
        made = sorted(os.listdir(self.tmp))
        self.assertEqual(made, sorted(n for n in os.listdir(GOLDEN) if n.endswith(".der")))
        for name in made:
            with self.subTest(certificate=name):
                with open(os.path.join(self.tmp, name), "rb") as f, \
                        open(os.path.join(GOLDEN, name), "rb") as g:
                    self.assertEqual(f.read(), g.read())
        # openssl reads them as the certificates they claim to be.
        text = openssl("x509", "-inform", "DER", "-in", os.path.join(self.tmp, "rsa-pss.der"),
                       "-noout", "-text")
        self.assertIn("Signature Algorithm: rsassaPss", text)
        self.assertIn("Salt Length: 0x20", text)
        text = openssl("x509", "-inform", "DER", "-in", os.path.join(self.tmp, "sct.der"),
                       "-noout", "-text")
        self.assertIn("Signed Certificate Timestamp", text)


# ---- the JSON contract's schema ---------------------------------------------

SCHEMA_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "schema",
                           "certificate.schema.json")


def closed(schema):
    """The schema with every object shape closed (unevaluatedProperties: false),
    but for the shapes that others take in through allOf: a member the schema
    does not describe is then refused, so that the schema says all the tool
    prints."""
    mixins = set()

    def find_mixins(node):
        if isinstance(node, dict):
            for part in node.get("allOf", []):
                if "$ref" in part:
                    mixins.add(part["$ref"])
            for value in node.values():
                find_mixins(value)
        elif isinstance(node, list):
            for value in node:
                find_mixins(value)

    def close(node, pointer):
        if isinstance(node, list):
            return [close(v, pointer) for v in node]
        if not isinstance(node, dict):
            return node
        out = {k: close(v, pointer + "/" + k) for k, v in node.items()}
        if (node.get("type") == "object" and pointer not in mixins
                and "additionalProperties" not in node and "unevaluatedProperties" not in node):
            out["unevaluatedProperties"] = False
        return out

    find_mixins(schema)
    return close(schema, "#")


def test_certificate_files():
    """Every certificate file the tests hold: the samples, tests/data (its
    requests, bundles and log entries among them), the
    golden certificates, the packaging sample, and (under CTest) the corpus of
    scripts/make-test-corpus.sh and the system's CA store."""
    tests = os.path.join(REPO, "tests")
    files = [sample(n) for n in sorted(os.listdir(EXAMPLES)) if n.endswith((".pem", ".der"))]
    for folder in [os.path.join(tests, "data"), os.path.join(tests, "golden"),
                   os.path.join(tests, "packaging")]:
        for root, _, names in sorted(os.walk(folder)):
            files += [os.path.join(root, n) for n in sorted(names)
                      if n.endswith((".der", ".pem", ".p7b", "entries.json"))]
    corpus = os.environ.get("VELT_CORPUS_DIR")
    if corpus:
        made = sorted(n for n in os.listdir(corpus) if n.endswith(".der"))
        if not made:
            raise AssertionError("no corpus in %s (scripts/make-test-corpus.sh)" % corpus)
        files += [os.path.join(corpus, n) for n in made]
    store = os.environ.get("VELT_CA_STORE_DIR")
    if store and os.path.isdir(store):
        # The store's hash links name the same files again.
        files += sorted({os.path.realpath(os.path.join(store, n)) for n in os.listdir(store)
                         if n.endswith((".pem", ".crt"))})
    return files


class SchemaTest(TempDirTest):
    """Every JSON line of the tool (info, ext, scan and its summary, record,
    record --ext) over every test certificate against
    schema/certificate.schema.json, with Debian's python3-jsonschema
    (scripts/install-deps.sh installs it), every object shape read as closed."""

    def setUp(self):
        super().setUp()
        try:
            import jsonschema
        except ImportError:
            self.fail("python3-jsonschema is not installed (scripts/install-deps.sh)")
        with open(SCHEMA_PATH) as f:
            self.schema = json.load(f)
        self.jsonschema = jsonschema
        jsonschema.Draft202012Validator.check_schema(self.schema)
        self.validator = self.validator_of(None)

    def validator_of(self, definition):
        """The validator of the root shape, or of one under $defs."""
        schema = closed(self.schema)
        if definition:
            self.assertIn(definition, schema["$defs"])
            schema = {k: v for k, v in schema.items() if k != "oneOf"}
            schema["$ref"] = "#/$defs/" + definition
        cls = self.jsonschema.Draft202012Validator
        return cls(schema, format_checker=cls.FORMAT_CHECKER)

    def assert_valid(self, doc, validator=None):
        validator = validator or self.validator

        def leaves(error):
            # A oneOf's own message names the whole object; its branches say why.
            if not error.context:
                return [error]
            return [leaf for e in error.context for leaf in leaves(e)]

        errors = [leaf for e in validator.iter_errors(doc) for leaf in leaves(e)]
        self.assertEqual([], sorted({"%s: %s" % (e.json_path, e.message[:300]) for e in errors}),
                         "%s[%d]" % (doc.get("file"), doc.get("index", -1)))

    def odd_certificates(self):
        """Certificates beyond the files: failing and unknown extensions, a
        serial number too long for the record, a rejected one, a PEM block
        without its END line."""
        paths = [self.write("bad-ku.der", make_certificate(extensions=[
            extension("2.5.29.15", der(0x04, b"\x05\xa0"), critical=True),
            extension("1.2.3.4.5", der(0x05, b"")),
            extension("2.5.29.19", seq(der(0x01, b"\xff")))]))]
        paths.append(self.write("bad-time.der", make_certificate().replace(
            b"250101120000Z", b"251301120000Z")))
        paths.append(self.write("long-serial.der", make_certificate(serial=b"\x2a" * 40)))
        pem = read("ec.pem").decode()
        paths.append(self.write("cut.pem", pem[:pem.index("-----END")].encode()))
        # Rejections with a reason's detail: truncated, a missing component.
        paths.append(self.write("cut.der", make_certificate()[:-3]))
        paths.append(self.write("empty-seq.der", b"\x30\x00"))
        return paths

    def inputs(self):
        return test_certificate_files() + self.odd_certificates()

    def lines_of(self, args, inputs):
        rc, out, err = run_text(args + inputs)
        self.assertIn(rc, (0, 1), err[-2000:])
        docs = json_lines(out)
        self.assertGreater(len(docs), 10)
        return docs, err

    def test_info_ext_and_scan_objects_follow_the_schema(self):
        inputs = self.inputs()
        docs, _ = self.lines_of(["info", "--json"], inputs)
        self.assertEqual({d["status"] for d in docs}, {"parsed", "rejected"})
        for doc in docs:
            self.assert_valid(doc)

        # ext --json: the extensions of info --json, member for member; a
        # certificate that does not decode, the same rejected object.
        by_origin = {(d["file"], d["index"]): d for d in docs}
        ext_validator = self.validator_of("extCertificate")
        ext_docs, _ = self.lines_of(["ext", "--json"], inputs)
        self.assertEqual(len(ext_docs), len(docs))
        for doc in ext_docs:
            self.assert_valid(doc, ext_validator)
            whole = by_origin[(doc["file"], doc["index"])]
            if doc["status"] == "parsed":
                self.assertEqual(doc["extensions"], whole["extensions"], doc["file"])
            elif whole["status"] == "parsed" and whole["kind"] not in ("certificate", "precertificate"):
                # info reads the other objects; ext, certificates alone.
                self.assertEqual(doc["error"]["reason"], "not-a-certificate", doc["file"])
            else:
                self.assertEqual(doc, whole)

        # scan --json: the same objects, and the summary as its last line on
        # standard error.
        scanned, err = self.lines_of(["scan", "--json", "-j", "2"], inputs)
        self.assertEqual(len(scanned), len(docs))
        for doc in scanned:
            self.assert_valid(doc)
        summary = json.loads(err.rstrip("\n").split("\n")[-1])
        self.assert_valid(summary, self.validator_of("scanSummary"))
        numbers = summary["summary"]
        # certificates counts the certificates; objects every entry by kind
        # (an object velt does not read, rejected without a kind, by its name).
        def kind_of(doc):
            if doc["status"] == "rejected" and "kind" not in doc:
                return "other" if doc["error"].get("reason") == "not-a-certificate" else "certificate"
            return "certificate" if doc["kind"] == "precertificate" else doc["kind"]
        by_kind = {}
        for doc in scanned:
            counts = by_kind.setdefault(kind_of(doc), {"parsed": 0, "rejected": 0})
            counts[doc["status"]] += 1
        others = by_kind.pop("other", {"parsed": 0, "rejected": 0})
        unread = {k: v for k, v in numbers["objects"].items() if k not in by_kind}
        self.assertEqual({k: v for k, v in numbers["objects"].items() if k in by_kind}, by_kind)
        self.assertEqual(sum(v["rejected"] for v in unread.values()), others["rejected"])
        self.assertFalse(any(v["parsed"] for v in unread.values()))
        self.assertEqual(numbers["certificates"], sum(by_kind["certificate"].values()))
        self.assertEqual(numbers["parsed"] + numbers["rejected"], len(scanned))
        self.assertEqual(numbers["rejected"], sum(d["status"] == "rejected" for d in scanned))
        self.assertEqual(numbers["rejected"], sum(r["count"] for r in numbers["rejections"]))

    def test_record_objects_follow_the_schema(self):
        inputs = self.inputs()
        for args, definition in [(["record", "--json"], "recordCertificate"),
                                 (["record", "--ext", "--json"], "recordExtensionsCertificate")]:
            with self.subTest(command=args):
                validator = self.validator_of(definition)
                docs, _ = self.lines_of(args, inputs)
                self.assertEqual({d["status"] for d in docs}, {"parsed", "rejected"})
                for doc in docs:
                    self.assert_valid(doc, validator)
        # The odd certificates reach the record's less common shapes: a
        # serial number that does not fit, a key usage the handle cannot
        # decode, a PEM block's rejection.
        records, _ = self.lines_of(["record", "--json"], self.odd_certificates() * 4)
        self.assertIn(-4016, [d["code"] for d in records])
        self.assertIn("pem", [d.get("stage") for d in records])
        handles, _ = self.lines_of(["record", "--ext", "--json"], self.odd_certificates() * 4)
        self.assertIn("code", [k for d in handles if d["status"] == "parsed"
                               for k in (d["keyUsage"] or {})])

    def test_the_schema_refuses_what_breaks_the_contract(self):
        def mutants(doc, *changes):
            out = []
            for change in changes:
                d = json.loads(json.dumps(doc))
                change(d)
                out.append(d)
            return out

        def drop(*path):
            def change(d):
                for key in path[:-1]:
                    d = d[key]
                del d[path[-1]]
            return change

        def put(value, *path):
            def change(d):
                for key in path[:-1]:
                    d = d[key]
                d[path[-1]] = value
            return change

        cert = sample("many-ext.pem")
        [info] = json_lines(run_text(["info", "--json", cert])[1])
        [ext] = json_lines(run_text(["ext", "--json", cert])[1])
        [record] = json_lines(run_text(["record", "--json", cert])[1])
        [handle] = json_lines(run_text(["record", "--ext", "--json", cert])[1])
        _, _, err = run_text(["scan", "--json", cert])
        summary = json.loads(err.strip().split("\n")[-1])
        cases = [
            (None, info, mutants(
                info, drop("file"), drop("index"), drop("fingerprints"), drop("extensions"),
                drop("validity"), drop("signatureValue"), put(info["fingerprints"]["sha1"].upper(), "fingerprints", "sha1"),
                put("2025-01-01 12:00:00", "validity", "notBefore"),
                put("both a value and an error", "extensions", 0, "error"),
                put("rejected", "status"), put(1, "undocumented"),
                put(1, "subjectPublicKeyInfo", "undocumented"))),
            ("extCertificate", ext, mutants(
                ext, drop("extensions"), put("rejected", "status"),
                put(1, "extensions", 0, "undocumented"))),
            ("recordCertificate", record, mutants(
                record, drop("publicKey"), put("00 c0", "serialNumber"),
                put("2025-01-01T00:00:00Z", "notAfter"), put("x", "issuer", "nickname"),
                put(1, "undocumented"),
                put("", "subject", "commonName"), put("1.2.840.10045.4.3.2", "signatureAlgorithm", "id"))),
            ("recordExtensionsCertificate", handle, mutants(
                handle, drop("keyUsage"), put({"cA": True}, "basicConstraints"),
                put(["everything"], "keyUsage", "names"), put("2.5.29.15", "extensions", 0, "id"))),
            ("scanSummary", summary, mutants(
                summary, drop("summary", "rejections"), put(-1, "summary", "parsed"),
                put(1, "summary", "undocumented"),
                put([{"code": -10405, "count": 1}], "summary", "rejections"))),
        ]
        for definition, doc, broken in cases:
            with self.subTest(definition=definition):
                validator = self.validator_of(definition)
                self.assert_valid(doc, validator)
                for d in broken:
                    self.assertTrue(list(validator.iter_errors(d)), json.dumps(d)[:300])
        # A rejection's reason and its detail are checked against their kinds.
        rejected = {"file": "x.der", "index": 0, "status": "rejected",
                    "error": {"code": -10405, "reason": "truncated", "needed": 3, "message": "",
                              "path": "", "offset": 0}}
        self.assert_valid(rejected)
        for member, value in [("reason", "cut"), ("needed", 0), ("line", 0), ("found", 1)]:
            d = json.loads(json.dumps(rejected))
            d["error"][member] = value
            self.assertTrue(list(self.validator.iter_errors(d)), json.dumps(d)[:200])


# ---- record -----------------------------------------------------------------

class RecordTest(unittest.TestCase):
    """velt record: the CertInfoRecord as the exported functions fill it."""

    def test_text_summary_of_the_rsa_sample(self):
        rc, out, err = run_text(["record", sample("rsa.der")])
        self.assertEqual(rc, 0, err)
        self.assertEqual(err, "")
        lines = out.splitlines()
        self.assertEqual(lines[0], sample("rsa.der"))
        expected = [
            r"^  version: +v3$",
            r"^  serial number: +10 01$",
            r"^  signature algorithm: +1-2-840-113549-1-1-5 sha1WithRSAEncryption \(kind 0\)$",
            r"^    commonName: +Velt Sample CA$",
            r"^    commonName: +rsa\.example\.com$",
            r"^    emailAddress: +rsa@example\.com$",
            r"^  not before: +2025-01-01$",
            r"^  not after: +2045-01-01$",
            r"^  public key: +1-2-840-113549-1-1-1 rsaEncryption \(kind 3\)$",
            r"^  key size: +270 bytes, 2048 bits$",
        ]
        for pattern in expected:
            self.assertTrue(any(re.match(pattern, l) for l in lines), pattern + "\n" + out)

    def test_json_agrees_with_openssl(self):
        for name in PEM_SAMPLES + DER_SAMPLES:
            with self.subTest(name=name):
                rc, out, err = run_text(["record", "--json", sample(name)])
                self.assertEqual(rc, 0, err)
                [doc] = json_lines(out)
                form = "DER" if name.endswith(".der") else "PEM"
                text = openssl("x509", "-inform", form, "-in", sample(name), "-noout", "-text",
                               "-serial")
                subject = openssl("x509", "-inform", form, "-in", sample(name), "-noout",
                                  "-subject", "-nameopt", "multiline,utf8,-esc_msb,lname")
                serial = re.search(r"^serial=([0-9A-F]+)$", text, re.M).group(1)
                octets = bytes.fromhex(serial if len(serial) % 2 == 0 else "0" + serial)
                if octets[0] & 0x80:
                    octets = b"\x00" + octets  # the INTEGER's own leading zero
                self.assertEqual(doc["serialNumber"], " ".join("%02X" % b for b in octets))
                version = int(re.search(r"Version: (\d)", text).group(1))
                self.assertEqual(doc["version"], "v%d" % version)
                self.assertEqual(doc["versionValue"], version - 1)
                bits = int(re.search(r"Public-Key: \((\d+) bit\)", text).group(1))
                self.assertEqual(doc["publicKey"]["bits"], bits)
                cn = re.search(r"commonName\s*=\s*(.+)", subject).group(1).strip()
                self.assertEqual(doc["subject"]["commonName"], cn)
                self.assertEqual(doc["notBefore"], "2025-01-01")
                self.assertEqual(doc["file"], sample(name))
                self.assertEqual(doc["index"], 0)

    def test_algorithms_the_registry_lacks_come_from_the_certificate(self):
        rc, out, err = run_text(["record", "--json", sample("ec.pem")])
        self.assertEqual(rc, 0, err)
        [doc] = json_lines(out)
        key = doc["publicKey"]
        self.assertEqual(key["algorithm"]["text"], "")
        self.assertEqual(key["algorithm"]["kind"], 0)
        self.assertEqual(key["algorithm"]["id"], "1-2-840-10045-2-1")
        self.assertEqual(key["algorithm"]["parameters"], "1-2-840-10045-3-1-7")
        self.assertEqual((key["bytes"], key["bits"]), (65, 256))
        self.assertTrue(key["hex"].startswith("04"))
        self.assertEqual(doc["signatureAlgorithm"]["id"], "1-2-840-10045-4-3-2")
        self.assertEqual(doc["signatureAlgorithm"]["name"], "ecdsa-with-SHA256")

        rc, out, _ = run_text(["record", "--json", sample("rsa.der")])
        [doc] = json_lines(out)
        self.assertEqual(doc["signatureAlgorithm"]["text"], "1-2-840-113549-1-1-5")
        self.assertEqual(doc["publicKey"]["algorithm"]["kind"], 3)
        self.assertEqual(doc["publicKey"]["algorithm"]["text"], "1-2-840-113549-1-1-1")

    def test_what_the_record_holds_is_shown_when_the_inspection_refuses(self):
        # The exported functions accept a month 13 that the inspection
        # refuses: the record's own algorithm texts and kinds still show.
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "month13.der")
            with open(path, "wb") as f:
                f.write(make_certificate().replace(b"250101120000Z", b"251301120000Z"))
            self.assertEqual(run_text(["info", path])[0], 1)
            rc, out, err = run_text(["record", "--json", path])
            self.assertEqual(rc, 0, err)
            [doc] = json_lines(out)
            key = doc["publicKey"]["algorithm"]
            self.assertEqual((key["text"], key["kind"], key["id"], key["name"]),
                             ("1-2-840-113549-1-1-1", 3, "1-2-840-113549-1-1-1", "rsaEncryption"))
            rc, out, _ = run_text(["record", path])
            self.assertIn("1-2-840-113549-1-1-1 rsaEncryption (kind 3)", out)

    def test_chinese_names_in_bmp_and_utf8_strings(self):
        for name in ["cn-bmp.pem", "cn-utf8.pem"]:
            with self.subTest(name=name):
                rc, out, err = run_text(["record", "--json", sample(name)])
                self.assertEqual(rc, 0, err)
                [doc] = json_lines(out)
                self.assertEqual(doc["subject"], CHINESE_NAMES)
                rc, out, err = run_text(["record", sample(name)])
                self.assertEqual(rc, 0, err)
                self.assertRegex(out, r"(?m)^    commonName: +测试证书$")
                self.assertRegex(out, r"(?m)^    organizationName: +示例单位$")

    def test_version_one_serial_with_high_bit_and_generalized_time(self):
        rc, out, _ = run_text(["record", "--json", sample("v1.der"), sample("many-ext.pem")])
        self.assertEqual(rc, 0)
        v1, many = json_lines(out)
        self.assertEqual((v1["version"], v1["versionValue"]), ("v1", 0))
        self.assertEqual(v1["publicKey"]["bits"], 1024)
        self.assertEqual(many["serialNumber"], "00 C0 FF EE 01 23 45 67 89 AB")
        self.assertEqual(many["notAfter"], "2051-01-01")
        self.assertEqual(many["subject"]["organizationalUnitName"], "Extensions")

    def test_pem_and_der_of_one_certificate_agree(self):
        _, from_der, _ = run_text(["record", "--json", sample("rsa.der")])
        _, from_pem, _ = run_text(["record", "--json", sample("rsa.pem")])
        a, b = json_lines(from_der)[0], json_lines(from_pem)[0]
        del a["file"], b["file"]
        self.assertEqual(a, b)

    def test_control_characters_and_odd_octets_stay_valid_json(self):
        tmp = tempfile.mkdtemp(prefix="velt-cli-")
        try:
            odd = der(0x0C, 'a"b\\c\x01\x1f\x7f 北京 \U0001F600'.encode("utf-8"))
            path = os.path.join(tmp, "odd.der")
            with open(path, "wb") as f:
                f.write(make_certificate(subject_cn=odd))
            rc, out, err = run(["record", "--json", path])
            self.assertEqual(rc, 0, err)
            [doc] = json_lines(out.decode("utf-8"))
            cn = doc["subject"]["commonName"]
            self.assertTrue(cn.startswith('a"b\\c\x01\x1f\x7f 北京 '), repr(cn))
            # The raw bytes carry no control character: they are escaped.
            self.assertNotIn(b"\x01", out)
            self.assertNotIn(b"\x7f", out)

            # A TeletexString's octets reach the record unconverted; octets
            # that are no GB text become U+FFFD, never invalid UTF-8.
            with open(path, "wb") as f:
                f.write(make_certificate(subject_cn=der(0x14, b"Caf\xe9 \xff\xfe")))
            rc, out, err = run(["record", "--json", path])
            self.assertEqual(rc, 0, err)
            [doc] = json_lines(out.decode("utf-8"))
            self.assertIn("\ufffd", doc["subject"]["commonName"])
            self.assertTrue(doc["subject"]["commonName"].startswith("Caf"))
            rc, out, _ = run(["record", path])
            out.decode("utf-8")
        finally:
            shutil.rmtree(tmp)


class RecordExtensionsTest(unittest.TestCase):
    """velt record --ext: the extension handle's view."""

    def test_every_extension_matches_the_certificate(self):
        for name in PEM_SAMPLES:
            with self.subTest(name=name):
                rc, out, err = run_text(["record", "--ext", "--json", sample(name)])
                self.assertEqual(rc, 0, err)
                [doc] = json_lines(out)
                with open(sample(name)) as f:
                    expected = certificate_extensions(pem_to_der(f.read()))
                self.assertEqual(doc["count"], len(expected))
                got = [(e["id"], e["critical"], bytes.fromhex(e["value"]))
                       for e in doc["extensions"]]
                self.assertEqual(got, expected)
                for e in doc["extensions"]:
                    value = bytes.fromhex(e["value"])
                    self.assertEqual(e["encodedLength"], len(der(0x04, value)))
                self.assertEqual([e["index"] for e in doc["extensions"]],
                                 list(range(len(expected))))

    def test_ca_key_usage_and_basic_constraints(self):
        rc, out, err = run_text(["record", "--ext", "--json", sample("ca.pem")])
        self.assertEqual(rc, 0, err)
        [doc] = json_lines(out)
        self.assertEqual(doc["keyUsage"], {"value": 0x60, "names": ["keyCertSign", "cRLSign"],
                                           "raw": "06"})
        self.assertEqual(doc["basicConstraints"], {"cA": True, "pathLength": 1})
        self.assertEqual([e["name"] for e in doc["extensions"]],
                         ["basicConstraints", "keyUsage", "subjectKeyIdentifier"])

    def test_key_usage_over_two_octets(self):
        rc, out, _ = run_text(["record", "--ext", "--json", sample("many-ext.pem")])
        self.assertEqual(rc, 0)
        [doc] = json_lines(out)
        self.assertEqual(doc["keyUsage"]["value"], 0x19F)
        self.assertEqual(doc["keyUsage"]["raw"], "f980")
        self.assertEqual(doc["keyUsage"]["names"],
                         ["digitalSignature", "nonRepudiation", "keyEncipherment",
                          "dataEncipherment", "keyAgreement", "encipherOnly", "decipherOnly"])
        self.assertEqual(doc["basicConstraints"], {"cA": False, "pathLength": None})
        private = [e for e in doc["extensions"] if e["id"] == "1-3-6-1-4-1-55555-7"]
        self.assertEqual(len(private), 1)
        self.assertIsNone(private[0]["name"])

    def test_text_output(self):
        rc, out, err = run_text(["record", "--ext", sample("ca.pem"), sample("v1.der"), sample("rsa.der")])
        self.assertEqual(rc, 0, err)
        self.assertIn(sample("ca.pem") + ": 3 extensions", out)
        self.assertRegex(out, r"(?m)^  \[0\] 2-5-29-19 basicConstraints, critical$")
        self.assertRegex(out, r"(?m)^      30:06:01:01:ff:02:01:01$")
        self.assertRegex(out, r"(?m)^      cA TRUE, pathLenConstraint 1$")
        self.assertRegex(out, r"(?m)^      usage 0x0060: keyCertSign, cRLSign \(.+\)$")
        self.assertIn(sample("v1.der") + ": no extensions", out)
        # The library's GB bit names, converted to UTF-8.
        self.assertRegex(out, r"usage 0x0005: digitalSignature, keyEncipherment \(数字签名, .+\)")

    def test_certificate_without_extensions(self):
        rc, out, _ = run_text(["record", "--ext", "--json", sample("v1.der")])
        self.assertEqual(rc, 0)
        [doc] = json_lines(out)
        self.assertEqual((doc["count"], doc["extensions"]), (0, []))
        self.assertIsNone(doc["keyUsage"])
        self.assertIsNone(doc["basicConstraints"])

    def test_undecodable_key_usage_is_reported(self):
        tmp = tempfile.mkdtemp(prefix="velt-cli-")
        try:
            path = os.path.join(tmp, "bad-ku.der")
            cert = make_certificate(extensions=[
                extension("2.5.29.15", der(0x04, b"\x05\xa0"), critical=True),
                extension("2.5.29.19", seq(der(0x01, b"\xff"))),
            ])
            with open(path, "wb") as f:
                f.write(cert)
            rc, out, err = run_text(["record", "--ext", "--json", path])
            self.assertEqual(rc, 1)
            [doc] = json_lines(out)
            self.assertEqual(doc["keyUsage"]["code"], -4004)
            self.assertEqual(doc["basicConstraints"], {"cA": True, "pathLength": None})
            self.assertIn("key usage not decoded: -4004", err)
            self.assertIn(path, err)
        finally:
            shutil.rmtree(tmp)


# ---- ext --------------------------------------------------------------------

class ExtTest(unittest.TestCase):
    def test_every_extension_matches_the_certificate(self):
        for name in PEM_SAMPLES:
            with self.subTest(name=name):
                rc, out, err = run_text(["ext", "--json", sample(name)])
                self.assertEqual(rc, 0, err)
                [doc] = json_lines(out)
                with open(sample(name)) as f:
                    expected = certificate_extensions(pem_to_der(f.read()))
                got = [(e["oid"].replace(".", "-"), e["critical"], bytes.fromhex(e["der"]))
                       for e in doc["extensions"]]
                self.assertEqual(got, expected)
                self.assertTrue(all("error" not in e for e in doc["extensions"]))

    def test_ca_key_usage_and_basic_constraints(self):
        rc, out, err = run_text(["ext", "--json", sample("ca.pem")])
        self.assertEqual(rc, 0, err)
        [doc] = json_lines(out)
        values = {e["name"]: e["value"] for e in doc["extensions"]}
        self.assertEqual(values["keyUsage"], ["keyCertSign", "cRLSign"])
        self.assertEqual(values["basicConstraints"], {"cA": True, "pathLenConstraint": 1})
        self.assertEqual([e["name"] for e in doc["extensions"]],
                         ["basicConstraints", "keyUsage", "subjectKeyIdentifier"])
        skid = re.search(r"X509v3 Subject Key Identifier: *\n *([0-9A-F:]+)",
                         openssl("x509", "-in", sample("ca.pem"), "-noout", "-text")).group(1)
        self.assertEqual(values["subjectKeyIdentifier"], skid.replace(":", "").lower())

    def test_many_extensions_decoded(self):
        rc, out, _ = run_text(["ext", "--json", sample("many-ext.pem")])
        self.assertEqual(rc, 0)
        [doc] = json_lines(out)
        values = {e["oid"]: e.get("value") for e in doc["extensions"]}
        self.assertEqual(values["2.5.29.15"],
                         ["digitalSignature", "nonRepudiation", "keyEncipherment",
                          "dataEncipherment", "keyAgreement", "encipherOnly", "decipherOnly"])
        self.assertEqual(values["2.5.29.19"], {"cA": False, "pathLenConstraint": None})
        self.assertEqual([n["type"] for n in values["2.5.29.17"]],
                         ["dNSName", "dNSName", "rfc822Name", "iPAddress", "iPAddress",
                          "uniformResourceIdentifier"])
        self.assertEqual([n["value"] for n in values["2.5.29.17"]][3:5],
                         ["192.0.2.1", "2001:db8::1"])
        # An extension the library does not know: no value member.
        private = [e for e in doc["extensions"] if e["oid"] == "1.3.6.1.4.1.55555.7"]
        self.assertEqual(len(private), 1)
        self.assertIsNone(private[0]["name"])
        self.assertNotIn("value", private[0])
        self.assertNotIn("error", private[0])

    def test_text_output(self):
        rc, out, err = run_text(["ext", sample("ca.pem"), sample("v1.der"), sample("rsa.der")])
        self.assertEqual(rc, 0, err)
        self.assertIn(sample("ca.pem") + ": 3 extensions", out)
        self.assertRegex(out, r"(?m)^  \[0\] basicConstraints \(2\.5\.29\.19\), critical$")
        self.assertRegex(out, r"(?m)^    CA: +TRUE$")
        self.assertRegex(out, r"(?m)^    path length: +1$")
        self.assertRegex(out, r"(?m)^    keyCertSign, cRLSign$")
        self.assertIn(sample("v1.der") + ": no extensions", out)
        self.assertRegex(out, r"(?m)^    digitalSignature, keyEncipherment$")

    def test_certificate_without_extensions(self):
        rc, out, _ = run_text(["ext", "--json", sample("v1.der")])
        self.assertEqual(rc, 0)
        [doc] = json_lines(out)
        self.assertEqual(doc["extensions"], [])

    def test_undecodable_key_usage_is_reported(self):
        tmp = tempfile.mkdtemp(prefix="velt-cli-")
        try:
            path = os.path.join(tmp, "bad-ku.der")
            cert = make_certificate(extensions=[
                extension("2.5.29.15", der(0x04, b"\x05\xa0"), critical=True),
                extension("2.5.29.19", seq(der(0x01, b"\xff"))),
            ])
            with open(path, "wb") as f:
                f.write(cert)
            rc, out, err = run_text(["ext", "--json", path])
            self.assertEqual(rc, 1)
            [doc] = json_lines(out)
            usage, basic = doc["extensions"]
            self.assertNotIn("value", usage)
            self.assertIsInstance(usage["error"], str)
            self.assertEqual(basic["value"], {"cA": True, "pathLenConstraint": None})
            self.assertIn(path + ": extension 0 (2.5.29.15) not decoded: ", err)

            # The certificate itself decodes: info shows it, with the reason.
            rc, out, err = run_text(["info", path])
            self.assertEqual(rc, 0, err)
            self.assertRegex(out, r"(?m)^    \[0\] keyUsage \(2\.5\.29\.15\), critical\n"
                                  r"      not decoded: +.+\n      04:02:05:a0$")
        finally:
            shutil.rmtree(tmp)


# ---- dump -------------------------------------------------------------------

class DumpTest(unittest.TestCase):
    def test_rendered_tree(self):
        rc, out, err = run_text(["dump", sample("rsa.der")])
        self.assertEqual(rc, 0, err)
        lines = out.splitlines()
        self.assertEqual(lines[0], sample("rsa.der"))
        self.assertEqual(lines[1].rstrip(), "signed:")
        self.assertIn("   serialNumber: 10 01", lines)
        self.assertIn("      type: 1-2-840-113549-1-1-5", lines)
        self.assertIn("         utcTime: 2025年01月01日12时00分00秒", lines)
        self.assertIn("                  printableString: rsa.example.com", lines)
        self.assertTrue(any(l.startswith("   extensions:") for l in lines))
        self.assertEqual([l.rstrip() for l in lines[-4:-1]],
                         ["algorithm:", "   type: 1-2-840-113549-1-1-5", "   parameters: NULL"])
        self.assertTrue(lines[-1].startswith("signature: 00 "), lines[-1])

    def test_chinese_strings_and_generalized_time(self):
        rc, out, _ = run_text(["dump", sample("cn-bmp.pem"), sample("cn-utf8.pem"),
                               sample("many-ext.pem")])
        self.assertEqual(rc, 0)
        self.assertIn("bmpString: 测试证书", out)
        self.assertIn("utf8String: 测试证书", out)
        self.assertIn("generalizedTime: 2051年01月01日12时00分00秒", out)

    def test_bundle_dumps_every_certificate(self):
        rc, out, _ = run_text(["dump", sample("bundle.pem")])
        self.assertEqual(rc, 0)
        labels = [l for l in out.splitlines() if l.startswith(sample("bundle.pem"))]
        self.assertEqual(labels, ["%s[%d]" % (sample("bundle.pem"), i) for i in range(6)])

    def test_undecodable_input(self):
        rc, out, err = run_text(["dump", "-"], stdin=b"\x30\x03\x02\x01")
        self.assertEqual(rc, 1)
        self.assertEqual(out, "")
        self.assertRegex(err, r"^velt: <stdin>: not decoded: -\d+ \(.+\)\n$")


# ---- inputs and errors ------------------------------------------------------

class InputTest(TempDirTest):
    def test_stdin_pem_and_der(self):
        for name in ["ec.pem", "rsa.der"]:
            with self.subTest(name=name):
                rc, out, err = run_text(["info", "--json", "-"], stdin=read(name))
                self.assertEqual(rc, 0, err)
                [doc] = json_lines(out)
                self.assertEqual(doc["file"], "<stdin>")

    def test_bundle_yields_every_certificate(self):
        rc, out, err = run_text(["info", "--json", sample("bundle.pem")])
        self.assertEqual(rc, 0, err)
        docs = json_lines(out)
        self.assertEqual([d["index"] for d in docs], list(range(6)))
        self.assertEqual([d["serialNumber"]["hex"] for d in docs],
                         ["01", "1001", "1002", "1003", "1004", "00c0ffee0123456789ab"])
        rc, out, err = run_text(["record", "--json", sample("bundle.pem")])
        self.assertEqual(rc, 0, err)
        self.assertEqual([d["serialNumber"] for d in json_lines(out)],
                         ["01", "10 01", "10 02", "10 03", "10 04",
                          "00 C0 FF EE 01 23 45 67 89 AB"])

    def test_concatenated_der_yields_every_certificate(self):
        blocks = re.findall(rb"-----BEGIN CERTIFICATE-----(.*?)-----END CERTIFICATE-----",
                            read("bundle.pem"), re.S)
        der = b"".join(base64.b64decode(b) for b in blocks)
        path = self.write("bundle.der", der)
        serials = ["01", "1001", "1002", "1003", "1004", "00c0ffee0123456789ab"]
        for command in ["info", "ext", "record", "scan"]:
            for source in ["file", "stdin"]:
                with self.subTest(command=command, source=source):
                    args = [command, "--json"] + (["--no-progress"] if command == "scan" else [])
                    rc, out, err = run_text(args + ([path] if source == "file" else ["-"]),
                                            stdin=der if source == "stdin" else None)
                    self.assertEqual(rc, 0, err)
                    docs = json_lines(out)
                    self.assertEqual([(d["index"], d["status"]) for d in docs],
                                     [(i, "parsed") for i in range(6)])
                    if command in ("info", "scan"):
                        self.assertEqual([d["serialNumber"]["hex"] for d in docs], serials)
        rc, out, err = run_text(["info", path])
        self.assertEqual(rc, 0, err)
        self.assertIn(path + "[5]\n", out)

    def test_a_store_of_roots_as_der(self):
        store = "/etc/ssl/certs/ca-certificates.crt"
        if not os.path.exists(store):
            self.skipTest("no system certificate store")
        with open(store, "rb") as f:
            blocks = re.findall(rb"-----BEGIN CERTIFICATE-----(.*?)-----END CERTIFICATE-----",
                                f.read(), re.S)
        path = self.write("roots.der", b"".join(base64.b64decode(b) for b in blocks))
        rc, out, err = run_text(["scan", "--json", "--no-progress", "-j", "4", path])
        self.assertEqual(rc, 0, err)
        self.assertEqual([d["index"] for d in json_lines(out)], list(range(len(blocks))))
        self.assertEqual(json.loads(err.splitlines()[-1])["summary"]["parsed"], len(blocks))

    def test_octets_after_a_certificate(self):
        der = read("rsa.der")
        cases = [
            ("octets that start no element", b"\x00trailing", "trailing-octets", None),
            ("a SEQUENCE cut short", b"\x30\x82\x01\x00\x02\x01\x05", "truncated", 260),
        ]
        for label, tail, reason, needed in cases:
            for form in ["DER", "PEM"]:
                with self.subTest(case=label, form=form):
                    data = der + tail
                    if form == "PEM":
                        data = (b"-----BEGIN CERTIFICATE-----\n" + base64.encodebytes(data) +
                                b"-----END CERTIFICATE-----\n")
                    path = self.write("tail.pem" if form == "PEM" else "tail.der", data)
                    rc, out, err = run_text(["info", "--json", path])
                    self.assertEqual(rc, 1, err)
                    first, rest = json_lines(out)
                    self.assertEqual((first["index"], first["status"]), (0, "parsed"))
                    self.assertEqual((rest["index"], rest["status"]), (1, "rejected"))
                    self.assertEqual(rest["error"]["code"], -10405)
                    self.assertEqual(rest["error"]["reason"], reason)
                    self.assertEqual(rest["error"]["offset"], len(der))
                    self.assertEqual(rest["error"].get("needed"), needed)
                    self.assertRegex(err, r"^velt: .*\[1\]: rejected: -10405 ")
                    # The record reads the certificate as the eight functions
                    # do; the octets after it are an entry of their own.
                    rc, out, err = run_text(["record", path])
                    self.assertEqual(rc, 1, err)
                    self.assertIn("serial number:", out)
                    self.assertRegex(err, r"^velt: .*\[1\]: rejected: -10405 ")

    def test_other_objects_are_named(self):
        openssl("version")  # skips the test without openssl

        def made(*args):
            return subprocess.run(["openssl"] + list(args), stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, check=True).stdout

        key_pem = made("genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256")
        key = self.write("key.pem", key_pem)
        request_pem = made("req", "-new", "-key", key, "-subj", "/CN=request")
        request_der = made("req", "-in", self.write("req.pem", request_pem), "-outform", "DER")
        # (case, data, the object's name, whether info reads it)
        cases = [
            ("PEM key", key_pem, "a private key", False),
            ("DER key", made("pkey", "-in", key, "-outform", "DER"), "a private key", False),
            ("PEM request", request_pem, "a certificate request", True),
            ("DER request", request_der, "a certificate request", True),
            ("text", b"just some notes\n", None, False),
        ]
        for label, data, name, read_by_info in cases:
            with self.subTest(case=label):
                rc, out, err = run_text(["info", "--json", self.write("object", data)])
                [doc] = json_lines(out)
                if read_by_info:
                    self.assertEqual(rc, 0, err)
                    self.assertEqual((doc["status"], doc["kind"]), ("parsed", "csr"))
                    self.assertIs(doc["signatureValid"], True)
                    # The commands that judge certificates still refuse it.
                    rc, out, err = run_text(["ext", "--json", self.write("object", data)])
                    [doc] = json_lines(out)
                self.assertEqual(rc, 1, err)
                self.assertEqual(doc["status"], "rejected")
                self.assertEqual(doc["error"]["code"], -10407)
                self.assertEqual(doc["error"]["reason"], "not-a-certificate")
                if name:
                    self.assertEqual(doc["error"]["message"], "this is %s, not a certificate" % name)

    def test_pem_faults_say_where(self):
        text = (b"notes\n-----BEGIN CERTIFICATE-----\n" + base64.encodebytes(read("rsa.der"))[:40] +
                b"*\n-----END CERTIFICATE-----\n-----BEGIN CERTIFICATE-----\nMIIB\n")
        rc, out, err = run_text(["info", "--json", self.write("faults.pem", text)])
        self.assertEqual(rc, 1, err)
        bad, unterminated = json_lines(out)
        self.assertEqual(bad["error"], {"code": BASE64_BAD_CHARACTER, "reason": "bad-pem",
                                        "message": bad["error"]["message"], "path": "",
                                        "offset": 6, "line": 3, "column": 41})
        self.assertEqual(unterminated["error"]["reason"], "bad-pem")
        self.assertEqual((unterminated["error"]["line"], unterminated["error"]["column"]), (5, 1))
        self.assertIn("line 3 column 41", err)

    def test_one_bad_certificate_does_not_stop_the_others(self):
        text = read("bundle.pem").decode()
        blocks = text.split("-----BEGIN CERTIFICATE-----")
        # Block 2: a character outside base64; block 4: base64 of a broken
        # DER (one octet of the outer header changed).
        lines = blocks[3].split("\n")
        lines[3] = "!" + lines[3][1:]
        blocks[3] = "\n".join(lines)
        body = bytearray(pem_to_der("-----BEGIN CERTIFICATE-----" + blocks[5]))
        body[0] = 0x31
        blocks[5] = "\n" + base64.encodebytes(bytes(body)).decode() + "-----END CERTIFICATE-----\n"
        path = self.write("broken-bundle.pem", "-----BEGIN CERTIFICATE-----".join(blocks).encode())

        rc, out, err = run_text(["info", "--json", path])
        self.assertEqual(rc, 1)
        docs = json_lines(out)
        self.assertEqual([d["status"] for d in docs],
                         ["parsed", "parsed", "rejected", "parsed", "rejected", "parsed"])
        self.assertEqual(docs[2]["error"]["code"], BASE64_BAD_CHARACTER)
        self.assertEqual(docs[2]["error"]["path"], "")
        # The offset of the block's BEGIN line in the file.
        joined = "-----BEGIN CERTIFICATE-----".join(blocks)
        begins = [m.start() for m in re.finditer("-----BEGIN CERTIFICATE-----", joined)]
        self.assertEqual(docs[2]["error"]["offset"], begins[2])
        # The block's base64 is sound: its DER goes to the library as it
        # stands, and the library rejects it: a SET where the certificate's
        # SEQUENCE belongs.
        self.assertEqual(docs[4]["error"]["code"], -10407)
        self.assertEqual(docs[4]["error"]["offset"], 0)
        self.assertIn(path + "[2]: PEM block not decoded: %d bad-pem (" % BASE64_BAD_CHARACTER, err)
        self.assertIn(path + "[4]: rejected: -10407 unexpected-tag (found SET where SEQUENCE belongs)",
                      err)

        rc, out, err = run_text(["record", "--json", path])
        self.assertEqual(rc, 1)
        docs = json_lines(out)
        self.assertEqual((docs[2]["code"], docs[2]["stage"]), (BASE64_BAD_CHARACTER, "pem"))
        self.assertEqual((docs[4]["code"], docs[4]["stage"]), (-4007, "library"))

        rc, out, err = run_text(["ext", path])
        self.assertEqual(rc, 1)
        self.assertEqual(len(re.findall(r"(?m)^\S+\[\d\]: (\d+ extensions?|no extensions)$", out)),
                         4)

    def test_crlf_and_text_around_the_blocks(self):
        pem = read("ec.pem").replace(b"\n", b"\r\n")
        path = self.write("crlf.pem", b"Subject: ec\r\n" + pem + b"trailing text\r\n")
        rc, out, err = run_text(["info", "--json", path])
        self.assertEqual(rc, 0, err)
        self.assertEqual(json_lines(out)[0]["serialNumber"], {"hex": "1002", "decimal": "4098"})

    def test_missing_end_line(self):
        pem = read("ec.pem").decode()
        cut = pem[: pem.index("-----END")]
        rc, out, err = run_text(["info", "-"], stdin=(cut + read("rsa.pem").decode()).encode())
        self.assertEqual(rc, 1)
        self.assertIn("<stdin>[0]: PEM block not decoded: -4007 bad-pem (", err)
        self.assertIn("serial number:", out)
        self.assertRegex(out, r"(?m)^<stdin>\[0\]\n  status: +rejected\n  code: +-4007 \(the PEM "
                              r"block has no END line\)\n  reason: +bad-pem \(the PEM block has no "
                              r"END line\)\n  at: +\(the whole input\)\n  offset: +0\n"
                              r"  line: +1, column 1$")

    def test_error_paths_and_exit_statuses(self):
        big = os.path.join(self.tmp, "huge.der")
        with open(big, "wb") as f:
            f.truncate(65 << 20)
        cases = [
            ("empty", self.write("empty.der", b""), 1, r"empty\.der: empty, no certificate"),
            ("garbage", self.write("garbage.bin", bytes(range(256)) * 8), 1,
             r"garbage\.bin: rejected: -10407 (not-a-certificate )?\(no certificate in it: neither PEM nor DER\), "
             r"offset 0$"),
            ("truncated DER", self.write("cut.der", read("rsa.der")[:100]), 1,
             r"cut\.der: (rejected|not decoded): -\d+ (truncated )?\("),
            ("private key only", self.write("key.pem", b"-----BEGIN PRIVATE KEY-----\nAAAA\n"
                                            b"-----END PRIVATE KEY-----\n"), 1,
             r"key\.pem: rejected: -10407 not-a-certificate \(this is a private key, not a certificate\)"),
            ("unknown block only", self.write("params.pem", b"-----BEGIN EC PARAMETERS-----\n"
                                              b"BggqhkjOPQMBBw==\n-----END EC PARAMETERS-----\n"), 1,
             r"params\.pem: rejected: -10407 not-a-certificate \(no CERTIFICATE block in it "
             r"\(found 'EC PARAMETERS'\)\)"),
            ("missing", os.path.join(self.tmp, "missing.pem"), 2,
             r"missing\.pem: cannot open: No such file or directory"),
            ("directory", self.tmp, 2, r": is a directory"),
            ("huge", big, 2, r"huge\.der: larger than 64 MiB, not read"),
        ]
        for label, path, status, message in cases:
            for command in ["info", "record", "ext", "dump"]:
                with self.subTest(case=label, command=command):
                    rc, out, err = run_text([command, path])
                    self.assertEqual(rc, status, err)
                    if command == "info" and label in ("garbage", "truncated DER",
                                                       "private key only", "unknown block only"):
                        # info shows a rejected certificate on standard output.
                        self.assertRegex(out, r"^\S+\n  status: +rejected\n  code: +-\d+ ")
                    else:
                        self.assertEqual(out, "")
                    self.assertRegex(err, r"^velt: .*" + message)
                    self.assertEqual(len(err.splitlines()), 1, err)

    def test_unreadable_file(self):
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            self.skipTest("root reads every file")
        path = self.write("locked.pem", read("ec.pem"))
        os.chmod(path, 0)
        rc, _, err = run_text(["info", path])
        self.assertEqual(rc, 2)
        self.assertIn("cannot open: Permission denied", err)

    def test_fifos_and_devices_named_are_read_as_standard_input(self):
        import threading
        fifo = os.path.join(self.tmp, "fifo")
        os.mkfifo(fifo)

        def feed(data):
            def write():
                try:
                    with open(fifo, "wb") as f:
                        f.write(data)
                except BrokenPipeError:
                    pass
            writer = threading.Thread(target=write)
            writer.start()
            return writer

        for command in ["info", "ext", "dump", "scan"]:
            with self.subTest(command=command):
                writer = feed(read("ec.pem"))
                rc, out, err = run_text([command, "--no-progress", fifo] if command == "scan"
                                        else [command, fifo])
                writer.join()
                self.assertEqual(rc, 0, err)
                if command == "scan":
                    self.assertEqual(summary_number(out, "parsed"), 1)
                else:
                    self.assertTrue(out.startswith(fifo), out)
        # A device is read as standard input is, within the same bound.
        rc, out, err = run_text(["info", "/dev/null"])
        self.assertEqual((rc, out), (1, ""))
        self.assertIn("velt: /dev/null: empty, no certificate in it", err)
        rc, out, err = run_text(["info", "/dev/zero"])
        self.assertEqual((rc, out), (2, ""))
        self.assertIn("velt: /dev/zero: larger than 64 MiB, not read", err)

    def test_sockets_are_refused_unopened(self):
        sock_path = os.path.join(self.tmp, "sock")
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        server.bind(sock_path)
        self.addCleanup(server.close)
        for command in ["info", "ext", "dump", "scan"]:
            with self.subTest(command=command):
                rc, out, err = run_text([command, "--no-progress", sock_path] if command == "scan"
                                        else [command, sock_path])
                self.assertEqual(rc, 2, err)
                self.assertIn("velt: %s: not a regular file (a socket), not read" % sock_path, err)
                if command != "scan":
                    self.assertEqual(out, "")
                else:
                    self.assertEqual(summary_number(out, "unreadable files"), 1)

    def test_fifos_and_sockets_in_folders_are_never_opened(self):
        self.write("folder/rsa.der", read("rsa.der"))
        os.mkfifo(os.path.join(self.tmp, "folder", "fifo"))
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        server.bind(os.path.join(self.tmp, "folder", "sock"))
        self.addCleanup(server.close)
        # Opening the FIFO would wait for a writer for ever; the run's
        # timeout turns that into a failure.
        rc, out, err = run_text(["scan", "--no-progress", os.path.join(self.tmp, "folder")])
        self.assertEqual((rc, err), (0, ""))
        self.assertEqual(summary_number(out, "parsed"), 1)
        self.assertEqual(summary_number(out, "passed over"), 2)
        self.assertEqual((summary_number(out, "  FIFO"), summary_number(out, "  socket")), (1, 1))

    def test_worst_outcome_decides_the_status(self):
        missing = os.path.join(self.tmp, "missing.der")
        empty = self.write("empty.pem", b"")
        rc, out, _ = run_text(["info", sample("rsa.der"), empty])
        self.assertEqual(rc, 1)
        self.assertIn("serial number:", out)
        rc, out, _ = run_text(["info", sample("rsa.der"), missing, empty])
        self.assertEqual(rc, 2)
        self.assertIn("serial number:", out)


# ---- hostile inputs ----------------------------------------------------------

class HostileInputTest(TempDirTest):
    """Inputs shaped to make the PEM split slow. CTest gives this group a
    timeout that a split quadratic in the number of armour lines cannot meet
    on these 5 MB texts; a linear one takes a fraction of it."""

    SIZE = 5 << 20

    def repeated(self, unit):
        return unit * (self.SIZE // len(unit))

    def test_begin_lines_without_newlines(self):
        unit = b"-----BEGIN CERTIFICATE-----"
        path = self.write("begins.pem", self.repeated(unit))
        count = self.SIZE // len(unit)
        rc, out, err = run_text(["dump", path])
        self.assertEqual(rc, 1)
        self.assertEqual(out, "")
        lines = err.splitlines()
        self.assertEqual(len(lines), count)
        self.assertIn("begins.pem[%d]: PEM block not decoded: -4007 bad-pem (" % (count - 1), lines[-1])

    def test_blocks_without_end_lines_and_other_labels(self):
        for name, unit, status in [
                ("no-end.pem", b"-----BEGIN CERTIFICATE-----\nMIIB\n", 1),
                ("other.pem", b"-----BEGIN X-----", 1),
                ("open.pem", b"-----BEGIN CERTIFICATE\n", 1)]:
            with self.subTest(name=name):
                path = self.write(name, self.repeated(unit))
                rc, _, err = run_text(["scan", "--no-progress", path])
                self.assertEqual(rc, status, err[-300:])


class MemoryTest(TempDirTest):
    """Peak memory of each command on a large certificate, beyond what the same
    command takes on a small one, per input octet: at most 48. Skipped in
    sanitizer builds, whose allocator keeps far more than the program asks for."""

    LIMIT = 48

    # A child's peak counts the pages it shares with its parent at the fork, so
    # the tool is started from a fresh interpreter, which holds nothing of the
    # test's large inputs, and the same interpreter measures the small case.
    MEASURE = ("import os, subprocess, sys\n"
               "with open(os.devnull, 'wb') as sink:\n"
               "    child = subprocess.Popen(sys.argv[1:], stdout=sink, stderr=sink)\n"
               "    _, status, usage = os.wait4(child.pid, 0)\n"
               "print(usage.ru_maxrss, os.waitstatus_to_exitcode(status))\n")

    def peak_kib(self, args):
        out = subprocess.run([sys.executable, "-c", self.MEASURE, VELT] + args,
                             capture_output=True, check=True, text=True).stdout.split()
        return int(out[0]), int(out[1])

    def certificate(self, attributes=0, extensions=0, pss=False):
        """A certificate of about 2 MB: many small issuer attributes or many
        small extensions; with RSA-PSS parameters, which the walk leaves to
        the tree."""
        rsa = read("rsa.der")
        _, body, _ = der_read(rsa)
        _, tbs_body, _ = der_read(body)
        spki = [raw for tag, _, raw in der_children(tbs_body) if tag == 0x30][4]
        if pss:
            algorithm = seq(oid("1.2.840.113549.1.1.10"), seq(
                der(0xA0, seq(oid("2.16.840.1.101.3.4.2.1"))),
                der(0xA2, der(0x02, b"\x20"))))
        else:
            algorithm = seq(oid("1.2.840.113549.1.1.11"), der(0x05, b""))
        unit = der(0x31, seq(oid("2.5.4.11"), der(0x0C, b"unit")))
        issuer = seq(*([unit] * attributes
                       + [der(0x31, seq(oid("2.5.4.3"), der(0x13, b"issuer")))]))
        subject = seq(der(0x31, seq(oid("2.5.4.3"), der(0x13, b"subject"))))
        validity = seq(der(0x17, b"250101120000Z"), der(0x17, b"450101120000Z"))
        parts = [der(0xA0, der(0x02, b"\x02")), der(0x02, b"\x2a"), algorithm, issuer,
                 validity, subject, spki]
        if extensions:
            short = seq(oid("1.2.3.4"), der(0x04, b"\x05\x00"))
            parts.append(der(0xA3, seq(*([short] * extensions))))
        return seq(seq(*parts), algorithm, der(0x03, b"\x00" + b"\x01" * 32))

    def test_peak_memory_grows_with_the_input_at_most_48_octets_an_octet(self):
        if os.environ.get("VELT_SANITIZED"):
            self.skipTest("sanitizer build")
        cases = [("attributes", dict(attributes=140000)),
                 ("attributes, RSA-PSS", dict(attributes=140000, pss=True)),
                 ("extensions", dict(extensions=160000)),
                 ("extensions, RSA-PSS", dict(extensions=160000, pss=True))]
        small = self.write("small.der", self.certificate())
        for name, shape in cases:
            data = self.certificate(**shape)
            path = self.write("large.der", data)
            for command in (["info"], ["info", "--json"], ["record"], ["ext"], ["dump"]):
                with self.subTest(case=name, command=" ".join(command)):
                    base, _ = self.peak_kib(command + [small])
                    peak, rc = self.peak_kib(command + [path])
                    self.assertEqual(rc, 0)
                    per_octet = (peak - base) * 1024 / len(data)
                    self.assertLessEqual(per_octet, self.LIMIT,
                                         "%.1f octets of memory per input octet" % per_octet)


    def test_many_entries_back_to_back_stay_within_the_bound(self):
        # Empty SEQUENCEs back to back: an entry every two octets, each
        # rejected, so the entries themselves must be small.
        if os.environ.get("VELT_SANITIZED"):
            self.skipTest("sanitizer build")
        data = b"\x30\x00" * (1 << 19)
        small = self.write("small.der", b"\x30\x00" * 16)
        path = self.write("many.der", data)
        for command in (["info", "--json"], ["record"], ["scan", "--no-progress"]):
            with self.subTest(command=" ".join(command)):
                base, _ = self.peak_kib(command + [small])
                peak, rc = self.peak_kib(command + [path])
                self.assertEqual(rc, 1)
                per_octet = (peak - base) * 1024 / len(data)
                self.assertLessEqual(per_octet, self.LIMIT,
                                     "%.1f octets of memory per input octet" % per_octet)

# ---- usage ------------------------------------------------------------------

def help_options(text):
    """[(names, argument)] of a help text's "Options:" list: "  -j, --jobs N"
    gives (["-j", "--jobs"], "N")."""
    block = text.split("\nOptions:\n", 1)[1].split("\n\n", 1)[0]
    options = []
    for line in block.split("\n"):
        match = re.match(r"^  (-\S+(?: \S+)?(?:, -\S+(?: \S+)?)*)(?:  |$)", line)
        if not match:
            continue
        names, argument = [], None
        for item in match.group(1).split(", "):
            name, _, arg = item.partition(" ")
            names.append(name)
            argument = argument or arg or None
        options.append((names, argument))
    return options


class UsageTest(unittest.TestCase):
    def test_help_and_version(self):
        rc, out, _ = run_text(["--help"])
        self.assertEqual(rc, 0)
        self.assertTrue(out.startswith("Usage: velt COMMAND"))
        for command in ["info", "record", "ext", "dump", "scan"]:
            with self.subTest(command=command):
                rc, out, _ = run_text([command, "--help"])
                self.assertEqual(rc, 0)
                self.assertTrue(out.startswith("Usage: velt " + command), out)
                self.assertIn(command, run_text(["help", command])[1])
        rc, out, _ = run_text(["--version"])
        self.assertEqual(rc, 0)
        self.assertRegex(out, r"^velt \d+\.\d+\.\d+\n$")

    def test_usage_errors(self):
        # A mistake within a command points to that command's help; one before
        # any command to the tool's.
        cases = [
            ([], "velt: no command given", "velt --help"),
            (["frobnicate", "x"], "velt: unknown command 'frobnicate'", "velt --help"),
            (["--frob"], "velt: unknown option '--frob'", "velt --help"),
            (["info"], "velt info: needs at least one input", "see 'velt info --help'"),
            (["scan"], "velt scan: needs at least one file or folder", "see 'velt scan --help'"),
            (["info", "--jsn", sample("rsa.der")], "velt info: unknown option '--jsn'",
             "see 'velt info --help'"),
            (["dump", "--json", sample("rsa.der")], "velt dump: unknown option '--json'",
             "see 'velt dump --help'"),
            (["record", "--verbose", sample("rsa.der")], "velt record: unknown option '--verbose'",
             "see 'velt record --help'"),
            (["scan", "-j", "0", EXAMPLES], "velt scan: '-j' needs a number of threads",
             "see 'velt scan --help'"),
            (["scan", "--jobs"], "velt scan: '--jobs' needs a number of threads",
             "see 'velt scan --help'"),
        ]
        for args, message, pointer in cases:
            with self.subTest(args=args):
                rc, out, err = run_text(args)
                self.assertEqual(rc, 2)
                self.assertEqual(out, "")
                self.assertTrue(err.startswith(message), err)
                self.assertIn(pointer, err)
        rc, _, err = run_text(["info", "--jsn", sample("rsa.der")])
        self.assertEqual(err, "velt info: unknown option '--jsn'; see 'velt info --help'\n")

    def test_a_folder_given_to_a_file_command_points_to_scan(self):
        for command in [["info"], ["ext"], ["record"], ["record", "--ext"], ["dump"]]:
            with self.subTest(command=command):
                rc, out, err = run_text(command + [EXAMPLES])
                self.assertEqual(rc, 2)
                self.assertEqual(out, "")
                self.assertIn(EXAMPLES + ": is a directory; 'velt scan %s' reads the certificates "
                              "in a folder" % EXAMPLES, err)
        # A file that cannot be read gets no such advice.
        _, _, err = run_text(["info", os.path.join(EXAMPLES, "missing.der")])
        self.assertNotIn("velt scan", err)

    def test_every_option_the_help_lists_is_accepted(self):
        # The manual page and the shell completions are made from these lists.
        for command in ["info", "record", "ext", "dump", "scan"]:
            _, text, _ = run_text([command, "--help"])
            options = help_options(text)
            self.assertIn(["-h", "--help"], [names for names, _ in options])
            for names, argument in options:
                for name in names:
                    with self.subTest(command=command, option=name):
                        args = [command, name] + (["2"] if argument else []) + [sample("rsa.der")]
                        rc, _, err = run_text(args)
                        self.assertNotIn("unknown option", err)
                        self.assertNotIn("needs", err)
                        self.assertIn(rc, (0, 1), err)

    def test_help_names_the_schema_where_it_is(self):
        _, text, _ = run_text(["--help"])
        [path] = re.findall(r"(\S+/share/velt/certificate\.schema\.json)", text)
        with open(path, "rb") as f, open(SCHEMA_PATH, "rb") as g:
            self.assertEqual(f.read(), g.read())

    def test_double_dash_ends_the_options(self):
        rc, out, err = run_text(["info", "--", "--json"])
        self.assertEqual(rc, 2)
        self.assertIn("--json: cannot open", err)


# ---- scan -------------------------------------------------------------------

def expected_certificates(folder):
    total = 0
    for root, _, files in os.walk(folder):
        for name in files:
            with open(os.path.join(root, name), "rb") as f:
                data = f.read()
            if b"-----BEGIN CERTIFICATE-----" in data:
                total += data.count(b"-----BEGIN CERTIFICATE-----")
            elif data[:1] == b"\x30":
                total += 1
    return total


def summary_number(text, label):
    match = re.search(r"(?m)^  %s: +(\d+)$" % label, text)
    if not match:
        raise AssertionError("no '%s' in the summary:\n%s" % (label, text))
    return int(match.group(1))


class ScanTest(TempDirTest):
    def test_scan_the_samples(self):
        rc, out, err = run_text(["scan", EXAMPLES])
        self.assertEqual(rc, 0, err)
        total = expected_certificates(EXAMPLES)
        self.assertEqual(summary_number(out, "certificates"), total)
        self.assertEqual(summary_number(out, "parsed"), total)
        self.assertEqual(summary_number(out, "rejected"), 0)
        self.assertRegex(out, r"(?m)^  rate: +[\d.]+ certificates/s$")
        self.assertEqual(err, "")

    def test_json_lines_one_per_certificate(self):
        rc, out, err = run_text(["scan", "--json", EXAMPLES])
        self.assertEqual(rc, 0, err)
        docs = json_lines(out)
        self.assertEqual(len(docs), expected_certificates(EXAMPLES))
        self.assertEqual(len({(d["file"], d["index"]) for d in docs}), len(docs))
        self.assertTrue(all(d["status"] == "parsed" for d in docs))
        cn = {d["subject"]["rfc4514"] for d in docs if d["file"].endswith("cn-utf8.pem")}
        self.assertEqual(len(cn), 1)
        self.assertIn("CN=测试证书", cn.pop())
        # The summary is the last line on stderr, in JSON.
        summary = json.loads(err.splitlines()[-1])["summary"]
        self.assertEqual(summary["parsed"], len(docs))
        self.assertEqual((summary["rejected"], summary["unreadableFolders"]), (0, 0))

    def test_json_lines_in_walk_order_whatever_the_workers(self):
        # Files of very different sizes, so that workers finish out of turn.
        for i in range(120):
            name = "f%03d.pem" % i if i % 3 else "f%03d.der" % i
            self.write("tree/%s/%s" % (i % 7, name), read("bundle.pem") * (1 + i % 5)
                       if i % 3 else read("rsa.der"))
        folder = os.path.join(self.tmp, "tree")
        rc, serial, err = run_text(["scan", "--json", "--no-progress", "-j", "1", folder])
        self.assertEqual(rc, 0, err)
        keys = [(d["file"], d["index"]) for d in json_lines(serial)]
        self.assertEqual(keys, sorted(keys, key=lambda k: (k[0], k[1])))
        for _ in range(3):
            rc, out, err = run_text(["scan", "--json", "--no-progress", "-j", "8", folder])
            self.assertEqual(rc, 0, err)
            self.assertEqual(out, serial)

    def test_mixed_tree(self):
        self.write("a/ca.pem", read("ca.pem"))
        self.write("a/b/bundle.pem", read("bundle.pem"))
        self.write("a/b/c/rsa.der", read("rsa.der"))
        self.write("a/readme.txt", b"not a certificate\n")
        self.write("a/empty", b"")
        self.write("a/key.pem", b"-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n")
        self.write("a/key.der", bytes.fromhex("3006020100020105"))
        self.write("a/params.pem", b"-----BEGIN EC PARAMETERS-----\nBggqhkjOPQMBBw==\n"
                                   b"-----END EC PARAMETERS-----\n")
        self.write("a/b/bad.der", b"\x30\x82\x05\x00" + b"\x00" * 20)
        text = read("bundle.pem").decode().replace("MII", "M!I", 1)
        self.write("a/b/broken.pem", text.encode())
        # Two certificates that fail at the same component: one reason.
        bad_time = make_certificate().replace(b"250101120000Z", b"251301120000Z")
        self.write("a/c/time2.der", bad_time)
        self.write("a/c/time1.der", bad_time)
        # The same component of different list members: one reason too.
        good = seq(oid("2.5.29.19"), der(0x04, seq()))
        bad = seq(oid("2.5.29.19"), der(0x01, b"\x00\x00"), der(0x04, seq()))
        self.write("a/d/ext0.der", make_certificate(extensions=[bad]))
        self.write("a/d/ext2.der", make_certificate(extensions=[good, good, bad]))
        os.symlink("..", os.path.join(self.tmp, "a", "b", "loop"))
        os.symlink("nowhere", os.path.join(self.tmp, "a", "dangling"))
        # A link to a folder walked already is passed over.
        os.symlink("b/c", os.path.join(self.tmp, "a", "c-again"))
        top = os.path.join(self.tmp, "a")

        for jobs in ["1", "4"]:
            with self.subTest(jobs=jobs):
                rc, out, err = run_text(["scan", "-j", jobs, top])
                # The loop and the dangling link are named and counted.
                self.assertEqual(rc, 2)
                self.assertEqual(summary_number(out, "certificates"), 1 + 6 + 1 + 1 + 6 + 2 + 2)
                self.assertEqual(summary_number(out, "parsed"), 1 + 6 + 1 + 5)
                self.assertEqual(summary_number(out, "rejected"), 6)
                self.assertEqual(summary_number(out, "unreadable files"), 2)
                self.assertRegex(out, r"(?m)^    at \(the whole input\):\n      -10405 truncated \(.+\): 1, "
                                      r"e\.g\. .*/a/b/bad\.der$")
                self.assertRegex(out, r"(?m)^    at tbsCertificate\.validity\.notBefore\.utcTime:\n"
                                      r"      -10405 bad-value \(.+\): 2, e\.g\. .*/a/c/time1\.der$")
                self.assertRegex(out, r"(?m)^    at tbsCertificate\.extensions\[\*\]\.critical:\n"
                                      r"      -10405 [a-z-]+ \(.+\): 2, e\.g\. .*/a/d/ext0\.der$")
                self.assertRegex(out, r"(?m)^    in the PEM block:\n      %d ([a-z-]+ )?\(.+\): 1, "
                                      r"e\.g\. .*/a/b/broken\.pem\[0\]$" % BASE64_BAD_CHARACTER)
                self.assertIn("(6 passed over)", out)
                self.assertEqual(summary_number(out, "passed over"), 6)
                for why, count in [("empty", 1), ("no certificate shape", 1), ("private key", 2),
                                   ("other PEM blocks", 1), ("folder walked already", 1)]:
                    self.assertEqual(summary_number(out, "  " + why), count, out)
                self.assertEqual(sorted(err.splitlines()), sorted([
                    "velt: %s/b/loop: a link back to '%s', a folder it lies in (a loop), "
                    "not followed" % (top, os.path.realpath(top)),
                    "velt: %s/dangling: a dangling link (to 'nowhere')" % top]))

        rc, out, err = run_text(["scan", "--verbose", top])
        self.assertEqual(rc, 2)
        self.assertIn("bad.der: rejected: -10405 truncated (the input ends inside the element, "
                      "which needs 1284 octets), offset 0", err)
        self.assertIn("time1.der: rejected: -10405 bad-value (", err)
        self.assertIn("at tbsCertificate.validity.notBefore.utcTime, offset ", err)
        self.assertIn("broken.pem[0]: PEM block not decoded: %d" % BASE64_BAD_CHARACTER, err)
        self.assertIn("a/key.der: passed over (private key)", err)
        self.assertIn("a/params.pem: passed over (other PEM blocks)", err)
        self.assertIn("a/c-again: passed over (folder walked already)", err)
        self.assertEqual(len(err.splitlines()), 6 + 6 + 2, err)

        rc, out, err = run_text(["scan", "--json", top])
        docs = json_lines(out)
        rejected = sorted((os.path.basename(d["file"]), d["error"]["code"], d["error"]["path"])
                          for d in docs if d["status"] == "rejected")
        self.assertEqual(rejected, [
            ("bad.der", -10405, ""), ("broken.pem", BASE64_BAD_CHARACTER, ""),
            ("ext0.der", -10405, "tbsCertificate.extensions[0].critical"),
            ("ext2.der", -10405, "tbsCertificate.extensions[2].critical"),
            ("time1.der", -10405, "tbsCertificate.validity.notBefore.utcTime"),
            ("time2.der", -10405, "tbsCertificate.validity.notBefore.utcTime")])
        summary = json.loads(err.splitlines()[-1])["summary"]
        reasons = sorted((r["code"], r["stage"], r["path"], r["count"],
                          os.path.basename(r["example"])) for r in summary["rejections"])
        self.assertEqual(reasons, [
            (BASE64_BAD_CHARACTER, "pem", "", 1, "broken.pem[0]"),
            (-10405, "library", "", 1, "bad.der"),
            (-10405, "library", "tbsCertificate.extensions[*].critical", 2, "ext0.der"),
            (-10405, "library", "tbsCertificate.validity.notBefore.utcTime", 2, "time1.der")])
        self.assertEqual({(r["path"], r["reason"]) for r in summary["rejections"]
                          if r["stage"] == "library"},
                         {("", "truncated"),
                          ("tbsCertificate.extensions[*].critical", "bad-value"),
                          ("tbsCertificate.validity.notBefore.utcTime", "bad-value")})
        self.assertEqual(summary["passedOver"], {"empty": 1, "no certificate shape": 1,
                                                 "private key": 2, "other PEM blocks": 1,
                                                 "folder walked already": 1})
        self.assertEqual((summary["skipped"], summary["unreadableFiles"]), (6, 2))

    def test_unique_reads_each_certificate_once(self):
        self.write("u/a.pem", read("bundle.pem"))
        self.write("u/b.pem", read("bundle.pem"))
        self.write("u/c.der", read("rsa.der"))
        rc, out, err = run_text(["scan", "--unique", "--no-progress", os.path.join(self.tmp, "u")])
        self.assertEqual(rc, 0, err)
        self.assertEqual(summary_number(out, "certificates"), 6)
        self.assertEqual(summary_number(out, "duplicates skipped"), 7)
        rc, out, err = run_text(["scan", "--unique", "--json", "-j", "1", "--no-progress",
                                 os.path.join(self.tmp, "u")])
        self.assertEqual([os.path.basename(d["file"]) for d in json_lines(out)], ["a.pem"] * 6)
        self.assertEqual(json.loads(err.splitlines()[-1])["summary"]["duplicates"], 7)

    def test_named_inputs_must_hold_certificates(self):
        empty = self.write("empty.der", b"")
        rc, out, err = run_text(["scan", sample("rsa.der"), empty, "-"], stdin=read("ec.pem"))
        self.assertEqual(rc, 1)
        self.assertEqual(summary_number(out, "parsed"), 2)
        self.assertEqual(summary_number(out, "inputs without a certificate"), 1)
        self.assertIn("empty.der: empty, no certificate in it", err)

        rc, out, err = run_text(["scan", os.path.join(self.tmp, "nothing-here")])
        self.assertEqual(rc, 2)
        self.assertIn("cannot open", err)
        self.assertEqual(summary_number(out, "unreadable files"), 1)

    def deep_folder(self, top):
        """A folder under top whose path is longer than the system takes, so
        that listing it fails even for root; made through relative steps."""
        os.makedirs(top)
        self.write(os.path.join(top, "rsa.der"), read("rsa.der"))
        step = "d" * 200
        fd = os.open(top, os.O_RDONLY)
        try:
            for _ in range(24):
                os.mkdir(step, dir_fd=fd)
                inner = os.open(step, os.O_RDONLY, dir_fd=fd)
                os.close(fd)
                fd = inner
            with open(os.open("ec.der", os.O_WRONLY | os.O_CREAT, dir_fd=fd), "wb") as f:
                f.write(pem_to_der(read("ec.pem").decode()))
        finally:
            os.close(fd)

    def test_unreadable_folders_are_reported_and_counted(self):
        top = os.path.join(self.tmp, "top")
        self.deep_folder(top)
        rc, out, err = run_text(["scan", "--no-progress", top])
        self.assertEqual(rc, 2, err)
        self.assertEqual(summary_number(out, "parsed"), 1)
        self.assertGreaterEqual(summary_number(out, "unreadable folders"), 1)
        self.assertRegex(err, r"velt: %s/d+(/d+)*: cannot read the folder: " % re.escape(top))

        rc, out, err = run_text(["scan", "--json", top])
        self.assertEqual(rc, 2)
        self.assertEqual(len(json_lines(out)), 1)
        summary = json.loads(err.splitlines()[-1])["summary"]
        self.assertGreaterEqual(summary["unreadableFolders"], 1)
        self.assertEqual((summary["parsed"], summary["unreadableFiles"]), (1, 0))

    def test_folder_without_permission(self):
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            self.skipTest("root lists every folder")
        self.write("a/rsa.der", read("rsa.der"))
        self.write("a/locked/ec.pem", read("ec.pem"))
        os.chmod(os.path.join(self.tmp, "a", "locked"), 0)
        rc, out, err = run_text(["scan", "--no-progress", os.path.join(self.tmp, "a")])
        self.assertEqual(rc, 2)
        self.assertIn("locked: cannot read the folder: Permission denied", err)
        self.assertEqual(summary_number(out, "unreadable folders"), 1)

    def test_progress_bar(self):
        rc, _, err = run_text(["scan", "--progress", EXAMPLES])
        self.assertEqual(rc, 0)
        self.assertIn("files,", err)
        self.assertIn("\r", err)
        rc, _, err = run_text(["scan", "--no-progress", EXAMPLES])
        self.assertEqual((rc, err), (0, ""))


OBJECTS = os.path.join(REPO, "tests", "data", "objects")


def pem_blocks(text):
    return re.findall(r"-----BEGIN CERTIFICATE-----.*?-----END CERTIFICATE-----\n", text, re.S)


class ObjectsTest(TempDirTest):
    """The objects beside certificates (scripts/make-object-fixtures.sh)
    through info and scan, read back against openssl."""

    def info(self, name):
        rc, out, err = run_text(["info", "--json", os.path.join(OBJECTS, name)])
        return rc, json_lines(out), err

    def test_requests_agree_with_openssl(self):
        for name, form in (("csr-rsa.pem", "PEM"), ("csr-ec.der", "DER"), ("csr-bad-sig.der", "DER")):
            with self.subTest(name):
                path = os.path.join(OBJECTS, name)
                rc, [doc], err = self.info(name)
                self.assertEqual(rc, 0, err)
                self.assertEqual((doc["status"], doc["kind"], doc["version"]), ("parsed", "csr", 1))
                subject = openssl("req", "-inform", form, "-in", path, "-noout", "-subject",
                                  "-nameopt", "RFC2253").strip()
                self.assertEqual("subject=" + doc["subject"]["rfc4514"], subject)
                # openssl exits 0 either way; its verdict is in its words.
                verified = b"verify OK" in subprocess.run(
                    ["openssl", "req", "-inform", form, "-in", path, "-noout", "-verify"],
                    stdout=subprocess.PIPE, stderr=subprocess.PIPE).stderr
                self.assertEqual(doc["signatureValid"], verified)
                der = openssl_bytes("req", "-inform", form, "-in", path, "-outform", "DER")
                self.assertEqual(doc["fingerprints"]["sha256"], hashlib.sha256(der).hexdigest())
                text = openssl("req", "-inform", form, "-in", path, "-noout", "-text")
                modulus = doc["subjectPublicKeyInfo"]["bits"]
                self.assertIn("(%d bit)" % modulus, text)
                if doc["extensions"]:
                    self.assertIn("Requested Extensions", text)
                    self.assertIn("DNS:www.request.example", text)
                    names = [n["value"] for n in doc["extensions"][0]["value"]]
                    self.assertEqual(names, ["request.example", "www.request.example", "192.0.2.7"])
                rc, out, err = run_text(["info", path])
                self.assertIn("  kind:                   csr\n", out)
                self.assertIn("signature valid:        %s" % ("yes" if verified else "no"), out)

    def test_bundle_entries_agree_with_openssl(self):
        for name, form in (("bundle.p7b", "DER"), ("bundle-pem.p7b", "PEM")):
            with self.subTest(name):
                rc, docs, err = self.info(name)
                self.assertEqual(rc, 0, err)  # the CRL of the CRL set is read too
                printed = openssl("pkcs7", "-inform", form, "-in", os.path.join(OBJECTS, name),
                                  "-print_certs")
                theirs = [hashlib.sha256(openssl_bytes("x509", "-outform", "DER",
                                                       data=block.encode())).hexdigest()
                          for block in pem_blocks(printed)]
                certificates = [d for d in docs if d["kind"] == "certificate"]
                self.assertEqual([d["fingerprints"]["sha256"] for d in certificates], theirs)
                self.assertEqual([d["index"] for d in docs], [0, 1, 2])
                self.assertEqual({d["kind"] for d in certificates}, {"certificate"})
                self.assertEqual((docs[2]["kind"], docs[2]["status"]), ("crl", "parsed"))
                crl_block = re.search(r"-----BEGIN X509 CRL-----.*?-----END X509 CRL-----\n", printed, re.S)
                crl_der = openssl_bytes("crl", "-outform", "DER", data=crl_block.group(0).encode())
                self.assertEqual(docs[2]["fingerprints"]["sha256"], hashlib.sha256(crl_der).hexdigest())
        rc, [doc], err = self.info("empty.p7b")
        self.assertEqual(rc, 1)
        self.assertIn("no certificate or CRL", doc["error"]["message"])

    def test_precertificates_and_log_entries(self):
        rc, [doc], err = self.info("precert.pem")
        self.assertEqual(rc, 0, err)
        self.assertEqual(doc["kind"], "precertificate")
        self.assertIn("CT Precertificate Poison", openssl("x509", "-in", os.path.join(OBJECTS, "precert.pem"),
                                                           "-noout", "-text"))
        rc, docs, err = self.info("ct-entries.json")
        self.assertEqual(rc, 0, err)
        self.assertEqual([(d["kind"], d["logEntry"]["type"]) for d in docs],
                         [("certificate", "x509_entry"), ("precertificate", "precert_entry")])
        precert_der = openssl_bytes("x509", "-in", os.path.join(OBJECTS, "precert.pem"), "-outform", "DER")
        self.assertEqual(docs[1]["fingerprints"]["sha256"], hashlib.sha256(precert_der).hexdigest())
        rc, out, err = run_text(["info", os.path.join(OBJECTS, "ct-entries.json")])
        self.assertIn("log entry:              1, precert_entry, at ", out)
        # A response that does not read: one rejected entry, exit 1.
        rc, out, err = run_text(["info", "--json", self.write("cut.json", b'{"entries":[{"leaf_input":"AA')])
        self.assertEqual(rc, 1)
        [bad] = json_lines(out)
        self.assertEqual(bad["error"]["reason"], "not-a-certificate")

    def test_scan_reads_every_object_and_lint_those_with_lints(self):
        folder = os.path.join(self.tmp, "objects")
        shutil.copytree(OBJECTS, folder)
        rc, out, err = run_text(["scan", "--json", folder])
        docs = json_lines(out)
        kinds = sorted(d.get("kind", "") for d in docs if d["status"] == "parsed")
        self.assertEqual(kinds, ["certificate"] * 5 + ["crl"] * 2 + ["csr"] * 3 + ["precertificate"] * 2)
        summary = json.loads(err.rstrip("\n").split("\n")[-1])["summary"]
        self.assertEqual(summary["parsed"], len(kinds))
        self.assertEqual(summary["certificates"], 7)
        self.assertEqual(summary["objects"], {"certificate": {"parsed": 7, "rejected": 0},
                                              "crl": {"parsed": 2, "rejected": 0},
                                              "csr": {"parsed": 3, "rejected": 0},
                                              "PKCS #7/CMS message": {"parsed": 0, "rejected": 1}})
        rc, text, _ = run_text(["scan", folder])
        self.assertIn("  certificates:         7\n  PKCS #7/CMS message:  1 (1 rejected)\n"
                      "  crl:                  2\n  csr:                  3\n", text)
        # The lint judges the certificates and the lists, each by its own
        # kind's lints, and passes the requests over.
        rc, out, err = run_text(["lint", "--json", folder])
        linted = json_lines(out)
        self.assertEqual(sorted(d["kind"] for d in linted if d["status"] == "parsed"),
                         ["certificate"] * 5 + ["crl"] * 2 + ["precertificate"] * 2)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: test_cli.py VELT_BINARY EXAMPLES_DIR [unittest arguments...]")
    VELT = os.path.abspath(sys.argv[1])
    EXAMPLES = os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
