"""velt.dask.read_certificates on a LocalCluster of two worker processes,
over a generated corpus of more than 10,000 certificates in a dozen files:
the same certificates and values as velt.scan, and a dataframe of them."""

import json
import os
import pickle
import shutil
import ssl
import unittest

import pandas

import velt
import velt.dask
from test_scan import far_dated_certificate
from velt_test_support import corpus_ders, sample_ders, scratch

FILES = 10
CERTIFICATES_PER_FILE = 1050


def make_corpus():
    """Bundles of the sample and corpus certificates, over and over, one DER
    file, and files without certificates that the scan passes over."""
    folder = scratch("dask-corpus")
    shutil.rmtree(folder)
    os.makedirs(os.path.join(folder, "more"))
    ders = [der for _, der in sample_ders() + corpus_ders()]
    pems = [ssl.DER_cert_to_PEM_cert(der).encode("ascii") for der in ders]
    for f in range(FILES):
        where = folder if f % 2 else os.path.join(folder, "more")
        with open(os.path.join(where, "bundle-%02d.pem" % f), "wb") as out:
            out.write(b"".join(pems[(f + i) % len(pems)] for i in range(CERTIFICATES_PER_FILE)))
    with open(os.path.join(folder, "single.der"), "wb") as out:
        out.write(ders[0])
    with open(os.path.join(folder, "cut.der"), "wb") as out:
        out.write(ders[0][:100])
    # DER back to back: a certificate each, and a rejected entry for octets
    # after the last that start no element.
    with open(os.path.join(folder, "chain.der"), "wb") as out:
        out.write(b"".join(ders[:3]) + b"\x00trailing")
    with open(os.path.join(folder, "README"), "wb") as out:
        out.write(b"not a certificate\n")
    return folder


class OnALocalCluster(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        from distributed import Client, LocalCluster

        cls.folder = make_corpus()
        cls.cluster = LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                   dashboard_address=None, scheduler_port=0)
        cls.client = Client(cls.cluster)

    @classmethod
    def tearDownClass(cls):
        cls.client.close()
        cls.cluster.close()

    def test_the_workers_lint_as_the_scan_does(self):
        from velt_test_support import EXAMPLES

        bag = velt.dask.read_certificates([EXAMPLES, os.path.join(self.folder, "cut.der")], lint=["rfc"])
        entries = bag.compute()
        self.assertEqual(entries, list(velt.scan([EXAMPLES, os.path.join(self.folder, "cut.der")], lint=["rfc"])))
        self.assertEqual({len(e["lints"]) for e in entries if e["status"] == "parsed"},
                         {len(velt._velt.chosen_lints("rfc"))})
        self.assertNotIn("lints", entries[-1])
        with self.assertRaisesRegex(ValueError, "no_such_lint"):
            velt.dask.read_certificates(EXAMPLES, lint="no_such_lint")

    def test_the_workers_lint_lists_and_responses_as_the_scan_does(self):
        from velt_test_support import EXAMPLES

        data = os.path.join(os.path.dirname(EXAMPLES), "tests", "data")
        inputs = [os.path.join(data, "crl"), os.path.join(data, "ocsp")]
        entries = velt.dask.read_certificates(inputs, lint=True).compute()
        self.assertEqual(entries, list(velt.scan(inputs, lint=True)))
        kinds = {e["kind"] for e in entries if e["status"] == "parsed"}
        self.assertEqual(kinds, {"certificate", "crl", "ocsp-response"})
        table = {}
        for row in velt.lints():
            table.setdefault(row["kind"], set()).add(row["name"])
        for e in entries:
            if e["status"] == "parsed":
                wanted = {"crl": "crl", "ocsp-response": "ocsp"}.get(e["kind"], "certificate")
                self.assertEqual(set(e["lints"]), table[wanted], e["file"])
        # The summary frame of a linted bag has the certificates' rows alone.
        frame = velt.dask.summary_frame(velt.dask.read_certificates(inputs, lint=True)).compute()
        self.assertEqual(len(frame), sum(1 for e in entries if e.get("kind") == "certificate"))

    def test_the_bag_holds_what_the_scan_gives(self):
        expected = list(velt.scan(self.folder))
        self.assertGreaterEqual(len(expected), FILES * CERTIFICATES_PER_FILE)
        self.assertIn("rejected", {e["status"] for e in expected})
        bag = velt.dask.read_certificates([self.folder])
        self.assertEqual(bag.npartitions, FILES + 4)  # README holds no certificate but is listed
        entries = bag.compute()
        self.assertEqual(entries, expected)
        chain = [(e["index"], e["status"]) for e in entries if e["file"].endswith("chain.der")]
        self.assertEqual(chain, [(0, "parsed"), (1, "parsed"), (2, "parsed"), (3, "rejected")])
        blocks = velt.dask.read_certificates(self.folder, files_per_partition=5)
        self.assertEqual(blocks.npartitions, 3)  # 14 files in blocks of 5
        self.assertEqual(blocks.compute(), expected)
        workers = {w for w in self.client.run(lambda: os.getpid()).values()}
        self.assertEqual(len(workers), 2)

    def test_partitions_are_compact_and_counted_without_reading(self):
        expected = list(velt.scan(self.folder))
        bag = velt.dask.read_certificates(self.folder)
        self.assertEqual(bag.count().compute(), len(expected))
        parts = bag.map_partitions(lambda part: [part]).compute()
        self.assertTrue(all(isinstance(p, velt.dask.Entries) for p in parts))
        # Shipped from the workers, a partition is its entries' texts and the
        # summary's columns: read here, it gives the scan's dicts.
        self.assertEqual([e for p in parts for e in p], expected)
        part = max(parts, key=len)
        again = pickle.loads(pickle.dumps(part))
        self.assertEqual((len(again), again[0], again[-1], again[1:3]), (len(part), part[0], part[-1], part[1:3]))
        pandas.testing.assert_frame_equal(again.summary_frame(), part.summary_frame())
        found = velt.dask.Entries(velt._velt.find_block([part[0]["file"]], [False]), 3)
        self.assertEqual(len(found), len(part))
        texts = found.texts
        self.assertEqual([json.loads(t) for t in texts], [e for e in expected if e["file"] == part[0]["file"]])

    def test_the_frame_of_columns_equals_the_frame_of_dicts(self):
        bag = velt.dask.read_certificates(self.folder, files_per_partition=3)
        columns = velt.dask.summary_frame(bag).compute()
        # Any bag of entries but read_certificates' own is summarised entry by entry.
        dicts = velt.dask.summary_frame(bag.filter(lambda e: True)).compute()
        pandas.testing.assert_frame_equal(columns, dicts)
        rows = [velt.dask.summary(e) for e in velt.scan(self.folder) if e["status"] == "parsed"]
        expected = pandas.DataFrame(rows, columns=list(velt.dask.SUMMARY_COLUMNS)).astype(velt.dask.SUMMARY_COLUMNS)
        pandas.testing.assert_frame_equal(columns.reset_index(drop=True), expected)

    def test_times_beyond_nanoseconds_are_not_a_time(self):
        folder = scratch("dask-far-dated")
        shutil.rmtree(folder)
        os.makedirs(folder)
        with open(os.path.join(folder, "far.der"), "wb") as out:
            out.write(far_dated_certificate())
        frame = velt.dask.summary_frame(velt.dask.read_certificates(folder)).compute()
        self.assertEqual(frame["not_before"].iloc[0], pandas.Timestamp("1950-01-01T00:00:00Z"))
        self.assertTrue(pandas.isna(frame["not_after"].iloc[0]))

    def test_a_dataframe_of_summary_columns(self):
        frame = velt.dask.summary_frame(velt.dask.read_certificates(self.folder)).compute()
        expected = [e for e in velt.scan(self.folder) if e["status"] == "parsed"]
        self.assertEqual(len(frame), len(expected))
        self.assertEqual(list(frame["sha256"]), [e["fingerprints"]["sha256"] for e in expected])
        self.assertEqual(list(frame["subject"]), [e["subject"]["rfc4514"] for e in expected])
        self.assertEqual(list(frame.columns), list(velt.dask.SUMMARY_COLUMNS))
        self.assertEqual(str(frame["not_after"].dtype), "datetime64[ns, UTC]")
        self.assertEqual(frame["key_bits"].max(), max(e["subjectPublicKeyInfo"]["bits"] or 0 for e in expected))


if __name__ == "__main__":
    unittest.main()
