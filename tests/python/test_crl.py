"""velt.load_crl and the Crl class on the fixtures of tests/data/crl: the
fields beside pyca/cryptography's reading, to_dict() beside `velt info
--json`, the lazily made entries, and the errors."""

import datetime
import json
import os
import subprocess
import unittest
from typing import Any, List, Optional, Tuple

import velt

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "crl")
UTC = datetime.timezone.utc


def aware(value: Any, member: str) -> Optional[datetime.datetime]:
    """A datetime member of a pyca object in UTC: its _utc reader where pyca
    has one, else the naive value older versions give, in UTC."""
    if hasattr(value, member + "_utc"):
        return getattr(value, member + "_utc")
    moment = getattr(value, member)
    return moment.replace(tzinfo=UTC) if moment is not None else None


def fixture(name: str) -> bytes:
    with open(os.path.join(DATA, name), "rb") as f:
        return f.read()


class LoadCrl(unittest.TestCase):
    def test_fields_agree_with_pyca(self) -> None:
        from cryptography import x509
        from cryptography.hazmat.primitives.serialization import Encoding
        for name in ("full.crl.pem", "delta.crl.pem", "empty.crl.der", "v1.crl.der", "rsa.crl.der"):
            with self.subTest(name):
                data = fixture(name)
                crl = velt.load_crl(data)
                theirs = (x509.load_pem_x509_crl(data) if name.endswith(".pem")
                          else x509.load_der_x509_crl(data))
                self.assertEqual(crl.der, theirs.public_bytes(Encoding.DER))
                self.assertEqual(crl.tbs_der, theirs.tbs_certlist_bytes)
                self.assertEqual(crl.signature_value, theirs.signature)
                self.assertEqual(crl.signature_algorithm.oid, theirs.signature_algorithm_oid.dotted_string)
                self.assertEqual(str(crl.issuer), theirs.issuer.rfc4514_string())
                self.assertEqual(crl.this_update, aware(theirs, "last_update"))
                self.assertEqual(crl.next_update, aware(theirs, "next_update"))
                entries = list(theirs)
                self.assertEqual(len(crl.revoked), len(entries))
                for ours, other in zip(crl.revoked, entries):
                    self.assertEqual(ours.serial_number, other.serial_number)
                    self.assertEqual(ours.revocation_date, aware(other, "revocation_date"))
                    self.assertEqual(len(ours.extensions), len(other.extensions))

    def test_full_list(self) -> None:
        crl = velt.load_crl(fixture("full.crl.pem"))
        self.assertEqual(crl.version, 2)
        self.assertIsNotNone(crl.crl_number)
        self.assertIsNone(crl.delta_crl_indicator)
        idp = crl.issuing_distribution_point
        assert idp is not None
        self.assertTrue(idp["onlyContainsUserCerts"])
        self.assertEqual([(r.reason_code, r.reason) for r in crl.revoked],
                         [(1, "keyCompromise"), (2, "cACompromise"), (6, "certificateHold"),
                          (4, "superseded")])
        self.assertEqual(crl.revoked[0].invalidity_date, datetime.datetime(2026, 1, 1, 12, tzinfo=UTC))
        self.assertIsNone(crl.revoked[-1].invalidity_date)
        self.assertEqual(crl.revoked[-1].serial_number, crl.revoked[3].serial_number)
        with self.assertRaises(IndexError):
            crl.revoked[4]
        self.assertEqual(velt.load_crl(fixture("delta.crl.pem")).delta_crl_indicator, 1)
        self.assertEqual(velt.load_crl(fixture("v1.crl.der")).version, 1)

    def test_entry_outlives_its_list(self) -> None:
        entry = velt.load_crl(fixture("full.crl.pem")).revoked[0]
        extensions = entry.extensions
        self.assertEqual(entry.serial_number, 0x1000)
        self.assertEqual([e.oid for e in extensions], ["2.5.29.21", "2.5.29.24"])

    def test_to_dict_is_the_tools_object(self) -> None:
        tool = os.environ.get("VELT_TOOL")
        if not tool:
            self.skipTest("VELT_TOOL not set")
        for name in ("full.crl.pem", "empty.crl.der", "rsa.crl.der"):
            with self.subTest(name):
                run = subprocess.run([tool, "info", "--json", os.path.join(DATA, name)],
                                     capture_output=True, check=True)
                expected = json.loads(run.stdout)
                for member in ("file", "index", "status"):
                    expected.pop(member)
                crl = velt.load_crl(fixture(name))
                self.assertEqual(crl.to_dict(), expected)
                self.assertEqual([r.to_dict() for r in crl.revoked], expected["revoked"] or [])

    def test_verify_takes_lists(self) -> None:
        if not velt._velt.has_verify:
            self.skipTest("no path validation in this build")
        crl = velt.load_crl(fixture("full.crl.pem"))
        issued = crl.this_update
        assert issued is not None
        at = issued + datetime.timedelta(days=1)
        args: Tuple[bytes, List[bytes], List[bytes]] = (fixture("leaf-revoked.pem"), [], [fixture("ca.pem")])
        # The fixtures' leaves are no TLS server certificates.
        self.assertEqual(len(velt.verify(*args, at=at, purpose="any")), 2)
        for given in (crl, fixture("full.crl.pem")):
            with self.subTest(type(given).__name__):
                with self.assertRaises(velt.VerificationError) as caught:
                    velt.verify(*args, at=at, purpose="any", crls=[given])
                self.assertEqual(caught.exception.reasons[0].code, "revoked")
                self.assertIn("keyCompromise (code 1)", caught.exception.reasons[0].message)
        good: Tuple[bytes, List[bytes], List[bytes]] = (fixture("leaf-good.pem"), [], [fixture("ca.pem")])
        self.assertEqual(len(velt.verify(*good, at=at, purpose="any", crls=[crl])), 2)

    def test_refusals(self) -> None:
        der = fixture("empty.crl.der")
        cases = {
            "truncated": (der[:-5], "truncated"),
            "a certificate": (fixture("ca.pem"), "not-a-crl"),
            "no SEQUENCE": (b"\x02\x01\x01", "unexpected-tag"),
        }
        for name, (data, reason) in cases.items():
            with self.subTest(name):
                with self.assertRaises(velt.DecodeError) as caught:
                    velt.load_crl(data)
                self.assertEqual(caught.exception.reason, reason)


if __name__ == "__main__":
    unittest.main()
