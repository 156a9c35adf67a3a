#!/usr/bin/env python3
"""The Python module's speed, run on request (not in CI):

  1. load a certificate and read every field (version, serial, algorithms,
     both names attribute by attribute, the times, the public key, every
     extension's value, the SHA-256 fingerprint): velt beside
     pyca/cryptography on the same certificates, time per certificate, for
     each folder of the corpus (the CA store and the generated certificates
     of the benchmark corpus apart); then the same with every field of every
     extension value read as well, by one walker for both libraries;
  2. parsing in 1 and 8 Python threads: the GIL is released while parsing,
     so throughput grows with the threads, as far as CPython's hand-overs of
     the GIL allow: velt.load_der of one certificate per call (one hand-over
     per certificate), and velt.load of PEM bundles of 50 (one per bundle);
  3. velt.scan over the corpus written as bundles, on 1 and 8 workers,
     certificates per second, dicts taken by the caller included.

  PYTHONPATH=BUILD/python /usr/bin/python3 bench/python_bench.py [CORPUS_DIR ...]
  PYTHONPATH=BUILD/python python3 bench/python_bench.py [CORPUS_DIR ...]   # another interpreter

Each CORPUS_DIR holds DER files (any depth), for instance the benchmark
corpus of scripts/make-bench-corpus.sh; without one the script generates
that corpus into a temporary folder. Only certificates both libraries read
are measured. Each figure is the best of --rounds rounds (default 5). The
module built for Debian's Python 3.11 loads in any CPython 3.11, so the
machine's other interpreter times its own pyca/cryptography on the same
certificates.
"""

import argparse
import datetime
import glob
import inspect
import ipaddress
import os
import ssl
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import warnings

import velt


def read_velt(der):
    cert = velt.load_der(der)
    cert.version
    cert.serial_number
    cert.signature_algorithm.oid
    for name in (cert.issuer, cert.subject):
        for rdn in name:
            for attribute in rdn:
                attribute.oid, attribute.value
        name.rfc4514()
    cert.not_before, cert.not_after
    key = cert.public_key
    key.algorithm.oid, key.bits, key.curve, key.key
    for extension in cert.extensions:
        extension.oid, extension.critical, extension.value
    cert.fingerprint("sha256")
    return cert


def read_pyca(der):
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization

    cert = x509.load_der_x509_certificate(der)
    cert.version
    cert.serial_number
    cert.signature_algorithm_oid
    for name in (cert.issuer, cert.subject):
        for rdn in name.rdns:
            for attribute in rdn:
                attribute.oid, attribute.value
        name.rfc4514_string()
    if hasattr(cert, "not_valid_before_utc"):  # the naive ones warn from 42 on
        cert.not_valid_before_utc, cert.not_valid_after_utc
    else:
        cert.not_valid_before, cert.not_valid_after
    key = cert.public_key()
    key.public_bytes(serialization.Encoding.DER, serialization.PublicFormat.SubjectPublicKeyInfo)
    for extension in cert.extensions:
        extension.oid, extension.critical, extension.value
    cert.fingerprint(hashes.SHA256())
    return cert


_LEAVES = (str, bytes, int, float, bool, datetime.datetime, ipaddress.IPv4Address, ipaddress.IPv6Address,
           ipaddress.IPv4Network, ipaddress.IPv6Network, ipaddress.IPv4Interface, ipaddress.IPv6Interface)
_FIELDS = {}


def _fields(kind):
    """The public data attributes of a class (properties, getset and member
    descriptors), found once per class."""
    fields = _FIELDS.get(kind)
    if fields is None:
        fields = _FIELDS[kind] = [n for n in dir(kind) if not n.startswith("_")
                                  and inspect.isdatadescriptor(getattr(kind, n, None))]
    return fields


def walk(value, depth=0):
    """Every field of a value, as far down as it goes: its data attributes,
    or its items when it has none (pyca/cryptography's sequences keep them
    private)."""
    if value is None or isinstance(value, _LEAVES) or depth > 8:
        return
    if isinstance(value, (list, tuple)):
        for item in value:
            walk(item, depth + 1)
        return
    fields = _fields(type(value))
    for name in fields:
        try:
            walk(getattr(value, name), depth + 1)
        except Exception:  # noqa: BLE001 - a field a library refuses to give
            pass
    if not fields and hasattr(value, "__iter__"):
        for item in value:
            walk(item, depth + 1)


def read_velt_values(der):
    for extension in read_velt(der).extensions:
        walk(extension.value)


def read_pyca_values(der):
    for extension in read_pyca(der).extensions:
        walk(extension.value)


def corpus(folder):
    ders = [open(p, "rb").read() for p in sorted(glob.glob(os.path.join(folder, "**", "*.der"), recursive=True))]
    usable = []
    for der in ders:
        try:
            read_velt(der)
            read_pyca(der)
        except Exception:  # noqa: BLE001 - either library refusing it leaves it out
            continue
        usable.append(der)
    return usable


def best(rounds, function):
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return min(times), statistics.median(times)


def per_certificate(ders, reader, rounds):
    def run():
        for der in ders:
            reader(der)
    low, median = best(rounds, run)
    return low / len(ders), median / len(ders)


def threaded(inputs, load, threads, rounds, repeat):
    """Certificates per second when `threads` Python threads each run load
    over inputs `repeat` times."""
    count = sum(len(load(x)) if isinstance(x, str) else 1 for x in inputs)

    def work():
        for _ in range(repeat):
            for x in inputs:
                load(x)

    def run():
        pool = [threading.Thread(target=work) for _ in range(threads)]
        for t in pool:
            t.start()
        for t in pool:
            t.join()
    low, _ = best(rounds, run)
    return threads * repeat * count / low


def scan_rate(folder, count, workers, rounds):
    def run():
        n = 0
        for _ in velt.scan(folder, workers=workers):
            n += 1
        assert n == count, (n, count)
    low, _ = best(rounds, run)
    return count / low


def write_bundles(ders, folder, files, copies):
    pems = [ssl.DER_cert_to_PEM_cert(der).encode("ascii") for der in ders]
    per_file = len(pems) * copies // files
    for f in range(files):
        with open(os.path.join(folder, "bundle-%03d.pem" % f), "wb") as out:
            out.write(b"".join(pems[(f * per_file + i) % len(pems)] for i in range(per_file)))
    return per_file * files


def compare(label, ders, rounds, readers):
    import cryptography
    (velt_reader, pyca_reader) = readers
    velt_low, velt_median = per_certificate(ders, velt_reader, rounds)
    pyca_low, pyca_median = per_certificate(ders, pyca_reader, rounds)
    print("  %s, %d certificates (best / median of %d rounds):" % (label, len(ders), rounds))
    print("    velt                          %7.1f us  %7.1f us" % (velt_low * 1e6, velt_median * 1e6))
    print("    pyca/cryptography %-10s  %7.1f us  %7.1f us" % (cryptography.__version__, pyca_low * 1e6, pyca_median * 1e6))
    print("    velt is %.1f times as fast" % (pyca_low / velt_low))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("corpus", nargs="*")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--scan-copies", type=int, default=100,
                        help="the corpus written this many times over into bundles for the scan")
    parser.add_argument("--no-scan", action="store_true", help="leave the scan's figures out")
    args = parser.parse_args()
    warnings.simplefilter("ignore")  # pyca/cryptography's deprecations would be timed too

    with tempfile.TemporaryDirectory(prefix="velt-python-bench-") as scratch:
        folders = args.corpus
        if not folders:
            folder = os.path.join(scratch, "corpus")
            script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "make-bench-corpus.sh")
            subprocess.run(["bash", script, folder], check=True, stdout=subprocess.DEVNULL)
            folders = [os.path.join(folder, "ca-store"), os.path.join(folder, "generated")]
        groups = [(f, corpus(f)) for f in folders]
        ders = [der for _, group in groups for der in group]
        print("corpus: %d certificates both libraries read (%s)" % (len(ders), ", ".join(folders)))
        print("python %s, velt %s, cores %d" % (sys.version.split()[0], velt.__version__, os.cpu_count()))

        for title, readers in (("load and read every field, per certificate", (read_velt, read_pyca)),
                               ("the same, every field of every extension value read as well",
                                (read_velt_values, read_pyca_values))):
            print("\n%s:" % title)
            for folder, group in groups:
                compare(os.path.basename(folder.rstrip("/")) or folder, group, args.rounds, readers)
            if len(groups) > 1:
                compare("all", ders, args.rounds, readers)

        pems = [ssl.DER_cert_to_PEM_cert(der) for der in ders]
        bundles_of_50 = ["".join(pems[i:i + 50]) for i in range(0, len(pems), 50)]
        print("\nparsing in Python threads (the GIL released while parsing):")
        for label, inputs, load in (("velt.load_der, one certificate a call", ders, velt.load_der),
                                    ("velt.load, PEM bundles of 50", bundles_of_50, velt.load)):
            one = threaded(inputs, load, 1, args.rounds, 8)
            eight = threaded(inputs, load, 8, args.rounds, 1)
            print("  %s:" % label)
            print("    1 thread   %9.0f certificates/s" % one)
            print("    8 threads  %9.0f certificates/s  (%.1f times one)" % (eight, eight / one))

        if args.no_scan:
            return
        bundles = os.path.join(scratch, "bundles")
        os.makedirs(bundles)
        count = write_bundles(ders, bundles, 64, args.scan_copies)
        print("\nvelt.scan over %d certificates in 64 PEM bundles:" % count)
        for workers in (1, 8):
            print("  %d worker%s %9.0f certificates/s" % (workers, " " if workers == 1 else "s", scan_rate(bundles, count, workers, args.rounds)))


if __name__ == "__main__":
    main()
