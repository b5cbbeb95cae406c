#!/usr/bin/python3
# The tuner page as a player meets it away from the desk: the answer in view
# on a phone while a slider is dragged by touch, their own file kept for Save
# across a reload and a reopen, each line the plug-in no longer reads shown on
# its field, a share that opens on another machine's copy of the page, the
# charts' moments and readout by keyboard, the dark theme, and a store that
# the page checks as it checks typed numbers. The browser, the oracle and the
# helpers are page_test.py's.
#
#   page_player_test.py PAGE TORPORLINE_SIM DIST [unittest arguments]
import json
import os
import re
import shutil
import tempfile
import time
import unittest
import urllib.parse

from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import page_test
from page_test import KEYS, WAIT_SECONDS, sim, start_browser

STORE_KEY = "torporline-tuner:set-a"

# A player's own file: their comments, their order, fewer lines than the shipped one.
PLAYERS_FILE = (b"; my settings, for long rides\r\n[SETTINGS]\r\nCHANCE_TO_BLINK=35 ; fewer please\r\n"
                b"ENABLE_PASS_OUT=1\r\n\r\n[TIMERS]\r\n; slower\r\nMINUTES_UNTIL_TIRED=50\r\nMINUTES_UNTIL_VERY_TIRED=70\r\n")


class PlayerTest(unittest.TestCase):
    # The same browser, waits and reads as the page's other tests, without running those tests again here.
    setUp = page_test.PageTest.setUp
    tearDown = page_test.PageTest.tearDown
    js = page_test.PageTest.js
    wait_until = page_test.PageTest.wait_until
    READY = page_test.PageTest.READY
    open_page = page_test.PageTest.open_page
    wait_for_figures = page_test.PageTest.wait_for_figures
    write = page_test.PageTest.write
    downloaded = page_test.PageTest.downloaded
    set_width = page_test.PageTest.set_width
    axe = page_test.PageTest.axe

    def open_file(self, name, data):
        self.driver.find_element(By.ID, "file-input").send_keys(self.write(name, data))
        self.wait_until(f"return tunerState.sets.A.opened && tunerState.sets.A.opened.name === {json.dumps(name)}"
                        " && tunerState.sets.A.result && tunerState.sets.A.shown >= 200", f"{name} opened")

    def type_into(self, key, text):
        number = self.driver.find_element(By.ID, f"input-{key}")
        number.send_keys(Keys.CONTROL, "a")
        number.send_keys(text, Keys.TAB)

    def let_go(self):
        """The page left with no question: what it keeps is written as it goes (pagehide)."""
        self.js("tunerState.sets.A.savedValues = tunerState.sets.A.values")

    def values(self):
        return self.js("return tunerState.sets.A.values")

    def box(self):
        return self.js("return document.getElementById('file-box').textContent")

    # ---- the answer in view ----

    ANSWER = """const r = document.getElementById('answer').getBoundingClientRect();
        const lead = document.querySelector('header .lead').getBoundingClientRect();
        return {top: r.top, bottom: r.bottom, leadBottom: lead.bottom, height: innerHeight, width: innerWidth,
                text: document.getElementById('answer-text').textContent,
                moved: document.getElementById('answer-moved').hidden ? null
                       : document.getElementById('answer-moved').textContent};"""

    def test_the_answer_stays_in_view_on_a_phone_through_a_touch_drag(self):
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.set_width(360, 740)
        self.open_page()
        first = self.js(self.ANSWER)
        self.assertEqual(first["width"], 360)
        # The first screen says what the page is for and gives the answer, all three moments.
        self.assertLessEqual(first["leadBottom"], 740)
        self.assertGreaterEqual(first["top"], 0)
        self.assertLessEqual(first["bottom"], 740)
        for moment in ["tired after", "very tired after", "first pass-out after", "in-game hours"]:
            self.assertIn(moment, first["text"])
        self.assertIsNone(first["moved"])
        # A finger drags the pass-out slider, far down the settings.
        self.js("document.getElementById('slider-MINUTES_UNTIL_PASS_OUT').scrollIntoView({block: 'end'})")
        box = self.js("const s = document.getElementById('slider-MINUTES_UNTIL_PASS_OUT'), r = s.getBoundingClientRect();"
                      " return {left: r.left, top: r.top, width: r.width, height: r.height, min: +s.min, max: +s.max,"
                      " value: +s.value, thumb: parseFloat(getComputedStyle(document.documentElement)"
                      ".getPropertyValue('--thumb'))}")
        self.assertGreaterEqual(box["width"], 200, "a slider narrower than a finger can set")
        self.assertGreaterEqual(box["height"], 44, "a touch row below 44 px")
        x = box["left"] + box["thumb"] / 2 + (box["value"] - box["min"]) / (box["max"] - box["min"]) * (
            box["width"] - box["thumb"])
        y = box["top"] + box["height"] / 2
        touch = lambda kind, at: self.driver.execute_cdp_cmd(
            "Input.dispatchTouchEvent", {"type": kind, "touchPoints": [] if kind == "touchEnd" else [{"x": at, "y": y}]})
        touch("touchStart", x)
        for step in range(1, 11):
            touch("touchMove", x + 6 * step)
        touch("touchEnd", x + 60)
        moved_to = self.values()["MINUTES_UNTIL_PASS_OUT"]
        self.assertGreater(moved_to, 96, "the drag did not move the slider")
        _, preview, _, _ = self.wait_for_figures()
        after = self.wait_until(f"const a = (() => {{ {self.ANSWER} }})(); return a.moved && a", "what the drag moved")
        self.assertGreaterEqual(after["top"], 0, "the answer left the screen")
        self.assertLessEqual(after["bottom"], 740, "the answer left the screen")
        # The sentence is of the new figures, and says how far the first pass-out moved.
        fpo = preview["runs"][0]["figures"]["firstPassOutHours"]
        self.assertIn(f"after {round(fpo['p50'] * 60)} minutes of play", after["text"])
        self.assertRegex(after["moved"], r"^Since your last change: tired the same, very tired the same, "
                                         r"first pass-out (\d+ h )?\d+ min later\.$")

    def test_against_the_compare_set_the_answer_gives_the_difference(self):
        self.driver.find_element(By.CSS_SELECTOR, "#compare option[value='preset:1']").click()
        self.wait_for_figures("B")
        against = self.wait_until("const e = document.getElementById('answer-against'); return !e.hidden && e.textContent",
                                  "the difference against the set compared with")
        label = self.js("return tunerState.sets.B.label")
        self.assertTrue(against.startswith(f"Against {label}: tired "), against)
        self.assertRegex(against, r"first pass-out ((\d+ h )?\d+ min (later|sooner)|the same)\.$")

    # ---- the player's file kept ----

    def test_save_after_a_reload_and_after_a_reopen_edits_the_players_file(self):
        self.open_file("custom.ini", PLAYERS_FILE)
        self.type_into("CHANCE_TO_BLINK", "20")
        self.wait_for_figures()
        want = PLAYERS_FILE.replace(b"CHANCE_TO_BLINK=35 ;", b"CHANCE_TO_BLINK=20 ;")
        for how in ["reload", "reopen"]:
            with self.subTest(how=how):
                self.let_go()
                if how == "reload":
                    self.driver.refresh()
                    self.wait_until(self.READY, "the page ready again")
                else:
                    self.driver.get("about:blank")
                    self.open_page()
                self.wait_until("return tunerState.sets.A.opened", "the player's file back")
                self.assertEqual(self.js("return document.querySelector('#moments th[scope=col]').textContent"),
                                 "custom.ini, edited")
                self.assertEqual(self.values()["CHANCE_TO_BLINK"], 20)
                # Undo still reaches the file as opened.
                self.assertFalse(self.js("return document.getElementById('undo').disabled"))
                self.driver.find_element(By.ID, "save").click()
                self.assertEqual(self.downloaded(), want)
        self.driver.find_element(By.ID, "undo").click()
        self.assertEqual(self.values()["CHANCE_TO_BLINK"], 35)

    def test_a_page_with_no_file_of_the_players_says_save_writes_a_fresh_one(self):
        self.assertIn("Save writes a fresh Torporline.ini", self.box())
        self.open_file("custom.ini", PLAYERS_FILE)
        self.assertNotIn("fresh", self.box())
        # Their file too large for the browser's store: the values stay, and the page says the file did not.
        self.js("const real = Storage.prototype.setItem; Storage.prototype.setItem = function (key, value) {"
                " if (value.includes('for long rides')) throw new DOMException('full', 'QuotaExceededError');"
                " return real.call(this, key, value); }")
        self.type_into("CHANCE_TO_BLINK", "21")
        self.wait_for_figures()
        self.let_go()
        self.driver.refresh()
        self.wait_until(self.READY, "the page ready again")
        self.assertEqual(self.values()["CHANCE_TO_BLINK"], 21)
        self.assertIsNone(self.js("return tunerState.sets.A.opened"))
        self.assertIn("Your file custom.ini is not kept in this browser: Save writes a fresh Torporline.ini", self.box())

    def test_a_preset_over_an_opened_file_asks_first(self):
        self.open_file("custom.ini", PLAYERS_FILE)
        for accept in [False, True]:
            with self.subTest(accept=accept):
                self.driver.find_element(By.CSS_SELECTOR, "#preset option[value='1']").click()
                alert = self.driver.switch_to.alert
                self.assertIn("in place of your custom.ini", alert.text)
                alert.accept() if accept else alert.dismiss()
                label, opened = self.js("return [tunerState.sets.A.label, !!tunerState.sets.A.opened]")
                self.assertEqual([label, opened], ["Gentle", False] if accept else ["custom.ini", True])
        # Over a preset, no question.
        self.driver.find_element(By.CSS_SELECTOR, "#preset option[value='2']").click()
        with self.assertRaises(NoAlertPresentException):
            self.driver.switch_to.alert.text
        self.assertEqual(self.js("return tunerState.sets.A.label"), "Hardcore")

    def test_each_preset_tile_says_what_it_gives_and_is_used_or_compared_at_a_press(self):
        tiles = "return [...document.querySelectorAll('#preset-tiles .tile')].map((t) => t.textContent)"
        texts = self.wait_until(tiles, "the presets' tiles")
        self.assertEqual([t.split(" ")[0] for t in texts], ["Default", "Gentle", "Hardcore"])
        # The set shown gives its moments; the others where their settings put the stages.
        self.assertRegex(texts[0], r"tired after .*, very tired after .*, first pass-out after ")
        self.assertIn("tired from ", texts[1])
        self.driver.find_element(By.CSS_SELECTOR, "#preset-tiles [data-compare='1']").click()
        self.wait_for_figures("B")
        self.assertEqual(self.js("return [tunerState.sets.B.label, document.getElementById('compare').value]"),
                         ["Gentle", "preset:1"])
        gentle = self.wait_until("const t = document.querySelectorAll('#preset-tiles .tile')[1].textContent;"
                                 " return t.includes('tired after') && t", "Gentle's moments on its tile")
        minutes = round(self.js("return tunerState.sets.B.result.preview.runs[0].figures.reached.tired.playHours.p50") * 60)
        self.assertIn(f"tired after {minutes} min" if minutes < 60 else "tired after ", gentle)
        self.driver.find_element(By.CSS_SELECTOR, "#preset-tiles [data-use='2']").click()
        self.assertEqual(self.js("return tunerState.sets.A.label"), "Hardcore")

    # ---- each ignored line on its field ----

    def test_each_line_the_plug_in_no_longer_reads_is_shown_on_its_field(self):
        cases = [
            ("an unclosed header", b"[TIMERS\r\nMINUTES_UNTIL_TIRED=40\r\nMINUTES_UNTIL_VERY_TIRED=90\r\n"
                                   b"[SETTINGS]\r\nCHANCE_TO_BLINK=20\r\n"),
            ("a comment before it", b"; mine\r\n\r\n[TIMERS\r\nMINUTES_UNTIL_PASS_OUT=200\r\n"),
        ]
        for name, data in cases:
            with self.subTest(case=name):
                check = json.loads(sim("check", "--json", "--ini", self.write("case.ini", data), check=False).stdout)
                consequences = [(f, c) for f in check["findings"] for c in f.get("consequences", [])]
                self.assertTrue(consequences, "the case shows no line left unread")
                self.open_file(f"{name}.ini", data)
                for finding, consequence in consequences:
                    shown = self.js("return document.getElementById(arguments[0]).textContent",
                                    f"findings-{consequence['key']}")
                    self.assertIn(f"line {consequence['line']}: {consequence['message']}", shown)
                    self.assertIn(f"because of line {finding['line']}: {finding['message']}", shown)

    def test_a_finding_names_the_players_line_after_an_edit_and_none_without_a_file(self):
        data = b"; mine\r\n\r\n[SETTINGS]\r\n; my blinks\r\nCHANCE_TO_BLINK=35\r\nENABLE_PASS_OUT=2\r\n"
        check = json.loads(sim("check", "--json", "--ini", self.write("mine.ini", data), check=False).stdout)
        line = next(f["line"] for f in check["findings"] if f.get("key") == "ENABLE_PASS_OUT")
        self.open_file("mine.ini", data)
        shown = "return document.getElementById('findings-ENABLE_PASS_OUT').textContent"
        self.assertIn(f"line {line}: ", self.js(shown))
        # An edit elsewhere: the finding still names the line of the player's file, not of the shipped layout's.
        self.type_into("CHANCE_TO_BLINK", "50")
        self.wait_for_figures()
        self.wait_until("return document.getElementById('file-box').textContent.includes('mine.ini with your edits')",
                        "the check of the edited file")
        self.assertIn(f"line {line}: ", self.js(shown))
        # Two settings that fight: the finding on the field just typed into.
        self.type_into("MINUTES_UNTIL_VERY_TIRED", "20")
        self.wait_for_figures()
        self.wait_until("return document.getElementById('findings-MINUTES_UNTIL_VERY_TIRED').textContent"
                        ".includes('is not below')", "the fight on the field typed into")
        # With no file opened, no line numbers at all: the player never saw the page's layout.
        self.driver.find_element(By.CSS_SELECTOR, "#preset option[value='0']").click()
        self.driver.switch_to.alert.accept()
        self.type_into("CHANCE_TO_BLINK", "-5")
        self.wait_for_figures()
        blink = self.wait_until("return document.getElementById('findings-CHANCE_TO_BLINK').textContent",
                                "the finding on a negative chance")
        self.assertNotRegex(blink, r"line \d+")

    # ---- sharing ----

    def share(self):
        self.driver.find_element(By.ID, "copy-link").click()
        text = self.wait_until("const t = document.getElementById('file-box').textContent; return t.includes('#') && t",
                               "the share")
        return re.search(r"#[A-Z_]+=-?\d+(&[A-Z_]+=-?\d+)*", text).group(0), text

    def test_a_shared_link_opens_in_a_new_profile_with_the_page_at_another_path(self):
        self.type_into("MINUTES_UNTIL_TIRED", "40")
        self.driver.find_element(By.ID, "input-ENABLE_PASS_OUT").send_keys(Keys.SPACE)
        self.wait_for_figures()
        share, text = self.share()
        self.assertEqual(share, "#MINUTES_UNTIL_TIRED=40&ENABLE_PASS_OUT=0")
        self.assertNotIn("file:", text)
        self.assertNotIn(os.path.dirname(os.path.abspath(page_test.PAGE)), text)
        # A friend's machine: another folder, another profile with nothing kept.
        self.driver.quit()
        elsewhere = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, elsewhere)
        copy = os.path.join(elsewhere, "Tuner.html")
        shutil.copy(page_test.PAGE, copy)
        self.driver = start_browser(self.downloads)
        self.driver.get("file://" + urllib.parse.quote(copy) + share)
        self.wait_until(self.READY, "the page ready")
        _, preview, _, _ = self.wait_for_figures()
        settings = preview["runs"][0]["settings"]
        self.assertEqual([settings["MINUTES_UNTIL_TIRED"], settings["ENABLE_PASS_OUT"]], [40, False])
        self.assertEqual(self.js("return tunerState.sets.A.label"), "From the link")

    def test_a_pasted_address_is_followed_and_a_link_over_kept_edits_keeps_them(self):
        self.type_into("CHANCE_TO_BLINK", "61")
        self.wait_for_figures()
        cases = [
            # how the link comes: pasted into the open page's address, or opened afresh
            ("pasted", lambda address: self.js("location.hash = arguments[0]", address)),
            ("opened", lambda address: (self.let_go(), self.driver.get("about:blank"), self.driver.get(
                "file://" + urllib.parse.quote(os.path.abspath(page_test.PAGE)) + address))),
        ]
        for how, follow in cases:
            with self.subTest(how=how):
                follow("#MINUTES_UNTIL_TIRED=44")
                self.wait_until("return tunerState.sets.A.values && tunerState.sets.A.values.MINUTES_UNTIL_TIRED === 44",
                                "the link's values")
                self.wait_until(self.READY, "the page ready")
                self.assertEqual(self.values()["CHANCE_TO_BLINK"], 35)
                self.assertEqual(self.js("return tunerState.sets.A.label"), "From the link")
                # The kept edits one press away.
                back = self.wait_until("return document.getElementById('back-to-kept')", "the way back to the kept edits")
                self.assertIn("Default", back.text)
                back.click()
                self.wait_until("return tunerState.sets.A.values.CHANCE_TO_BLINK === 61", "the kept edits back")
                self.assertEqual(self.values()["MINUTES_UNTIL_TIRED"], 36)
                self.wait_for_figures()
        # The page's own address found again on a reload is no share: the edits and their label stay.
        self.let_go()
        self.wait_until("return location.hash === '#CHANCE_TO_BLINK=61'", "the page's own address")
        self.driver.refresh()
        self.wait_until(self.READY, "the page ready again")
        self.assertEqual(self.js("return [tunerState.sets.A.label, tunerState.sets.A.values.CHANCE_TO_BLINK]"),
                         ["Default", 61])

    # ---- the charts ----

    def test_each_chart_marks_the_moments_and_reads_out_by_keyboard(self):
        self.set_width(1280, 1400)
        self.wait_until("const A = tunerState.sets.A; return A.shown === 2000 && tunerState.changedAt.A === undefined",
                        "the refined figures")
        figures = self.js("return tunerState.sets.A.result.preview.runs[0]")
        played = figures["settings"]
        reached = figures["figures"]["reached"]
        over_play = {"tired": reached["tired"]["playHours"]["p50"], "very tired": reached["veryTired"]["playHours"]["p50"],
                     "first pass-out": figures["figures"]["firstPassOutHours"]["p50"]}
        awake = {"tired": played["MINUTES_UNTIL_TIRED"], "very tired": played["MINUTES_UNTIL_VERY_TIRED"],
                 "pass-outs": played["MINUTES_UNTIL_PASS_OUT"]}
        charts = [("blinks", over_play), ("cores", over_play), ("first-pass-out", over_play),
                  ("chance-blink", awake), ("chance-pass-out", awake)]
        # The three charts over time of play share one time axis: one place across is one time of play.
        ends = self.js("return ['blinks', 'cores', 'first-pass-out'].map((id) => [tunerCharts[id].plot.scales.x.min,"
                       " tunerCharts[id].plot.scales.x.max])")
        self.assertEqual(len({tuple(end) for end in ends}), 1, f"the time charts' axes differ: {ends}")
        for chart, moments in charts:
            with self.subTest(chart=chart):
                marks = self.js("""const c = tunerCharts[arguments[0]], u = c.plot;
                    return (c.marks || []).filter((m) => m.label).map((m) => [m.label, m.left, u.bbox.left / devicePixelRatio,
                      (u.bbox.left + u.bbox.width) / devicePixelRatio]);""", chart)
                shown = {label: left for label, left, _, _ in marks}
                for label, x in moments.items():
                    inside = self.js("const s = tunerCharts[arguments[0]].plot.scales.x;"
                                     " return arguments[1] >= s.min && arguments[1] <= s.max", chart, x)
                    if not inside:
                        continue
                    self.assertIn(label, shown, f"{label} is not marked")
                    at = self.js("return tunerCharts[arguments[0]].plot.valToPos(arguments[1], 'x', true) / devicePixelRatio",
                                 chart, x)
                    self.assertAlmostEqual(shown[label], at, delta=1)
                # The arrow keys move a readout of the point under the cursor, its time first.
                self.js("document.querySelector(`#chart-${arguments[0]} .plot`).focus()", chart)
                focused = self.driver.switch_to.active_element
                focused.send_keys(Keys.HOME)
                focused.send_keys(Keys.ARROW_RIGHT, Keys.ARROW_RIGHT)
                readout = self.wait_until(f"""const r = document.querySelector('#chart-{chart} .readout');
                    const u = tunerCharts['{chart}'].plot;
                    return !r.hidden && u.cursor.idx === 2 && [r.textContent, tunerCharts['{chart}'].plan.x.readout(u.data[0][2])];""",
                                          "a readout by keyboard")
                self.assertTrue(readout[0].startswith(readout[1]), readout)
                if chart != "blinks":  # the blinks of an hour: the hour's span of play, not a moment
                    self.assertIn("in-game hours", readout[0])
                if chart == "blinks":
                    self.assertIn("8 sessions in 10:", readout[0])
                if moments is over_play:
                    # One cursor across the charts over time of play.
                    others = [c for c, m in charts if m is over_play and c != chart]
                    self.assertTrue(all(self.js(f"return !document.querySelector('#chart-{c} .readout').hidden")
                                        for c in others), others)
                focused.send_keys(Keys.ESCAPE)
        # A tap on a chart reads out the point under the finger, as a pointer does.
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.js("document.getElementById('chart-cores').scrollIntoView({block: 'center'})")
        over = self.js("const r = tunerCharts.cores.plot.over.getBoundingClientRect();"
                       " return [r.left + r.width / 3, r.top + r.height / 2]")
        self.assertTrue(self.js("return document.querySelector('#chart-cores .readout').hidden"), "a readout before the tap")
        for kind in ["touchStart", "touchEnd"]:
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
                "type": kind, "touchPoints": [] if kind == "touchEnd" else [{"x": over[0], "y": over[1]}]})
        tapped = self.wait_until("const r = document.querySelector('#chart-cores .readout'); return !r.hidden && r.textContent",
                                 "a readout at a tap")
        self.assertIn("of play", tapped)

    # ---- the dark theme ----

    def test_the_dark_theme_is_dark_and_axe_clean(self):
        self.driver.set_script_timeout(WAIT_SECONDS)
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                    {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        self.open_page()
        self.driver.find_element(By.CSS_SELECTOR, "#compare option[value='preset:1']").click()
        self.wait_for_figures("B")
        self.open_file("custom.ini", PLAYERS_FILE.replace(b"ENABLE_PASS_OUT=1", b"ENABLE_PASS_OUT=2"))
        for width, height in [(1280, 720), (360, 740)]:
            with self.subTest(width=width):
                self.set_width(width, height)
                background = self.js("return getComputedStyle(document.body).backgroundColor")
                channels = [int(c) for c in re.findall(r"\d+", background)[:3]]
                self.assertLess(sum(channels) / 3, 60, background)
                self.assertEqual(self.axe(), [])

    # ---- the store checked ----

    def test_a_kept_set_is_checked_as_typed_values_are(self):
        good = self.values()
        label = "x" * 2_000_000
        cases = [
            # what the store holds, the values then shown (None: the defaults), whether a note says it was damaged
            ("a value of 1e300", {"label": "mine", "values": dict(good, MINUTES_UNTIL_TIRED=1e300), "base": good},
             None, True),
            ("a value past 32 bits", {"label": "mine", "values": dict(good, CHANCE_TO_BLINK=2 ** 31), "base": good},
             None, True),
            ("a key missing", {"label": "mine", "values": {k: v for k, v in good.items() if k != "CHANCE_TO_BLINK"},
                               "base": good}, None, True),
            ("a number as text", {"label": "mine", "values": dict(good, CHANCE_TO_BLINK="50"), "base": good}, None, True),
            ("a switch as a number", {"label": "mine", "values": dict(good, ENABLE_PASS_OUT=0), "base": good}, None, True),
            ("not JSON", "{broken", None, True),
            ("a list", [1, 2, 3], None, True),
            ("a long label", {"label": label, "values": dict(good, CHANCE_TO_BLINK=50), "base": good},
             dict(good, CHANCE_TO_BLINK=50), False),
            ("another key too", {"label": "mine", "values": dict(good, CHANCE_TO_BLINK=50, EXTRA=1), "base": good},
             dict(good, CHANCE_TO_BLINK=50), False),
        ]
        for name, stored, shown, damaged in cases:
            with self.subTest(case=name):
                text = stored if isinstance(stored, str) else json.dumps(stored)
                # Written after the page's own keeping as it is left, so that the next load finds it.
                self.js("const text = arguments[0], key = arguments[1], put = () => localStorage.setItem(key, text);"
                        " window.addEventListener('pagehide', put); document.addEventListener('visibilitychange', put);",
                        text, STORE_KEY)
                self.let_go()
                self.open_page()
                values = self.values()
                self.assertEqual(values, shown or good)
                self.assertEqual(sorted(values), sorted(KEYS))
                self.assertEqual("could not be read back" in self.box(), damaged, self.box()[:300])
                kept_label = self.js("return tunerState.sets.A.label")
                self.assertLessEqual(len(kept_label), 120)
                self.js(f"localStorage.removeItem('{STORE_KEY}')")


if __name__ == "__main__":
    unittest.main(verbosity=2)
