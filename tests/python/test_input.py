"""What the loaders take: bytes-like objects and str (anything else is a
TypeError), files by path (velt.load_file), and what they say about input
that does not decode: the PEM block's offset, every certificate's outcome
with errors="collect", and the meaning of every code."""

import array
import os
import pathlib
import re
import shutil
import unittest

import velt
from velt_test_support import EXAMPLES, PEM_BLOCK, example, scratch, tool_json

# Every function that takes a certificate's or a file's octets.
LOADERS = [velt.load, velt.load_der, velt.load_pem, velt.split_certificates, velt.cert_info,
           velt.extensions, velt.record, velt.records, velt.to_der]


class WhatTheLoadersTake(unittest.TestCase):
    def test_anything_but_bytes_like_or_str_is_a_type_error(self):
        # bytes(5) would be five zero octets and bytes([48, 0]) a list's
        # values: neither is what the caller holds.
        for value in (5, None, 3.5, [0x30, 0x00], (0x30,), {"a": 1}, object(), pathlib.Path("x.der")):
            for loader in LOADERS:
                with self.subTest(value=type(value).__name__, loader=loader.__name__):
                    with self.assertRaises(TypeError) as caught:
                        loader(value)
                    self.assertRegex(str(caught.exception), r"bytes-like.*str")
                    self.assertIn(type(value).__name__, str(caught.exception))

    def test_every_bytes_like_form_gives_the_same(self):
        data = example("bundle.pem")
        expected = velt.load(data)
        forms = [bytearray(data), memoryview(data), array.array("B", data), data.decode("ascii"),
                 memoryview(b"??" + data)[2:]]
        for form in forms:
            with self.subTest(form=type(form).__name__):
                self.assertEqual(velt.load(form), expected)
                self.assertEqual(velt.split_certificates(form), [c.der for c in expected])
        der = example("rsa.der")
        self.assertEqual(velt.load_der(memoryview(der)), velt.load_der(der))
        self.assertEqual(velt.cert_info(bytearray(der)), velt.cert_info(der))


class LoadFile(unittest.TestCase):
    def setUp(self):
        self.folder = scratch("load-file")
        shutil.rmtree(self.folder)
        os.makedirs(self.folder)

    def test_paths_of_every_kind(self):
        path = os.path.join(EXAMPLES, "bundle.pem")
        expected = velt.load(example("bundle.pem"))
        for form in (path, pathlib.Path(path), os.fsencode(path)):
            with self.subTest(form=type(form).__name__):
                self.assertEqual(velt.load_file(form), expected)
        self.assertEqual(velt.load_file(os.path.join(EXAMPLES, "rsa.der")), velt.load(example("rsa.der")))

    def test_files_that_cannot_be_read(self):
        fifo = os.path.join(self.folder, "fifo")
        os.mkfifo(fifo)
        large = os.path.join(self.folder, "large.der")
        with open(large, "wb") as f:
            f.truncate((64 << 20) + 1)  # one octet past the tool's input cap, sparse
        cases = [
            (os.path.join(self.folder, "missing.der"), FileNotFoundError, "No such file"),
            (self.folder, IsADirectoryError, "is a directory"),
            (fifo, OSError, "not a regular file"),  # refused unread: opening it would wait
            (large, OSError, "larger than 64 MiB"),
        ]
        for path, error, text in cases:
            with self.subTest(path=os.path.basename(path)):
                with self.assertRaises(error) as caught:
                    velt.load_file(path)
                self.assertIn(text, str(caught.exception))
                self.assertEqual(caught.exception.filename, path)
        with self.assertRaises(TypeError):
            velt.load_file(5)

    def test_what_does_not_decode(self):
        path = os.path.join(self.folder, "cut.der")
        der = example("rsa.der")
        with open(path, "wb") as f:
            f.write(der[: len(der) // 2])
        with self.assertRaises(velt.DecodeError):
            velt.load_file(path)
        outcomes = velt.load_file(path, errors="collect")
        self.assertEqual(len(outcomes), 1)
        self.assertIsInstance(outcomes[0], velt.DecodeError)


class PemBlockErrors(unittest.TestCase):
    def test_a_broken_block_gives_the_offset_the_tool_prints(self):
        blocks = PEM_BLOCK.findall(example("bundle.pem"))
        broken = blocks[1].replace(b"\n", b"\n!", 2)
        data = blocks[0] + broken + blocks[2]
        path = os.path.join(scratch("pem-offsets"), "broken.pem")
        with open(path, "wb") as f:
            f.write(data)
        for load in (velt.load, velt.load_pem, velt.load_file):
            with self.subTest(load=load.__name__):
                with self.assertRaises(velt.DecodeError) as caught:
                    load(path if load is velt.load_file else data)
                error = caught.exception
                self.assertEqual((error.index, error.offset, error.path), (1, len(blocks[0]), ""))
                self.assertIn("entry 1 at offset %d" % len(blocks[0]), str(error))
        tool = [line for line in tool_json("scan", path) if "status" in line]
        self.assertEqual(tool[1]["error"]["offset"], len(blocks[0]))
        self.assertEqual(tool[1]["error"]["code"], caught.exception.code)


class CollectedErrors(unittest.TestCase):
    def test_every_certificate_or_block_in_order(self):
        blocks = PEM_BLOCK.findall(example("bundle.pem"))
        der = example("rsa.der")
        cut_block = ("-----BEGIN CERTIFICATE-----\n%s\n-----END CERTIFICATE-----\n"
                     % __import__("base64").b64encode(der[:200]).decode("ascii")).encode("ascii")
        broken = blocks[1].replace(b"\n", b"\n!", 2)
        data = blocks[0] + broken + blocks[2] + cut_block
        for load in (velt.load, velt.load_pem):
            with self.subTest(load=load.__name__):
                outcomes = load(data, errors="collect")
                self.assertEqual([type(o) for o in outcomes],
                                 [velt.Certificate, velt.DecodeError, velt.Certificate, velt.DecodeError])
                self.assertEqual(outcomes[0], velt.load(blocks[0])[0])
                self.assertEqual(outcomes[2], velt.load(blocks[2])[0])
                self.assertEqual((outcomes[1].index, outcomes[1].offset), (1, len(blocks[0])))
                self.assertEqual(outcomes[3].index, 3)
                self.assertLess(outcomes[3].code, 0)
                with self.assertRaises(velt.DecodeError) as caught:
                    load(data)
                self.assertEqual(caught.exception.index, 1)

    def test_a_whole_bundle_parses_alike(self):
        data = example("bundle.pem")
        self.assertEqual(velt.load(data, errors="collect"), velt.load(data))

    def test_nothing_to_load(self):
        for data in (b"", b"-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"):
            with self.subTest(data=data[:10]):
                outcomes = velt.load(data, errors="collect")
                self.assertEqual(len(outcomes), 1)
                self.assertIsInstance(outcomes[0], velt.DecodeError)
                self.assertIsInstance(velt.load_pem(data, errors="collect")[0], velt.DecodeError)
        self.assertIsInstance(velt.load_pem(example("rsa.der"), errors="collect")[0], velt.DecodeError)

    def test_an_unknown_mode_is_refused(self):
        for errors in ("ignore", "", None):
            with self.subTest(errors=errors):
                with self.assertRaises(ValueError):
                    velt.load(example("rsa.der"), errors=errors)


class RefusedEntries(unittest.TestCase):
    """Entries the files layer refuses (here octets after a certificate that
    start no element) are reported by every reader of a file's octets."""

    def test_every_reader_reports_the_trailing_octets(self):
        der = example("rsa.der")
        data = der + b"\x00trailing"
        with self.assertRaises(velt.DecodeError) as loaded:
            velt.load(data)
        with self.assertRaises(velt.DecodeError) as split:
            velt.split_certificates(data)
        for error in (loaded.exception, split.exception):
            self.assertEqual((error.index, error.offset, error.code), (1, len(der), -10405))
        self.assertEqual(str(split.exception), str(loaded.exception))
        for function in (velt.cert_info, velt.extensions, velt.record, velt.to_der, velt.records):
            with self.subTest(function=function.__name__):
                with self.assertRaisesRegex(velt.VeltError, "entry 1 is refused"):
                    function(data)
        # Two certificates are a bundle, which the one-certificate readers refuse.
        with self.assertRaisesRegex(ValueError, "holds 2"):
            velt.cert_info(der + der)
        self.assertEqual(velt.split_certificates(der + der), [der, der])


class Codes(unittest.TestCase):
    # The exported functions' texts, which callers may match: they stay.
    EXPORTED = {
        0: "success",
        -4004: "extension absent or its value undecodable",
        -4007: "the certificate cannot be decoded",
        -4015: "a null handle or required pointer",
        -4016: "a buffer or record field is too small",
        -4018: "memory exhausted",
    }

    def readme_codes(self):
        text = open(os.path.join(EXAMPLES, "..", "README.md"), encoding="utf-8").read()
        section = text[text.index("## Return codes"):]
        section = section[:section.index("\n## ", 1)]
        return [int(code) for code in re.findall(r"^\| (-?\d+) \|", section, re.M)]

    def test_every_code_of_the_readme_is_known(self):
        codes = self.readme_codes()
        self.assertGreater(len(codes), len(self.EXPORTED))
        for code in codes:
            with self.subTest(code=code):
                self.assertNotEqual(velt.describe_code(code), "unknown code")
        self.assertEqual(velt.describe_code(-10405).split(":")[0], "malformed encoding")
        self.assertEqual(velt.describe_code(12345), "unknown code")

    def test_the_exported_codes_keep_their_texts(self):
        for code, meaning in self.EXPORTED.items():
            with self.subTest(code=code):
                self.assertEqual(velt.describe_code(code), meaning)
                self.assertEqual(str(velt.VeltError(code)), "%s (%d)" % (meaning, code))
                self.assertEqual(str(velt.VeltError(code, "VELT_GetCertInfo")),
                                 "VELT_GetCertInfo: %s (%d)" % (meaning, code))


if __name__ == "__main__":
    unittest.main()
