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


def der_header(tag, length):
    """A DER identifier octet and definite length."""
    if length < 0x80:
        return bytes([tag, length])
    octets = length.to_bytes((length.bit_length() + 7) // 8, "big")
    return bytes([tag, 0x80 | len(octets)]) + octets


def der_elements(data):
    """[(tag, whole element)] of DER elements back to back (one-octet tags)."""
    out = []
    at = 0
    while at < len(data):
        tag, first = data[at], data[at + 1]
        if first < 0x80:
            header, length = 2, first
        else:
            count = first & 0x7F
            header, length = 2 + count, int.from_bytes(data[at + 2:at + 2 + count], "big")
        out.append((tag, data[at:at + header + length]))
        at += header + length
    return out


def contents(element):
    """The contents octets of one DER element."""
    first = element[1]
    return element[2 + (first & 0x7F if first >= 0x80 else 0):]


def with_serial(der, serial_octets):
    """The certificate der with its serialNumber's contents replaced (the
    signature no longer matches; velt does not check it)."""
    (_, outer), = der_elements(der)
    parts = der_elements(contents(outer))
    tbs = der_elements(contents(parts[0][1]))
    at = 1 if tbs[0][0] == 0xA0 else 0
    tbs[at] = (0x02, der_header(0x02, len(serial_octets)) + serial_octets)
    tbs_body = b"".join(e for _, e in tbs)
    body = der_header(0x30, len(tbs_body)) + tbs_body + b"".join(e for _, e in parts[1:])
    return der_header(0x30, len(body)) + body


def run_unprivileged(code):
    """Runs Python code in a child that cannot read what its user may not:
    as the user nobody when the tests run as root (root reads every folder
    whatever its mode). Returns the child's standard output."""
    import sys

    def drop():
        if os.geteuid() == 0:
            os.setgroups([])
            os.setgid(65534)
            os.setuid(65534)

    import shutil
    import tempfile
    import velt

    # The built package may lie in a folder that user cannot enter (a clone
    # made under mktemp -d is 0700): the child imports a copy it can read.
    with tempfile.TemporaryDirectory(prefix="velt-unprivileged-") as copy:
        os.chmod(copy, 0o755)
        shutil.copytree(os.path.dirname(velt.__file__), os.path.join(copy, "velt"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        for folder, _, files in os.walk(copy):
            os.chmod(folder, 0o755)
            for name in files:
                os.chmod(os.path.join(folder, name), 0o644)
        env = dict(os.environ, PYTHONPATH=copy)
        done = subprocess.run([sys.executable, "-c", code], capture_output=True, check=False,
                              preexec_fn=drop, cwd="/", env=env)
    if done.returncode != 0:
        raise AssertionError("the child failed:\n" + done.stderr.decode("utf-8", "replace"))
    return done.stdout.decode("utf-8")
