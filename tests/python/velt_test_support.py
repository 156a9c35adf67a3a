"""What the Python tests share: the sample and corpus certificates, the
tool's JSON, and certificates built with pyca/cryptography."""

import datetime
import glob
import json
import os
import re
import ssl
import subprocess

EXAMPLES = os.environ["VELT_EXAMPLES"]
TOOL = os.environ["VELT_TOOL"]
CORPUS = os.environ.get("VELT_CORPUS_DIR", "")
SCRATCH = os.environ.get("VELT_SCRATCH_DIR", "/tmp/velt-python-tests")
PEM_BLOCK = re.compile(rb"-----BEGIN CERTIFICATE-----.*?-----END CERTIFICATE-----\s*", re.S)


def example(name):
    return open(os.path.join(EXAMPLES, name), "rb").read()


def sample_ders():
    """(label, DER) of every sample certificate, one per bundle member."""
    out = []
    for path in sorted(glob.glob(os.path.join(EXAMPLES, "*.pem")) + glob.glob(os.path.join(EXAMPLES, "*.der"))):
        data = open(path, "rb").read()
        blocks = PEM_BLOCK.findall(data)
        if not blocks:
            out.append((os.path.basename(path), data))
        for i, block in enumerate(blocks):
            out.append(("%s[%d]" % (os.path.basename(path), i), ssl.PEM_cert_to_DER_cert(block.decode("ascii"))))
    return out


def corpus_ders():
    """(label, DER) of every certificate of the generated corpus."""
    if not CORPUS:
        return []
    return [(os.path.basename(p), open(p, "rb").read()) for p in sorted(glob.glob(os.path.join(CORPUS, "*.der")))]


def tool_json(command, path):
    """The JSON lines `velt COMMAND --json path` prints."""
    out = subprocess.run([TOOL, command, "--json", path], capture_output=True, check=False).stdout
    return [json.loads(line) for line in out.decode("utf-8").splitlines() if line.strip()]


def tool_speaks_contract():
    """Whether `velt info --json` gives the inspection's object (the tool
    prints it once it is built on the inspection layer)."""
    lines = tool_json("info", os.path.join(EXAMPLES, "rsa.der"))
    return bool(lines) and "subjectPublicKeyInfo" in lines[0]


def scratch(name):
    path = os.path.join(SCRATCH, name)
    os.makedirs(path, exist_ok=True)
    return path


def build_certificate(dns_names=(), serial=1, extra_extension_octets=0):
    """A self-signed P-256 certificate built with pyca/cryptography, DER."""
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    key = ec.generate_private_key(ec.SECP256R1())
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "velt test %d" % serial)])
    start = datetime.datetime(2025, 1, 1, tzinfo=datetime.timezone.utc)
    builder = (x509.CertificateBuilder().subject_name(name).issuer_name(name)
               .public_key(key.public_key()).serial_number(serial)
               .not_valid_before(start).not_valid_after(start + datetime.timedelta(days=365)))
    if dns_names:
        builder = builder.add_extension(
            x509.SubjectAlternativeName([x509.DNSName(n) for n in dns_names]), critical=False)
    if extra_extension_octets:
        builder = builder.add_extension(
            x509.UnrecognizedExtension(x509.ObjectIdentifier("1.3.6.1.4.1.55555.1"),
                                       b"\x04" + bytes([0x84]) + extra_extension_octets.to_bytes(4, "big")
                                       + b"\xab" * extra_extension_octets), critical=False)
    return builder.sign(key, hashes.SHA256()).public_bytes(serialization.Encoding.DER)
