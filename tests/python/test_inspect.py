"""The inspection's API (velt.load_der, load_pem, load and Certificate) on the
samples and the generated corpus, with pyca/cryptography as the oracle and
the velt tool's JSON as the reference of to_dict()."""

import base64
import datetime
import hashlib
import json
import os
import sys
import threading
import time
import unittest
from typing import Any, List, Optional, Union

import velt
from velt_test_support import (EXAMPLES, PEM_BLOCK, build_certificate, corpus_ders, example,
                               sample_ders, scratch, tool_json, tool_speaks_contract, with_serial)

UTC = datetime.timezone.utc
# The curves velt calls by their other names.
CURVE_ALIASES = {"prime256v1": "secp256r1", "prime192v1": "secp192r1"}
# The string types whose text pyca/cryptography gives as velt does.
COMPARABLE_TYPES = {"UTF8String", "PrintableString", "IA5String", "BMPString", "NumericString",
                    "VisibleString"}


def pyca(der):
    from cryptography import x509
    try:
        return x509.load_der_x509_certificate(der)
    except ValueError:
        return None


class AgreesWithPyca(unittest.TestCase):
    """Every field velt gives, beside what pyca/cryptography reads."""

    def check(self, der):
        from cryptography.hazmat.primitives import hashes, serialization
        cert = velt.load_der(der)
        theirs = pyca(der)
        self.assertEqual(cert.der, der)
        self.assertEqual(cert.fingerprint(), hashlib.sha256(der).digest())
        self.assertEqual(cert.fingerprint("sha1"), hashlib.sha1(der).digest())
        self.assertEqual(cert.fingerprint("sha512"), hashlib.sha512(der).digest())
        members = cert.to_dict()
        self.assertEqual(cert.serial_number, int(members["serialNumber"]["decimal"]))
        self.assertEqual(cert.version, members["version"])
        for when in (cert.not_before, cert.not_after):
            assert when is not None
            self.assertEqual(when.tzinfo, UTC)
        if theirs is None:
            return False
        self.assertEqual(theirs.public_bytes(serialization.Encoding.DER), cert.der)
        self.assertEqual(cert.version, theirs.version.value + 1)
        self.assertEqual(cert.serial_number, theirs.serial_number)
        self.assertEqual(cert.signature_algorithm.oid, theirs.signature_algorithm_oid.dotted_string)
        self.assertEqual(cert.signature_value, theirs.signature)
        self.assertEqual(cert.not_before, theirs.not_valid_before.replace(tzinfo=UTC))
        self.assertEqual(cert.not_after, theirs.not_valid_after.replace(tzinfo=UTC))
        self.assertEqual(cert.fingerprint(), theirs.fingerprint(hashes.SHA256()))
        try:
            names = [(cert.issuer, theirs.issuer), (cert.subject, theirs.subject)]
            their_rdns = [[sorted(((a.oid.dotted_string, a.value) for a in rdn), key=repr)
                           for rdn in other.rdns] for _, other in names]
        except ValueError:  # a name pyca/cryptography does not read
            their_rdns = None
        if their_rdns is not None:
            for (ours, _), theirs_rdns in zip(names, their_rdns):
                # pyca/cryptography orders a multi-valued RDN its own way.
                self.assertEqual([sorted(a.oid for a in rdn) for rdn in ours],
                                 [sorted(oid for oid, _ in rdn) for rdn in theirs_rdns])
                for rdn, their_rdn in zip(ours, theirs_rdns):
                    values = dict(their_rdn)
                    for attribute in rdn:
                        if attribute.type in COMPARABLE_TYPES:
                            self.assertEqual(attribute.value, values[attribute.oid], attribute)
        try:
            their_extensions = [(e.oid.dotted_string, e.critical) for e in theirs.extensions]
        except ValueError:  # an extension value pyca/cryptography refuses
            their_extensions = None
        if their_extensions is not None:
            self.assertEqual([(e.oid, e.critical) for e in cert.extensions], their_extensions)
        for extension in cert.extensions:
            # pyca/cryptography encodes values again; velt gives the octets as they stand.
            self.assertIn(extension.der, der)
        key = cert.public_key
        self.assertEqual(key.algorithm.oid, members["subjectPublicKeyInfo"]["algorithm"]["oid"])
        try:
            their_key = theirs.public_key()
        except (ValueError, TypeError):  # a curve or key type pyca does not load
            return True
        if hasattr(their_key, "key_size"):
            self.assertEqual(key.bits, their_key.key_size)
        if hasattr(their_key, "curve"):
            self.assertEqual(CURVE_ALIASES.get(key.curve or "", key.curve), their_key.curve.name)
        if hasattr(their_key, "public_numbers") and hasattr(their_key.public_numbers(), "n"):
            self.assertEqual((key.type, key.modulus, key.exponent),
                             (key.type, their_key.public_numbers().n, their_key.public_numbers().e))
            self.assertIn(key.type, ("RSA", "RSA-PSS"))
        if hasattr(their_key, "curve"):
            self.assertEqual(key.type, "EC")
            self.assertEqual(key.point, key.key)
        spki = their_key.public_bytes(serialization.Encoding.DER,
                                      serialization.PublicFormat.SubjectPublicKeyInfo)
        if spki in der:  # pyca encodes the key again; the pin digests the octets as they stand
            self.assertEqual(key.sha256_pin, base64.b64encode(hashlib.sha256(spki).digest()).decode())
        return True

    def test_samples(self):
        for label, der in sample_ders():
            with self.subTest(label):
                self.assertTrue(self.check(der))

    def test_corpus(self):
        ders = corpus_ders()
        self.assertGreater(len(ders), 20)
        compared = 0
        for label, der in ders:
            with self.subTest(label):
                compared += self.check(der)
        self.assertGreater(compared, 15)


class ToDictIsTheToolsObject(unittest.TestCase):
    def test_samples_and_corpus(self):
        if not tool_speaks_contract():
            self.skipTest("`velt info --json` does not give the inspection's object yet")
        corpus = os.environ.get("VELT_CORPUS_DIR", "")
        paths = [os.path.join(EXAMPLES, n) for n in sorted(os.listdir(EXAMPLES)) if n.endswith((".pem", ".der"))]
        paths += [os.path.join(corpus, n) for n in sorted(os.listdir(corpus)) if n.endswith(".der")] if corpus else []
        golden = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden", "info")
        paths += [os.path.join(golden, n) for n in sorted(os.listdir(golden))
                  if n.endswith(".der") and n != "rejected.der"]
        for path in paths:
            with self.subTest(path):
                expected = tool_json("info", path)
                certificates = velt.load(open(path, "rb").read())
                self.assertEqual(len(certificates), len(expected))
                for cert, line in zip(certificates, expected):
                    line = dict(line)
                    for member in ("file", "index", "status"):
                        line.pop(member, None)
                    self.assertEqual(cert.to_dict(), line)
                    self.assertEqual(json.loads(json.dumps(cert.to_dict())), line)


class LargeCertificates(unittest.TestCase):
    def test_a_large_certificate_is_the_tools_object(self):
        # 64 KiB and more: its names are made as Python objects when read,
        # and its dict is the tool's object all the same.
        names = ["n%05d.example" % i for i in range(6000)]
        der = build_certificate(dns_names=names, serial=0x1234)
        self.assertGreater(len(der), 1 << 16)
        path = os.path.join(scratch("large"), "large.der")
        with open(path, "wb") as out:
            out.write(der)
        cert = velt.load_der(der)
        self.assertEqual(cert.serial_number, 0x1234)
        expected = dict(tool_json("info", path)[0])
        for member in ("file", "index", "status"):
            expected.pop(member, None)
        self.assertEqual(cert.to_dict(), expected)
        self.assertEqual(len(expected["extensions"][0]["value"]), len(names))
        self.assertEqual(cert.extensions[0].value.get_values_for_type("dNSName"), names)


class Attributes(unittest.TestCase):
    def test_names_and_their_texts(self):
        cert = velt.load_pem(example("cn-utf8.pem"))[0]
        self.assertIn("CN=测试证书", cert.subject.rfc4514())
        self.assertEqual([a.value for a in cert.subject.attributes("CN")], ["测试证书"])
        self.assertEqual(cert.subject.attributes("2.5.4.3"), cert.subject.attributes("CN"))
        self.assertEqual(str(cert.issuer), cert.issuer.rfc4514())
        attribute = cert.subject[0][0]
        self.assertEqual(attribute.der[0], {"PrintableString": 0x13, "UTF8String": 0x0C}[attribute.type])
        bmp = velt.load_pem(example("cn-bmp.pem"))[0]
        self.assertIn("BMPString", [a.type for a in bmp.subject.attributes()])

    def test_extension_lookup(self):
        cert = velt.load_pem(example("many-ext.pem"))[0]
        extensions = cert.extensions
        self.assertGreater(len(extensions), 3)
        for extension in extensions:
            self.assertIs(extensions[extension.oid], extensions[extension.oid])
            if extension.name:
                self.assertEqual(extensions[extension.name].oid, extensions[extension.oid].oid)
                self.assertIn(extension.name, extensions)
        with self.assertRaises(KeyError):
            extensions["2.5.29.999"]
        self.assertIsNone(extensions.get("noSuchExtension"))
        self.assertEqual([e.oid for e in extensions[:2]], [e.oid for e in list(extensions)[:2]])
        by_dict = cert.to_dict()["extensions"]
        # A value of its class where the contract has a value member, None where it has none.
        self.assertEqual([e.value is None for e in extensions], ["value" not in m for m in by_dict])
        for extension in extensions:
            if extension.value is not None:
                self.assertIsInstance(extension.value, velt.model.EXTENSION_VALUE_CLASSES)
        self.assertEqual([e.error for e in extensions], [m.get("error") for m in by_dict])

    def test_basic_constraints_path_length(self):
        for sample, expected in (("ca.pem", (True, 1)), ("rsa.pem", (False, None))):
            with self.subTest(sample):
                value = velt.load(example(sample))[0].extensions["2.5.29.19"].value
                self.assertIsInstance(value, velt.model.BasicConstraints)
                self.assertEqual((value.ca, value.path_length), expected)

    def test_serial_numbers_of_any_length(self):
        # 2,000 octets are some 4,800 decimal digits: past the 4,300 that
        # int() reads from a text.
        cases = [
            ("one octet", b"\x05", 5),
            ("negative", b"\xff\x01", -255),
            ("high bit behind a zero", b"\x00\x80", 128),
            ("2,000 octets", b"\x7f" + b"\xa5" * 1999, int.from_bytes(b"\x7f" + b"\xa5" * 1999, "big")),
            ("2,000 octets, negative", b"\x80" + b"\x01" * 1999,
             int.from_bytes(b"\x80" + b"\x01" * 1999, "big", signed=True)),
        ]
        der = example("rsa.der")
        for label, octets, value in cases:
            with self.subTest(label):
                cert = velt.load_der(with_serial(der, octets))
                self.assertEqual(cert.serial_number, value)
                self.assertEqual(cert.to_dict()["serialNumber"]["hex"], octets.hex())
                self.assertIn("serial %x>" % value, repr(cert))

    def test_times_are_the_contracts_instants(self):
        # Digits of a fraction beyond microseconds are dropped; the contract keeps them.
        for _, der in sample_ders() + corpus_ders():
            cert = velt.load_der(der)
            validity = cert.to_dict()["validity"]
            for when, text in ((cert.not_before, validity["notBefore"]), (cert.not_after, validity["notAfter"])):
                whole, _, fraction = text[:-1].partition(".")
                expected = datetime.datetime.strptime(whole, "%Y-%m-%dT%H:%M:%S").replace(
                    microsecond=int((fraction + "000000")[:6]), tzinfo=UTC)
                self.assertEqual(when, expected, text)

    def test_certificates_compare_by_their_octets(self):
        der = example("rsa.der")
        self.assertEqual(velt.load_der(der), velt.load_pem(example("rsa.pem"))[0])
        self.assertEqual(len({velt.load_der(der), velt.load_der(der)}), 1)
        self.assertNotEqual(velt.load_der(der), velt.load_der(example("v1.der")))

    def test_octets_after_the_certificate(self):
        der = example("rsa.der")
        # load_der reads one certificate, as the eight functions do.
        cert = velt.load_der(der + b"\x00trailing")
        self.assertEqual(cert.der, der)
        self.assertEqual(cert.fingerprint(), hashlib.sha256(der).digest())
        # load reads every entry: DER back to back is a certificate each,
        # and octets that start no element are refused.
        self.assertEqual([c.der for c in velt.load(der + example("v1.der") + der)],
                         [der, example("v1.der"), der])
        with self.assertRaises(velt.DecodeError) as caught:
            velt.load(der + b"\x00trailing")
        self.assertEqual(caught.exception.code, -10405)


class Deviations(unittest.TestCase):
    """The golden certificate read with departures from DER and the syntax
    (scripts/make-info-golden.py)."""

    def setUp(self):
        path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden", "info",
                            "deviations.der")
        with open(path, "rb") as f:
            self.cert = velt.load_der(f.read())

    def test_listed_with_code_path_offset_and_message(self):
        found = [(d.code, d.path) for d in self.cert.deviations]
        self.assertIn(("ber-length", ""), found)
        self.assertIn(("default-encoded", "tbsCertificate.extensions[0].critical"), found)
        self.assertIn(("ia5-non-ascii", "tbsCertificate.extensions[1].extnValue[0].dNSName"), found)
        self.assertTrue(all(isinstance(d, velt.Deviation) and d.message and d.more == 0
                            for d in self.cert.deviations))
        offsets = [d.offset for d in self.cert.deviations]
        self.assertEqual(offsets, sorted(offsets))
        self.assertEqual(self.cert.to_dict()["deviations"][0]["code"], "ber-length")

    def test_a_time_beyond_the_year_9999_is_none(self):
        self.assertIsNone(self.cert.not_after)
        self.assertEqual(self.cert.to_dict()["validity"]["notAfter"], None)
        self.assertIn("time-range", [d.code for d in self.cert.deviations])
        self.assertEqual(self.cert.not_before, datetime.datetime(2025, 1, 1, 12, tzinfo=UTC))

    def test_unreadable_pss_parameters_are_their_octets(self):
        parameters = self.cert.signature_algorithm.parameters
        self.assertEqual(list(parameters or {}), ["der"])
        self.assertIn("unreadable-parameters", [d.code for d in self.cert.deviations])

    def test_a_der_certificate_has_none(self):
        self.assertEqual(velt.load(example("ec.pem"))[0].deviations, [])


class Bundles(unittest.TestCase):
    def test_every_certificate_of_a_bundle(self):
        data = example("bundle.pem")
        blocks = PEM_BLOCK.findall(data)
        self.assertGreater(len(blocks), 1)
        every = velt.load_pem(data)
        self.assertEqual([c.der for c in every], [velt.load_pem(b)[0].der for b in blocks])
        self.assertEqual(velt.load(data), every)
        self.assertEqual(velt.load_pem(data.decode("ascii")), every)
        self.assertEqual(velt.load(bytearray(data)), every)

    def test_der_or_pem_told_from_the_content(self):
        self.assertEqual(velt.load(example("rsa.der")), velt.load(example("rsa.pem")))
        with self.assertRaises(velt.DecodeError):
            velt.load_pem(example("rsa.der"))

    def test_a_broken_block_names_its_place(self):
        blocks = PEM_BLOCK.findall(example("bundle.pem"))
        broken = blocks[1].replace(b"\n", b"\n!", 2)
        with self.assertRaises(velt.DecodeError) as caught:
            velt.load_pem(blocks[0] + broken + blocks[2])
        self.assertEqual(caught.exception.index, 1)

    def test_text_without_certificates(self):
        texts: List[Union[bytes, str]] = [b"", "", b"-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"]
        for data in texts:
            with self.subTest(data=data):
                with self.assertRaises(velt.DecodeError):
                    velt.load_pem(data)
                with self.assertRaises(velt.DecodeError):
                    velt.load(data)


class DecodeErrors(unittest.TestCase):
    def test_fields_on_broken_input(self):
        der = example("rsa.der")
        not_before = der.index(b"\x17\x0d")  # the first UTCTime: validity.notBefore
        cases = [
            ("empty", b"", ""),
            ("a lone header", b"\x30\x03\x02\x01", ""),
            ("cut in half", der[: len(der) // 2], None),
            ("notBefore as a UTF8String", der[:not_before] + b"\x0c" + der[not_before + 1:], "validity.notBefore"),
        ]
        for label, data, path in cases:
            with self.subTest(label):
                with self.assertRaises(velt.DecodeError) as caught:
                    velt.load_der(data)
                error = caught.exception
                self.assertIsInstance(error, ValueError)
                self.assertLess(error.code, 0)
                self.assertTrue(error.message)
                self.assertIn(str(error.code), str(error))
                self.assertGreaterEqual(error.offset, 0)
                self.assertLessEqual(error.offset, len(data))
                if path is not None:
                    self.assertTrue(error.path.endswith(path), error.path)
                if path:
                    self.assertEqual(error.offset, not_before)

    def test_reason_and_its_detail(self):
        der = example("rsa.der")
        not_before = der.index(b"\x17\x0d")
        cases = [
            # The input ends inside the serial number, which needs three octets.
            (b"\x30\x82\x01\x00\x30\x03\x02\x01", "truncated", {"needed": 3},
             "tbsCertificate.serialNumber", 6),
            (b"\x30\x00", "missing-component", {"component": "tbsCertificate"},
             "tbsCertificate", 2),
            (der[:not_before] + b"\x02" + der[not_before + 1:], "unexpected-tag",
             {"expected": "UTCTime or GeneralizedTime", "found": "INTEGER"},
             "tbsCertificate.validity.notBefore", not_before),
        ]
        details = ("needed", "component", "expected", "found", "line", "column")
        for data, reason, detail, path, offset in cases:
            with self.subTest(reason):
                with self.assertRaises(velt.DecodeError) as caught:
                    velt.load_der(data)
                error = caught.exception
                self.assertEqual(error.reason, reason)
                self.assertEqual({k: getattr(error, k) for k in details if getattr(error, k) is not None},
                                 detail)
                self.assertEqual((error.path, error.offset), (path, offset))
                self.assertIn(reason, str(error))


def their_general_name(name):
    """A pyca/cryptography GeneralName as (type, value) the way velt gives it."""
    from cryptography import x509
    kinds = [(x509.DNSName, "dNSName"), (x509.RFC822Name, "rfc822Name"),
             (x509.UniformResourceIdentifier, "uniformResourceIdentifier"), (x509.IPAddress, "iPAddress"),
             (x509.RegisteredID, "registeredID"), (x509.DirectoryName, "directoryName"),
             (x509.OtherName, "otherName")]
    for kind, label in kinds:
        if isinstance(name, kind):
            if label == "registeredID":
                return label, name.value.dotted_string
            if label == "directoryName":
                return label, [sorted(a.oid.dotted_string for a in rdn) for rdn in name.value.rdns]
            if label == "otherName":
                return label, (name.type_id.dotted_string, name.value)
            return label, name.value
    return type(name).__name__, None


def our_general_name(name):
    if name.type == "directoryName":
        return name.type, [sorted(a.oid for a in rdn) for rdn in name.value]
    if name.type == "otherName":
        return name.type, (name.value.type_id, name.value.der)
    return name.type, name.value


class TypedValues(unittest.TestCase):
    """Each decoded extension value as its class, beside what
    pyca/cryptography decodes of the same extension."""

    def names(self, ours, theirs):
        self.assertEqual([our_general_name(n) for n in ours], [their_general_name(n) for n in theirs])

    def check_value(self, ours, theirs):
        from cryptography import x509
        if isinstance(theirs, x509.BasicConstraints):
            self.assertIsInstance(ours, velt.model.BasicConstraints)
            self.assertEqual((ours.ca, ours.path_length), (theirs.ca, theirs.path_length))
        elif isinstance(theirs, x509.KeyUsage):
            self.assertIsInstance(ours, velt.model.KeyUsage)
            for flag in ("digital_signature", "content_commitment", "key_encipherment", "data_encipherment",
                         "key_agreement", "key_cert_sign", "crl_sign"):
                self.assertEqual(getattr(ours, flag), getattr(theirs, flag), flag)
            if theirs.key_agreement:
                self.assertEqual((ours.encipher_only, ours.decipher_only),
                                 (theirs.encipher_only, theirs.decipher_only))
        elif isinstance(theirs, x509.ExtendedKeyUsage):
            self.assertIsInstance(ours, velt.model.ExtendedKeyUsage)
            self.assertEqual([p.oid for p in ours], [o.dotted_string for o in theirs])
            for oid in theirs:
                self.assertIn(oid.dotted_string, ours)
        elif isinstance(theirs, (x509.SubjectAlternativeName, x509.IssuerAlternativeName)):
            kind: type = (velt.model.SubjectAlternativeName if isinstance(theirs, x509.SubjectAlternativeName)
                    else velt.model.IssuerAlternativeName)
            self.assertIsInstance(ours, kind)
            self.names(ours, theirs)
            self.assertEqual(ours.get_values_for_type("dNSName"), theirs.get_values_for_type(x509.DNSName))
        elif isinstance(theirs, x509.SubjectKeyIdentifier):
            self.assertEqual(ours.digest, theirs.digest)
        elif isinstance(theirs, x509.AuthorityKeyIdentifier):
            self.assertIsInstance(ours, velt.model.AuthorityKeyIdentifier)
            self.assertEqual(ours.key_identifier, theirs.key_identifier)
            self.assertEqual(ours.authority_cert_serial_number, theirs.authority_cert_serial_number)
            if theirs.authority_cert_issuer is not None:
                self.names(ours.authority_cert_issuer, theirs.authority_cert_issuer)
        elif isinstance(theirs, (x509.CRLDistributionPoints, x509.FreshestCRL)):
            kind = (velt.model.CRLDistributionPoints if isinstance(theirs, x509.CRLDistributionPoints)
                    else velt.model.FreshestCRL)
            self.assertIsInstance(ours, kind)
            self.assertEqual(len(ours), len(theirs))
            for point, their_point in zip(ours, theirs):
                if their_point.full_name is not None:
                    self.names(point.full_name, their_point.full_name)
                if their_point.crl_issuer is not None:
                    self.names(point.crl_issuer, their_point.crl_issuer)
                self.assertEqual(point.reasons is None, their_point.reasons is None)
        elif isinstance(theirs, (x509.AuthorityInformationAccess, x509.SubjectInformationAccess)):
            kind = (velt.model.AuthorityInformationAccess if isinstance(theirs, x509.AuthorityInformationAccess)
                    else velt.model.SubjectInformationAccess)
            self.assertIsInstance(ours, kind)
            self.assertEqual([d.access_method.oid for d in ours],
                             [d.access_method.dotted_string for d in theirs])
            self.names([d.access_location for d in ours], [d.access_location for d in theirs])
        elif isinstance(theirs, x509.CertificatePolicies):
            self.assertIsInstance(ours, velt.model.CertificatePolicies)
            self.assertEqual([p.policy_identifier for p in ours],
                             [p.policy_identifier.dotted_string for p in theirs])
            for policy, their_policy in zip(ours, theirs):
                their_cps = [q for q in their_policy.policy_qualifiers or () if isinstance(q, str)]
                self.assertEqual([q.cps for q in policy.qualifiers if q.cps is not None], their_cps)
                notices = [q for q in their_policy.policy_qualifiers or () if isinstance(q, x509.UserNotice)]
                self.assertEqual([q.user_notice.explicit_text for q in policy.qualifiers if q.user_notice],
                                 [n.explicit_text for n in notices])
        elif isinstance(theirs, x509.NameConstraints):
            self.assertIsInstance(ours, velt.model.NameConstraints)
            for subtrees, their_subtrees in ((ours.permitted_subtrees, theirs.permitted_subtrees),
                                             (ours.excluded_subtrees, theirs.excluded_subtrees)):
                if their_subtrees is None:
                    self.assertIsNone(subtrees)
                else:
                    self.names([s.base for s in subtrees], their_subtrees)
        elif isinstance(theirs, x509.PolicyConstraints):
            self.assertEqual((ours.require_explicit_policy, ours.inhibit_policy_mapping),
                             (theirs.require_explicit_policy, theirs.inhibit_policy_mapping))
        elif isinstance(theirs, x509.InhibitAnyPolicy):
            self.assertEqual(ours.skip_certs, theirs.skip_certs)
        elif isinstance(theirs, x509.TLSFeature):
            self.assertEqual(list(ours), [f.value for f in theirs])
        elif isinstance(theirs, x509.PrecertificateSignedCertificateTimestamps):
            self.assertIsInstance(ours, velt.model.SignedCertificateTimestamps)
            self.assertEqual([(s.log_id, s.timestamp.replace(tzinfo=None)) for s in ours],
                             [(s.log_id, s.timestamp.replace(tzinfo=None)) for s in theirs])
        elif isinstance(theirs, x509.PrecertPoison):
            self.assertIsInstance(ours, velt.model.PrecertificatePoison)
        elif isinstance(theirs, x509.OCSPNoCheck):
            self.assertIsInstance(ours, velt.model.OCSPNoCheck)
        else:
            return False
        return True

    def test_beside_pyca(self):
        golden = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden", "info")
        ders = sample_ders() + corpus_ders() + [
            (n, open(os.path.join(golden, n), "rb").read()) for n in sorted(os.listdir(golden))
            if n.endswith(".der") and n != "rejected.der"]
        compared = set()
        for label, der in ders:
            try:
                theirs = pyca(der)
            except Exception:  # noqa: BLE001 - a version or shape pyca/cryptography refuses
                continue
            if theirs is None:
                continue
            ours = velt.load_der(der).extensions
            try:
                their_extensions = list(theirs.extensions)
            except Exception:  # noqa: BLE001 - an extension value pyca/cryptography refuses
                continue
            for extension in their_extensions:
                with self.subTest(label, extension=extension.oid.dotted_string):
                    value = ours[extension.oid.dotted_string].value
                    if self.check_value(value, extension.value):
                        compared.add(type(extension.value).__name__)
        self.assertGreaterEqual(len(compared), 12, compared)

    def test_every_value_class_and_its_fields(self):
        # The golden certificates carry every extension the inspection
        # decodes; each field of each value is read, the walk stopping at
        # the leaves.
        golden = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden", "info")
        seen = set()

        def walk(value, depth=0):
            if depth > 8 or value is None or isinstance(value, (str, bytes, int, datetime.datetime)):
                return
            if isinstance(value, (list, tuple)):
                for item in value:
                    walk(item, depth + 1)
                return
            for name in dir(type(value)):
                if not name.startswith("_") and not callable(getattr(value, name)):
                    walk(getattr(value, name), depth + 1)

        for name in sorted(os.listdir(golden)):
            if not name.endswith(".der") or name == "rejected.der":
                continue
            for extension in velt.load_der(open(os.path.join(golden, name), "rb").read()).extensions:
                value = extension.value
                if value is None:
                    continue
                seen.add(type(value))
                walk(value)
                self.assertTrue(repr(value).startswith(type(value).__name__ + "("), repr(value))
                if hasattr(value, "__len__"):
                    # Indexed or iterated, a sequence gives the same items.
                    items = list(value)
                    for i in range(len(value)):
                        for _ in range(20):  # each a new item, made while other objects come and go
                            item = value[i]
                            self.assertIs(type(item), type(items[i]))
                            self.assertEqual(repr(item), repr(items[i]))
                    self.assertEqual([repr(v) for v in value[1:]], [repr(v) for v in list(value)[1:]])
        self.assertEqual(seen - set(velt.model.EXTENSION_VALUE_CLASSES), set())
        self.assertGreaterEqual(len(seen), 25, sorted(k.__name__ for k in seen))

    def test_items_by_index_under_the_debug_allocator(self):
        # Freed memory is overwritten there, so an item read out of a list
        # already gone fails at once instead of by chance.
        import subprocess
        golden = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden", "info")
        code = ("import os, sys, velt\n"
                "for name in sorted(os.listdir(sys.argv[1])):\n"
                "    if name.endswith('.der') and name != 'rejected.der':\n"
                "        for e in velt.load_der(open(os.path.join(sys.argv[1], name), 'rb').read()).extensions:\n"
                "            if hasattr(e.value, '__len__'):\n"
                "                print([repr(e.value[i]) for i in range(len(e.value))] == [repr(v) for v in e.value])\n")
        run = subprocess.run([sys.executable, "-X", "dev", "-c", code, golden], capture_output=True, text=True,
                             timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr[-2000:])
        self.assertEqual(set(run.stdout.split()), {"True"})

    def test_general_name_kinds(self):
        import ipaddress
        golden = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden", "info")
        cert = velt.load_der(open(os.path.join(golden, "general-names.der"), "rb").read())
        names = cert.extensions["subjectAltName"].value
        kinds = {n.type: n.value for n in names}
        self.assertIsInstance(kinds["otherName"], velt.model.OtherName)
        self.assertIsInstance(kinds["x400Address"], velt.model.X400Address)
        self.assertIsInstance(kinds["directoryName"], velt.model.Name)
        for name in names:
            if name.type == "iPAddress":
                self.assertIsInstance(name.value, (ipaddress.IPv4Address, ipaddress.IPv6Address))
        constraints = velt.load_der(open(os.path.join(golden, "many-ext.der"), "rb").read()).extensions[
            "nameConstraints"].value
        bases = [s.base.value for s in (constraints.excluded_subtrees or []) if s.base.type == "iPAddress"]
        self.assertTrue(bases)
        for base in bases:
            self.assertIsInstance(base, (ipaddress.IPv4Network, ipaddress.IPv6Network))

    def test_onion_service_descriptors(self):
        import hashlib
        golden = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden", "info")
        cert = velt.load_der(open(os.path.join(golden, "onion.der"), "rb").read())
        [decoded, broken] = [e for e in cert.extensions if e.oid == velt.oid.ExtensionOID.TOR_SERVICE_DESCRIPTOR]
        self.assertIsNone(broken.value)
        self.assertIn("-10405", broken.error or "")
        value = decoded.value
        self.assertIsInstance(value, velt.model.TorServiceDescriptors)
        self.assertEqual([h.onion_uri for h in value],
                         ["https://3g2upl4pq6kufc4m.onion", "http://www.3g2upl4pq6kufc4m.onion:8080/"])
        self.assertEqual([h.algorithm.name for h in value.hashes], ["sha256", "sha1"])
        self.assertEqual([h.hash_bits for h in value], [256, 160])
        self.assertEqual(value[0].subject_public_key_hash, hashlib.sha256(cert.public_key.der or b"").digest())
        [member] = [e["value"] for e in cert.to_dict()["extensions"] if e["oid"] == decoded.oid and "value" in e]
        self.assertEqual(value.to_dict(), member)

    def test_parts_outlive_their_certificate(self):
        cert = velt.load_pem(example("many-ext.pem"))[0]
        value = cert.extensions["subjectAltName"].value
        subject = cert.subject
        expected = [n.value for n in value], subject.rfc4514()
        del cert
        import gc
        gc.collect()
        self.assertEqual(([n.value for n in value], subject.rfc4514()), expected)


class NameLookup(unittest.TestCase):
    def test_by_short_long_and_dotted_names(self):
        cert = velt.load_pem(example("rsa.pem"))[0]
        subject = cert.subject
        common_name = subject.attributes("CN")[0].value
        for key in ("CN", "commonName", "2.5.4.3", velt.oid.NameOID.COMMON_NAME):
            with self.subTest(key):
                self.assertEqual(subject.get(key), common_name)
                self.assertEqual([a.value for a in subject.attributes(key)], [common_name])
        self.assertEqual(subject.get("organizationalUnitName"), subject.get("OU"))
        self.assertIsNone(subject.get("title"))
        self.assertEqual(subject.get("title", "none"), "none")
        attribute = subject.attributes("CN")[0]
        self.assertEqual((attribute.name, attribute.long_name), ("CN", "commonName"))
        with self.assertRaises(TypeError):
            subject.get(3)  # type: ignore[arg-type]


class OidConstants(unittest.TestCase):
    def test_named_in_the_registry_and_as_pyca_names_them(self):
        from cryptography.x509 import oid as theirs
        groups = [getattr(velt.oid, n) for n in dir(velt.oid) if n.endswith("OID")]
        self.assertGreaterEqual(len(groups), 8)
        agreed = 0
        for group in groups:
            for name in dir(group):
                if name.startswith("_"):
                    continue
                dotted = getattr(group, name)
                with self.subTest(group=group.__name__, name=name):
                    self.assertIsNotNone(velt.oid.name_of(dotted))
                    their_group = getattr(theirs, group.__name__, None)
                    if hasattr(their_group, name):
                        self.assertEqual(dotted, getattr(their_group, name).dotted_string)
                        agreed += 1
        self.assertGreater(agreed, 60)
        self.assertEqual(velt.oid.name_of("2.5.29.19"), "basicConstraints")
        self.assertIsNone(velt.oid.name_of("1.2.3.4.5"))


class DocumentConversion(unittest.TestCase):
    """The module turns the writer's JSON into Python objects itself; it must
    give what json.loads gives, and refuse what json.loads refuses."""

    def test_agrees_with_json_loads(self):
        cases = [
            '"plain"', '"esc\\"aped\\\\ \\/ \\b\\f\\n\\r\\t"', '"\\u00e9\\u6d4b \\ud83d\\ude00"',
            '"ü測"', '""', '[]', '{}', '{"":1}', '[1,-2,0,-0,3.5,-1e3,2E-2]',
            '123456789012345678901234567890', '-9223372036854775809', '[true,false,null]',
            ' { "a" : [ {"b":null} , "c" ] } ', '{"a":1,"a":2}',
        ]
        cases += [velt.load_der(der).to_json() for _, der in sample_ders()]
        for text in cases:
            with self.subTest(text=text[:40]):
                self.assertEqual(velt._velt.json_loads(text), json.loads(text))
                self.assertEqual(type(velt._velt.json_loads(text)), type(json.loads(text)))

    def test_refuses_what_is_not_json(self):
        for text in ('', '[1,', '{"a"1}', '"open', 'nul', '1 2', '{1:2}', '"\\x"', '-', '[' * 200 + ']' * 200):
            with self.subTest(text=text[:20]):
                with self.assertRaises(ValueError):
                    velt._velt.json_loads(text)

    def test_the_stub_names_what_the_package_has(self):
        import ast
        stub = os.path.join(os.path.dirname(velt.__file__), "__init__.pyi")
        tree = ast.parse(open(stub).read())
        names = [n.name for n in tree.body if isinstance(n, (ast.FunctionDef, ast.ClassDef))]
        self.assertIn("load_pem", names)
        for name in names:
            self.assertTrue(hasattr(velt, name), name)
        for stub, module in (("_velt.pyi", velt._velt), ("model.pyi", velt.model), ("oid.pyi", velt.oid)):
            tree = ast.parse(open(os.path.join(os.path.dirname(velt.__file__), stub)).read())
            for node in tree.body:
                if isinstance(node, (ast.FunctionDef, ast.ClassDef)) and not node.name.startswith("_"):
                    self.assertTrue(hasattr(module, node.name), (stub, node.name))
                if isinstance(node, ast.ClassDef) and not node.name.startswith("_"):
                    for member in node.body:
                        field: Optional[str] = (getattr(member, "name", None)
                                                or getattr(getattr(member, "target", None), "id", None))
                        if field and not field.startswith("_"):
                            self.assertTrue(hasattr(getattr(module, node.name), field), (stub, node.name, field))


class ParsingReleasesTheGil(unittest.TestCase):
    """While one thread is inside a parse, another runs Python code: with the
    GIL held across the parse it could not. Checked by counting, not timing:
    with a switch interval of hours the interpreter never takes the GIL from
    a thread, so the counting thread runs only when the parsing thread gives
    the GIL up itself, which load_der's Python code never does outside the
    native parse."""

    def test_other_threads_run_during_a_parse(self):
        der = build_certificate(dns_names=["host%d.example.com" % i for i in range(4000)],
                                extra_extension_octets=4 << 20)
        ticks = [0]
        stop = threading.Event()

        def count():
            while not stop.is_set():
                ticks[0] += 1
                time.sleep(0)  # gives the GIL up, so the parsing thread gets it back

        interval = sys.getswitchinterval()
        sys.setswitchinterval(10000)
        counter = threading.Thread(target=count)
        counter.start()
        overlapped = 0
        try:
            for _ in range(20):
                before = ticks[0]
                velt.load_der(der)
                overlapped += ticks[0] != before
        finally:
            stop.set()
            counter.join()
            sys.setswitchinterval(interval)
        self.assertGreater(overlapped, 0)

    def test_threads_parse_alike(self):
        ders = [der for _, der in sample_ders() + corpus_ders()]
        expected = [velt.load_der(d).to_dict() for d in ders]
        results: List[Any] = [None] * 8

        def work(slot):
            results[slot] = [velt.load_der(d).to_dict() for d in ders]

        threads = [threading.Thread(target=work, args=(i,)) for i in range(8)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(results, [expected] * 8)


if __name__ == "__main__":
    unittest.main()
