"""The Python module against the library and against `velt record --json`.

Run with VELT_LIBRARY set to the shared library, VELT_TOOL to the velt
binary and VELT_EXAMPLES to the folder of sample certificates.
"""

import glob
import json
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "python"))
import velt  # noqa: E402

EXAMPLES = os.environ["VELT_EXAMPLES"]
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
                    self.assertEqual(len(ext.value), want["encodedLength"])
                    self.assertTrue(ext.value.hex().endswith(want["value"]))
                if "keyUsage" in ext_expected and ext_expected["keyUsage"] is not None:
                    self.assertEqual(exts.key_usage, ext_expected["keyUsage"]["value"])
                    self.assertEqual(exts.key_usage_names, ext_expected["keyUsage"]["names"])
                    self.assertEqual(exts.raw_key_usage.hex(), ext_expected["keyUsage"]["raw"])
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
        self.assertIsNotNone(exts.basic_constraints)
        self.assertTrue(exts.basic_constraints.ca)


if __name__ == "__main__":
    unittest.main()
