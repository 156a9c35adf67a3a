#!/usr/bin/env python3
"""Writes a revocation list of N entries (default 100,000) signed by a fresh
P-256 CA, with python3-cryptography: each entry a 16-octet serial, its
revocation date and a reason code, every tenth an invalidity date too.

    make_big_crl.py OUT.der [N]
"""
import datetime
import sys

from cryptography import x509
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import NameOID

REASONS = [x509.ReasonFlags.key_compromise, x509.ReasonFlags.superseded,
           x509.ReasonFlags.cessation_of_operation, x509.ReasonFlags.affiliation_changed]


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100_000
    key = ec.generate_private_key(ec.SECP256R1())
    issuer = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "Velt Bench CRL CA")])
    now = datetime.datetime(2026, 6, 1, tzinfo=datetime.timezone.utc)
    builder = (x509.CertificateRevocationListBuilder()
               .issuer_name(issuer)
               .last_update(now)
               .next_update(now + datetime.timedelta(days=7))
               .add_extension(x509.CRLNumber(1), critical=False)
               .add_extension(x509.AuthorityKeyIdentifier.from_issuer_public_key(key.public_key()),
                              critical=False))
    for i in range(count):
        entry = (x509.RevokedCertificateBuilder()
                 .serial_number((0x5EED << 112) + i * 7919 + 1)
                 .revocation_date(now - datetime.timedelta(seconds=i))
                 .add_extension(x509.CRLReason(REASONS[i % len(REASONS)]), critical=False))
        if i % 10 == 0:
            entry = entry.add_extension(
                x509.InvalidityDate((now - datetime.timedelta(days=1, seconds=i)).replace(tzinfo=None)),
                critical=False)
        builder = builder.add_revoked_certificate(entry.build())
    crl = builder.sign(key, hashes.SHA256())
    from cryptography.hazmat.primitives import serialization
    with open(out, "wb") as f:
        f.write(crl.public_bytes(serialization.Encoding.DER))


if __name__ == "__main__":
    main()
