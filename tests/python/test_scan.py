"""velt.scan: files and folders read and parsed on C++ threads, the entries
in file order, each the inspection's object with file, index and status."""

import itertools
import json
import os
import pathlib
import shutil
import ssl
import stat
import tempfile
import unittest

import velt
from velt_test_support import (CORPUS, EXAMPLES, corpus_ders, example, run_unprivileged, scratch,
                               tool_json, tool_speaks_contract)

ORIGIN = ("file", "index", "status")


def without_origin(entry):
    return {k: v for k, v in entry.items() if k not in ORIGIN}


class Folders(unittest.TestCase):
    def test_examples_folder_equals_loading_each_file(self):
        entries = list(velt.scan([EXAMPLES]))
        expected = []
        for name in sorted(os.listdir(EXAMPLES)):
            path = os.path.join(EXAMPLES, name)
            if not name.endswith((".pem", ".der")):
                continue
            for index, cert in enumerate(velt.load(open(path, "rb").read())):
                expected.append(({"file": path, "index": index, "status": "parsed"}, cert.to_dict()))
        self.assertEqual([({k: e[k] for k in ORIGIN}, without_origin(e)) for e in entries], expected)

    def test_corpus_folder_passes_over_files_without_certificates(self):
        # The corpus folder holds keys, requests and logs beside the certificates.
        entries = list(velt.scan(CORPUS))
        files = {e["file"] for e in entries}
        self.assertEqual({os.path.basename(f) for f in files if os.path.dirname(f) == CORPUS},
                         {label for label, _ in corpus_ders()})
        self.assertEqual({e["status"] for e in entries}, {"parsed"})
        by_file = {(e["file"], e["index"]): without_origin(e) for e in entries}
        for label, der in corpus_ders():
            self.assertEqual(by_file[(os.path.join(CORPUS, label), 0)], velt.load_der(der).to_dict())

    def test_worker_counts_agree(self):
        one = list(velt.scan([EXAMPLES, CORPUS], workers=1))
        self.assertGreater(len(one), 40)
        for workers in (2, 8, None):
            with self.subTest(workers=workers):
                self.assertEqual(list(velt.scan([EXAMPLES, CORPUS], workers=workers)), one)

    def test_paths_of_every_kind(self):
        as_str = list(velt.scan(os.path.join(EXAMPLES, "rsa.pem")))
        self.assertEqual(len(as_str), 1)
        self.assertEqual(list(velt.scan(pathlib.Path(EXAMPLES) / "rsa.pem")), as_str)
        self.assertEqual(list(velt.scan([])), [])

    def test_agrees_with_the_tool(self):
        if not tool_speaks_contract():
            self.skipTest("`velt scan --json` does not give the inspection's object yet")
        ours = list(velt.scan([EXAMPLES, CORPUS]))
        theirs = tool_json("scan", EXAMPLES) + tool_json("scan", CORPUS)
        theirs = [t for t in theirs if "status" in t]  # the summary line stays out
        key = lambda e: (e["file"], e["index"])  # noqa: E731
        self.assertEqual(sorted(ours, key=key), sorted(theirs, key=key))


class Rejections(unittest.TestCase):
    def setUp(self):
        self.folder = scratch("scan-rejections")
        shutil.rmtree(self.folder)
        os.makedirs(self.folder)
        der = example("rsa.der")
        pem = example("rsa.pem")
        self.write("a-good.der", der)
        self.write("b-cut.der", der[: len(der) // 2])
        self.write("c-bad-base64.pem", pem.replace(b"\n", b"\n*", 1))
        self.write("d-notes.txt", b"no certificate here\n")
        self.write("e-empty.pem", b"")
        bundle = example("bundle.pem")
        self.write("f-bundle.pem", bundle)

    def write(self, name, data):
        with open(os.path.join(self.folder, name), "wb") as f:
            f.write(data)

    def path(self, name):
        return os.path.join(self.folder, name)

    def test_entries_of_a_folder(self):
        entries = list(velt.scan(self.folder))
        summary = [(os.path.basename(e["file"]), e["index"], e["status"]) for e in entries]
        bundle_size = len(velt.load(example("bundle.pem")))
        self.assertEqual(summary, [("a-good.der", 0, "parsed"), ("b-cut.der", 0, "rejected"),
                                   ("c-bad-base64.pem", 0, "rejected")]
                         + [("f-bundle.pem", i, "parsed") for i in range(bundle_size)])
        cut = entries[1]
        with self.assertRaises(velt.DecodeError) as caught:
            velt.load_der(open(self.path("b-cut.der"), "rb").read())
        e = caught.exception
        expected = {"code": e.code, "reason": e.reason, "message": e.message, "path": e.path,
                    "offset": e.offset}
        expected.update({k: getattr(e, k) for k in ("needed", "component", "expected", "found",
                                                    "line", "column") if getattr(e, k) is not None})
        self.assertEqual(cut["error"], expected)
        self.assertEqual(cut["error"]["reason"], "truncated")
        self.assertNotIn("version", cut)
        self.assertEqual(set(entries[2]["error"]),
                         {"code", "message", "path", "offset", "reason", "line", "column"})
        self.assertEqual(entries[2]["error"]["reason"], "bad-pem")
        self.assertNotEqual(entries[2]["error"]["code"], 0)

    def test_a_named_fifo_is_refused_unread(self):
        # Opening it for reading would wait for a writer that never comes.
        fifo = self.path("g-fifo")
        os.mkfifo(fifo)
        entries = list(velt.scan([fifo]))
        self.assertEqual([(e["index"], e["status"]) for e in entries], [(0, "rejected")])
        self.assertIn("not a regular file (a FIFO)", entries[0]["error"]["message"])
        self.assertEqual([os.path.basename(e["file"]) for e in velt.scan(self.folder)].count("g-fifo"), 0)

    def test_der_certificates_back_to_back(self):
        der = example("rsa.der")
        self.write("g-three.der", der + example("v1.der") + der + b"\x00")
        entries = [e for e in velt.scan(self.folder) if e["file"].endswith("g-three.der")]
        self.assertEqual([(e["index"], e["status"]) for e in entries],
                         [(0, "parsed"), (1, "parsed"), (2, "parsed"), (3, "rejected")])
        self.assertEqual(entries[3]["error"]["reason"], "trailing-octets")
        self.assertEqual(entries[3]["error"]["offset"], 2 * len(der) + len(example("v1.der")))

    def test_named_files_without_a_certificate_are_reported(self):
        for name, message in (("d-notes.txt", None), ("e-empty.pem", "empty"), ("missing.der", "cannot read")):
            with self.subTest(name):
                entries = list(velt.scan([self.path(name)]))
                self.assertEqual([(e["index"], e["status"]) for e in entries], [(0, "rejected")])
                if message:
                    self.assertIn(message, entries[0]["error"]["message"])


def fresh_folder(name):
    folder = scratch(name)
    shutil.rmtree(folder)
    os.makedirs(folder)
    return folder


class FileSizes(unittest.TestCase):
    def test_files_over_the_input_cap_are_refused_unread(self):
        # Sparse: no octet of them is on disk, and none may be read into memory.
        folder = fresh_folder("scan-sizes")
        with open(os.path.join(folder, "a-huge.der"), "wb") as f:
            f.truncate(2 << 30)
        with open(os.path.join(folder, "b-over.der"), "wb") as f:
            f.truncate((64 << 20) + 1)
        with open(os.path.join(folder, "c-good.der"), "wb") as f:
            f.write(example("rsa.der"))
        entries = list(velt.scan(folder, workers=4))
        self.assertEqual([(os.path.basename(e["file"]), e["status"]) for e in entries],
                         [("a-huge.der", "rejected"), ("b-over.der", "rejected"), ("c-good.der", "parsed")])
        for entry in entries[:2]:
            self.assertEqual(entry["error"]["message"], "cannot read the file: larger than 64 MiB, not read")
        named = list(velt.scan(os.path.join(folder, "a-huge.der")))
        self.assertEqual(named[0]["error"]["message"], entries[0]["error"]["message"])

    def test_the_read_ahead_stays_within_its_budget(self):
        folder = fresh_folder("scan-read-ahead")
        bundle = example("bundle.pem")
        size = 0
        for i in range(40):
            with open(os.path.join(folder, "bundle-%02d.pem" % i), "wb") as f:
                f.write(bundle * (1 + i % 3) * 20)
            size = max(size, len(bundle) * (1 + i % 3) * 20)
        expected = list(velt.scan(folder, workers=1))
        self.assertEqual(len(expected), sum(len(velt.load(bundle)) * (1 + i % 3) * 20 for i in range(40)))
        self.assertEqual(velt._velt.Scan([folder]).read_ahead, 256 << 20)
        # The file Python waits for is read whatever the budget: even one of
        # a single octet only slows the scan.
        for budget in (3 * size, size // 2, 1):
            with self.subTest(budget=budget):
                running = velt._velt.Scan([folder], 8, None, budget)
                self.assertEqual(list(running), expected)
                self.assertGreaterEqual(running.peak_read_ahead, len(bundle) * 20)
                self.assertLessEqual(running.peak_read_ahead, max(budget, size))


class UnreadableFolders(unittest.TestCase):
    def test_a_named_folder_raises_and_one_met_in_a_walk_warns(self):
        # Under the system's temporary folder: the unprivileged child must
        # reach it, which it may not in the build tree (a clone under
        # mktemp -d is 0700).
        outer = tempfile.mkdtemp(prefix="velt-scan-unreadable-")
        self.addCleanup(shutil.rmtree, outer, True)
        os.chmod(outer, 0o755)
        locked = os.path.join(outer, "locked")
        os.makedirs(locked)
        with open(os.path.join(locked, "hidden.der"), "wb") as f:
            f.write(example("rsa.der"))
        with open(os.path.join(outer, "seen.der"), "wb") as f:
            f.write(example("rsa.der"))
        os.chmod(os.path.join(outer, "seen.der"), 0o644)
        os.chmod(locked, 0)
        try:
            out = run_unprivileged(CHILD_IN_LOCKED_FOLDERS % {"outer": outer, "locked": locked})
        finally:
            os.chmod(locked, stat.S_IRWXU)
        result = json.loads(out)
        for call in ("scan", "read_certificates", "collect_files"):
            with self.subTest(call=call):
                self.assertEqual(result[call], ["PermissionError", locked, True])
        self.assertEqual(result["walk"], [os.path.join(outer, "seen.der")])
        self.assertEqual(len(result["warnings"]), 1)
        self.assertIn(locked + ": cannot read the folder: Permission denied", result["warnings"][0])


CHILD_IN_LOCKED_FOLDERS = """
import json, warnings
import velt, velt.dask
result = {}
for call, function in (("scan", lambda p: list(velt.scan([p]))),
                       ("read_certificates", velt.dask.read_certificates),
                       ("collect_files", lambda p: velt._velt.collect_files([p]))):
    try:
        function(%(locked)r)
        result[call] = None
    except OSError as error:
        result[call] = [type(error).__name__, error.filename, "cannot read the folder" in str(error)]
with warnings.catch_warnings(record=True) as caught:
    warnings.simplefilter("always")
    result["walk"] = [e["file"] for e in velt.scan(%(outer)r)]
result["warnings"] = [str(w.message) for w in caught]
print(json.dumps(result))
"""


class ConcatenatedDer(unittest.TestCase):
    """DER certificates back to back are an entry each; octets after a
    certificate that start no element are a rejected entry of their own."""

    def test_every_certificate_and_the_trailing_octets(self):
        folder = fresh_folder("scan-concatenated")
        ders = [example("rsa.der"), example("v1.der"), example("rsa.der")]
        with open(os.path.join(folder, "chain.der"), "wb") as f:
            f.write(b"".join(ders))
        with open(os.path.join(folder, "tail.der"), "wb") as f:
            f.write(ders[0] + b"\x00trailing")
        entries = list(velt.scan(folder))
        self.assertEqual([(os.path.basename(e["file"]), e["index"], e["status"]) for e in entries],
                         [("chain.der", 0, "parsed"), ("chain.der", 1, "parsed"), ("chain.der", 2, "parsed"),
                          ("tail.der", 0, "parsed"), ("tail.der", 1, "rejected")])
        self.assertEqual([without_origin(e) for e in entries[:3]], [velt.load_der(d).to_dict() for d in ders])
        error = entries[4]["error"]
        self.assertEqual((error["reason"], error["offset"]), ("trailing-octets", len(ders[0])))
        self.assertEqual(list(velt.scan(os.path.join(folder, "tail.der"))), entries[3:])
        outcomes = velt.load_file(os.path.join(folder, "tail.der"), errors="collect")
        self.assertEqual([type(o) for o in outcomes], [velt.Certificate, velt.DecodeError])
        self.assertEqual((outcomes[1].code, outcomes[1].offset, outcomes[1].index),
                         (error["code"], error["offset"], 1))
        self.assertEqual(velt.load_file(os.path.join(folder, "chain.der")), [velt.load_der(d) for d in ders])


class Schema(unittest.TestCase):
    def test_every_entry_follows_the_schema(self):
        import jsonschema
        schema_path = os.path.join(EXAMPLES, "..", "schema", "certificate.schema.json")
        if not os.path.exists(schema_path):
            self.skipTest("no schema/certificate.schema.json")
        with open(schema_path) as f:
            schema = json.load(f)
        validator = jsonschema.Draft202012Validator(schema)
        rejections = Rejections()
        rejections.setUp()
        entries = list(velt.scan([EXAMPLES, CORPUS, rejections.folder,
                                  rejections.path("d-notes.txt"), rejections.path("e-empty.pem"),
                                  rejections.path("missing.der")]))
        self.assertIn("rejected", {e["status"] for e in entries})
        for entry in entries:
            with self.subTest(file=entry["file"], index=entry["index"]):
                validator.validate(entry)


def far_dated_certificate():
    """A self-signed certificate valid from 1950 (UTCTime's first year) to
    9999-12-31: its end beyond a nanosecond count, within a datetime."""
    import datetime

    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    key = ec.generate_private_key(ec.SECP256R1())
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "far dated")])
    utc = datetime.timezone.utc
    builder = (x509.CertificateBuilder().subject_name(name).issuer_name(name)
               .public_key(key.public_key()).serial_number(77)
               .not_valid_before(datetime.datetime(1950, 1, 1, tzinfo=utc))
               .not_valid_after(datetime.datetime(9999, 12, 31, 23, 59, 59, tzinfo=utc)))
    return builder.sign(key, hashes.SHA256()).public_bytes(serialization.Encoding.DER)


class EntryKinds(unittest.TestCase):
    """entries="json" gives each dict's JSON text; entries="summary" a flat
    row of each parsed certificate, made from the model on the workers."""

    @classmethod
    def setUpClass(cls):
        rejections = Rejections()
        rejections.setUp()
        rejections.write("g-far.der", far_dated_certificate())
        cls.inputs = [EXAMPLES, CORPUS, rejections.folder, rejections.path("missing.der")]
        cls.dicts = list(velt.scan(cls.inputs, workers=3))

    def test_json_texts_are_the_dicts(self):
        texts = list(velt.scan(self.inputs, workers=3, entries="json"))
        self.assertEqual([json.loads(t) for t in texts], self.dicts)

    def test_summary_rows_of_the_parsed_certificates(self):
        from datetime import datetime, timezone

        def time(text):
            return None if text is None else datetime.strptime(text[:19], "%Y-%m-%dT%H:%M:%S").replace(tzinfo=timezone.utc)

        expected = []
        for e in self.dicts:
            # Rows are of certificates alone, not of the other objects the dicts give.
            if e["status"] != "parsed" or e["kind"] not in ("certificate", "precertificate"):
                continue
            key = e["subjectPublicKeyInfo"]
            expected.append({
                "file": e["file"], "index": e["index"],
                "subject": e["subject"]["rfc4514"], "issuer": e["issuer"]["rfc4514"],
                "serial": e["serialNumber"]["hex"],
                "not_before": time(e["validity"]["notBefore"]), "not_after": time(e["validity"]["notAfter"]),
                "signature_algorithm": e["signatureAlgorithm"]["name"] or e["signatureAlgorithm"]["oid"],
                "key_algorithm": key["algorithm"]["name"] or key["algorithm"]["oid"],
                "key_bits": key["bits"], "extensions": len(e["extensions"]),
                "sha256": e["fingerprints"]["sha256"]})
        self.assertIn("rejected", {e["status"] for e in self.dicts})
        for workers in (1, 4):
            with self.subTest(workers=workers):
                rows = list(velt.scan(self.inputs, workers=workers, entries="summary"))
                # The fixtures' times have no fraction: the rows' microseconds are 0.
                self.assertEqual(rows, expected)
        far = [r for r in expected if r["file"].endswith("g-far.der")]
        self.assertEqual([(r["not_before"].year, r["not_after"].year) for r in far], [(1950, 9999)])

    def test_an_unknown_kind_is_refused(self):
        with self.assertRaises(ValueError):
            list(velt.scan(EXAMPLES, entries="records"))


class LargeFiles(unittest.TestCase):
    """A file of more than a chunk's certificates is inspected by every free
    worker, a chunk each: the entries stay in order, whatever the workers."""

    def test_chunks_of_a_bundle_keep_their_order(self):
        folder = fresh_folder("scan-chunks")
        pems = [ssl.DER_cert_to_PEM_cert(der).encode("ascii") for _, der in corpus_ders()]
        pems += [example("bundle.pem")]
        bad = example("rsa.pem").replace(b"\n", b"\n*", 1)
        blocks = [pems[i % len(pems)] for i in range(700)]
        blocks[300] = bad  # a rejected entry inside a chunk
        with open(os.path.join(folder, "a-big.pem"), "wb") as f:
            f.write(b"".join(blocks))
        with open(os.path.join(folder, "b-small.der"), "wb") as f:
            f.write(example("rsa.der"))
        der = example("rsa.der")
        with open(os.path.join(folder, "c-chain.der"), "wb") as f:
            f.write(der * 300 + b"\x00")
        one = list(velt.scan(folder, workers=1))
        self.assertGreater(len(one), 1000)
        rejected = [(os.path.basename(e["file"]), e["index"]) for e in one if e["status"] == "rejected"]
        at = sum(block.count(b"-----BEGIN CERTIFICATE-----") for block in blocks[:300])
        self.assertEqual(rejected, [("a-big.pem", at), ("c-chain.der", 300)])
        for workers in (2, 7):
            with self.subTest(workers=workers):
                self.assertEqual(list(velt.scan(folder, workers=workers)), one)
                rows = list(velt.scan(folder, workers=workers, entries="summary"))
                self.assertEqual([(r["file"], r["index"], r["sha256"]) for r in rows],
                                 [(e["file"], e["index"], e["fingerprints"]["sha256"])
                                  for e in one if e["status"] == "parsed"])
                # A budget of one octet: the files still come, one at a time.
                self.assertEqual(list(velt._velt.Scan([folder], workers, None, 1)), one)


class Lifetime(unittest.TestCase):
    def test_a_scan_left_early_stops_its_threads(self):
        for _ in range(5):
            entries = velt.scan([EXAMPLES, CORPUS] * 20, workers=4)
            first = list(itertools.islice(entries, 3))
            self.assertEqual(len(first), 3)
            entries.close()
        running = velt._velt.Scan([EXAMPLES] * 50, 4)
        next(running)
        del running
        # Workers waiting for the read-ahead budget stop too.
        running = velt._velt.Scan([EXAMPLES, CORPUS] * 20, 8, None, 1)
        self.assertEqual(len(list(itertools.islice(running, 3))), 3)
        running.close()
        self.assertEqual(list(running), [])


if __name__ == "__main__":
    unittest.main()
