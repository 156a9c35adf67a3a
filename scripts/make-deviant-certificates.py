#!/usr/bin/env python3
"""Makes certificates that depart from DER or from the ASN.1 syntax of RFC
5280 in one way each, and optionally measures them against pyca/cryptography.

    scripts/make-deviant-certificates.py --out DIR
    scripts/make-deviant-certificates.py --tool VELT [--out DIR] [--verbose]

Each certificate is a well-formed one (built octet by octet with the DER
writer of make-info-golden.py) with one mutation: a length in long form, a
DEFAULT value encoded, a SET OF out of order, a string outside its
character set, and so on. DIR gets CASE.der for each and cases.tsv (the
case, the deviation code velt is expected to report, what was changed).

With --tool the certificates are read by `velt info --json` (each object
checked against schema/certificate.schema.json with python3-jsonschema) and by
python3-cryptography (x509.load_der_x509_certificate, then every extension's
value and both validity times); it prints, for the certificates velt reads
and pyca refuses, how many carry at least one deviation, and every case
whose expected code velt did not report. Exit status 1 when a case lacks its
code or the fraction is below 95 %.
"""

import argparse
import importlib.util
import json
import os
import struct
import subprocess
import sys
import tempfile
import warnings

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("golden", os.path.join(HERE, "make-info-golden.py"))
g = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(g)

tlv, seq, set_of, oid, integer, boolean = g.tlv, g.seq, g.set_of, g.oid, g.integer, g.boolean
octets, bits, utf8, printable, ia5, utc, generalized = (g.octets, g.bits, g.utf8, g.printable,
                                                        g.ia5, g.utc, g.generalized)
context, named_bits, algorithm, name, extension = (g.context, g.named_bits, g.algorithm, g.name,
                                                   g.extension)
ECDSA = g.algorithm(g.ECDSA_SHA256)


def raw(tag, content, length_octets):
    """An element whose length is written in length_octets octets of long form
    (0: the indefinite form)."""
    if length_octets == 0:
        return bytes([tag, 0x80]) + content + b"\x00\x00"
    return bytes([tag, 0x80 | length_octets]) + len(content).to_bytes(length_octets, "big") + content


def ber(element, length_octets=2):
    """element (a DER TLV with a one-octet identifier) with its length in length_octets
    octets of long form."""
    header = 2 if element[1] < 0x80 else 2 + (element[1] & 0x7F)
    return raw(element[0], element[header:], length_octets)


def extension_raw(dotted, value, critical=None):
    items = [oid(dotted)] + ([critical] if critical is not None else []) + [octets(value)]
    return seq(*items)


SUBJECT_RDNS = [[("2.5.4.6", printable("CN"))], [("2.5.4.10", utf8("Velt Samples"))],
                [("2.5.4.3", utf8("dev.example.com"))]]


def san(*names):
    return extension("2.5.29.17", seq(*names))


BASE_EXTENSIONS = [
    extension("2.5.29.19", seq(), critical=True),
    extension("2.5.29.15", named_bits(0, 4), critical=True),
    san(context(2, b"dev.example.com")),
    extension("2.5.29.14", octets(g.KEY_ID)),
]


def build(serial=None, version=None, issuer=None, validity=None, subject=None, key=None,
          extensions=None, unique_ids=b"", tbs_tail=b"", signature_algorithm=None,
          signature=None, wrap=None, trailing=b"", raw_extensions=None):
    """A certificate from pieces; each argument replaces the encoded piece."""
    parts = [context(0, integer(2), constructed=True) if version is None else version]
    parts.append(integer(0x1001) if serial is None else serial)
    parts.append(signature_algorithm or ECDSA)
    parts.append(issuer or g.CA_NAME)
    parts.append(validity or g.VALIDITY)
    parts.append(subject or name(*SUBJECT_RDNS))
    parts.append(key or g.ec_key())
    parts.append(unique_ids)
    if raw_extensions is not None:
        parts.append(raw_extensions)
    else:
        exts = BASE_EXTENSIONS if extensions is None else extensions
        if exts:
            parts.append(context(3, seq(*exts), constructed=True))
    parts.append(tbs_tail)
    tbs = seq(*parts)
    body = [tbs, signature_algorithm or ECDSA, signature or bits(g.filler(72, "signature"))]
    if wrap:
        return wrap(b"".join(body)) + trailing
    return seq(*body) + trailing


def pss(hash_part=None, mask_part=None, salt=None, trailer=None):
    sha256 = algorithm("2.16.840.1.101.3.4.2.1")
    items = [context(0, sha256, constructed=True) if hash_part is None else hash_part,
             context(1, algorithm("1.2.840.113549.1.1.8", sha256), constructed=True)
             if mask_part is None else mask_part,
             context(2, integer(32), constructed=True) if salt is None else salt]
    if trailer is not None:
        items.append(trailer)
    return algorithm("1.2.840.113549.1.1.10", seq(*items))


def sct_list(milliseconds):
    entry = g.sct_entry("log", milliseconds, "sct")
    return octets(struct.pack(">H", len(entry)) + entry)


def with_extension(extra):
    return BASE_EXTENSIONS + [extra]


def replace_extension(index, new):
    exts = list(BASE_EXTENSIONS)
    exts[index] = new
    return exts


def cases():
    """(case, expected code, what, DER)."""
    out = []

    def case(label, code, what, der):
        out.append((label, code, what, der))

    # Lengths.
    case("length-outer", "ber-length", "the certificate's length in four octets",
         build(wrap=lambda body: raw(0x30, body, 3)))
    case("length-tbs", "ber-length", "the TBS length in three octets",
         build(wrap=lambda body: seq(ber(seq_of_tbs(body), 3) + body[len(seq_of_tbs(body)):])))
    case("length-serial", "ber-length", "the serial number's length as 81 02",
         build(serial=ber(integer(0x1001), 1)))
    case("length-name", "ber-length", "an attribute value's length as 82 00 0f",
         build(subject=name(SUBJECT_RDNS[0], SUBJECT_RDNS[1],
                            [("2.5.4.3", ber(utf8("dev.example.com"), 2))])))
    case("length-extension-value", "ber-length", "a SAN name's length in long form",
         build(extensions=replace_extension(2, san(ber(context(2, b"dev.example.com"), 1)))))
    case("length-extnvalue", "ber-length", "an extnValue OCTET STRING length in long form",
         build(extensions=replace_extension(3, seq(oid("2.5.29.14"),
                                                   ber(octets(octets(g.KEY_ID)), 2)))))
    case("length-validity", "ber-length", "the validity SEQUENCE's length in long form",
         build(validity=ber(g.VALIDITY, 1)))
    case("length-indefinite-null", "indefinite-length", "a NULL parameter as 05 80 (indefinite)",
         build(signature_algorithm=seq(oid(g.ECDSA_SHA256), b"\x05\x80")))
    case("identifier-long", "ber-identifier", "the serial INTEGER's tag as 1f 02",
         build(serial=b"\x1f\x02" + integer(0x1001)[1:]))
    # DEFAULT values.
    case("default-critical", "default-encoded", "critical FALSE encoded",
         build(extensions=replace_extension(3, extension_raw("2.5.29.14", octets(g.KEY_ID),
                                                              boolean(False)))))
    case("default-version", "default-encoded", "version v1 encoded",
         build(version=context(0, integer(0), constructed=True), extensions=[]))
    case("default-ca", "default-encoded", "cA FALSE encoded in basicConstraints",
         build(extensions=replace_extension(0, extension("2.5.29.19", seq(boolean(False)),
                                                         critical=True))))
    case("default-pss-salt", "default-encoded", "RSASSA-PSS salt length 20 encoded",
         build(signature_algorithm=pss(salt=context(2, integer(20), constructed=True))))
    case("default-pss-trailer", "default-encoded", "RSASSA-PSS trailer field 1 encoded",
         build(signature_algorithm=pss(trailer=context(3, integer(1), constructed=True))))
    case("default-subtree-minimum", "default-encoded", "a GeneralSubtree minimum 0 encoded",
         build(extensions=with_extension(extension(
             "2.5.29.30", seq(context(0, seq(context(2, b"example.com"), context(0, b"\x00"))
                                      , constructed=True)), critical=True))))
    # SET OF order.
    case("set-order", "set-order", "a two-attribute RDN out of order",
         build(subject=name([("2.5.4.3", utf8("dev.example.com")), ("2.5.4.10", utf8("Velt"))])))
    # Versions.
    case("v1-unique-id", "version-mismatch", "a version 1 certificate with an issuerUniqueID",
         build(version=b"", extensions=[], unique_ids=context(1, b"\x00\xaa")))
    case("v1-extensions", "version-mismatch", "a version 1 certificate with extensions",
         build(version=b""))
    case("v2-extensions", "version-mismatch", "a version 2 certificate with extensions",
         build(version=context(0, integer(1), constructed=True)))
    # Extensions.
    case("duplicate-extension", "duplicate-extension", "two subjectKeyIdentifier extensions",
         build(extensions=with_extension(extension("2.5.29.14", octets(g.CA_KEY_ID)))))
    case("empty-extensions", "empty-sequence", "an empty extension list",
         build(raw_extensions=context(3, seq(), constructed=True)))
    case("empty-rdn", "empty-sequence", "an empty RelativeDistinguishedName",
         build(subject=seq(set_of(), name(*SUBJECT_RDNS)[2:])))
    case("empty-san", "extension-value", "a subjectAltName of no name",
         build(extensions=replace_extension(2, extension("2.5.29.17", seq()))))
    case("garbage-extension", "extension-value", "a keyUsage value that is no BIT STRING",
         build(extensions=replace_extension(1, extension("2.5.29.15", integer(5), critical=True))))
    # Strings.
    case("ia5-dns", "ia5-non-ascii", "a dNSName with octet 0xe9",
         build(extensions=replace_extension(2, san(context(2, "dév.example.com".encode("latin-1"))))))
    case("ia5-email", "ia5-non-ascii", "an emailAddress attribute with octet 0xe9",
         build(subject=name(*SUBJECT_RDNS, [("1.2.840.113549.1.9.1",
                                             tlv(0x16, "zé@example.com".encode("latin-1")))])))
    case("ia5-uri", "ia5-non-ascii", "a URI with octet 0xff",
         build(extensions=replace_extension(2, san(context(6, b"http://ex\xffample.com/")))))
    case("printable-at", "printable-charset", "a PrintableString with '@'",
         build(subject=name(*SUBJECT_RDNS[:2], [("2.5.4.3", printable("dev@example.com"))])))
    case("printable-star", "printable-charset", "a PrintableString with '*'",
         build(subject=name(*SUBJECT_RDNS[:2], [("2.5.4.3", printable("*.example.com"))])))
    case("printable-underscore", "printable-charset", "a PrintableString with '_'",
         build(issuer=name([("2.5.4.6", printable("CN"))], [("2.5.4.3", printable("velt_ca"))])))
    case("utf8-invalid", "string-charset", "a UTF8String with c0 80",
         build(subject=name(*SUBJECT_RDNS[:2], [("2.5.4.3", tlv(0x0C, b"dev\xc0\x80"))])))
    case("bmp-odd", "string-charset", "a BMPString of three octets",
         build(subject=name(*SUBJECT_RDNS[:2], [("2.5.4.3", tlv(0x1E, b"\x00d\x00"))])))
    case("bmp-surrogate", "string-charset", "a BMPString with a lone surrogate",
         build(subject=name(*SUBJECT_RDNS[:2], [("2.5.4.3", tlv(0x1E, b"\x00d\xd8\x00"))])))
    case("universal-beyond", "string-charset", "a UniversalString with 0x00110000",
         build(subject=name(*SUBJECT_RDNS[:2], [("2.5.4.3", tlv(0x1C, b"\x00\x00\x00d\x00\x11\x00\x00"))])))
    case("numeric-letter", "string-charset", "a NumericString with a letter",
         build(subject=name(*SUBJECT_RDNS, [("2.5.4.5", tlv(0x12, b"12a4"))])))
    # Times.
    for label, text, gen in [("utc-no-seconds", "2501011200Z", False),
                             ("utc-offset", "250101120000+0100", False),
                             ("utc-offset-no-seconds", "2501011200-0500", False),
                             ("generalized-fraction", "20250101120000.5Z", True),
                             ("generalized-offset", "20500101120000+0800", True),
                             ("generalized-comma", "20500101120000,25Z", True)]:
        encoded = generalized(text) if gen else utc(text)
        case("time-" + label, "time-format", "notBefore " + text,
             build(validity=seq(encoded, utc("450101120000Z"))))
    case("time-range-after", "time-range", "notAfter 99991231235959-2359",
         build(validity=seq(utc("250101120000Z"), generalized("99991231235959-2359"))))
    case("time-range-before", "time-range", "notBefore 00000101000000+2359",
         build(validity=seq(generalized("00000101000000+2359"), utc("450101120000Z"))))
    case("time-range-pkup", "time-range", "a privateKeyUsagePeriod notAfter 99991231235959-2359",
         build(extensions=with_extension(extension(
             "2.5.29.16", seq(context(0, b"20250101000000Z"), context(1, b"99991231235959-2359"))))))
    case("time-range-sct", "time-range", "an SCT timestamp of 253402300800000 ms",
         build(extensions=with_extension(extension("1.3.6.1.4.1.11129.2.4.2",
                                                   sct_list(253402300800000)))))
    # Primitives.
    case("bit-string-unused", "bit-string-padding", "the signature's unused bits not zero",
         build(signature=bits(g.filler(71, "signature") + b"\x0f", 3)))
    case("key-usage-unused", "bit-string-padding", "keyUsage's unused bits not zero",
         build(extensions=replace_extension(1, extension("2.5.29.15", bits(b"\x87", 3), critical=True))))
    case("integer-serial", "non-minimal-integer", "the serial number as 00 10 01 00... with a leading 00",
         build(serial=tlv(0x02, b"\x00\x10\x01")))
    case("integer-pathlen", "non-minimal-integer", "a pathLenConstraint as 00 01",
         build(extensions=replace_extension(0, extension("2.5.29.19", seq(boolean(True), tlv(0x02, b"\x00\x01")), critical=True))))
    case("integer-negative-ff", "non-minimal-integer", "the serial number as ff ff 80",
         build(serial=tlv(0x02, b"\xff\xff\x80")))
    case("boolean-true-01", "boolean-encoding", "critical TRUE as 01",
         build(extensions=replace_extension(0, extension_raw("2.5.29.19", seq(), tlv(0x01, b"\x01")))))
    case("oid-non-minimal", "non-minimal-oid", "an extension identifier with an arc 80 01",
         build(extensions=with_extension(seq(tlv(0x06, b"\x2b\x06\x01\x04\x01\x80\x82\x37\x01"),
                                             octets(b"\x05\x00")))))
    case("constructed-dns", "constructed-form", "a dNSName in constructed form",
         build(extensions=replace_extension(2, san(context(2, tlv(0x04, b"dev.example.com"), constructed=True)))))
    # Parameters.
    case("pss-mgf-not-algorithm", "unreadable-parameters", "MGF1's parameters an INTEGER",
         build(signature_algorithm=pss(mask_part=context(1, algorithm("1.2.840.113549.1.1.8", integer(5)), constructed=True))))
    case("pss-mgf-absent", "unreadable-parameters", "MGF1 without its parameters",
         build(signature_algorithm=pss(mask_part=context(1, algorithm("1.2.840.113549.1.1.8"), constructed=True))))
    # Around the certificate.
    # The tool makes the octets after a certificate an entry of their own;
    # the inspection of a longer buffer gives trailing-data.
    case("trailing-data", "trailing-octets", "two octets after the certificate",
         build(trailing=b"\x00\x00"))
    case("tbs-extra", "", "an element after the extensions inside the TBS",
         build(tbs_tail=integer(7)))
    case("algorithm-extra", "", "a third element in an AlgorithmIdentifier",
         build(signature_algorithm=seq(oid(g.ECDSA_SHA256), g.null(), g.null())))
    case("negative-serial", "", "a negative serial number",
         build(serial=integer(-5)))
    return out


def seq_of_tbs(body):
    """The TBS element at the start of a certificate's contents."""
    n = body[1]
    header = 2 if n < 0x80 else 2 + (n & 0x7F)
    length = n if n < 0x80 else int.from_bytes(body[2:header], "big")
    return body[:header + length]


def pyca_refuses(der):
    from cryptography import x509
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        try:
            cert = x509.load_der_x509_certificate(der)
            for ext in cert.extensions:
                ext.value
            # Older releases have no *_utc readers.
            for attribute in ("not_valid_before", "not_valid_after"):
                getattr(cert, attribute + "_utc", None) or getattr(cert, attribute)
            cert.serial_number, cert.issuer, cert.subject, cert.signature_algorithm_oid
            return None
        except Exception as e:  # any refusal counts
            return "%s: %s" % (type(e).__name__, e)


def velt_reads(tool, path):
    """The first certificate's object when velt reads it, or None; with the
    reasons of the entries after it (octets after a certificate are an entry
    of their own, which flags them as a deviation does)."""
    out = subprocess.run([tool, "info", "--json", path], capture_output=True, text=True)
    documents = [json.loads(line) for line in out.stdout.splitlines()]
    later = {d["error"].get("reason") for d in documents[1:] if d["status"] == "rejected"}
    first = documents[0]
    return (first if first["status"] == "parsed" else None), later - {None}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out")
    parser.add_argument("--tool")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    if not args.out and not args.tool:
        parser.error("give --out, --tool or both")
    folder = args.out or tempfile.mkdtemp(prefix="velt-deviant-")
    os.makedirs(folder, exist_ok=True)
    all_cases = cases()
    with open(os.path.join(folder, "cases.tsv"), "w") as manifest:
        for label, code, what, der in all_cases:
            with open(os.path.join(folder, label + ".der"), "wb") as f:
                f.write(der)
            manifest.write("%s\t%s\t%s\n" % (label, code, what))
    if not args.tool:
        return 0
    import jsonschema
    with open(os.path.join(os.path.dirname(HERE), "schema", "certificate.schema.json")) as f:
        validator = jsonschema.Draft202012Validator(json.load(f))
    failures = []
    counted = flagged = 0
    for label, code, what, der in all_cases:
        document, later = velt_reads(args.tool, os.path.join(folder, label + ".der"))
        if document is not None:
            failures += ["%s: %s: %s" % (label, e.json_path, e.message[:200])
                         for e in validator.iter_errors(document)]
        refusal = pyca_refuses(der)
        codes = sorted({d["code"] for d in document["deviations"]} | later) if document else None
        if args.verbose:
            print("%-28s velt %-40s pyca %s" % (label, codes if codes is not None else "rejected",
                                                refusal or "reads"))
        if code and (codes is None or code not in codes):
            failures.append("%s (%s): expected %s, velt gave %s" % (label, what, code, codes))
        if document is not None and refusal is not None:
            counted += 1
            flagged += bool(codes)
            if not codes:
                failures.append("%s (%s): pyca refuses (%s), velt reads it without a deviation"
                                % (label, what, refusal))
    fraction = flagged / counted if counted else 1.0
    print("cases: %d; velt reads and pyca refuses: %d; of those with a deviation: %d (%.1f %%)"
          % (len(all_cases), counted, flagged, 100 * fraction))
    for failure in failures:
        print("  " + failure)
    return 1 if failures or fraction < 0.95 else 0


if __name__ == "__main__":
    sys.exit(main())
