"""velt info and velt lint on files of revocation lists (tests/data/crl):
the text and JSON renderings against golden files, several lists in one
file, and the lists that are refused. With --update the golden files are
written anew.

    test_crl_cli.py VELT_TOOL [--update]
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

VELT = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else "velt"
UPDATE = "--update" in sys.argv
HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data", "crl")
GOLDEN = os.path.join(HERE, "..", "golden", "crl")


def run(*args, cwd=DATA):
    r = subprocess.run([VELT, *args], capture_output=True, text=True, check=False, cwd=cwd)
    return r.returncode, r.stdout, r.stderr


class Renderings(unittest.TestCase):
    def compare(self, name, text):
        path = os.path.join(GOLDEN, name)
        if UPDATE:
            with open(path, "w") as f:
                f.write(text)
            return
        with open(path) as f:
            self.assertEqual(text, f.read(), name)

    def test_golden(self):
        # name, command: the full list's text, JSON and lint text, a v1 list.
        rows = [
            ("full.crl.pem.txt", ["info", "full.crl.pem"]),
            ("full.crl.pem.json", ["info", "--json", "full.crl.pem"]),
            ("v1.crl.der.txt", ["info", "v1.crl.der"]),
            ("full.crl.pem.lint.txt", ["lint", "full.crl.pem"]),
        ]
        for name, args in rows:
            with self.subTest(name):
                code, out, err = run(*args)
                self.assertIn(code, (0, 1), err)
                # The lint's summary, whose timing changes from run to run,
                # is left out.
                if args[0] == "lint":
                    out = out[: out.index("scanned ")]
                self.compare(name, out)


class Inputs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def write(self, name, data):
        path = os.path.join(self.scratch.name, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def read(self, name):
        with open(os.path.join(DATA, name), "rb") as f:
            return f.read()

    def test_several_lists_in_one_file(self):
        path = self.write("two.pem", self.read("full.crl.pem") + self.read("delta.crl.pem"))
        code, out, _ = run("info", "--json", path)
        self.assertEqual(code, 0)
        docs = [json.loads(line) for line in out.splitlines()]
        self.assertEqual([d["index"] for d in docs], [0, 1])
        self.assertEqual([d["deltaCrlIndicator"] is not None for d in docs], [False, True])

    def test_refused_lists(self):
        der = self.read("empty.crl.der")
        pem = self.read("full.crl.pem").decode()
        body_start = pem.index("\n") + 1
        rows = [
            ("cut.der", der[:-4], "truncated"),
            ("bad-base64.pem", (pem[:body_start] + "!!!!" + pem[body_start:]).encode(), "bad-pem"),
        ]
        for name, data, reason in rows:
            with self.subTest(name):
                code, out, err = run("info", "--json", self.write(name, data))
                self.assertEqual(code, 1)
                doc = json.loads(out)
                self.assertEqual(doc["status"], "rejected")
                self.assertEqual(doc["error"]["reason"], reason)
                self.assertTrue(err)

    def test_a_list_beside_a_certificate(self):
        path = self.write("mixed.pem", self.read("ca.pem") + self.read("full.crl.pem"))
        code, out, _ = run("info", "--json", path)
        self.assertEqual(code, 0)
        docs = [json.loads(line) for line in out.splitlines()]
        self.assertEqual([d["kind"] for d in docs], ["certificate", "crl"])
        # The lint judges each object of the file by its own kind's lints.
        code, out, _ = run("lint", "--json", path)
        linted = [json.loads(line) for line in out.splitlines()]
        self.assertEqual([d["kind"] for d in linted], ["certificate", "crl"])
        listed = [json.loads(line) for line in run("lint", "--list", "--json")[1].splitlines()]
        crl_lints = {entry["name"] for entry in listed if entry["kind"] == "crl"}
        self.assertEqual(set(linted[1]["lints"]), crl_lints)
        self.assertFalse(crl_lints & set(linted[0]["lints"]))

    def test_other_commands_still_refuse_a_list(self):
        code, out, _ = run("ext", "--json", "empty.crl.der")
        self.assertEqual(code, 1)
        self.assertEqual(json.loads(out)["status"], "rejected")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
