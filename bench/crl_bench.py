#!/usr/bin/env python3
"""The revocation list of 100,000 entries through `velt info --json` and
through Python's velt.load_crl with every entry read: wall time (median of
the runs) and peak resident memory of each process, per input octet.

    crl_bench.py VELT_TOOL PYTHONPATH [--entries N] [--runs R] [--list FILE]

The list is made once by make_big_crl.py (python3-cryptography, some 20 s)
and kept in FILE (default /tmp/velt-bench-crl-N.der). The goals: at most 1 s
and 48 octets of peak memory per input octet, for both.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))

PYTHON_READ = """
import sys, velt
data = open(sys.argv[1], "rb").read()
crl = velt.load_crl(data)
count = 0
for entry in crl.revoked:
    count += entry.serial_number > 0
    entry.revocation_date
    entry.reason_code
assert count == len(crl.revoked)
"""


def run(argv, env=None):
    """Wall seconds and peak resident kilobytes of one child process."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit("%s failed (%d)" % (argv, status))
    return elapsed, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("pythonpath")
    parser.add_argument("--entries", type=int, default=100_000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--list")
    args = parser.parse_args()
    path = args.list or "/tmp/velt-bench-crl-%d.der" % args.entries
    if not os.path.exists(path):
        subprocess.run([sys.executable, os.path.join(HERE, "make_big_crl.py"), path, str(args.entries)],
                       check=True)
    size = os.path.getsize(path)
    env = dict(os.environ, PYTHONPATH=args.pythonpath)
    rows = [
        ("velt info --json", [args.tool, "info", "--json", path], None),
        ("python load_crl + entries", [sys.executable, "-c", PYTHON_READ, path], env),
        ("python baseline (import velt)", [sys.executable, "-c", "import velt"], env),
    ]
    print("list: %s, %d entries, %d octets" % (path, args.entries, size))
    print("%-32s %10s %12s %14s" % ("path", "median s", "peak MiB", "peak/octet"))
    for name, argv, environment in rows:
        results = [run(argv, environment) for _ in range(args.runs)]
        seconds = statistics.median(r[0] for r in results)
        peak = max(r[1] for r in results) * 1024
        print("%-32s %10.3f %12.1f %14.1f" % (name, seconds, peak / 2**20, peak / size))


if __name__ == "__main__":
    main()
