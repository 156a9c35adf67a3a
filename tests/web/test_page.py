#!/usr/bin/python3
"""Tests of the certificate viewer page in headless Chromium.

    test_page.py VELT_BINARY PAGE [unittest arguments...]

The page (web/dist/index.html from scripts/build-web.sh) is opened from
file:// and driven through selenium: its objects and refusals are compared
with what `velt info --json` prints for the same inputs (the sample
certificates, the generated corpus, the system's CA store and damaged
copies of a sample), and the paste, file and drop inputs are checked in the
drawn result. No request may leave file://. The goals' figures (ready time,
render time after a paste, page size) are printed, not asserted.

VELT_WEB_SCREENSHOTS=DIR saves the page light, dark and narrow, with a
certificate and with a refusal.
"""

import base64
import json
import os
import statistics
import subprocess
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXAMPLES = os.path.join(ROOT, "examples")
VELT = None
PAGE = None
MAX_PAGE_BYTES = 2 * 1024 * 1024

driver = None


def setUpModule():
    global driver
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=1280,1000"):
        options.add_argument(argument)
    # The performance log carries every request the page makes.
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(60)


def tearDownModule():
    if driver:
        driver.quit()


def page_url():
    return "file://" + os.path.abspath(PAGE)


def open_page():
    driver.get(page_url())
    return call("return velt.ready.then(() => performance.now())")


def call(body, *args):
    """Runs body (which returns a promise) in the page; its value or a failure."""
    script = ("const done = arguments[arguments.length - 1];"
              "Promise.resolve((function () {" + body + "}).apply(null, arguments))"
              ".then(v => done({value: v}), e => done({error: String(e)}));")
    answer = driver.execute_async_script(script, *args)
    if "error" in answer:
        raise AssertionError("the page failed: " + answer["error"])
    return answer["value"]


def page_object_of_bytes(data):
    text = call("const s = atob(arguments[0]); const b = new Uint8Array(s.length);"
                "for (let i = 0; i < s.length; i++) b[i] = s.charCodeAt(i);"
                "return velt.inspectBytes(b);", base64.b64encode(data).decode("ascii"))
    return json.loads(text)


def page_object_of_text(text):
    return json.loads(call("return velt.inspect(arguments[0]);", text))


def tool_object(path, command="info"):
    """The first object `velt info --json` (or command) prints for path, without file and index."""
    proc = subprocess.run([VELT, command, "--json", path], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, env=dict(os.environ, TZ="UTC"), timeout=60)
    lines = [line for line in proc.stdout.decode("utf-8").split("\n") if line.strip()]
    if not lines:
        return None
    found = json.loads(lines[0])
    del found["file"], found["index"]
    return found


def corpus_files():
    """(name, path) of every certificate file the comparison reads."""
    files = []
    for folder in (EXAMPLES, os.path.join(ROOT, "tests", "data")):
        for name in sorted(os.listdir(folder)):
            if name.endswith((".pem", ".der")):
                files.append((name, os.path.join(folder, name)))
    corpus = tempfile.mkdtemp(prefix="velt-web-corpus-")
    subprocess.run(["bash", os.path.join(ROOT, "scripts", "make-test-corpus.sh"), corpus],
                   check=True, stdout=subprocess.DEVNULL, timeout=600)
    for name in sorted(os.listdir(corpus)):
        if name.endswith(".der"):
            files.append(("corpus/" + name, os.path.join(corpus, name)))
    store = os.environ.get("VELT_CA_STORE_DIR", "/etc/ssl/certs")
    if os.path.isdir(store):
        for name in sorted(os.listdir(store)):
            path = os.path.join(store, name)
            if name.endswith(".pem") and os.path.isfile(path):
                files.append(("store/" + name, path))
    return files


def damaged_copies():
    """(name, octets) of a sample cut, extended and altered: each a refusal of its own kind."""
    with open(os.path.join(EXAMPLES, "rsa.der"), "rb") as f:
        der = f.read()
    with open(os.path.join(EXAMPLES, "ec.pem"), "rb") as f:
        pem = f.read()
    cases = [("cut at %d" % n, der[:n]) for n in range(1, len(der), 61)]
    cases += [("octet %d altered" % n, der[:n] + bytes([der[n] ^ 0x5A]) + der[n + 1:])
              for n in range(0, len(der), 47)]
    cases += [
        ("SET for SEQUENCE", b"\x31" + der[1:]),
        ("no armour, no DER", b"hello, world\n"),
        ("bad base64", pem.replace(b"MII", b"M!I", 1)),
        ("a request's label", pem.replace(b"CERTIFICATE", b"CERTIFICATE REQUEST")),
        ("a block without its end", pem[:pem.index(b"-----END")]),
        ("PEM of a damaged certificate",
         b"-----BEGIN CERTIFICATE-----\n" + base64.encodebytes(der[:300]) +
         b"-----END CERTIFICATE-----\n"),
    ]
    return cases


class EqualityTest(unittest.TestCase):
    """The page's objects are the tool's, octet input and text input alike."""

    @classmethod
    def setUpClass(cls):
        open_page()

    def compare(self, name, path, data):
        expected = tool_object(path)
        self.assertIsNotNone(expected, name)
        self.assertEqual(page_object_of_bytes(data), expected, name)
        if b"-----BEGIN" in data:
            try:
                text = data.decode("utf-8")
            except UnicodeDecodeError:
                return
            self.assertEqual(page_object_of_text(text), expected, name)

    def test_corpus(self):
        files = corpus_files()
        for name, path in files:
            with open(path, "rb") as f:
                data = f.read()
            with self.subTest(name):
                self.compare(name, path, data)
        print("\nfigure: %d corpus files compared with the tool" % len(files), file=sys.stderr)

    def test_refusals(self):
        with tempfile.TemporaryDirectory() as folder:
            refused = 0
            cases = damaged_copies()
            for i, (name, data) in enumerate(cases):
                path = os.path.join(folder, "case%d" % i)
                with open(path, "wb") as f:
                    f.write(data)
                with self.subTest(name):
                    # An altered octet inside a value may leave a certificate
                    # that still decodes: the page must agree either way.
                    # The page reads certificates alone, as the commands
                    # that judge them do: a request's block is refused there,
                    # where `velt info` reads it as a request.
                    expected = tool_object(path, "ext" if name == "a request's label" else "info")
                    refused += expected["status"] == "rejected"
                    self.assertEqual(page_object_of_bytes(data), expected, name)
            self.assertGreater(refused, len(cases) // 2)

    def test_bare_base64_reads_as_a_block(self):
        # The page takes a certificate's base64 without armour; the tool
        # reads the same octets in their block.
        path = os.path.join(EXAMPLES, "rsa.pem")
        with open(path) as f:
            body = "".join(line for line in f if not line.startswith("-----"))
        self.assertEqual(page_object_of_text(body), tool_object(path))

    def test_bundle_gives_its_first_certificate(self):
        path = os.path.join(EXAMPLES, "bundle.pem")
        with open(path) as f:
            self.assertEqual(page_object_of_text(f.read()), tool_object(path))

    def test_no_certificate(self):
        for text in ("", "   \n", "just words"):
            with self.subTest(repr(text)):
                found = page_object_of_text(text)
                self.assertEqual(found["status"], "rejected")
                self.assertEqual(found["error"]["reason"], "not-a-certificate")
                self.assertEqual(found["error"]["code"], -10407)

    def test_integers_keep_every_digit(self):
        found = call("return velt.inspect(arguments[0]);", read_text("many-ext.pem"))
        expected = tool_object(os.path.join(EXAMPLES, "many-ext.pem"))
        self.assertEqual(json.loads(found), expected)
        self.assertIsInstance(found, str)


def read_text(name):
    with open(os.path.join(EXAMPLES, name)) as f:
        return f.read()


def paste(text):
    """Puts text in the text area as a paste does, and waits for the drawing."""
    return call("const input = document.getElementById('input');"
                "const start = performance.now();"
                "input.value = arguments[0];"
                "input.dispatchEvent(new InputEvent('input', {inputType: 'insertFromPaste'}));"
                "return velt.rendered().then(() => performance.now() - start);", text)


def result_text():
    return driver.find_element(By.ID, "result").text


class InputTest(unittest.TestCase):
    """Paste, the file chooser and drop draw the certificates."""

    def setUp(self):
        open_page()

    def test_paste_shows_the_certificate(self):
        paste(read_text("ec.pem"))
        shown = result_text()
        expected = tool_object(os.path.join(EXAMPLES, "ec.pem"))
        self.assertIn(expected["subject"]["rfc4514"], shown)
        self.assertIn(expected["fingerprints"]["sha256"], shown)
        self.assertIn(expected["subjectPublicKeyInfo"]["sha256Pin"], shown)
        for extension in expected["extensions"]:
            self.assertIn(extension["name"], shown)

    def test_typed_text_shows_the_certificate(self):
        box = driver.find_element(By.ID, "input")
        box.send_keys(read_text("rsa.pem"))
        call("return velt.rendered();")
        self.assertIn(tool_object(os.path.join(EXAMPLES, "rsa.pem"))["subject"]["rfc4514"],
                      result_text())

    def test_file_chooser_shows_each_certificate_of_a_bundle(self):
        path = os.path.join(EXAMPLES, "bundle.pem")
        driver.find_element(By.ID, "file").send_keys(path)
        self.wait_for_articles()
        articles = driver.find_elements(By.CSS_SELECTOR, "#result article")
        with open(path) as f:
            blocks = f.read().count("-----BEGIN CERTIFICATE-----")
        self.assertEqual(len(articles), blocks)
        self.assertIn("1 of %d" % blocks, articles[0].text)

    def test_file_chooser_reads_der(self):
        path = os.path.join(EXAMPLES, "rsa.der")
        driver.find_element(By.ID, "file").send_keys(path)
        self.wait_for_articles()
        self.assertIn(tool_object(path)["fingerprints"]["sha256"], result_text())

    def test_drop_reads_the_file(self):
        with open(os.path.join(EXAMPLES, "v1.der"), "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        call("const s = atob(arguments[0]); const b = new Uint8Array(s.length);"
             "for (let i = 0; i < s.length; i++) b[i] = s.charCodeAt(i);"
             "const transfer = new DataTransfer();"
             "transfer.items.add(new File([b], 'v1.der'));"
             "document.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true,"
             " cancelable: true}));", data)
        self.wait_for_articles()
        self.assertIn(tool_object(os.path.join(EXAMPLES, "v1.der"))["fingerprints"]["sha1"],
                      result_text())

    def test_refusal_marks_the_failing_octets(self):
        with open(os.path.join(EXAMPLES, "rsa.der"), "rb") as f:
            der = f.read()
        damaged = b"\x31" + der[1:]
        paste("-----BEGIN CERTIFICATE-----\n" + base64.encodebytes(damaged).decode("ascii") +
              "-----END CERTIFICATE-----\n")
        article = driver.find_element(By.CSS_SELECTOR, "#result article.rejection")
        self.assertIn("unexpected-tag", article.text)
        failing = article.find_elements(By.CSS_SELECTOR, ".dump .at")
        self.assertEqual([e.text for e in failing], ["31"])
        marked = article.find_elements(By.CSS_SELECTOR, ".dump mark")
        self.assertTrue(any(e.text.strip().startswith("0 SET") for e in marked), article.text)

    def test_refusal_lists_the_element_cut_short(self):
        with open(os.path.join(EXAMPLES, "rsa.der"), "rb") as f:
            der = f.read()
        paste("-----BEGIN CERTIFICATE-----\n" + base64.encodebytes(der[:400]).decode("ascii") +
              "-----END CERTIFICATE-----\n")
        article = driver.find_element(By.CSS_SELECTOR, "#result article.rejection")
        self.assertIn("truncated", article.text)
        # The elements before the cut are listed, the one it falls in marked
        # with what it holds.
        outline = article.find_element(By.CSS_SELECTOR, ".dump[aria-label='ASN.1 elements']")
        self.assertIn("BIT STRING (271, cut short: 95 held)",
                      outline.find_element(By.CSS_SELECTOR, "mark").text)
        self.assertIn("OBJECT IDENTIFIER", outline.get_attribute("textContent"))

    def test_refusal_inside_a_block_shows_no_other_octets(self):
        # Octets after the certificate in its block's DER: an entry the files
        # layer refuses, with an offset in DER the page does not hold, so no
        # octets are shown for it rather than the text's.
        with open(os.path.join(EXAMPLES, "rsa.der"), "rb") as f:
            der = f.read()
        paste("-----BEGIN CERTIFICATE-----\n" +
              base64.encodebytes(der + b"\x01\x02\x03").decode("ascii") +
              "-----END CERTIFICATE-----\n")
        articles = driver.find_elements(By.CSS_SELECTOR, "#result article")
        self.assertEqual([a.get_attribute("class") for a in articles], ["certificate", "rejection"])
        self.assertIn("trailing-octets", articles[1].text)
        self.assertEqual(articles[1].find_elements(By.CSS_SELECTOR, ".dump"), [])

    def wait_for_articles(self):
        call("return new Promise(resolve => { const look = () =>"
             " document.querySelector('#result article') ? resolve(velt.rendered())"
             " : setTimeout(look, 10); look(); });")


class RequestTest(unittest.TestCase):
    """Nothing the page loads or sends leaves its own file."""

    def test_no_request_outside_the_page(self):
        driver.get_log("performance")
        open_page()
        paste(read_text("ca.pem"))
        paste("not a certificate")
        urls = []
        for entry in driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        self.assertIn(page_url(), urls)
        # The module's WebAssembly is decoded from the page itself (a data:
        # URL), never fetched from anywhere.
        outside = [u for u in urls if not (u == page_url() or u.startswith("data:"))]
        self.assertEqual(outside, [])

    def test_page_size(self):
        size = os.path.getsize(PAGE)
        print("\nfigure: page size %d octets (%.2f MB)" % (size, size / 2 ** 20), file=sys.stderr)
        self.assertLessEqual(size, MAX_PAGE_BYTES)


class FiguresTest(unittest.TestCase):
    """The goals' figures, printed: times vary with the machine and its load."""

    def test_ready_and_render_times(self):
        ready = [open_page() for _ in range(5)]
        text = read_text("many-ext.pem")
        renders = [paste(text if i % 2 else read_text("ec.pem")) for i in range(20)]
        print("\nfigure: velt ready %.1f ms after navigation (median of 5, max %.1f)"
              % (statistics.median(ready), max(ready)), file=sys.stderr)
        print("figure: paste to drawn view %.1f ms (median of 20, max %.1f)"
              % (statistics.median(renders), max(renders)), file=sys.stderr)
        store = os.environ.get("VELT_CA_STORE_DIR", "/etc/ssl/certs")
        if os.path.isdir(store):
            names = sorted(n for n in os.listdir(store) if n.endswith(".pem"))
            bundle = ""
            for name in names:
                with open(os.path.join(store, name), encoding="utf-8", errors="replace") as f:
                    bundle += f.read()
            count = bundle.count("-----BEGIN CERTIFICATE-----")
            print("figure: paste of a bundle of %d certificates to drawn view %.1f ms"
                  % (count, paste(bundle)), file=sys.stderr)


class ScreenshotTest(unittest.TestCase):
    """The page light, dark and narrow, saved for a person to look at."""

    @unittest.skipUnless(os.environ.get("VELT_WEB_SCREENSHOTS"), "VELT_WEB_SCREENSHOTS not set")
    def test_screenshots(self):
        folder = os.environ["VELT_WEB_SCREENSHOTS"]
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(EXAMPLES, "rsa.der"), "rb") as f:
            der = f.read()
        refusal = ("-----BEGIN CERTIFICATE-----\n" + base64.encodebytes(der[:400]).decode("ascii")
                   + "-----END CERTIFICATE-----\n")
        shapes = [("light", 1280, 1000, "light"), ("dark", 1280, 1000, "dark"),
                  ("narrow", 390, 844, "light")]
        try:
            for name, width, height, scheme in shapes:
                driver.set_window_size(width, height)
                driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                open_page()
                for what, text in (("certificate", read_text("many-ext.pem")), ("refusal", refusal)):
                    paste(text)
                    # A phone's screen as it is seen: the result's start.
                    if width < 600:
                        driver.execute_script("document.getElementById('result').scrollIntoView()")
                        driver.save_screenshot(os.path.join(folder, "%s-%s-screen.png" % (name, what)))
                    height_needed = call("return document.documentElement.scrollHeight;")
                    driver.set_window_size(width, min(max(height, height_needed + 100), 4000))
                    driver.save_screenshot(os.path.join(folder, "%s-%s.png" % (name, what)))
                    driver.set_window_size(width, height)
        finally:
            driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
            driver.set_window_size(1280, 1000)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    VELT = os.path.abspath(sys.argv[1])
    PAGE = os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
