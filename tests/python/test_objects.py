"""The objects beside certificates read back against pyca/cryptography:
PKCS #10 requests (velt.load_csr), the certificates of PKCS #7 bundles, a
precertificate and a log's get-entries response (velt.load_objects); each
object's to_dict() is `velt info --json`'s. The files are made by
scripts/make-object-fixtures.sh."""

import base64
import ipaddress
import json
import os
import unittest

from cryptography import x509
from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.serialization import pkcs7

import velt
from velt_test_support import tool_json

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "objects")


def data(name):
    with open(os.path.join(DATA, name), "rb") as f:
        return f.read()


def pyca_csr(name):
    raw = data(name)
    return x509.load_pem_x509_csr(raw) if raw.startswith(b"-----") else x509.load_der_x509_csr(raw)


def value_texts(attribute):
    return [v["value"] for v in attribute["values"]]


class Requests(unittest.TestCase):
    def test_fields_agree_with_pyca(self):
        for name in ("csr-rsa.pem", "csr-ec.der", "csr-bad-sig.der"):
            with self.subTest(name):
                ours = velt.load_csr(data(name))
                theirs = pyca_csr(name)
                self.assertEqual(ours.kind, "csr")
                self.assertEqual(ours.version, 1)
                self.assertEqual(ours.subject["rfc4514"], theirs.subject.rfc4514_string())
                self.assertEqual(ours.signature, theirs.signature)
                self.assertEqual(ours.signature_algorithm, theirs.signature_algorithm_oid.dotted_string)
                self.assertEqual(ours.tbs_der, theirs.tbs_certrequest_bytes)
                self.assertEqual(ours.der, theirs.public_bytes(serialization.Encoding.DER))
                self.assertEqual(ours.signature_valid, theirs.is_signature_valid)
                key = theirs.public_key()
                spki = key.public_bytes(serialization.Encoding.DER,
                                        serialization.PublicFormat.SubjectPublicKeyInfo)
                self.assertEqual(ours.public_key["bits"], key.key_size)
                if ours.public_key["rsa"]:
                    numbers = key.public_numbers()
                    self.assertEqual(int(ours.public_key["rsa"]["modulus"], 16), numbers.n)
                    self.assertEqual(ours.public_key["rsa"]["exponent"], numbers.e)
                self.assertIn(ours.public_key["publicKey"], spki.hex())

    def test_attributes_and_extensions_agree_with_pyca(self):
        ours = velt.load_csr(data("csr-rsa.pem"))
        theirs = pyca_csr("csr-rsa.pem")
        # Every attribute but the extension request, which pyca gives as extensions.
        attributes = {a["oid"]: a for a in ours.attributes}
        for attribute in theirs.attributes:
            if attribute.oid.dotted_string == "1.2.840.113549.1.9.14":
                continue
            mine = attributes.pop(attribute.oid.dotted_string)
            self.assertEqual(value_texts(mine), [attribute.value.decode()])
        self.assertEqual(list(attributes), ["1.2.840.113549.1.9.14"])
        self.assertEqual(ours.challenge_password, "s3cret-word")

        extensions = {e["oid"]: e for e in ours.extensions}
        self.assertEqual(list(extensions), [e.oid.dotted_string for e in theirs.extensions])
        for extension in theirs.extensions:
            mine = extensions[extension.oid.dotted_string]
            self.assertEqual(mine["critical"], extension.critical)
            self.assertEqual(bytes.fromhex(mine["der"]), extension.value.public_bytes())
        san = theirs.extensions.get_extension_for_class(x509.SubjectAlternativeName).value
        self.assertEqual([n["value"] for n in extensions["2.5.29.17"]["value"] if n["type"] == "dNSName"],
                         san.get_values_for_type(x509.DNSName))
        self.assertEqual([ipaddress.ip_address(n["value"]) for n in extensions["2.5.29.17"]["value"]
                          if n["type"] == "iPAddress"], san.get_values_for_type(x509.IPAddress))
        basic = theirs.extensions.get_extension_for_class(x509.BasicConstraints).value
        self.assertEqual(extensions["2.5.29.19"]["value"]["cA"], basic.ca)
        usage = theirs.extensions.get_extension_for_class(x509.KeyUsage).value
        self.assertEqual("digitalSignature" in extensions["2.5.29.15"]["value"], usage.digital_signature)
        self.assertIsNone(velt.load_csr(data("csr-ec.der")).extensions)

    def test_to_dict_is_the_tools_object(self):
        for name in ("csr-rsa.pem", "csr-ec.der", "csr-bad-sig.der"):
            with self.subTest(name):
                [line] = tool_json("info", os.path.join(DATA, name))
                for member in ("file", "index", "status"):
                    line.pop(member)
                ours = velt.load_csr(data(name))
                self.assertEqual(ours.to_dict(), line)
                self.assertEqual(json.loads(ours.to_json()), line)

    def test_what_is_no_request_is_refused(self):
        with self.assertRaises(velt.DecodeError) as caught:
            velt.load_csr(b"\x30\x03\x02\x01\x00")
        self.assertEqual(caught.exception.path, "certificationRequestInfo")
        with self.assertRaises(velt.DecodeError):
            velt.load_csr(data("precert.pem"))


class Bundles(unittest.TestCase):
    def test_certificates_agree_with_pyca(self):
        for name, load in (("bundle.p7b", pkcs7.load_der_pkcs7_certificates),
                           ("bundle-pem.p7b", pkcs7.load_pem_pkcs7_certificates)):
            with self.subTest(name):
                theirs = load(data(name))
                found = velt.load_objects(data(name), errors="collect")
                # The bundle's CRL set is read too, each list a Crl of its own.
                ours = [o for o in found if isinstance(o, velt.Certificate)]
                self.assertEqual([o.kind for o in found if isinstance(o, velt.Crl)], ["crl"])
                self.assertEqual([c.der for c in ours],
                                 [c.public_bytes(serialization.Encoding.DER) for c in theirs])
                self.assertEqual([c.serial_number for c in ours], [c.serial_number for c in theirs])
                self.assertEqual([c.to_dict()["kind"] for c in ours], ["certificate"] * 2)
                # The CRL after them, read as a list.
                self.assertEqual(len(found), 3)
                self.assertEqual(len(velt.load_objects(data(name))), 3)


class Precertificates(unittest.TestCase):
    def test_kind_and_log_entries(self):
        [precert] = velt.load_objects(data("precert.pem"))
        self.assertEqual(precert.to_dict()["kind"], "precertificate")
        self.assertEqual(velt.load(data("precert.pem"))[0].to_dict()["kind"], "precertificate")

        response = json.loads(data("ct-entries.json"))
        ours = velt.load_objects(data("ct-entries.json"))
        self.assertEqual(len(ours), len(response["entries"]))
        # The x509_entry's certificate is the one after the header; the
        # precertificate opens the precert_entry's extra data.
        leaf = base64.b64decode(response["entries"][0]["leaf_input"])
        cert = x509.load_der_x509_certificate(leaf[15:15 + int.from_bytes(leaf[12:15], "big")])
        self.assertEqual(ours[0].der, cert.public_bytes(serialization.Encoding.DER))
        extra = base64.b64decode(response["entries"][1]["extra_data"])
        pre = x509.load_der_x509_certificate(extra[3:3 + int.from_bytes(extra[:3], "big")])
        self.assertEqual(ours[1].der, pre.public_bytes(serialization.Encoding.DER))
        self.assertEqual(ours[1].der, x509.load_pem_x509_certificate(data("precert.pem")).public_bytes(
            serialization.Encoding.DER))
        entries = [o.to_dict()["logEntry"] for o in ours]
        self.assertEqual([(e["index"], e["type"]) for e in entries],
                         [(0, "x509_entry"), (1, "precert_entry")])
        self.assertEqual(entries[0]["timestamp"], int.from_bytes(leaf[2:10], "big"))
        self.assertEqual([o.to_dict()["kind"] for o in ours], ["certificate", "precertificate"])
        # to_dict() is the tool's object, logEntry included.
        for mine, line in zip(ours, tool_json("info", os.path.join(DATA, "ct-entries.json"))):
            for member in ("file", "index", "status"):
                line.pop(member)
            self.assertEqual(mine.to_dict(), line)


if __name__ == "__main__":
    unittest.main()
