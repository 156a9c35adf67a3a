#!/usr/bin/env python3
"""velt.scan and velt.dask at scale, run on request (not in CI):

  1. velt.scan over 100,000 certificates in 20 PEM bundles on 1, 2, 4, 8
     (and more, --workers) C++ workers, every entry taken by the caller:
     as dicts (the default), as JSON texts (entries="json") and as the
     summary's rows (entries="summary", dicts of a dozen flat values);
  2. the same files on a Dask LocalCluster of 8 worker processes (one
     thread each, each partition on read_certificates' default threads): velt.dask.read_certificates(...).count() and
     velt.dask.summary_frame(...) computed into one pandas DataFrame.

  PYTHONPATH=BUILD/python /usr/bin/python3 bench/python_scale.py [CORPUS_DIR]

CORPUS_DIR holds DER files (any depth), for instance the benchmark corpus of
scripts/make-bench-corpus.sh; without it the script generates that corpus
into a temporary folder. The bundles repeat its certificates in turn.
Figures are certificates per second, the best of --rounds rounds (default
3). The cluster is started once; its first round of each figure is given
apart (its tasks load the modules and ship the functions) and not counted
in the best.
"""

import argparse
import glob
import os
import ssl
import subprocess
import sys
import tempfile
import time

import velt


def write_bundles(folder, ders, files, per_file):
    pems = [ssl.DER_cert_to_PEM_cert(der).encode("ascii") for der in ders]
    for f in range(files):
        with open(os.path.join(folder, "bundle-%02d.pem" % f), "wb") as out:
            out.write(b"".join(pems[(f * per_file + i) % len(pems)] for i in range(per_file)))


def best(rounds, function, pause=0.0):
    low = None
    for _ in range(rounds):
        time.sleep(pause)
        start = time.perf_counter()
        function()
        elapsed = time.perf_counter() - start
        low = elapsed if low is None else min(low, elapsed)
    return low


def readable(folder):
    """The DER files of the corpus that velt parses (the bundles hold only those,
    so every entry of the scan is a parsed certificate)."""
    out = []
    for path in sorted(glob.glob(os.path.join(folder, "**", "*.der"), recursive=True)):
        der = open(path, "rb").read()
        try:
            velt.load_der(der)
        except velt.VeltError:
            continue
        out.append(der)
    return out


def scan_rate(folder, count, workers, rounds, entries):
    options = {} if entries == "dicts" else {"entries": entries}

    def run():
        n = 0
        for _ in velt.scan(folder, workers=workers, **options):
            n += 1
        assert n == count, (n, count)
    return count / best(rounds, run)


# Seconds between the cluster's rounds, outside the clock.
_RELEASE = 2.0


def dask_rates(folder, count, processes, rounds):
    import velt.dask
    from distributed import Client, LocalCluster

    def count_entries():
        n = velt.dask.read_certificates(folder).count().compute()
        assert n == count, (n, count)

    def frame():
        rows = velt.dask.summary_frame(velt.dask.read_certificates(folder)).compute()
        assert len(rows) == count, (len(rows), count)

    with LocalCluster(n_workers=processes, threads_per_worker=1, processes=True,
                      dashboard_address=None, scheduler_port=0) as cluster, Client(cluster):
        # A cluster's first tasks pay for loading the modules and shipping the
        # functions: one round of each figure runs before the clock starts.
        # A round's keys are the same as the round's before: a round started
        # before the scheduler has released the last one's results would
        # take them as they are, and time nothing. The pause lets it.
        first = (count / best(1, count_entries, _RELEASE), count / best(1, frame, _RELEASE))
        return first, (count / best(rounds, count_entries, _RELEASE), count / best(rounds, frame, _RELEASE))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("corpus", nargs="?")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--files", type=int, default=20)
    parser.add_argument("--certificates", type=int, default=100_000)
    parser.add_argument("--workers", default="1,2,4,8", help="the scan's worker counts")
    parser.add_argument("--processes", type=int, default=8, help="the cluster's worker processes")
    parser.add_argument("--no-dask", action="store_true")
    parser.add_argument("--no-scan", action="store_true")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="velt-python-scale-") as scratch:
        folder = args.corpus
        if not folder:
            folder = os.path.join(scratch, "corpus")
            script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "make-bench-corpus.sh")
            subprocess.run(["bash", script, folder], check=True, stdout=subprocess.DEVNULL)
        ders = readable(folder)
        bundles = os.path.join(scratch, "bundles")
        os.makedirs(bundles)
        per_file = args.certificates // args.files
        count = per_file * args.files
        write_bundles(bundles, ders, args.files, per_file)
        print("%d certificates (%d distinct) in %d PEM bundles; python %s, cores %d, load %.1f"
              % (count, len(ders), args.files, sys.version.split()[0], os.cpu_count(), os.getloadavg()[0]))

        print("\nvelt.scan, certificates/s (best of %d):" % args.rounds)
        print("  workers      dicts  JSON texts  summary rows")
        for workers in (int(w) for w in args.workers.split(",") if not args.no_scan):
            rates = []
            for entries in ("dicts", "json", "summary"):
                try:
                    rates.append(scan_rate(bundles, count, workers, args.rounds, entries=entries))
                except TypeError:  # a module whose scan gives dicts alone
                    rates.append(float("nan"))
            print("  %7d %10.0f %11.0f %13.0f" % (workers, *rates))

        if not args.no_dask:
            first, warm = dask_rates(bundles, count, args.processes, args.rounds)
            print("\nDask LocalCluster of %d worker processes, certificates/s (the cluster's"
                  " first round; best of %d after it):" % (args.processes, args.rounds))
            print("  read_certificates(...).count()  %10.0f %10.0f" % (first[0], warm[0]))
            print("  summary_frame(...).compute()    %10.0f %10.0f" % (first[1], warm[1]))
        print("load %.1f" % os.getloadavg()[0])


if __name__ == "__main__":
    main()
