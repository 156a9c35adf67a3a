"""OCSP responses read back with the values python3-cryptography reports.

The fixtures of tests/data/ocsp (scripts/make-ocsp-fixtures.sh) go through
`velt info --json` and velt.load_ocsp_response, and each member is checked
against x509.ocsp.load_der_ocsp_response of the same octets.
"""
import base64
import datetime
import glob
import json
import os
import subprocess
import unittest

from cryptography import x509
from cryptography.hazmat.primitives import serialization
from cryptography.x509 import ocsp

import velt

TOOL = os.environ["VELT_TOOL"]
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "ocsp")
FIXTURES = sorted(glob.glob(os.path.join(DATA, "*.der")))


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def info_json(path):
    out = subprocess.run([TOOL, "info", "--json", path], capture_output=True, check=True).stdout
    lines = out.decode().splitlines()
    assert len(lines) == 1, lines
    return json.loads(lines[0])


def contract_time(value):
    return value.strftime("%Y-%m-%dT%H:%M:%SZ")


def utc(value):
    return value.replace(tzinfo=datetime.timezone.utc) if value.tzinfo is None else value


STATUS = {ocsp.OCSPCertStatus.GOOD: "good", ocsp.OCSPCertStatus.REVOKED: "revoked",
          ocsp.OCSPCertStatus.UNKNOWN: "unknown"}


class OracleTest(unittest.TestCase):
    def check(self, got, der):
        oracle = ocsp.load_der_ocsp_response(der)
        self.assertEqual(got["kind"], "ocsp-response")
        self.assertEqual(got["status"], "parsed")
        self.assertEqual(got["responseStatus"], oracle.response_status.name.lower().replace(
            "malformed_request", "malformedRequest").replace("internal_error", "internalError")
            .replace("try_later", "tryLater").replace("sig_required", "sigRequired"))
        if oracle.response_status != ocsp.OCSPResponseStatus.SUCCESSFUL:
            return
        if oracle.responder_name is not None:
            self.assertEqual(got["responderId"]["byName"]["rfc4514"],
                             oracle.responder_name.rfc4514_string())
        else:
            self.assertEqual(got["responderId"]["byKey"], oracle.responder_key_hash.hex())
        self.assertEqual(got["producedAt"], contract_time(oracle.produced_at))
        self.assertEqual(got["signatureAlgorithm"]["oid"],
                         oracle.signature_algorithm_oid.dotted_string)
        self.assertEqual(got["signatureValue"], oracle.signature.hex())
        singles = list(oracle.responses)
        self.assertEqual(len(got["responses"]), len(singles))
        for mine, theirs in zip(got["responses"], singles):
            with self.subTest(serial=theirs.serial_number):
                cert_id = mine["certId"]
                self.assertEqual(int(cert_id["serialNumber"]["decimal"]), theirs.serial_number)
                self.assertEqual(cert_id["issuerNameHash"], theirs.issuer_name_hash.hex())
                self.assertEqual(cert_id["issuerKeyHash"], theirs.issuer_key_hash.hex())
                self.assertEqual(cert_id["hashAlgorithm"]["name"], theirs.hash_algorithm.name)
                self.assertEqual(mine["certStatus"], STATUS[theirs.certificate_status])
                self.assertEqual(mine["thisUpdate"], contract_time(theirs.this_update))
                self.assertEqual(mine["nextUpdate"],
                                 contract_time(theirs.next_update) if theirs.next_update
                                 else None)
                if theirs.certificate_status == ocsp.OCSPCertStatus.REVOKED:
                    self.assertEqual(mine["revocationTime"],
                                     contract_time(theirs.revocation_time))
                    reason = theirs.revocation_reason
                    self.assertEqual(mine["revocationReason"],
                                     reason.value if reason is not None else None)
                else:
                    self.assertIsNone(mine["revocationTime"])
        self.assertEqual([e["oid"] for e in got["responseExtensions"]],
                         [e.oid.dotted_string for e in oracle.extensions])
        for e in oracle.extensions:
            if isinstance(e.value, x509.OCSPNonce):
                mine = next(m for m in got["responseExtensions"] if m["oid"] == e.oid.dotted_string)
                # extnValue holds the nonce's OCTET STRING: 04, length, octets.
                self.assertEqual(bytes.fromhex(mine["der"])[2:], e.value.nonce)
        carried = [c.public_bytes(serialization.Encoding.DER) for c in oracle.certificates]
        self.assertEqual(len(got["certificates"]), len(carried))
        for mine, theirs in zip(got["certificates"], carried):
            parsed = x509.load_der_x509_certificate(theirs)
            self.assertEqual(mine["kind"], "certificate")
            self.assertEqual(mine["subject"]["rfc4514"], parsed.subject.rfc4514_string())
            self.assertEqual(int(mine["serialNumber"]["decimal"]), parsed.serial_number)

    def test_fixtures_through_the_tool(self):
        self.assertGreaterEqual(len(FIXTURES), 4)
        for path in FIXTURES:
            with self.subTest(fixture=os.path.basename(path)):
                self.check(info_json(path), read_bytes(path))

    def test_fixtures_through_python(self):
        for path in FIXTURES:
            with self.subTest(fixture=os.path.basename(path)):
                der = read_bytes(path)
                response = velt.load_ocsp_response(der)
                self.check(response.to_dict(), der)
                self.assertEqual(response.to_dict(),
                                 {k: v for k, v in info_json(path).items()
                                  if k not in ("file", "index")})

    def test_pem_block_is_the_same_response(self):
        pem = os.path.join(DATA, "good-by-ca.pem")
        der = read_bytes(os.path.join(DATA, "good-by-ca.der"))
        got = info_json(pem)
        self.check(got, der)
        self.assertEqual(velt.load_ocsp_response(read_bytes(pem)).to_dict(),
                         velt.load_ocsp_response(der).to_dict())

    def test_python_attributes(self):
        der = read_bytes(os.path.join(DATA, "three-by-responder.der"))
        oracle = ocsp.load_der_ocsp_response(der)
        response = velt.load_ocsp_response(der)
        self.assertEqual(response.response_status, "successful")
        self.assertIsNone(response.responder_name)
        self.assertEqual(response.responder_key_hash, oracle.responder_key_hash)
        self.assertEqual(response.produced_at, utc(oracle.produced_at))
        self.assertEqual([r["certStatus"] for r in response.responses],
                         ["good", "revoked", "unknown"])
        self.assertEqual(response.signature, oracle.signature)
        self.assertEqual(len(response.certificates), 1)
        self.assertEqual(response.certificates[0].subject.rfc4514(), "CN=responder,O=Velt Test,C=DE")
        self.assertEqual(response.der, der)
        self.assertEqual(response.tbs_response_data, oracle.tbs_response_bytes)

    def test_scan_reads_responses_and_lints_them(self):
        target = os.path.join(DATA, "this-update-after-produced-at.der")
        entries = list(velt.scan([DATA], lint=["e_this_update_not_after_produced_at"]))
        by_file = {os.path.basename(e["file"]): e for e in entries}
        for path in FIXTURES:
            entry = by_file[os.path.basename(path)]
            self.assertEqual(entry["kind"], "ocsp-response")
            self.assertEqual(entry["status"], "parsed")
            expected = "error" if path == target else "pass"
            self.assertEqual(entry["lints"]["e_this_update_not_after_produced_at"]["result"],
                             expected, path)
        # A certificate of the same folder has the certificate lints alone:
        # the response lint chooses none of them.
        self.assertEqual(by_file["ca.pem"]["lints"], {})
        # OcspResponse.lint, by the same table.
        late = velt.load_ocsp_response(read_bytes(target))
        self.assertEqual(late.lint()["e_this_update_not_after_produced_at"].result, "error")
        self.assertEqual(set(late.lint()), {l["name"] for l in velt.lints() if l["kind"] == "ocsp"})
        self.assertEqual(late.lint("cabf_br"), {})
        # Summary rows are certificates' only.
        rows = list(velt.scan([DATA], entries="summary"))
        self.assertEqual(sorted(os.path.basename(r["file"]) for r in rows),
                         ["ca.pem", "leaf-good.pem", "leaf-revoked.pem", "responder.pem"])
        # Among a file's objects, and passed over by the certificate loaders
        # as not a certificate.
        objects = velt.load_objects(read_bytes(target))
        self.assertEqual(len(objects), 1)
        self.assertIsInstance(objects[0], velt.OcspResponse)
        self.assertEqual(objects[0].kind, "ocsp-response")
        with self.assertRaises(velt.DecodeError) as caught:
            velt.load(read_bytes(target))
        self.assertEqual(caught.exception.reason, "not-a-certificate")

    def test_verify_by_the_ca_or_a_delegated_responder(self):
        def fixture(name):
            return os.path.join(DATA, name)

        rows = [
            ("signed by the CA, given", ["ca.pem"], "good-by-ca.der", True, None),
            ("signed by the CA, only carried", ["leaf-good.pem"], "good-by-ca.der", False,
             "unauthorized-responder"),
            ("carried responder, CA given", ["ca.pem"], "three-by-responder.der", True, None),
            ("responder given", ["responder.pem"], "revoked-sha256.der", True, None),
            ("responder neither given nor carried", ["ca.pem"], "revoked-sha256.der", False,
             "no-signer"),
            ("CA and responder given", ["ca.pem", "responder.pem"], "revoked-sha256.der", True,
             None),
            ("signer without OCSPSigning", ["ca.pem"], "signed-by-leaf.der", False,
             "unauthorized-responder"),
        ]
        for name, issuers, response, valid, code in rows:
            with self.subTest(name):
                args = [TOOL, "verify", "--json"]
                for issuer in issuers:
                    args += ["--issuer", fixture(issuer)]
                run = subprocess.run(args + [fixture(response)], capture_output=True)
                self.assertEqual(run.returncode, 0 if valid else 1, run.stderr)
                result = json.loads(run.stdout)
                self.assertEqual(result["valid"], valid)
                if code:
                    self.assertEqual(result["code"], code)
        # A signature that does not verify: one octet of it changed.
        der = bytearray(read_bytes(fixture("good-by-ca.der")))
        signature = ocsp.load_der_ocsp_response(bytes(der)).signature
        at = bytes(der).rindex(signature) + len(signature) // 2
        der[at] ^= 0x01
        broken = os.path.join(os.environ.get("VELT_SCRATCH_DIR", "/tmp"), "ocsp-broken.der")
        os.makedirs(os.path.dirname(broken), exist_ok=True)
        with open(broken, "wb") as f:
            f.write(bytes(der))
        run = subprocess.run([TOOL, "verify", "--json", "--issuer", fixture("ca.pem"), broken],
                             capture_output=True)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(json.loads(run.stdout)["code"], "bad-signature")

    def test_status_only_responses(self):
        # OCSPResponse with a status and no responseBytes, for each status.
        for value, name in [(1, "malformedRequest"), (2, "internalError"), (3, "tryLater"),
                            (5, "sigRequired"), (6, "unauthorized")]:
            with self.subTest(status=name):
                der = bytes([0x30, 0x03, 0x0A, 0x01, value])
                self.check(velt.load_ocsp_response(der).to_dict(), der)
                response = velt.load_ocsp_response(der)
                self.assertEqual(response.response_status, name)
                self.assertEqual(response.responses, [])

    def test_rejections(self):
        for name, der in [("empty", b""), ("truncated", bytes.fromhex("3003 0a01")),
                          ("status of another type", bytes.fromhex("3003 020100")),
                          ("basic octets that are no response",
                           bytes.fromhex("3016 0a0100 a011 300f 06092b0601050507300101 04020500"))]:
            with self.subTest(name):
                with self.assertRaises(velt.DecodeError):
                    velt.load_ocsp_response(der)
        with self.assertRaises(velt.DecodeError) as caught:
            velt.load_ocsp_response(bytes.fromhex("3016 0a0100 a011 300f 06092b0601050507300101 04020500"))
        self.assertTrue(caught.exception.path.startswith("responseBytes.response"),
                        caught.exception.path)


if __name__ == "__main__":
    unittest.main()
