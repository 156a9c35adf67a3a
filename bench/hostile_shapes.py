#!/usr/bin/env python3
"""Time and peak memory of the whole-certificate road on large hostile shapes.

    bench/hostile_shapes.py [--tool build/linux/tools/velt] [--sizes 0.5,1,2]
                            [--shapes serial,crldp-empty,...] [--commands info-json,...]
                            [--python build/linux/python]

Builds, for every shape, a certificate of each size (in MiB) made of one
large number or a long list of tiny elements, and runs each command on it
under /usr/bin/time, one at a time on one core (taskset). Prints seconds and
peak resident memory per input octet beside the goals: at most 3 s for an
input of up to 2 MiB, doubling an input at most triples its time, at most
48 bytes of peak memory per input octet. The resident memory includes the
program's own (some 5 MB for the tool, 15 MB for Python), which the ratio
counts against the input: the figures at 2 MiB are the fair ones.
"""

import argparse
import importlib.util
import os
import subprocess
import sys
import tempfile

# ---- DER: the octet writer of the golden renderings' script ----------------

_golden_spec = importlib.util.spec_from_file_location(
    "golden", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts",
                           "make-info-golden.py"))
_golden = importlib.util.module_from_spec(_golden_spec)
_golden_spec.loader.exec_module(_golden)
tlv, seq, oid, utc, extension = (_golden.tlv, _golden.seq, _golden.oid, _golden.utc,
                                 _golden.extension)

SHA256_RSA = seq(oid("1.2.840.113549.1.1.11"), tlv(0x05, b""))
RSA_KEY = seq(seq(oid("1.2.840.113549.1.1.1"), tlv(0x05, b"")),
              tlv(0x03, b"\x00" + seq(tlv(0x02, b"\x00\xc1" + b"\x01" * 127),
                                      tlv(0x02, b"\x01\x00\x01"))))
NAME = seq(tlv(0x31, seq(oid("2.5.4.3"), tlv(0x0C, b"hostile"))))


def certificate(serial=b"\x01", extensions=(), issuer=NAME):
    tbs = seq(tlv(0xA0, tlv(0x02, b"\x02")), tlv(0x02, serial), SHA256_RSA, issuer,
              seq(utc("250101120000Z"), utc("450101120000Z")), NAME, RSA_KEY,
              *([tlv(0xA3, seq(*extensions))] if extensions else []))
    return seq(tbs, SHA256_RSA, tlv(0x03, b"\x00" + b"\x5a" * 256))


# ---- shapes: each makes a certificate of about n octets ---------------------


def long_list(extension_oid, element, n):
    return certificate(extensions=[extension(extension_oid, seq(element * (n // len(element))))])


def serial(n):
    return certificate(serial=b"\x7f" + b"\xa5" * (n - 1))


def oid_arc(n):
    arc = bytes([0x81 + (i % 0x7F) for i in range(n - 1)]) + b"\x01"
    return certificate(extensions=[extension("1.2.3", b"\x05\x00"),
                                   seq(tlv(0x06, b"\x2a" + arc), tlv(0x04, b"\x05\x00"))])


SHAPES = {
    "serial": serial,
    "oid-arc": oid_arc,
    "crldp-empty": lambda n: long_list("2.5.29.31", b"\x30\x00", n),
    "crldp-fullname": lambda n: long_list("2.5.29.31",
                                          seq(tlv(0xA0, tlv(0xA0, tlv(0x86, b"")))), n),
    "san-empty-dns": lambda n: long_list("2.5.29.17", b"\x82\x00", n),
    "san-ip": lambda n: long_list("2.5.29.17", b"\x87\x04\x0a\x00\x00\x01", n),
    "name-constraints": lambda n: certificate(extensions=[extension(
        "2.5.29.30", seq(tlv(0xA0, seq(tlv(0x82, b"")) * (n // 4))))]),
    "policies": lambda n: long_list("2.5.29.32", seq(oid("1.2")), n),
    "aia": lambda n: long_list("1.3.6.1.5.5.7.1.1", seq(oid("1.2"), tlv(0x86, b"")), n),
    "eku": lambda n: long_list("2.5.29.37", oid("1.2"), n),
    "policy-mappings": lambda n: long_list("2.5.29.33", seq(oid("1.2"), oid("1.2")), n),
    "tls-feature": lambda n: long_list("1.3.6.1.5.5.7.1.24", tlv(0x02, b"\x05"), n),
    "attributes": lambda n: certificate(issuer=seq(
        *[tlv(0x31, seq(oid("2.5.4.11"), tlv(0x0C, b"u")))] * (n // 12))),
    "extensions": lambda n: certificate(
        extensions=[extension("1.2.3", b"\x05\x00")] * (n // 11)),
}

COMMANDS = {
    "info": ["info"],
    "info-json": ["info", "--json"],
    "ext-json": ["ext", "--json"],
    "dump": ["dump"],
    "scan-json": ["scan", "--json", "-j", "1"],
}


def measure(argv, env=None):
    """(seconds, peak resident bytes) of one run, or None when it failed."""
    run = subprocess.run(["taskset", "-c", "0", "/usr/bin/time", "-f", "%e %M", *argv],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    last = run.stderr.decode(errors="replace").strip().splitlines()[-1]
    seconds, kilobytes = last.split()
    return float(seconds), int(kilobytes) * 1024


PYTHON_LOAD = "import sys, velt; velt.load_der(open(sys.argv[1], 'rb').read())"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", default="build/linux/tools/velt")
    parser.add_argument("--python", help="the folder holding the built velt package")
    parser.add_argument("--sizes", default="0.5,1,2")
    parser.add_argument("--shapes", default=",".join(SHAPES))
    parser.add_argument("--commands", default=",".join(COMMANDS))
    args = parser.parse_args()
    sizes = [float(s) for s in args.sizes.split(",")]
    commands = {name: COMMANDS[name] for name in args.commands.split(",")}
    print(f"{'shape':18} {'command':10} " +
          " ".join(f"{s:>5} MiB: s, B/oct" for s in sizes) + "  growth")
    worst_ratio, worst_seconds, worst_memory = 0.0, 0.0, 0.0
    with tempfile.TemporaryDirectory() as folder:
        for shape in args.shapes.split(","):
            files = []
            for size in sizes:
                path = os.path.join(folder, f"{shape}-{size}.der")
                with open(path, "wb") as out:
                    out.write(SHAPES[shape](int(size * (1 << 20))))
                files.append(path)
            runs = {name: [args.tool, *argv] for name, argv in commands.items()}
            if args.python:
                runs["python"] = [sys.executable, "-c", PYTHON_LOAD]
            for name, argv in runs.items():
                env = dict(os.environ, PYTHONPATH=args.python or "")
                cells, times = [], []
                for path in files:
                    seconds, peak = measure([*argv, path], env)
                    per_octet = peak / os.path.getsize(path)
                    cells.append(f"{seconds:6.2f}, {per_octet:6.1f}")
                    times.append(seconds)
                    worst_seconds = max(worst_seconds, seconds)
                    worst_memory = max(worst_memory, per_octet)
                growth = max((b / a for a, b in zip(times, times[1:]) if a >= 0.05), default=0)
                worst_ratio = max(worst_ratio, growth)
                print(f"{shape:18} {name:10} " + "   ".join(cells) + f"   x{growth:.2f}",
                      flush=True)
    print(f"worst: {worst_seconds:.2f} s (goal 3), time growth x{worst_ratio:.2f} per doubling "
          f"(goal 3), {worst_memory:.1f} bytes per input octet (goal 48)")


if __name__ == "__main__":
    main()
