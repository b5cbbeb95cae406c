#!/usr/bin/python3
# The tuner page in a real browser: headless Chromium (Debian's, driven by
# its chromium-driver through python3-selenium) opens the built page from
# file:// and is used as a player would use it. The figures it shows are held
# to what the Linux tool, torporline-sim, gives for the same settings file.
#
#   page_test.py PAGE TORPORLINE_SIM DIST [unittest arguments]
import http.client
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

import urllib3
from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

PAGE, SIM, DIST = sys.argv[1:4]
del sys.argv[1:4]
# axe-core, the accessibility check, from the page's npm packages (npm ci in sim/tuner).
AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "sim", "tuner", "node_modules",
                   "axe-core", "axe.min.js")
if not os.access(SIM, os.X_OK):
    sys.exit(f"{SIM} is not there: build the linux preset first (./dev test does), its figures are the page's oracle")

KEYS = ["MINUTES_UNTIL_TIRED", "MINUTES_UNTIL_VERY_TIRED", "MINUTES_UNTIL_PASS_OUT", "CORE_DRAIN_TIMER",
        "TIRED_HEALTH_DRAIN", "TIRED_STAMINA_DRAIN", "TIRED_DEADEYE_DRAIN", "VERY_TIRED_HEALTH_DRAIN",
        "VERY_TIRED_STAMINA_DRAIN", "VERY_TIRED_DEADEYE_DRAIN", "ENABLE_HEAVY_BLINK", "CHANCE_TO_BLINK",
        "ENABLE_ANNOYED_SOUND", "ARTHUR_OR_JOHN", "ENABLE_PASS_OUT", "ENABLE_PERSISTENCE"]
WAIT_SECONDS = 120  # a bound on every wait, so a page that never answers fails instead of hanging


def crlf(path):
    with open(path, "rb") as file:
        return file.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def start_browser(download_folder):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless=new", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--no-first-run", "--window-size=1280,720"]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    try:
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    except (ConnectionError, http.client.HTTPException, urllib3.exceptions.HTTPError) as lost:
        # A driver that dropped its connection while starting, on a loaded machine: started once more, and only
        # here; a failure once the page is open is the page's.
        print(f"the browser's driver lost its connection at start-up ({lost}); starting it again", file=sys.stderr)
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 1280, "height": 720, "deviceScaleFactor": 1, "mobile": False})
    driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": download_folder})
    return driver


def sim(*arguments, check=True):
    return subprocess.run([SIM, *arguments], capture_output=True, check=check, timeout=300)


def sim_preview(ini_path, sessions, hours=8):
    out = sim("preview", "--json", "--ini", ini_path, "--sessions", str(sessions), "--hours", str(hours),
              "--seed", "1").stdout
    return json.loads(out)


def comparable(preview):
    """A preview's figures without what names the file or times the run."""
    preview = json.loads(json.dumps(preview))
    preview.pop("speed", None)
    for run in preview["runs"]:
        run.pop("settingsFile", None)
        run.pop("settingsFound", None)
    return preview


class PageTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.downloads = os.path.join(self.folder.name, "downloads")
        os.mkdir(self.downloads)
        self.driver = start_browser(self.downloads)
        self.open_page()

    def tearDown(self):
        self.driver.quit()
        self.folder.cleanup()

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def wait_until(self, script, what):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            value = self.js(script)
            if value:
                return value
            time.sleep(0.05)
        status = self.js("return document.getElementById('status').textContent")
        self.fail(f"the page never showed {what}; status: {status}")

    # The page is ready to be read once its scripts have run to the end (the presets read, the controls
    # wired) and the figures of its values are drawn: the table of moments and every chart. Asked with no
    # name the page may not have yet, so that a page still loading is waited for, never read.
    READY = """
        if (document.readyState !== 'complete' || !window.tunerState || !window.tunerCharts) return null;
        const A = tunerState.sets.A;
        if (!tunerState.defaults || !A.values || !A.result || !A.result.preview || A.shown < 200) return null;
        if (Object.keys(A.result.settings).some((key) => A.values[key] !== A.result.settings[key])) return null;
        if (!document.querySelector('#moments td[data-set=A] .moment')) return null;
        return ['blinks', 'chance-blink', 'chance-pass-out', 'cores', 'first-pass-out'].every((id) => tunerCharts[id]);"""

    def open_page(self, address=""):
        """Opens the page (with `address` after its path) and waits until it is ready."""
        self.driver.get("file://" + urllib.parse.quote(os.path.abspath(PAGE)) + address)
        self.wait_until(self.READY, "its first figures drawn")

    def wait_for_figures(self, set_name="A"):
        """Waits for the figures of the set's current values; returns [sessions, preview, file, check]."""
        return self.wait_until(f"""
            const set = tunerState.sets.{set_name};
            if (!set || !set.result || !set.result.preview) return null;
            const values = {{}};
            for (const key of Object.keys(set.result.settings)) values[key] = set.values[key];
            if (JSON.stringify(values) !== JSON.stringify(set.result.settings)) return null;
            return [set.shown, set.result.preview, set.result.file, set.result.check];""", "figures for its values")

    def write(self, name, data):
        path = os.path.join(self.folder.name, name)
        with open(path, "wb") as file:
            file.write(data)
        return path

    def assert_figures_are_the_tools(self, ini_path):
        sessions, preview, _, _ = self.wait_for_figures()
        self.assertEqual(comparable(preview), comparable(sim_preview(ini_path, sessions)))
        return preview

    def downloaded(self):
        # The browser writes a download under another name and gives it its own when it is whole.
        path = os.path.join(self.downloads, "Torporline.ini")
        deadline = time.monotonic() + WAIT_SECONDS
        while not os.path.exists(path) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertTrue(os.path.exists(path), "no Torporline.ini was downloaded")
        with open(path, "rb") as file:
            data = file.read()
        os.remove(path)
        return data

    def test_loads_with_no_console_error_and_no_network_request(self):
        severe = [entry for entry in self.driver.get_log("browser") if entry["level"] in ("SEVERE", "WARNING")]
        self.assertEqual(severe, [])
        requested = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                requested.append(message["params"]["request"]["url"])
        self.assertTrue(requested, "the performance log shows no request at all, not even the page's own")
        outside = [url for url in requested if not url.startswith(("file:", "blob:", "data:"))]
        self.assertEqual(outside, [])
        self.assertIn("Torporline Tuner", self.driver.title)
        version = self.js("return document.getElementById('version').textContent")
        self.assertRegex(version, r"^\d+\.\d+\.\d+$")

    def test_shipped_files_give_the_linux_tools_figures(self):
        # The shipped default first, as the page starts; then each preset as the player picks it.
        self.assert_figures_are_the_tools(os.path.join(DIST, "Torporline.ini"))
        self.assert_moments_are_the_tools(0, os.path.join(DIST, "Torporline.ini"))
        for index, name in [(1, "presets/Gentle.ini"), (2, "presets/Hardcore.ini")]:
            with self.subTest(preset=name):
                self.driver.find_element(By.CSS_SELECTOR, f"#preset option[value='{index}']").click()
                self.assert_figures_are_the_tools(os.path.join(DIST, name))
                self.assert_moments_are_the_tools(index, os.path.join(DIST, name))

    def assert_moments_are_the_tools(self, change, ini_path):
        """The page's first figures after a change say what torporline-sim says of the file in a game folder."""
        folder = os.path.join(self.folder.name, f"game-{change}")
        os.mkdir(folder)
        with open(os.path.join(folder, "Torporline.ini"), "wb") as file:
            file.write(crlf(ini_path))
        report = subprocess.run([SIM], cwd=folder, capture_output=True, text=True, timeout=300, stdin=subprocess.DEVNULL)
        # Each moment's words, its lines in the report joined again: the page wraps them at its own width.
        told = [" ".join([match.group(2)] + re.findall(r"^ {18}(\S.*)$", match.group(3), re.MULTILINE))
                for match in re.finditer(r"^  (tired|very tired|first pass-out) +(.*)\n((?: {18}\S.*\n)*)",
                                         report.stdout, re.MULTILINE)]
        self.assertEqual(len(told), 3, report.stdout)
        self.assertIn("the median of 200 simulated sessions", report.stdout)
        first = self.wait_until(f"return tunerTimings.length > {change} && tunerTimings[{change}]", "its first figures")
        self.assertEqual(first["sessions"], 200)
        self.assertEqual(first["brief"], told)
        shown = self.js("return ['tired', 'veryTired', 'firstPassOut'].map((level) =>"
                        " document.querySelector(`td[data-set=A][data-level=${level}] .moment`).textContent)")
        self.assertTrue(all(text.startswith(("after ", "not within ", "never")) for text in shown), shown)
        # Each row with its own level's spread, in minutes of play: eight sessions in ten between the two.
        # The last figures of the refining are always drawn: the rows then show those.
        preview, spreads = self.wait_until("""
            const A = tunerState.sets.A;
            if (A.shown !== 2000 || tunerState.changedAt.A !== undefined) return null;
            return [A.result.preview, ['tired', 'veryTired', 'firstPassOut'].map((level) =>
              document.querySelector(`td[data-set=A][data-level=${level}] .spread`).textContent)];""",
                                          "the refined figures")
        figures = preview["runs"][0]["figures"]
        for text, (level, spread) in zip(spreads, [("tired", figures["reached"]["tired"]["playHours"]),
                                                   ("veryTired", figures["reached"]["veryTired"]["playHours"]),
                                                   ("firstPassOut", figures["firstPassOutHours"])]):
            with self.subTest(level=level):
                low, high = round(spread["p10"] * 60), round(spread["p90"] * 60)
                self.assertEqual(text, f"8 sessions in 10: {low} minutes of play" if low == high else
                                 f"8 sessions in 10: {low} to {high} minutes of play")

    def test_moving_a_slider_gives_the_linux_tools_figures_for_the_saved_file(self):
        _, before, _, _ = self.wait_for_figures()
        slider = self.driver.find_element(By.ID, "slider-MINUTES_UNTIL_VERY_TIRED")
        slider.send_keys(Keys.ARROW_RIGHT * 12)  # 48 becomes 60, by the keyboard as a player may
        self.assertEqual(self.js("return document.getElementById('input-MINUTES_UNTIL_VERY_TIRED').value"), "60")
        _, after, file, _ = self.wait_for_figures()
        self.assertEqual(after["runs"][0]["settings"]["MINUTES_UNTIL_VERY_TIRED"], 60)
        # The set's new name on each chart's curves and legend, the charts kept as they were.
        named = self.wait_until("const plot = tunerCharts.blinks.plot; return plot.series[1].label.startsWith('Default, edited')"
                                " && [plot.series[1].label, document.querySelector('#chart-blinks .u-legend').textContent]",
                                "the edited set's name on the chart")
        self.assertEqual(named[0], "Default, edited: mean")
        self.assertIn("Default, edited: mean", named[1])
        self.assertNotEqual(after["runs"][0]["figures"]["reached"], before["runs"][0]["figures"]["reached"])
        self.assert_figures_are_the_tools(self.write("moved.ini", file.encode("ascii")))

    def test_a_step_of_a_focused_slider_is_drawn_with_the_key_from_figures_played_ahead(self):
        # Once the figures are refined, the values a step either side of the slider with the focus are played
        # ahead, and are the Linux tool's for the saved file; a step taken is drawn at once with them, and its
        # figures refine from there to the tool's own again, whichever way the step goes.
        slider = self.driver.find_element(By.ID, "slider-MINUTES_UNTIL_TIRED")
        refined = "return tunerState.sets.A.shown >= 2000 && tunerState.changedAt.A === undefined"
        for key, value in [(Keys.ARROW_RIGHT, 37), (Keys.ARROW_RIGHT, 38), (Keys.ARROW_LEFT, 37)]:
            with self.subTest(value=value):
                self.wait_until(refined, "refined figures")
                self.js("document.getElementById('slider-MINUTES_UNTIL_TIRED').focus()")
                self.wait_until("return tunerAhead.size === 2", "the figures played ahead")
                played = self.js(f"""return [...tunerAhead.values()].find((figures) =>
                    figures.settings.MINUTES_UNTIL_TIRED === {value})""")
                ini = self.write(f"ahead-{value}.ini", played["file"].encode("ascii"))
                self.assertEqual(comparable(played["preview"]), comparable(sim_preview(ini, 200)))
                slider.send_keys(key)
                drawn = self.js("return [tunerTimings.at(-1), tunerState.sets.A.values.MINUTES_UNTIL_TIRED]")
                self.assertEqual([drawn[0].get("ahead"), drawn[0]["brief"], drawn[1]], [True, played["brief"], value])
                self.wait_until(refined, "refined figures")
                self.assert_figures_are_the_tools(ini)

    def test_a_broken_file_shows_the_checks_findings_beside_its_fields(self):
        broken = (b"[TIMERS]\r\nMINUTES_UNTIL_TIRED=60\r\nMINUTES_UNTL_VERY_TIRED=40\r\nCORE_DRAIN_TIMER=abc\r\n"
                  b"[SETTINGS]\r\nENABLE_PASS_OUT=2\r\nTIRED_HEALTH_DRAIN=5\r\n")
        path = self.write("Torporline.ini", broken)
        expected = json.loads(sim("check", "--json", "--ini", path, check=False).stdout)["findings"]
        self.assertGreaterEqual(len(expected), 4)
        # Opened by the file picker.
        self.driver.find_element(By.ID, "file-input").send_keys(path)
        self.wait_until("return tunerState.sets.A.opened", "the opened file")
        self.wait_for_figures()
        shown = self.js("return [...document.querySelectorAll('.finding')].map((e) => e.textContent)")
        self.assertEqual(len(shown), len(expected), shown)
        for finding in expected:
            with self.subTest(kind=finding["kind"]):
                # In the check's own words: what is wrong, and the fix where it gives one.
                self.assertTrue(any(finding["message"] in text and finding.get("fix", "") in text for text in shown), shown)
        # Beside the field each one concerns: the misspelt key at the key it meant.
        beside = self.js("return document.getElementById('findings-MINUTES_UNTIL_VERY_TIRED').textContent")
        self.assertIn("MINUTES_UNTL_VERY_TIRED", beside)
        beside = self.js("return document.getElementById('findings-CORE_DRAIN_TIMER').textContent")
        self.assertIn("abc", beside)
        # The values shown are the plug-in's reading of the file.
        self.assertEqual(self.js("return document.getElementById('input-CORE_DRAIN_TIMER').value"), "0")
        self.assertEqual(self.js("return document.getElementById('input-MINUTES_UNTIL_TIRED').value"), "60")

    def test_an_opened_files_check_is_the_tools_own(self):
        # Findings of every shape (a suggestion, alternatives, notes, a section and keys in letters beyond
        # ASCII, in bytes that are no UTF-8 and in a control character, in a UTF-8 file), opened twice: the second answer is the
        # first one kept.
        odd = ("\ufeff[SETTING]\r\nCHANCE_TO_BLÏNK=50\r\n[TIRED_CORE_DRAIN]\r\nTIRED_DEA_DRAIN=5\r\nTIRED_😴=1\r\n"
               "[SETTINGS]\r\nENABLE_PASS_OUT=2\r\nCHANCE_TO_BLINK=50 ; more\r\n").encode() + b"CHANCE_\xe9\xff\x01=1\r\n"
        path = self.write("Torporline.ini", odd)
        expected = json.loads(sim("check", "--json", "--ini", path, check=False).stdout)
        self.assertTrue(any("alternatives" in finding for finding in expected["findings"]))
        self.assertTrue(any(finding["severity"] == "note" for finding in expected["findings"]))
        for time in ("first", "again"):
            with self.subTest(time=time):
                self.js("tunerState.sets.A.opened = null")
                self.driver.find_element(By.ID, "file-input").send_keys(path)
                self.wait_until("return tunerState.sets.A.opened", "the opened file")
                check = self.js("return tunerState.sets.A.opened.check")
                for part in ("settings", "problems", "notes", "findings"):
                    self.assertEqual(check[part], expected[part], part)

    def test_a_file_dropped_on_the_page_is_opened(self):
        self.js("""
            const file = new File([new Uint8Array(arguments[0])], 'Torporline.ini');
            const transfer = new DataTransfer();
            transfer.items.add(file);
            for (const kind of ['dragenter', 'dragover', 'drop'])
              document.body.dispatchEvent(new DragEvent(kind, { dataTransfer: transfer, bubbles: true }));""",
                list(b"[SETTINGS]\r\nCHANCE_TO_BLINK=70\r\nENABLE_HEAVY_BLINK=0\r\n"))
        self.wait_until("return tunerState.sets.A.opened", "the dropped file")
        self.assertEqual(self.js("return document.getElementById('input-CHANCE_TO_BLINK').value"), "70")
        self.assertFalse(self.js("return document.getElementById('input-ENABLE_HEAVY_BLINK').checked"))
        self.assertTrue(self.js("return document.getElementById('drop-overlay').hidden"))

    def test_saving_gives_the_expected_bytes(self):
        shipped = crlf(os.path.join(DIST, "Torporline.ini"))
        self.driver.find_element(By.ID, "save").click()
        self.assertEqual(self.downloaded(), shipped)
        # After edits, with no file opened: the shipped layout with the new values, which the tool
        # reads back and finds clean.
        number = self.driver.find_element(By.ID, "input-CHANCE_TO_BLINK")
        number.clear()
        number.send_keys("50", Keys.TAB)
        self.driver.find_element(By.CSS_SELECTOR, "#input-ARTHUR_OR_JOHN-john").click()
        self.wait_for_figures()
        self.driver.find_element(By.ID, "save").click()
        saved = self.downloaded()
        self.assertNotIn(b"Every value here is the built-in default", saved)
        expected_lines = [line for line in shipped.split(b"\r\n")[3:]]
        saved_lines = saved.split(b"\r\n")[3:]
        self.assertEqual(len(saved_lines), len(expected_lines))
        for got, want in zip(saved_lines, expected_lines):
            if want == b"CHANCE_TO_BLINK=35":
                want = b"CHANCE_TO_BLINK=50"
            elif want == b"ARTHUR_OR_JOHN=1":
                want = b"ARTHUR_OR_JOHN=0"
            self.assertEqual(got, want)
        self.assertEqual(saved.count(b"\n"), saved.count(b"\r\n"))
        path = self.write("saved.ini", saved)
        check = sim("check", "--json", "--ini", path, check=False)
        report = json.loads(check.stdout)
        self.assertEqual(report["findings"], [])
        self.assertEqual(check.returncode, 0)
        values = {entry["key"]: entry["value"] for entry in report["settings"]}
        self.assertEqual(values["CHANCE_TO_BLINK"], 50)
        self.assertIn(values["ARTHUR_OR_JOHN"], (0, False))
        # An opened copy of the shipped file comes back byte for byte.
        self.driver.find_element(By.ID, "file-input").send_keys(self.write("Torporline.ini", shipped))
        self.wait_until("return tunerState.sets.A.opened", "the opened file")
        self.driver.find_element(By.ID, "save").click()
        self.assertEqual(self.downloaded(), shipped)

    def test_saving_keeps_the_players_own_file(self):
        # LF line ends, comments of the player's own (one with a byte above 0x7F, as ANSI has it), text
        # after a number, the keys in another order and some of them missing.
        mine = (b"; my Torporline, caf\xe9 edition\n\n[SETTINGS]\nCHANCE_TO_BLINK=20 ; lower blinks\n"
                b"ENABLE_PASS_OUT=1\n\n[TIMERS]\n; later\nMINUTES_UNTIL_PASS_OUT=150\nMINUTES_UNTIL_TIRED=60\n")
        self.driver.find_element(By.ID, "file-input").send_keys(self.write("Torporline.ini", mine))
        self.wait_until("return tunerState.sets.A.opened", "the opened file")
        self.wait_for_figures()
        number = self.driver.find_element(By.ID, "input-MINUTES_UNTIL_TIRED")
        number.clear()
        number.send_keys("45", Keys.TAB)
        self.driver.find_element(By.ID, "save").click()
        saved = self.downloaded()
        self.assertEqual(saved, mine.replace(b"MINUTES_UNTIL_TIRED=60", b"MINUTES_UNTIL_TIRED=45"))
        report = json.loads(sim("check", "--json", "--ini", self.write("saved.ini", saved), check=False).stdout)
        values = {entry["key"]: entry["value"] for entry in report["settings"]}
        self.assertEqual((values["MINUTES_UNTIL_TIRED"], values["CHANCE_TO_BLINK"]), (45, 20))
        self.assertIn("1 value changed and every other line of your file as it was",
                      self.js("return document.getElementById('file-box').textContent"))
        # Saved again after another change: the player's file still, with both values changed.
        number = self.driver.find_element(By.ID, "input-CHANCE_TO_BLINK")
        number.send_keys(Keys.CONTROL, "a")
        number.send_keys("25", Keys.TAB)
        self.driver.find_element(By.ID, "save").click()
        self.assertEqual(self.downloaded(), mine.replace(b"MINUTES_UNTIL_TIRED=60", b"MINUTES_UNTIL_TIRED=45")
                         .replace(b"CHANCE_TO_BLINK=20 ", b"CHANCE_TO_BLINK=25 "))
        self.assertIn("2 values changed and every other line of your file as it was",
                      self.js("return document.getElementById('file-box').textContent"))

    def test_undo_redo_and_reset_by_the_keyboard(self):
        number = self.driver.find_element(By.ID, "input-MINUTES_UNTIL_PASS_OUT")
        number.clear()
        number.send_keys("120", Keys.TAB)
        self.driver.find_element(By.ID, "input-ENABLE_PASS_OUT").send_keys(Keys.SPACE)
        value = "return [document.getElementById('input-MINUTES_UNTIL_PASS_OUT').value," \
                " document.getElementById('input-ENABLE_PASS_OUT').checked]"
        self.assertEqual(self.js(value), ["120", False])
        body = self.driver.find_element(By.TAG_NAME, "body")
        body.send_keys(Keys.CONTROL, "z")
        self.assertEqual(self.js(value), ["120", True])
        body.send_keys(Keys.CONTROL, "z")
        self.assertEqual(self.js(value), ["96", True])
        body.send_keys(Keys.CONTROL, "y")
        self.assertEqual(self.js(value), ["120", True])
        # Redo by Ctrl+Shift+Z too, as other programs have it.
        body.send_keys(Keys.CONTROL, Keys.SHIFT, "z")
        self.assertEqual(self.js(value), ["120", False])
        body.send_keys(Keys.CONTROL, "z")
        self.assertEqual(self.js(value), ["120", True])
        self.driver.find_element(By.ID, "reset").click()
        self.assertEqual(self.js(value), ["96", True])
        _, preview, _, _ = self.wait_for_figures()
        self.assertEqual(preview["runs"][0]["settings"]["MINUTES_UNTIL_PASS_OUT"], 96)

    def test_a_second_set_is_drawn_beside_the_first_with_its_name(self):
        self.driver.find_element(By.CSS_SELECTOR, "#compare option[value='preset:1']").click()
        self.wait_for_figures("B")
        self.wait_until("return tunerCharts.blinks && tunerCharts.blinks.plot.series.some((s) => s.label.startsWith('Gentle'))",
                        "the second set's curve")
        legend = self.js("return document.querySelector('#chart-blinks .u-legend').textContent")
        self.assertIn("Gentle", legend)
        self.assertIn("Default", legend)
        heading = self.js("return document.querySelector('#moments tr').textContent")
        self.assertIn("Gentle", heading)

    def steady_screenshot(self, path):
        """A screenshot and the figures drawn in it: taken again if more sessions came in meanwhile."""
        for _ in range(20):
            before = self.wait_for_figures()
            self.driver.save_screenshot(path)
            after = self.wait_for_figures()
            if before[0] == after[0]:
                return after[1]["runs"][0]
        self.fail("the figures never stood still for a screenshot")

    def test_screenshot_is_not_blank_and_curves_lie_where_the_figures_put_them(self):
        full = os.path.join(self.folder.name, "page.png")
        self.steady_screenshot(full)
        with Image.open(full) as image:
            self.assertEqual(image.size, (1280, 720))
            colors = image.convert("RGB").getcolors(1 << 20)
            self.assertGreater(len(colors), 50, "the page looks blank")

        # Each curve's points, from the figures, against the chart's own plotting area and scales.
        curves = {
            "blinks": ("Default: mean", lambda run: [(i + 0.5, s["mean"])
                                                     for i, s in enumerate(run["heavyBlinksByHour"])]),
            "cores": ("Dead Eye: Default", lambda run: [((m["minute"] + 0.5) / 60, m["coreSum"][2] / m["steps"])
                                                        for m in run["byMinuteOfPlay"] if m["steps"] > 0][::4]),
        }
        for chart, (series, points_of) in curves.items():
            with self.subTest(chart=chart):
                self.js("document.getElementById(arguments[0]).scrollIntoView({block: 'center'})", f"chart-{chart}")
                shot = os.path.join(self.folder.name, f"{chart}.png")
                run = self.steady_screenshot(shot)
                box = self.js("""
                    const plot = tunerCharts[arguments[0]].plot, r = plot.over.getBoundingClientRect();
                    const line = plot.series.find((s) => s.label === arguments[1]);
                    return {left: r.left, top: r.top, width: r.width, height: r.height,
                            x: [plot.scales.x.min, plot.scales.x.max], y: [plot.scales.y.min, plot.scales.y.max],
                            color: line && line.stroke()};""", chart, series)
                self.assertIsNotNone(box["color"], f"no curve {series}")
                want = tuple(int(box["color"][i:i + 2], 16) for i in (1, 3, 5))
                points = [(x, y) for x, y in points_of(run) if box["x"][0] <= x <= box["x"][1]]
                self.assertGreater(len(points), 5)
                with Image.open(shot) as image:
                    pixels = image.convert("RGB")
                    for x, y in points:
                        px = box["left"] + (x - box["x"][0]) / (box["x"][1] - box["x"][0]) * box["width"]
                        py = box["top"] + box["height"] - (y - box["y"][0]) / (box["y"][1] - box["y"][0]) * box["height"]
                        near = [pixels.getpixel((int(px) + dx, int(py) + dy)) for dx in range(-2, 3) for dy in range(-2, 3)
                                if 0 <= int(px) + dx < pixels.width and 0 <= int(py) + dy < pixels.height]
                        self.assertTrue(any(sum(abs(a - b) for a, b in zip(pixel, want)) < 60 for pixel in near),
                                        f"{series} at ({x:.2f}, {y:.2f}) should show near pixel ({px:.0f}, {py:.0f})")


    def test_the_cores_row_and_the_blinks_band_are_the_figures(self):
        # The Hardcore preset, whose drains while very tired are not those while tired.
        self.driver.find_element(By.CSS_SELECTOR, "#preset option[value='2']").click()
        # The refined figures, the last of which are always drawn, and what the page shows of them.
        run, text, band = self.wait_until("""
            const A = tunerState.sets.A;
            if (A.label !== 'Hardcore' || A.shown !== 2000 || tunerState.changedAt.A !== undefined) return null;
            const plot = tunerCharts.blinks.plot;
            return [A.result.preview.runs[0],
                    document.querySelector('td[data-set=A][data-level=cores] .moment').textContent,
                    plot.bands.map((b) => b.series.map((s) => plot.data[s].map((y) => y)))];""",
                                          "the refined Hardcore figures")
        points = run["figures"]["corePointsPerHour"]
        for level, words in [("tired", text[:text.rfind("very tired")]), ("veryTired", text[text.rfind("very tired"):])]:
            with self.subTest(level=level):
                shown = [int(re.search(rf"{name} ([\d,]+)", words).group(1).replace(",", ""))
                         for name in ("health", "stamina", "Dead Eye")]
                # Rounded as the page rounds, half away from zero.
                self.assertEqual(shown, [int(points[level][core]["mean"] + 0.5) for core in ("health", "stamina", "deadEye")],
                                 text)
        self.assertNotEqual(points["tired"], points["veryTired"])
        # The blinks chart's band: from the first session in ten with fewer blinks to the first with more.
        self.assertEqual(len(band), 1)
        upper, lower = band[0]
        hours = run["heavyBlinksByHour"]
        self.assertEqual(upper, [hour.get("p90", 0) for hour in hours])
        self.assertEqual(lower, [hour.get("p10", 0) for hour in hours])
        self.assertTrue(any(high > low for high, low in zip(upper, lower)), "a band of no width")

    # ---- any window ----

    def set_width(self, width, height):
        # Below 500 px headless Chromium's window cannot go: the DevTools protocol emulates a phone's.
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 500})
        # The charts follow their places' widths on the next frames.
        self.js("return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))")

    LAYOUT = """
        const visible = (e) => { for (; e; e = e.parentElement) {
            if (e.classList && e.classList.contains('visually-hidden')) return false;
            const style = getComputedStyle(e);
            if (style.display === 'none' || style.visibility === 'hidden') return false; } return true; };
        const boxes = [];
        const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
        for (let node; (node = walker.nextNode());) {
          if (!node.textContent.trim() || !visible(node.parentElement)) continue;
          if (node.parentElement.closest('select, script, style')) continue;
          const range = document.createRange();
          range.selectNodeContents(node);
          for (const r of range.getClientRects()) if (r.width > 0 && r.height > 0)
            boxes.push({text: node.textContent.trim().slice(0, 40), left: r.left, top: r.top, right: r.right,
                        bottom: r.bottom, size: parseFloat(getComputedStyle(node.parentElement).fontSize),
                        chart: !!node.parentElement.closest('.chart')});
        }
        const overlaps = [];
        for (let i = 0; i < boxes.length; ++i) for (let j = i + 1; j < boxes.length; ++j) {
          const a = boxes[i], b = boxes[j];
          if (Math.min(a.right, b.right) - Math.max(a.left, b.left) > 1 &&
              Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 1) overlaps.push([a.text, b.text]);
        }
        const outside = [];
        for (const chart of document.querySelectorAll('.chart')) {
          const c = chart.getBoundingClientRect();
          for (const e of chart.querySelectorAll('h2, .note, canvas, .u-legend')) {
            const r = e.getBoundingClientRect();
            if (r.left < c.left - 0.5 || r.right > c.right + 0.5 || r.top < c.top - 0.5 || r.bottom > c.bottom + 0.5)
              outside.push(`${chart.id} ${e.tagName}.${e.className}`);
          }
        }
        const axisFonts = Object.values(tunerCharts).flatMap((c) => c.plot.axes.flatMap((a) => [a.font[2], a.labelFont[2]]));
        const settings = document.getElementById('settings').getBoundingClientRect();
        const figures = document.getElementById('figures').getBoundingClientRect();
        return {overlaps: overlaps.slice(0, 10), outside, axisFonts,
                wide: document.documentElement.scrollWidth - window.innerWidth, innerWidth: window.innerWidth,
                smallChartText: boxes.filter((b) => b.chart && b.size < 12).map((b) => b.text).slice(0, 10),
                settings: [settings.top, settings.bottom], figures: [figures.top, figures.bottom],
                moments: document.getElementById('moments').getBoundingClientRect().bottom,
                firstField: document.getElementById('field-MINUTES_UNTIL_TIRED').getBoundingClientRect().bottom,
                chartLefts: [...document.querySelectorAll('.chart')].map((c) => Math.round(c.getBoundingClientRect().left))};
    """

    def test_every_width_from_a_phone_to_a_wide_screen(self):
        self.driver.find_element(By.CSS_SELECTOR, "#compare option[value='preset:2']").click()
        self.wait_for_figures("B")
        for width, height in [(360, 740), (800, 600), (1280, 720), (2560, 1440)]:
            with self.subTest(width=width):
                self.set_width(width, height)
                self.wait_until("return Object.keys(tunerCharts).length === 5", "the five charts")
                layout = self.js(self.LAYOUT)
                self.assertEqual(layout["overlaps"], [], "text boxes on one another")
                # A phone's browser widens its viewport to a page wider than its screen.
                self.assertEqual(layout["innerWidth"], width, "the page is wider than the window")
                self.assertLessEqual(layout["wide"], 0, "the page is wider than the window")
                self.assertEqual(layout["outside"], [], "chart parts outside their chart")
                self.assertEqual(layout["smallChartText"], [])
                self.assertTrue(layout["axisFonts"] and min(layout["axisFonts"]) >= 12, layout["axisFonts"])
                if width < 760:
                    # The settings above the figures, one chart a row.
                    self.assertLessEqual(layout["settings"][1], layout["figures"][0] + 1)
                    self.assertEqual(len(set(layout["chartLefts"])), 1, layout["chartLefts"])
                if (width, height) == (1280, 720):
                    # The first setting and the whole answer without scrolling.
                    self.assertLessEqual(layout["firstField"], height)
                    self.assertLessEqual(layout["moments"], height)

    def test_the_page_speaks_the_players_words(self):
        self.driver.find_element(By.CSS_SELECTOR, "#compare option[value='copy']").click()
        self.wait_for_figures("B")
        self.wait_until("return Object.keys(tunerCharts).length === 5", "the five charts")
        # Everything the page says, its tables for assistive technology and its titles too.
        text = self.js("const body = document.body.cloneNode(true);"
                       " for (const e of body.querySelectorAll('script, style')) e.remove();"
                       " return body.textContent + [...document.querySelectorAll('[title], [aria-label]')]"
                       ".map((e) => (e.title || '') + ' ' + (e.getAttribute('aria-label') || '')).join(' ')")
        for words in ["p10", "p90", "minute step", "the player being free", "script held", "no minute counts",
                      "none in 0.0%", "--sleep-every", "--start", "refining", "computing"]:
            with self.subTest(words=words):
                at = text.find(words)
                self.assertEqual(at, -1, f"{words!r} on the page: ...{text[max(at - 80, 0):at + 80]}...")

    def test_charts_read_out_under_the_pointer_and_show_the_whole_session_at_a_click(self):
        run = self.wait_until("const A = tunerState.sets.A; return A.shown === 2000 && tunerState.changedAt.A === undefined"
                              " && A.result.preview.runs[0]", "the refined figures")
        self.js("document.getElementById('chart-blinks').scrollIntoView({block: 'center'})")
        over = self.js("const r = tunerCharts.blinks.plot.over.getBoundingClientRect(), s = tunerCharts.blinks.plot.scales.x;"
                       " return [r.left, r.top, r.width, r.height, s.min, s.max]")
        left, top, width, height, low, high = over
        # The pointer over the third hour: the legend reads out that hour's mean.
        x = left + (2.5 - low) / (high - low) * width
        self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": top + height / 2})
        readout = self.wait_until("""const rows = [...document.querySelectorAll('#chart-blinks .u-legend .u-series')];
            const row = rows.find((r) => r.textContent.startsWith('Default: mean'));
            const value = row && row.querySelector('.u-value').textContent;
            return value && value !== '–' && [rows[0].querySelector('.u-value').textContent, value];""", "a readout")
        mean = run["heavyBlinksByHour"][2]["mean"]
        self.assertEqual(readout, ["hour 3 of play, 2:00 to 3:00", f"{mean:,.1f}".rstrip("0").rstrip(".")])
        # The time axes end where the figures stop changing; the whole session is one click away, and back.
        ends = "return ['blinks', 'cores', 'first-pass-out'].map((id) => tunerCharts[id].plot.scales.x.max)"
        self.assertTrue(all(end < 8 for end in self.js(ends)[1:]), self.js(ends))
        self.driver.find_element(By.ID, "whole-session").click()
        self.assertEqual(self.js(ends), [8, 8, 8])
        self.assertEqual(self.js("return document.getElementById('whole-session').getAttribute('aria-pressed')"), "true")
        self.driver.find_element(By.ID, "whole-session").click()
        self.assertTrue(all(end < 8 for end in self.js(ends)[1:]))
        # The cores on 0 to 100.
        self.assertEqual(self.js("const s = tunerCharts.cores.plot.scales.y; return [s.min, s.max]"), [0, 100])

    # ---- numbers as typed ----

    def test_typed_numbers_show_what_the_plug_in_reads(self):
        # text typed, the value applied (None: not applied, the last one kept), words beside the field
        cases = [("1e9", None, "Not a whole number: not applied. The plug-in would read it as 1."),
                 ("1.5", None, "Not a whole number: not applied. The plug-in would read it as 1."),
                 ("0x10", None, "Not a whole number: not applied. The plug-in would read it as 16."),
                 ("", None, "Empty: not applied. In the file, the plug-in would use the default, 36."),
                 ("2147483648", -2147483648, "The plug-in reads this as -2147483648"),
                 ("4294967337", 41, "The plug-in reads this as 41"),
                 ("-2147483648", -2147483648, None),
                 ("+40", 40, None),
                 ("2147483647", 2147483647, None),
                 # The plug-in reads only the first 29 characters of a value.
                 ("0" * 27 + "4567", 45, "The plug-in reads this as 45"),
                 ("0" * 28 + "1", 1, None)]
        field = self.driver.find_element(By.ID, "input-MINUTES_UNTIL_TIRED")
        for text, applied, words in cases:
            with self.subTest(text=text):
                before = self.js("return tunerState.sets.A.values.MINUTES_UNTIL_TIRED")
                field.send_keys(Keys.CONTROL, "a")
                field.send_keys(Keys.DELETE)
                field.send_keys(text)
                shown = self.js("""const f = document.getElementById('input-MINUTES_UNTIL_TIRED');
                    const note = document.getElementById('typed-MINUTES_UNTIL_TIRED');
                    return {value: f.value, marked: f.classList.contains('invalid') && f.getAttribute('aria-invalid') === 'true',
                            note: note.hidden ? null : note.textContent, fits: f.scrollWidth <= f.clientWidth,
                            applied: tunerState.sets.A.values.MINUTES_UNTIL_TIRED}""")
                self.assertEqual(shown["value"], text)
                if len(text) <= 11:  # a 32-bit number and its sign
                    self.assertTrue(shown["fits"], "the field cuts the text off")
                self.assertEqual(shown["applied"], before if applied is None else applied)
                if applied is not None:
                    # What the plug-in's own reader (the tool's) makes of the same text in a file.
                    path = self.write("typed.ini", f"[TIMERS]\r\nMINUTES_UNTIL_TIRED={text}\r\n".encode())
                    read = json.loads(sim("check", "--json", "--ini", path, check=False).stdout)["settings"]
                    self.assertEqual([s["value"] for s in read if s["key"] == "MINUTES_UNTIL_TIRED"], [applied])
                self.assertEqual(shown["marked"], applied is None)
                if words is None:
                    self.assertIsNone(shown["note"])
                else:
                    self.assertTrue(shown["note"] and shown["note"].startswith(words), shown["note"])
        # The plug-in's reading is what the page evaluates and saves.
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys("2147483648", Keys.TAB)
        _, preview, file, _ = self.wait_for_figures()
        self.assertEqual(preview["runs"][0]["settings"]["MINUTES_UNTIL_TIRED"], -2147483648)
        self.assertIn("MINUTES_UNTIL_TIRED=-2147483648", file)

    # ---- nothing lost, nothing mislabelled ----

    def leaving_asks(self):
        return self.js("const e = new Event('beforeunload', {cancelable: true}); window.dispatchEvent(e);"
                       " return e.defaultPrevented")

    def test_edits_survive_a_reload_and_leaving_with_unsaved_edits_asks(self):
        self.assertFalse(self.leaving_asks())
        number = self.driver.find_element(By.ID, "input-CHANCE_TO_BLINK")
        number.send_keys(Keys.CONTROL, "a")
        number.send_keys("61", Keys.TAB)
        self.driver.find_element(By.ID, "input-ENABLE_PASS_OUT").send_keys(Keys.SPACE)
        self.assertTrue(self.leaving_asks())
        self.js("window.onbeforeunload = null; tunerState.sets.A.savedValues = tunerState.sets.A.values;")  # no dialog
        # The address is cleared, so that only the browser's storage can bring the values back.
        self.open_page()
        value = "return [document.getElementById('input-CHANCE_TO_BLINK').value," \
                " document.getElementById('input-ENABLE_PASS_OUT').checked, tunerState.sets.A.values.CHANCE_TO_BLINK]"
        self.assertEqual(self.js(value), ["61", False, 61])
        # Saved, they no longer ask.
        number = self.driver.find_element(By.ID, "input-CHANCE_TO_BLINK")
        number.send_keys(Keys.CONTROL, "a")
        number.send_keys("62", Keys.TAB)
        self.assertTrue(self.leaving_asks())
        self.driver.find_element(By.ID, "save").click()
        self.assertIn(b"CHANCE_TO_BLINK=62", self.downloaded())
        self.assertFalse(self.leaving_asks())

    def test_a_file_that_is_not_a_settings_file_is_refused_and_the_values_kept(self):
        image = os.path.join(self.folder.name, "pic.png")
        Image.new("RGB", (8, 8), (200, 30, 30)).save(image)
        cases = [("pic.png", open(image, "rb").read(), "it is a PNG image"),
                 ("data.bin", bytes(range(256)) * 4, "it is not text")]
        number = self.driver.find_element(By.ID, "input-CHANCE_TO_BLINK")
        number.send_keys(Keys.CONTROL, "a")
        number.send_keys("70", Keys.TAB)
        self.wait_for_figures()
        for name, data, why in cases:
            with self.subTest(file=name):
                self.driver.find_element(By.ID, "file-input").send_keys(self.write(name, data))
                box = self.wait_until("const t = document.getElementById('file-box').textContent;"
                                      f" return (t.includes('{name} is not') || tunerState.sets.A.opened) && t",
                                      "the refusal")
                self.assertIn(f"{name} is not a settings file ({why})", box)
                self.assertEqual(self.js("return [tunerState.sets.A.values.CHANCE_TO_BLINK, tunerState.sets.A.label,"
                                         " document.getElementById('input-CHANCE_TO_BLINK').value]"), [70, "Default", "70"])

    def test_the_file_box_speaks_of_the_file_it_shows(self):
        broken = b"[SETTINGS]\r\nENABLE_PASS_OUT=2\r\nTIRED_HEALTH_DRAIN=5\r\nNOT_A_KEY=1\r\n"
        self.driver.find_element(By.ID, "file-input").send_keys(self.write("Torporline.ini", broken))
        self.wait_until("return tunerState.sets.A.opened", "the opened file")
        def said(findings):  # problems and notes counted apart: a harmless note is not a problem
            problems = sum(f["severity"] == "problem" for f in findings)
            notes = len(findings) - problems
            parts = [f"{n} {word}{'s' if n > 1 else ''}" for n, word in [(problems, "problem"), (notes, "note")] if n]
            return f"the check has {' and '.join(parts)} on it" if findings else "the check finds nothing wrong in it."

        opened = json.loads(sim("check", "--json", "--ini", self.write("opened.ini", broken), check=False).stdout)["findings"]
        box = self.wait_until("return document.getElementById('file-box').textContent", "the file box")
        self.assertIn(f"Torporline.ini as opened: {said(opened)}", box)
        self.driver.find_element(By.ID, "save").click()
        saved = self.downloaded()
        findings = json.loads(sim("check", "--json", "--ini", self.write("saved.ini", saved), check=False).stdout)["findings"]
        box = self.js("return document.getElementById('file-box').textContent")
        self.assertIn(f"Torporline.ini as saved: {said(findings)}", box)
        self.assertEqual(self.js("return document.querySelectorAll('.finding').length"), len(findings))

    def test_a_copy_of_now_is_named_for_what_it_holds(self):
        number = self.driver.find_element(By.ID, "input-CHANCE_TO_BLINK")
        number.send_keys(Keys.CONTROL, "a")
        number.send_keys("80", Keys.TAB)
        self.driver.find_element(By.CSS_SELECTOR, "#compare option[value='copy']").click()
        _, preview, _, _ = self.wait_for_figures("B")
        self.assertEqual(preview["runs"][0]["settings"]["CHANCE_TO_BLINK"], 80)
        self.assertRegex(self.js("return tunerState.sets.B.label"), r"^Default, edited, as at \d\d:\d\d:\d\d$")

    # ---- findings at any scale ----

    def test_a_file_of_many_findings_opens_with_its_list_shortened(self):
        lines = b"".join(b"UNKNOWN_KEY_%05d=1\r\n" % i for i in range(49000))  # 1,029,012 bytes: near 1 MiB, the most the page opens
        self.driver.find_element(By.ID, "file-input").send_keys(self.write("many.ini", b"[SETTINGS]\r\n" + lines))
        self.wait_until("return tunerState.sets.A.opened", "the opened file")
        self.wait_for_figures()
        count = len(self.js("return tunerState.sets.A.opened.check.findings"))
        self.assertGreater(count, 5)
        box = self.js("return [document.querySelectorAll('#file-box .finding').length,"
                      " document.querySelector('#file-box [data-more]').textContent]")
        self.assertEqual(box, [5, f"and {count - 5:,} more"])
        # Each press shows two hundred more.
        self.driver.find_element(By.CSS_SELECTOR, "#file-box [data-more]").click()
        box = self.js("return [document.querySelectorAll('#file-box .finding').length,"
                      " document.querySelector('#file-box [data-more]').textContent]")
        self.assertEqual(box, [205, f"and {count - 205:,} more"])

    # ---- accessible ----

    def axe(self):
        with open(AXE, encoding="utf-8") as file:
            self.js(file.read())
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document).then((r) => done(r.violations.map((v) =>
              `${v.id}: ${v.help}: ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`)),
              (e) => done([String(e)]));""")

    def test_axe_finds_nothing_and_every_control_is_named_with_its_setting(self):
        self.driver.set_script_timeout(WAIT_SECONDS)
        self.driver.find_element(By.CSS_SELECTOR, "#compare option[value='preset:1']").click()
        self.wait_for_figures("B")
        for width, height in [(1280, 720), (360, 740)]:
            with self.subTest(width=width):
                self.set_width(width, height)
                self.assertEqual(self.axe(), [])
        for key in KEYS:
            with self.subTest(key=key):
                for control in self.driver.find_elements(By.CSS_SELECTOR, f"[data-key={key}]"):
                    if control.get_attribute("type") == "radio":
                        control = control.find_element(By.XPATH, "ancestor::*[@role='radiogroup']")
                    self.assertIn(key, control.accessible_name)
        # Each chart with its figures as a table under its title.
        self.wait_until("return [...document.querySelectorAll('.chart .visually-hidden table')].every((t) => t.rows.length > 2)",
                        "the charts' tables")
        tables = self.js("return [...document.querySelectorAll('.chart')].map((c) => [c.querySelector('h2').textContent,"
                         " c.querySelector('.visually-hidden table caption').textContent,"
                         " c.querySelectorAll('.visually-hidden table tr').length])")
        for title, caption, rows in tables:
            with self.subTest(chart=title):
                self.assertEqual(caption, title)
                self.assertGreater(rows, 2)

    # ---- shareable ----

    def test_the_address_holds_the_settings_and_opens_them(self):
        number = self.driver.find_element(By.ID, "input-MINUTES_UNTIL_TIRED")
        number.send_keys(Keys.CONTROL, "a")
        number.send_keys("50", Keys.TAB)
        self.driver.find_element(By.ID, "input-ENABLE_PASS_OUT").send_keys(Keys.SPACE)
        # Written once the values rest a moment (after the first change alone, on a slow machine).
        self.wait_until("return location.hash === '#MINUTES_UNTIL_TIRED=50&ENABLE_PASS_OUT=0'",
                        "the address #MINUTES_UNTIL_TIRED=50&ENABLE_PASS_OUT=0")
        self.driver.find_element(By.ID, "copy-link").click()
        self.wait_until("return document.getElementById('file-box').textContent.includes('link')", "the link's words")
        # Opened afresh, in a browser with nothing stored: the address alone gives the values, the rest the defaults.
        self.driver.quit()
        self.driver = start_browser(self.downloads)
        self.open_page("#MINUTES_UNTIL_TIRED=50&ENABLE_PASS_OUT=0&CHANCE_TO_BLINK=1.5&NOT_A_KEY=3")
        _, preview, _, _ = self.wait_for_figures()
        settings = preview["runs"][0]["settings"]
        self.assertEqual([settings["MINUTES_UNTIL_TIRED"], settings["ENABLE_PASS_OUT"], settings["CHANCE_TO_BLINK"]],
                         [50, False, 35])
        self.assertEqual(self.js("return document.getElementById('input-MINUTES_UNTIL_TIRED').value"), "50")

    # ---- the page's logic ----

    def test_undo_history_and_saving_and_reset_keep_their_word(self):
        def type_into(key, text):
            number = self.driver.find_element(By.ID, f"input-{key}")
            number.send_keys(Keys.CONTROL, "a")
            number.send_keys(text, Keys.TAB)

        # A new change after an undo drops what could have been redone.
        type_into("CHANCE_TO_BLINK", "40")
        type_into("CHANCE_TO_BLINK", "45")
        self.driver.find_element(By.ID, "undo").click()
        type_into("CHANCE_TO_BLINK", "50")
        self.assertTrue(self.js("return document.getElementById('redo').disabled"))
        self.driver.find_element(By.TAG_NAME, "body").send_keys(Keys.CONTROL, "y")
        self.assertEqual(self.js("return tunerState.sets.A.values.CHANCE_TO_BLINK"), 50)
        self.driver.find_element(By.ID, "undo").click()
        self.assertEqual(self.js("return tunerState.sets.A.values.CHANCE_TO_BLINK"), 40)

        # Save pressed while the figures of a change are still being worked out saves that change.
        self.wait_for_figures()
        self.js("""const f = document.getElementById('input-CHANCE_TO_BLINK');
                   f.value = '77'; f.dispatchEvent(new Event('input', {bubbles: true}));
                   document.getElementById('save').click();""")
        self.assertIn(b"CHANCE_TO_BLINK=77\r\n", self.downloaded())

        # Reset with every value at its default already: nothing to work out, and the status says what is shown.
        self.driver.find_element(By.ID, "reset").click()
        self.wait_for_figures()
        history = self.js("return tunerState.history.length")
        self.driver.find_element(By.ID, "reset").click()
        self.assertEqual(self.js("return tunerState.history.length"), history)
        self.assertIn("at its default already", self.js("return document.getElementById('file-box').textContent"))
        status = self.wait_until("const t = document.getElementById('status').textContent;"
                                 " return !t.includes('working') && t", "a status at rest")
        self.assertRegex(status, r"^Default: figures from [\d,]+ simulated sessions of 8 hours")

if __name__ == "__main__":
    unittest.main(verbosity=2)
