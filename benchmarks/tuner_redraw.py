#!/usr/bin/python3
# How long the tuner page takes from a change to its figures drawn, in
# headless Chromium: run it under `taskset -c 0` for one core. Each change
# moves a slider by one step with the keyboard, as a player would; the page
# itself records the time from the change to the drawn figures of its first
# 200 sessions (window.tunerTimings). Changes are made both with the worker
# idle and while it is still refining the figures of the change before.
# With --page-core, the browser runs free and only the page's own processes
# (its main thread and its worker, the renderer) are held to the first core,
# as on a player's machine, where the browser's other processes have cores
# of their own.
#
#   tuner_redraw.py PAGE [CHANGES] [--page-core]
import glob
import os
import statistics
import sys
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

arguments = [argument for argument in sys.argv[1:] if argument != "--page-core"]
page_core = "--page-core" in sys.argv[1:]
page = os.path.abspath(arguments[0])
changes = int(arguments[1]) if len(arguments) > 1 else 10

options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for argument in ["--headless=new", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--no-first-run", "--window-size=1280,720"]:
    options.add_argument(argument)
if os.geteuid() == 0:
    options.add_argument("--no-sandbox")
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def timings():
    return driver.execute_script("return window.tunerTimings ? window.tunerTimings.length : 0")


# Waits inside the page, so that no polling from here shares the one core
# with the page while it computes: the harness's own requests would be
# measured as the page's.
def wait_in_page(condition, seconds=300):
    driver.set_script_timeout(seconds)
    done = driver.execute_async_script(f"""
        const finish = arguments[arguments.length - 1];
        const deadline = performance.now() + {seconds * 1000};
        (function look() {{
          if ({condition}) return finish(true);
          if (performance.now() > deadline) return finish(false);
          setTimeout(look, 50);
        }})();""")
    if not done:
        raise SystemExit("the page did not answer in time")


def hold_page_to_first_core():
    # Every thread of every renderer process: the worker's thread is already running.
    for status in glob.glob("/proc/[0-9]*/cmdline"):
        try:
            with open(status, "rb") as cmdline:
                if b"--type=renderer" not in cmdline.read():
                    continue
            for task in glob.glob(os.path.join(os.path.dirname(status), "task", "*")):
                os.sched_setaffinity(int(os.path.basename(task)), {0})
        except OSError:
            pass  # a process or thread that ended meanwhile


REFINED = "tunerState.sets.A && tunerState.sets.A.shown >= 2000 && !tunerState.changedAt.A"


try:
    driver.get("file://" + urllib.parse.quote(page))
    wait_in_page("window.tunerTimings && window.tunerTimings.length >= 1")
    if page_core:
        hold_page_to_first_core()
    slider = driver.find_element(By.ID, "slider-CHANCE_TO_BLINK")
    results = {"idle": [], "refining": []}
    for change in range(changes):
        for when in ("idle", "refining"):
            if when == "idle":
                wait_in_page(REFINED)
            before = timings()
            slider.send_keys(Keys.ARROW_RIGHT if change % 2 == 0 else Keys.ARROW_LEFT)
            wait_in_page(f"window.tunerTimings.length > {before}")
            results[when].append(driver.execute_script("return window.tunerTimings[window.tunerTimings.length - 1]"))
    for when, runs in results.items():
        ms = [run["ms"] for run in runs]
        # A change drawn from figures played ahead of it asked nothing of the engine.
        engine = [run["engineMs"] for run in runs if not run.get("ahead")]
        ahead = len(runs) - len(engine)
        where = "the page's process on one core" if page_core else "the whole browser on one core"
        engine_part = f"the engine's part {statistics.median(engine):.0f} ms" if engine else "no engine's part"
        print(f"tuner page, {where}, a change to its figures of 200 sessions x 8 h drawn, the worker {when}: "
              f"median {statistics.median(ms):.0f} ms ({engine_part}), {min(ms):.0f} to {max(ms):.0f} ms over "
              f"{len(ms)} changes" + (f", {ahead} of them drawn from figures played ahead" if ahead else ""))
finally:
    driver.quit()
