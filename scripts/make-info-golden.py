#!/usr/bin/env python3
"""Makes the certificates of the `velt info` golden renderings and, given the
tool, their golden texts.

    scripts/make-info-golden.py [--out DIR] [--tool VELT]

DIR defaults to tests/golden/info of the repository. The certificates are
built here octet by octet (a small DER writer, the standard library only),
so every run writes the same files: no key or signature is random. The
library checks no signature, so the signatures are fixed filler octets; the
public keys are well-formed but not anyone's keys (the EC point is the P-256
generator, the RSA modulus a fixed odd number of 2048 bits, the DSA numbers
fixed odd numbers).

What it writes (NAME.der, and NAME.txt with --tool):
  ec            P-256 key, ecdsa-with-SHA256, the usual end-entity extensions
  rsa-pss       RSASSA-PSS signature (SHA-256, MGF1 with SHA-256, salt 32)
  chinese       names in UTF8String, BMPString and PrintableString, a
                multi-valued RDN, a value of no string type
  many-ext      every extension the library decodes, an unknown one and a
                known one whose value does not decode
  v1            version 1, no extensions
  v2            version 2 with unique identifiers, a negative serial number and
                an inner signature algorithm encoded otherwise than the outer
  general-names otherName, x400Address, ediPartyName, directoryName,
                registeredID and IPv6 names
  sct           a signed certificate timestamp list of two entries
  private-ext   a DSA key; the Netscape, qualified statement, template, OCSP
                no-check and S/MIME capability extensions; UPN, XMPP, SRV
                and hardware module otherNames; a template that does not
                decode
  resources     an Ed25519 key; IP address and AS identifier delegation,
                subject directory attributes, an IP address block that does
                not decode
  onion         a version 2 onion name in an EV certificate with its service
                descriptors (SHA-256, and SHA-1 with NULL parameters) and a
                descriptor extension that does not decode
  deviations    read with departures from DER and the syntax: a length in
                long form, critical FALSE encoded, characters outside
                PrintableString and IA5String, a UTCTime without seconds, a
                notAfter beyond the year 9999, RSASSA-PSS whose MGF1 takes an
                INTEGER
  rejected      a notBefore with month 13: the rejection's path and offset

With --tool, each NAME.txt is `velt info NAME.der` run in DIR; review the
differences before committing them.
"""

import argparse
import hashlib
import os
import struct
import subprocess
import sys

# ---- DER --------------------------------------------------------------------


def tlv(tag, content):
    n = len(content)
    if n < 0x80:
        length = bytes([n])
    else:
        octets = n.to_bytes((n.bit_length() + 7) // 8, "big")
        length = bytes([0x80 | len(octets)]) + octets
    return bytes([tag]) + length + content


def seq(*items):
    return tlv(0x30, b"".join(items))


def set_of(*items):
    return tlv(0x31, b"".join(items))


def oid(dotted):
    arcs = [int(a) for a in dotted.split(".")]
    out = bytearray()
    for arc in [40 * arcs[0] + arcs[1]] + arcs[2:]:
        chunk = [arc & 0x7F]
        arc >>= 7
        while arc:
            chunk.append(0x80 | (arc & 0x7F))
            arc >>= 7
        out += bytes(reversed(chunk))
    return tlv(0x06, bytes(out))


def integer(value):
    length = max(1, (value.bit_length() + 8) // 8)
    return tlv(0x02, value.to_bytes(length, "big", signed=True))


def boolean(value):
    return tlv(0x01, b"\xff" if value else b"\x00")


def null():
    return tlv(0x05, b"")


def octets(content):
    return tlv(0x04, content)


def bits(content, unused=0):
    return tlv(0x03, bytes([unused]) + content)


def utf8(text):
    return tlv(0x0C, text.encode("utf-8"))


def printable(text):
    return tlv(0x13, text.encode("ascii"))


def ia5(text):
    return tlv(0x16, text.encode("ascii"))


def bmp(text):
    return tlv(0x1E, text.encode("utf-16-be"))


def utc(text):
    return tlv(0x17, text.encode("ascii"))


def generalized(text):
    return tlv(0x18, text.encode("ascii"))


def context(number, content, constructed=False):
    return tlv((0xA0 if constructed else 0x80) | number, content)


def named_bits(*numbers):
    """A BIT STRING of named bits, trailing zero bits left out."""
    top = max(numbers)
    value = 0
    for n in numbers:
        value |= 1 << (7 - n % 8) << (8 * (top // 8 - n // 8))
    length = top // 8 + 1
    return bits(value.to_bytes(length, "big"), 7 - top % 8)


# ---- certificate pieces -------------------------------------------------------

SHA256_RSA = "1.2.840.113549.1.1.11"
ECDSA_SHA256 = "1.2.840.10045.4.3.2"


def algorithm(dotted, parameters=None):
    return seq(oid(dotted), parameters) if parameters is not None else seq(oid(dotted))


def name(*rdns):
    """rdns: lists of (dotted type, encoded value)."""
    return seq(*(set_of(*(seq(oid(t), v) for t, v in rdn)) for rdn in rdns))


def simple_name(*pairs):
    return name(*([p] for p in pairs))


def extension(dotted, value, critical=False):
    items = [oid(dotted)] + ([boolean(True)] if critical else []) + [octets(value)]
    return seq(*items)


def filler(length, seed):
    out = b""
    counter = 0
    while len(out) < length:
        out += hashlib.sha256(b"%s %d" % (seed.encode(), counter)).digest()
        counter += 1
    return out[:length]


# P-256's generator as the public point: a valid point that is nobody's key.
P256_POINT = bytes.fromhex(
    "04"
    "6b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296"
    "4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5")


def ec_key():
    return seq(algorithm("1.2.840.10045.2.1", oid("1.2.840.10045.3.1.7")), bits(P256_POINT))


def rsa_key():
    modulus = int.from_bytes(filler(256, "modulus"), "big") | (1 << 2047) | 1
    return seq(algorithm("1.2.840.113549.1.1.1", null()),
               bits(seq(integer(modulus), integer(65537))))


CA_NAME = simple_name(("2.5.4.6", printable("CN")), ("2.5.4.10", utf8("Velt Samples")),
                      ("2.5.4.3", utf8("Velt Golden CA")))
VALIDITY = seq(utc("250101120000Z"), utc("450101120000Z"))


def certificate(signature_algorithm, subject, key, extensions=(), version=2, serial=0x1001,
                issuer=CA_NAME, validity=VALIDITY, signature_length=64, inner_algorithm=None,
                unique_ids=()):
    parts = []
    if version != 0:
        parts.append(context(0, integer(version), constructed=True))
    parts += [integer(serial), inner_algorithm or signature_algorithm, issuer, validity, subject,
              key]
    parts += [context(n, bits(value)[2:]) for n, value in unique_ids]
    if extensions:
        parts.append(context(3, seq(*extensions), constructed=True))
    tbs = seq(*parts)
    signature = filler(signature_length, "signature")
    return seq(tbs, signature_algorithm, bits(signature))


# ---- the certificates -----------------------------------------------------------

KEY_ID = filler(20, "key id")
CA_KEY_ID = filler(20, "ca key id")


def ec_certificate():
    subject = simple_name(("2.5.4.6", printable("CN")), ("2.5.4.10", utf8("Velt Samples")),
                          ("2.5.4.3", utf8("ec.example.com")))
    return certificate(algorithm(ECDSA_SHA256), subject, ec_key(), [
        extension("2.5.29.19", seq(), critical=True),
        extension("2.5.29.15", named_bits(0, 4), critical=True),
        extension("2.5.29.37", seq(oid("1.3.6.1.5.5.7.3.1"), oid("1.3.6.1.5.5.7.3.2"))),
        extension("2.5.29.17", seq(context(2, b"ec.example.com"), context(2, b"*.ec.example.net"),
                                   context(7, bytes([10, 0, 0, 1])))),
        extension("2.5.29.14", octets(KEY_ID)),
        extension("2.5.29.35", seq(context(0, CA_KEY_ID))),
    ], serial=0x1002, signature_length=72)


def rsa_pss_certificate():
    sha256 = algorithm("2.16.840.1.101.3.4.2.1")
    pss = seq(context(0, sha256, constructed=True),
              context(1, algorithm("1.2.840.113549.1.1.8", sha256), constructed=True),
              context(2, integer(32), constructed=True))
    subject = simple_name(("2.5.4.6", printable("CN")), ("2.5.4.3", utf8("pss.example.com")))
    return certificate(algorithm("1.2.840.113549.1.1.10", pss), subject, rsa_key(), [
        extension("2.5.29.15", named_bits(0), critical=True),
    ], serial=0x1005, signature_length=256)


def chinese_certificate():
    subject = name(
        [("2.5.4.6", printable("CN"))],
        [("2.5.4.8", utf8("北京"))],
        [("2.5.4.7", bmp("海淀区"))],
        [("2.5.4.10", utf8("示例单位")), ("2.5.4.11", bmp("测试部"))],
        [("2.5.4.3", bmp("测试证书"))],
        [("1.2.840.113549.1.9.1", ia5("zhang.san@example.cn"))],
        [("2.5.4.45", bits(b"\x5a"))])
    return certificate(algorithm(SHA256_RSA, null()), subject, rsa_key(), [
        extension("2.5.29.17", seq(context(1, b"zhang.san@example.cn"),
                                   context(2, "xn--fiqs8s.example".encode()))),
    ], serial=0x1004, signature_length=256)


def sct_entry(log_seed, milliseconds, signature_seed):
    body = (b"\x00" + filler(32, log_seed) + struct.pack(">Q", milliseconds) + b"\x00\x00"
            + bytes([4, 3]))
    signature = seq(integer(int.from_bytes(filler(32, signature_seed), "big")),
                    integer(int.from_bytes(filler(32, signature_seed + " s"), "big")))
    body += struct.pack(">H", len(signature)) + signature
    return struct.pack(">H", len(body)) + body


def sct_certificate():
    entries = sct_entry("log one", 1735732800123, "sct one") + sct_entry("log two", 1735732801000,
                                                                         "sct two")
    listing = struct.pack(">H", len(entries)) + entries
    subject = simple_name(("2.5.4.3", utf8("sct.example.com")))
    return certificate(algorithm(ECDSA_SHA256), subject, ec_key(), [
        extension("2.5.29.17", seq(context(2, b"sct.example.com"))),
        extension("1.3.6.1.4.1.11129.2.4.2", octets(listing)),
    ], serial=0x1006, signature_length=72)


def general_names_certificate():
    upn = context(0, oid("1.3.6.1.4.1.311.20.2.3") + context(0, utf8("zhang@example.cn"),
                                                               constructed=True),
                  constructed=True)
    # The library reads the country and administration domain names as the
    # bare chosen strings, without their APPLICATION tags.
    or_address = seq(seq(
        printable("CN"),                            # country-name
        printable("Velt ADMD"),                     # administration-domain-name
        context(3, b"Velt Samples"),                # organization-name
        context(5, context(0, b"Zhang") + context(1, b"San"), constructed=True),  # personal-name
        context(6, printable("Golden"), constructed=True)))  # organizational-unit-names
    edi = context(5, context(0, utf8("Velt EDI"), constructed=True)
                  + context(1, utf8("Party One"), constructed=True), constructed=True)
    directory = context(4, simple_name(("2.5.4.6", printable("CN")),
                                       ("2.5.4.3", utf8("Directory Entry"))), constructed=True)
    subject = simple_name(("2.5.4.3", utf8("names.example.com")))
    names = seq(upn, tlv(0xA3, or_address[2:]), edi, directory,
                context(8, oid("1.3.6.1.4.1.55555.9")[2:]),
                context(7, bytes.fromhex("20010db8000000000000000000000042")),
                context(6, b"https://names.example.com/"))
    return certificate(algorithm(ECDSA_SHA256), subject, ec_key(), [
        extension("2.5.29.17", names),
        extension("2.5.29.18", seq(context(1, b"ca@example.cn"))),
    ], serial=0x1007, signature_length=72)


def dsa_key():
    """A DSA key of fixed numbers: p and q odd of 1024 and 160 bits, g and y
    below p. They are no group anyone uses; the library reads them as they
    stand."""
    p = int.from_bytes(filler(128, "dsa p"), "big") | (1 << 1023) | 1
    q = int.from_bytes(filler(20, "dsa q"), "big") | (1 << 159) | 1
    g = int.from_bytes(filler(127, "dsa g"), "big")
    y = int.from_bytes(filler(127, "dsa y"), "big")
    return seq(algorithm("1.2.840.10040.4.1", seq(integer(p), integer(q), integer(g))),
               bits(integer(y)))


def private_extensions_certificate():
    subject = simple_name(("2.5.4.6", printable("DE")), ("2.5.4.10", utf8("Velt Samples")),
                          ("2.5.4.3", utf8("qualified.example.com")))

    def other_name(type_id, value):
        return context(0, oid(type_id) + context(0, value, constructed=True), constructed=True)

    names = seq(other_name("1.3.6.1.4.1.311.20.2.3", utf8("user@example.com")),
                other_name("1.3.6.1.5.5.7.8.5", utf8("romeo@example.net")),
                other_name("1.3.6.1.5.5.7.8.7", ia5("_xmpp-server.example.net")),
                other_name("1.3.6.1.5.5.7.8.4", seq(oid("1.3.6.1.4.1.55555.1"),
                                                    octets(bytes.fromhex("0102a0b0")))))
    statements = seq(
        seq(oid("0.4.0.1862.1.1")),
        seq(oid("0.4.0.1862.1.2"), seq(printable("EUR"), integer(10000), integer(0))),
        seq(oid("0.4.0.1862.1.3"), integer(15)),
        seq(oid("0.4.0.1862.1.4")),
        seq(oid("0.4.0.1862.1.5"), seq(seq(ia5("https://example.com/pds/en"), printable("en")))),
        seq(oid("0.4.0.1862.1.6"), seq(oid("0.4.0.1862.1.6.1"))),
        seq(oid("1.3.6.1.5.5.7.11.2"), seq(oid("0.4.0.194121.1.1"))))
    template = seq(oid("1.3.6.1.4.1.311.21.8.1234.5678.1"), integer(100), integer(4))
    capabilities = seq(seq(oid("2.16.840.1.101.3.4.1.42")), seq(oid("1.2.840.113549.3.2"), integer(128)))
    return certificate(algorithm("2.16.840.1.101.3.4.3.2"), subject, dsa_key(), [
        extension("2.16.840.1.113730.1.1", named_bits(0, 1, 2)),
        extension("2.16.840.1.113730.1.13", ia5("Velt golden sample")),
        extension("1.3.6.1.5.5.7.1.3", statements),
        extension("1.3.6.1.4.1.311.21.7", template),
        extension("1.3.6.1.4.1.311.20.2", bmp("User")),
        extension("1.3.6.1.5.5.7.48.1.5", null()),
        extension("1.2.840.113549.1.9.15", capabilities),
        extension("2.5.29.17", names),
        # A template without its major version: the extension's error.
        extension("1.3.6.1.4.1.311.21.7", seq(oid("1.2.3.4"))),
    ], serial=0x100A, signature_length=46)


# RFC 8410's Ed25519 test key (section 10.1): a public key anyone may use.
ED25519_KEY = bytes.fromhex("19bf44096984cdfe8541bac167dc3b96c85086aa30b6b6cb0c5c38ad703166e1")


def resources_certificate():
    subject = simple_name(("2.5.4.6", printable("NL")), ("2.5.4.3", utf8("resources.example.net")))
    ip_blocks = seq(
        seq(octets(bytes([0, 1])), seq(bits(bytes([10])), bits(bytes([192, 168]), 4), bits(b""),
                                       seq(bits(bytes([10, 0, 0])), bits(bytes([10, 1]))))),
        seq(octets(bytes([0, 2, 1])), seq(bits(bytes.fromhex("20010db8")))),
        seq(octets(bytes([0, 2, 2])), null()))
    as_ids = seq(context(0, seq(integer(64496), seq(integer(64497), integer(64510))), constructed=True),
                 context(1, null(), constructed=True))
    directory = seq(seq(oid("1.3.6.1.5.5.7.9.1"), set_of(generalized("19800101120000Z"))),
                    seq(oid("1.3.6.1.5.5.7.9.4"), set_of(printable("DE"), printable("FR"))))
    return certificate(algorithm("1.3.101.112"), subject,
                       seq(algorithm("1.3.101.112"), bits(ED25519_KEY)), [
        extension("1.3.6.1.5.5.7.1.7", ip_blocks, critical=True),
        extension("1.3.6.1.5.5.7.1.8", as_ids, critical=True),
        extension("2.5.29.9", directory),
        # An IPv4 address of five octets: the extension's error.
        extension("1.3.6.1.5.5.7.1.7", seq(seq(octets(bytes([0, 1])), seq(bits(bytes(5)))))),
    ], serial=0x100B)


def onion_certificate():
    onion = "3g2upl4pq6kufc4m.onion"
    subject = simple_name(("2.5.4.6", printable("US")), ("2.5.4.3", utf8(onion)))
    # The hashes of a key's DER, as a CA computes them for the service's
    # descriptor; the key is the certificate's own here.
    key = ec_key()
    public_key = key
    descriptors = seq(
        seq(utf8("https://" + onion), algorithm("2.16.840.1.101.3.4.2.1"),
            bits(hashlib.sha256(public_key).digest())),
        seq(utf8("http://www." + onion + ":8080/"), algorithm("1.3.14.3.2.26", null()),
            bits(hashlib.sha1(public_key).digest())))
    return certificate(algorithm(ECDSA_SHA256), subject, key, [
        extension("2.5.29.17", seq(context(2, onion.encode()), context(2, ("www." + onion).encode()))),
        extension("2.5.29.32", seq(seq(oid("2.23.140.1.1")))),
        extension("2.23.140.1.31", descriptors),
        # A descriptor list of no descriptor: the extension's error.
        extension("2.23.140.1.31", seq()),
    ], serial=0x100C, signature_length=72)


def many_extensions_certificate():
    subject = simple_name(("2.5.4.6", printable("CN")), ("2.5.4.11", utf8("Extensions")),
                          ("2.5.4.3", utf8("many.example.com")))
    uri = context(6, b"http://crl.example.com/ca.crl")
    distribution = seq(seq(context(0, context(0, uri, constructed=True), constructed=True),
                           context(1, named_bits(1, 5)[2:]),
                           context(2, context(4, CA_NAME, constructed=True), constructed=True)))
    notice = seq(seq(utf8("Velt Samples"), seq(integer(1), integer(2))), utf8("For tests only"))
    policies = seq(
        seq(oid("2.23.140.1.2.2"), seq(
            seq(oid("1.3.6.1.5.5.7.2.1"), ia5("https://example.com/cps")),
            seq(oid("1.3.6.1.5.5.7.2.2"), notice))),
        seq(oid("2.5.29.32.0")))
    constraints = seq(
        context(0, seq(context(2, b".example.com")), constructed=True),
        context(1, seq(context(7, bytes([192, 168, 0, 0, 255, 255, 0, 0]))), constructed=True))
    access = seq(seq(oid("1.3.6.1.5.5.7.48.1"), context(6, b"http://ocsp.example.com/")),
                 seq(oid("1.3.6.1.5.5.7.48.2"), context(6, b"http://ca.example.com/ca.cer")))
    extensions = [
        extension("2.5.29.19", seq(boolean(True), integer(0)), critical=True),
        extension("2.5.29.15", named_bits(0, 1, 2, 3, 4, 5, 6, 7, 8), critical=True),
        extension("2.5.29.37", seq(oid("1.3.6.1.5.5.7.3.1"), oid("1.3.6.1.5.5.7.3.4"),
                                   oid("1.3.6.1.4.1.55555.3"))),
        extension("2.5.29.14", octets(KEY_ID)),
        extension("2.5.29.35", seq(context(0, CA_KEY_ID),
                                   context(1, context(4, CA_NAME, constructed=True),
                                           constructed=True),
                                   context(2, b"\x10\x00"))),
        extension("2.5.29.16", seq(context(0, b"20250101120000Z"), context(1, b"20350101120000Z"))),
        extension("2.5.29.17", seq(context(2, b"many.example.com"),
                                   context(1, b"many@example.com"))),
        extension("2.5.29.31", distribution),
        extension("2.5.29.46", seq(seq(context(0, context(0, context(
            6, b"http://crl.example.com/delta.crl"), constructed=True), constructed=True)))),
        extension("1.3.6.1.5.5.7.1.1", access),
        extension("1.3.6.1.5.5.7.1.11", seq(seq(oid("1.3.6.1.5.5.7.48.5"),
                                                 context(6, b"http://repo.example.com/")))),
        extension("2.5.29.32", policies),
        extension("2.5.29.33", seq(seq(oid("2.23.140.1.2.2"), oid("1.3.6.1.4.1.55555.1")))),
        extension("2.5.29.36", seq(context(0, b"\x02")), critical=True),
        extension("2.5.29.54", integer(1), critical=True),
        extension("2.5.29.30", constraints, critical=True),
        extension("1.3.6.1.5.5.7.1.24", seq(integer(5))),
        extension("1.3.6.1.4.1.55555.7", utf8("private extension value")),
        # A known extension whose value does not decode: an INTEGER where the
        # SEQUENCE of key purposes belongs.
        extension("2.5.29.37", integer(7)),
    ]
    return certificate(algorithm(SHA256_RSA, null()), subject, rsa_key(), extensions,
                       serial=0x00C0FFEE0123456789AB, signature_length=256,
                       validity=seq(utc("250101120000Z"), generalized("20510101120000Z")))


def v1_certificate():
    subject = simple_name(("2.5.4.6", printable("CN")), ("2.5.4.3", printable("v1.example.com")))
    return certificate(algorithm("1.2.840.113549.1.1.5", null()), subject, rsa_key(), version=0,
                       serial=0x1003, signature_length=256)


def v2_certificate():
    # Version 2 with both unique identifiers, and an inner signature
    # algorithm whose encoding differs from the outer one's (parameters
    # absent rather than NULL).
    subject = simple_name(("2.5.4.3", utf8("v2.example.com")))
    return certificate(algorithm(SHA256_RSA, null()), subject, rsa_key(), version=1,
                       serial=-5, signature_length=256, inner_algorithm=algorithm(SHA256_RSA),
                       unique_ids=[(1, filler(8, "issuer id")), (2, filler(8, "subject id"))])


def deviations_certificate():
    # Read all the same, with departures from DER and the syntax: the
    # certificate's length in four octets, critical FALSE encoded, a
    # PrintableString with '*', a dNSName with octet 0xe9, a UTCTime without
    # seconds, a notAfter beyond the year 9999 and RSASSA-PSS whose MGF1
    # takes an INTEGER.
    subject = simple_name(("2.5.4.6", printable("CN")), ("2.5.4.3", printable("*.example.com")))
    pss = seq(context(0, algorithm("2.16.840.1.101.3.4.2.1"), constructed=True),
              context(1, algorithm("1.2.840.113549.1.1.8", integer(5)), constructed=True))
    der = certificate(algorithm("1.2.840.113549.1.1.10", pss), subject, ec_key(), [
        seq(oid("2.5.29.14"), boolean(False), octets(octets(KEY_ID))),
        extension("2.5.29.17", seq(context(2, "d\u00e9v.example.com".encode("latin-1")))),
    ], serial=0x1009, validity=seq(utc("2501011200Z"), generalized("99991231235959-2359")))
    header = 2 + (der[1] & 0x7F if der[1] & 0x80 else 0)
    contents = der[header:]
    return bytes([0x30, 0x83]) + len(contents).to_bytes(3, "big") + contents


def rejected_certificate():
    subject = simple_name(("2.5.4.3", utf8("bad-time.example.com")))
    return certificate(algorithm(ECDSA_SHA256), subject, ec_key(),
                       validity=seq(utc("251301120000Z"), utc("450101120000Z")),
                       serial=0x1008, signature_length=72)


CERTIFICATES = {
    "ec": ec_certificate,
    "rsa-pss": rsa_pss_certificate,
    "chinese": chinese_certificate,
    "many-ext": many_extensions_certificate,
    "v1": v1_certificate,
    "v2": v2_certificate,
    "general-names": general_names_certificate,
    "sct": sct_certificate,
    "deviations": deviations_certificate,
    "rejected": rejected_certificate,
    "private-ext": private_extensions_certificate,
    "resources": resources_certificate,
    "onion": onion_certificate,
}


def main():
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=os.path.join(repo, "tests", "golden", "info"))
    parser.add_argument("--tool", help="the velt binary: also write the golden texts")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for stem, build in CERTIFICATES.items():
        with open(os.path.join(args.out, stem + ".der"), "wb") as f:
            f.write(build())
    if args.tool:
        env = dict(os.environ, TZ="UTC", LC_ALL="C.UTF-8")
        for stem in CERTIFICATES:
            proc = subprocess.run([os.path.abspath(args.tool), "info", stem + ".der"],
                                  cwd=args.out, env=env, stdout=subprocess.PIPE)
            with open(os.path.join(args.out, stem + ".txt"), "wb") as f:
                f.write(proc.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
