#!/usr/bin/env python3
"""The linter's cost beside the scan's: `velt lint --json` with every lint
and `velt scan --json` over the same end-entity certificates on the same
workers, each run three times, the best time of each kept.

Usage: bench/lint_vs_scan.py VELT [WORKERS] [COPIES] [FOLDER...] [--self-signed]

The certificates: the subscriber certificates (no basicConstraints cA) that
parse among those of examples/ and the folders given (the test corpus,
build/linux/tests/corpus), those whose issuer is their subject only with
--self-signed (the linter checks their signatures), written COPIES times into PEM bundles under a
temporary folder.
"""
import base64
import json
import re
import os
import subprocess
import sys
import tempfile
import time

velt = os.path.abspath(sys.argv[1])
workers = sys.argv[2] if len(sys.argv) > 2 else "8"
copies = int(sys.argv[3]) if len(sys.argv) > 3 else 200
root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
folders = [os.path.join(root, "examples")] + [a for a in sys.argv[4:] if a != "--self-signed"]
SELF_SIGNED = "--self-signed" in sys.argv[4:]


BLOCK = re.compile(rb"-----BEGIN CERTIFICATE-----\s+(.*?)-----END CERTIFICATE-----", re.S)


def entry(path, index):
    """The DER of the certificate at index in the file (a PEM bundle or one DER)."""
    with open(path, "rb") as f:
        data = f.read()
    blocks = BLOCK.findall(data)
    if blocks:
        return base64.b64decode(b"".join(blocks[index].split())) if index < len(blocks) else None
    return data if index == 0 else None


def subscribers():
    done = subprocess.run([velt, "scan", "--json", "--no-progress", "-j", "1", *folders],
                          capture_output=True, check=False)
    for line in done.stdout.decode("utf-8").splitlines():
        cert = json.loads(line)
        if cert.get("status") != "parsed":
            continue
        ca = any(e.get("oid") == "2.5.29.19" and (e.get("value") or {}).get("cA")
                 for e in cert.get("extensions", []))
        # A self-signed end entity costs the linter a signature check.
        self_issued = cert["issuer"] == cert["subject"]
        der = None if ca or (self_issued and not SELF_SIGNED) else entry(cert["file"], cert["index"])
        if der:
            yield der


def pem(der):
    text = base64.b64encode(der).decode("ascii")
    lines = [text[i:i + 64] for i in range(0, len(text), 64)]
    return "-----BEGIN CERTIFICATE-----\n" + "\n".join(lines) + "\n-----END CERTIFICATE-----\n"


def best(args):
    times = []
    for _ in range(3):
        start = time.perf_counter()
        subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        times.append(time.perf_counter() - start)
    return min(times)


leaves = [pem(d) for d in subscribers()]
with tempfile.TemporaryDirectory() as work:
    bundle = "".join(leaves)
    for c in range(copies):
        with open(os.path.join(work, "bundle%d.pem" % c), "w") as f:
            f.write(bundle)
    print("subscriber certificates: %d, copies: %d, certificates: %d, workers: %s"
          % (len(leaves), copies, len(leaves) * copies, workers))
    scan = best([velt, "scan", "--json", "--no-progress", "-j", workers, work])
    lint = best([velt, "lint", "--json", "-j", workers, work])
    print("scan --json: %.3f s" % scan)
    print("lint --json: %.3f s (every lint)" % lint)
    print("ratio: %.2f" % (lint / scan))
