"""The record's view (velt.cert_info, velt.extensions, velt.record) against
the library and against `velt record --json`.

Run with the package on PYTHONPATH, VELT_TOOL set to the velt binary and
VELT_EXAMPLES to the folder of sample certificates.
"""

import glob
import json
import os
import re
import subprocess
import unittest

import velt

EXAMPLES = os.environ["VELT_EXAMPLES"]
CORPUS = os.environ.get("VELT_CORPUS_DIR", "")
CORPUS_DER = [open(p, "rb").read() for p in sorted(glob.glob(os.path.join(CORPUS, "*.der")))] if CORPUS else []
TOOL = os.environ["VELT_TOOL"]
PEM_BLOCK = re.compile(rb"-----BEGIN CERTIFICATE-----.*?-----END CERTIFICATE-----\s*", re.S)

NAME_FIELDS = {
    "countryName": "country",
    "organizationName": "organization",
    "organizationalUnitName": "organizational_unit",
    "stateOrProvinceName": "state_or_province",
    "commonName": "common_name",
    "localityName": "locality",
    "givenName": "given_name",
    "emailAddress": "email_address",
    "telephoneNumber": "telephone_number",
}


def certificates():
    """Every sample certificate as (label, bytes), one per bundle member."""
    for path in sorted(glob.glob(os.path.join(EXAMPLES, "*.pem")) + glob.glob(os.path.join(EXAMPLES, "*.der"))):
        data = open(path, "rb").read()
        blocks = PEM_BLOCK.findall(data)
        if not blocks:
            yield path, 0, data
        for i, block in enumerate(blocks):
            yield path, i, block


def tool_json(command, path, *options):
    out = subprocess.run([TOOL, command, *options, "--json", path], capture_output=True,
                         check=False).stdout
    return [json.loads(line) for line in out.decode("utf-8").splitlines() if line.strip()]


class AgreesWithTool(unittest.TestCase):
    def test_every_sample(self):
        seen = 0
        for path, index, data in certificates():
            with self.subTest(path=path, index=index):
                expected = tool_json("record", path)[index]
                info = velt.cert_info(data)
                self.assertEqual(info.version, expected["versionValue"])
                self.assertEqual(info.serial_number, expected["serialNumber"])
                self.assertEqual(info.signature_algorithm, expected["signatureAlgorithm"]["text"])
                self.assertEqual(info.signature_algorithm_kind, expected["signatureAlgorithm"]["kind"])
                self.assertEqual(info.not_before, expected["notBefore"])
                self.assertEqual(info.not_after, expected["notAfter"])
                self.assertEqual(info.public_key.hex(), expected["publicKey"]["hex"])
                self.assertEqual(info.public_key_algorithm, expected["publicKey"]["algorithm"]["text"])
                self.assertEqual(info.public_key_algorithm_kind, expected["publicKey"]["algorithm"]["kind"])
                for which in ("issuer", "subject"):
                    name = getattr(info, which)
                    for key, attr in NAME_FIELDS.items():
                        self.assertEqual(getattr(name, attr), expected[which].get(key, ""), (which, key))

                ext_expected = tool_json("record", path, "--ext")[index]
                exts = velt.extensions(data)
                self.assertEqual(len(exts), ext_expected["count"])
                for ext, want in zip(exts, ext_expected["extensions"]):
                    self.assertEqual(ext.oid, want["id"])
                    self.assertEqual(ext.critical, want["critical"])
                    self.assertEqual(len(ext.encoded), want["encodedLength"])
                    self.assertTrue(ext.encoded.hex().endswith(want["value"]))
                    # value is the OCTET STRING's contents, its header gone.
                    self.assertEqual(ext.encoded[-len(ext.value):] if ext.value else b"", ext.value)
                    self.assertEqual(ext.encoded[0], 0x04)
                    self.assertLess(len(ext.encoded) - len(ext.value), 6)
                if "keyUsage" in ext_expected and ext_expected["keyUsage"] is not None:
                    self.assertEqual(exts.key_usage, ext_expected["keyUsage"]["value"])
                    self.assertEqual(exts.key_usage_names, ext_expected["keyUsage"]["names"])
                    self.assertEqual((exts.raw_key_usage or b"").hex(), ext_expected["keyUsage"]["raw"])
                else:
                    self.assertIsNone(exts.key_usage)
                seen += 1
        self.assertGreaterEqual(seen, 8)


class Behaviour(unittest.TestCase):
    def test_der_and_pem_give_the_same_summary(self):
        der = open(os.path.join(EXAMPLES, "rsa.der"), "rb").read()
        pem = open(os.path.join(EXAMPLES, "rsa.pem"), "rb").read()
        self.assertEqual(velt.cert_info(der), velt.cert_info(pem))
        self.assertEqual(velt.to_der(pem), der)

    def test_failures_raise_one_exception_class(self):
        for data in (b"", b"garbage", b"\x30\x03\x02\x01"):
            with self.subTest(data=data):
                with self.assertRaises(velt.VeltError) as caught:
                    velt.cert_info(data)
                self.assertEqual(caught.exception.code, -4007)
                self.assertIn("cannot be decoded", str(caught.exception))
                with self.assertRaises(velt.VeltError):
                    velt.extensions(data)

    def test_chinese_names_decode_to_str(self):
        for sample in ("cn-bmp.pem", "cn-utf8.pem"):
            info = velt.cert_info(open(os.path.join(EXAMPLES, sample), "rb").read())
            self.assertEqual(info.subject.common_name, "测试证书")

    def test_basic_constraints_of_the_ca(self):
        exts = velt.extensions(open(os.path.join(EXAMPLES, "ca.pem"), "rb").read())
        assert exts.basic_constraints is not None
        self.assertTrue(exts.basic_constraints.ca)

    def test_path_length_is_none_when_absent(self):
        # The record gives 0 for an absent pathLenConstraint and for one of 0.
        cases = [
            ("ca.pem", velt.BasicConstraints(True, 1)),
            ("rsa.pem", velt.BasicConstraints(False, None)),
        ]
        for sample, expected in cases:
            with self.subTest(sample=sample):
                exts = velt.extensions(open(os.path.join(EXAMPLES, sample), "rb").read())
                self.assertEqual(exts.basic_constraints, expected)
        # pyca/cryptography as the oracle on the corpus.
        from cryptography import x509
        checked = 0
        for der in CORPUS_DER:
            exts = velt.extensions(der)
            if exts.basic_constraints is None:
                continue
            try:
                want = x509.load_der_x509_certificate(der).extensions.get_extension_for_class(
                    x509.BasicConstraints).value
            except (ValueError, x509.ExtensionNotFound):
                continue
            self.assertEqual(exts.basic_constraints, velt.BasicConstraints(want.ca, want.path_length))
            checked += 1
        if CORPUS_DER:
            self.assertGreater(checked, 0)

    def test_a_bundle_is_refused_not_cut_to_its_first(self):
        bundle = open(os.path.join(EXAMPLES, "bundle.pem"), "rb").read()
        blocks = PEM_BLOCK.findall(bundle)
        self.assertGreater(len(blocks), 1)
        for function in (velt.cert_info, velt.extensions, velt.record, velt.to_der):
            with self.subTest(function=function.__name__):
                with self.assertRaisesRegex(ValueError, "holds %d" % len(blocks)):
                    function(bundle)
        every = velt.records(bundle)
        self.assertEqual([r.info for r in every], [velt.cert_info(b) for b in blocks])
        self.assertEqual([r.der for r in every], [velt.to_der(b) for b in blocks])
        self.assertEqual(velt.split_certificates(bundle), [r.der for r in every])

    def test_record_gives_both_views(self):
        data = open(os.path.join(EXAMPLES, "many-ext.pem"), "rb").read()
        both = velt.record(data)
        self.assertEqual(both.info, velt.cert_info(data))
        self.assertEqual(both.extensions, velt.extensions(data))
        self.assertEqual(both.der, velt.to_der(data))


if __name__ == "__main__":
    unittest.main()
