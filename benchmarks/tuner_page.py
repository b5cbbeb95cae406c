#!/usr/bin/python3
# The tuner page's figures as a player feels them, in headless Chromium (run
# it under `taskset -c 0` for one core), each beside its target:
#   - load: from the page's navigation to its first charts on the screen, and
#     to the charts of 200 sessions;
#   - drag: the first drag after the page loaded, a slider dragged with the
#     mouse, from each input event to the first painted frame whose figures
#     are of that value or a later one (an input overtaken by the next is
#     counted to the frame that shows the next), with the worker's
#     evaluation of 200 sessions x 8 h at each step;
#   - step: a single keyboard step of a slider after a pause (the figures
#     refined, the page idle), from the key's input event to the first
#     painted frame of its figures;
#   - a 1 MiB settings file of unknown keys opened: from the choice of the
#     file to its figures drawn, and the longest stretch the page's main
#     thread was busy meanwhile (its long tasks, as the browser reports them).
# The page records nothing for this: a script put in before the page's own
# watches its charts and its input events from outside.
#
#   tuner_page.py PAGE [LOADS] [PARTS]   PARTS: some of load,drag,step,open (all by default)
import os
import statistics
import sys
import tempfile
import time
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

page = os.path.abspath(sys.argv[1])
loads = int(sys.argv[2]) if len(sys.argv) > 2 else 5
parts = sys.argv[3].split(",") if len(sys.argv) > 3 else ["load", "drag", "step", "open"]
STEPS = 15  # single keyboard steps, each after a pause
SLIDER = "CHANCE_TO_BLINK"

# Before the page's own scripts: when the charts first change after each
# moment, and the frame painted after that (a message posted from the next
# animation frame runs once that frame is painted), with the value of the
# dragged setting the shown figures are of.
WATCHER = """
window.benchmark = { frames: [], inputs: [], longTasks: [], messages: [] };
(function () {
  // The worker's answers as they reach the page, before the page's own handler.
  const PageWorker = window.Worker;
  window.Worker = function (...given) {
    window.benchmark.workerMadeAt = performance.now();
    const worker = new PageWorker(...given);
    worker.addEventListener('message', (event) => window.benchmark.messages.push(
      { at: performance.now(), kind: event.data.kind, ms: event.data.ms, sessions: event.data.sessions }));
    return worker;
  };
  window.Worker.prototype = PageWorker.prototype;
  const painted = (then) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => then(performance.now());
    channel.port2.postMessage(0);
  });
  const watch = () => {
    const charts = document.getElementById('charts');
    if (!charts) return setTimeout(watch, 1);
    new MutationObserver(() => {
      const set = window.tunerState && window.tunerState.sets.A;
      const value = set && set.result && set.result.settings ? set.result.settings['%s'] : null;
      const sessions = set ? set.shown : 0;
      painted((at) => window.benchmark.frames.push({ at, value, sessions, label: set ? set.label : null,
        changes: window.tunerTimings ? window.tunerTimings.length : 0 }));
    }).observe(charts, { childList: true, subtree: true, characterData: true });
  };
  watch();
  document.addEventListener('input', (event) => {
    if (event.target.id === 'slider-%s')
      window.benchmark.inputs.push({ at: event.timeStamp, value: Number(event.target.value) });
  }, true);
  try {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries())
        window.benchmark.longTasks.push({ start: entry.startTime, ms: entry.duration });
    }).observe({ type: 'longtask', buffered: true });
  } catch (ignored) {}
})();
""" % (SLIDER, SLIDER)


def start_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless=new", "--disable-gpu", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--no-first-run", "--window-size=1280,720"]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCHER})
    return browser


driver = None


def wait_in_page(condition, seconds=300):
    """Waits inside the page, so that no polling from here shares the core with it."""
    driver.set_script_timeout(seconds + 5)
    return driver.execute_async_script(f"""
        const finish = arguments[arguments.length - 1];
        const deadline = performance.now() + {seconds * 1000};
        (function look() {{
          if ({condition}) return finish(true);
          if (performance.now() > deadline) return finish(false);
          setTimeout(look, 50);
        }})();""")


FIRST_FIGURES = "window.benchmark.frames.some((frame) => frame.sessions >= 200)"
FIRST_CHARTS = "window.benchmark.frames.find((frame) => frame.sessions > 0).at"
FIGURES_OF_200 = "window.benchmark.frames.find((frame) => frame.sessions >= 200).at"
# Where a load's time goes: the page's scripts start (they make the worker
# first), the engine is ready, the first figures and those of 200 sessions
# (the same, since the first figures are of 200) reach the page.
LOAD_STAGES = """(() => {
  const b = window.benchmark, of = (test) => (b.messages.find(test) || {}).at;
  return [b.workerMadeAt, of((m) => m.kind === 'ready'), of((m) => m.kind === 'evaluate'),
          of((m) => m.kind === 'evaluate' && m.sessions >= 200)];
})()"""
REFINED = "tunerState.sets.A && tunerState.sets.A.shown >= 2000 && !tunerState.changedAt.A"


def load():
    driver.get("file://" + urllib.parse.quote(page))
    if not wait_in_page(FIRST_FIGURES, 60):
        raise SystemExit("the page drew no charts")
    return driver.execute_script(f"return [{FIRST_CHARTS}, {FIGURES_OF_200}, {LOAD_STAGES}]")


def drag():
    wait_in_page(REFINED)
    box = driver.execute_script(f"""
        const slider = document.getElementById('slider-{SLIDER}');
        slider.scrollIntoView({{ block: 'center' }});
        const box = slider.getBoundingClientRect();
        window.benchmark.frames.length = 0;
        window.benchmark.inputs.length = 0;
        window.tunerTimings.length = 0;
        return [box.left, box.top, box.width, box.height];""")
    left, top, width, height = box
    y = top + height / 2
    start = left + 8
    mouse = lambda kind, x, **more: driver.execute_cdp_cmd(
        "Input.dispatchMouseEvent", dict(type=kind, x=x, y=y, button="left", **more))
    mouse("mousePressed", start, clickCount=1)
    # A hand moving across the slider at 60 pointer events a second.
    steps = 60
    for step in range(1, steps + 1):
        time.sleep(1 / 60)
        mouse("mouseMoved", start + (width - 16) * step / steps, buttons=1)
    mouse("mouseReleased", start + width - 8, clickCount=1)
    return input_to_paint()


def input_to_paint():
    """From each input since the lists were emptied to the first painted frame of its figures or later ones."""
    last = driver.execute_script("return window.benchmark.inputs.at(-1).value")
    wait_in_page(f"window.benchmark.frames.some((frame) => frame.value === {last})", 60)
    inputs, frames, timings = driver.execute_script(
        "return [window.benchmark.inputs, window.benchmark.frames, window.tunerTimings]")
    latencies = []
    pending = list(inputs)
    for frame in frames:
        # Only inputs made before the frame: a slider swept back past a value
        # meets frames of that value painted before the input that asked it.
        shown = [i for i, event in enumerate(pending) if event["value"] == frame["value"] and event["at"] <= frame["at"]]
        if not shown:
            continue
        for event in pending[:shown[-1] + 1]:
            latencies.append(frame["at"] - event["at"])
        pending = pending[shown[-1] + 1:]
    engine = [timing["engineMs"] for timing in timings if timing["sessions"] == 200 and not timing.get("ahead")]
    return latencies, engine


def keyboard_steps():
    """Single steps of the slider by the arrow keys, each once the figures are refined and the page idle."""
    latencies, engine, parts = [], [], []
    slider = driver.find_element(By.ID, f"slider-{SLIDER}")
    for step in range(STEPS):
        wait_in_page(REFINED)
        # A pause as a player's between two steps: every timer of the last change has run.
        driver.execute_async_script("setTimeout(arguments[arguments.length - 1], 400)")
        driver.execute_script("window.benchmark.frames.length = 0; window.benchmark.inputs.length = 0;"
                              " window.tunerTimings.length = 0;")
        # Down first: a drag before may have left the slider at its end.
        slider.send_keys(Keys.ARROW_LEFT if step % 2 == 0 else Keys.ARROW_RIGHT)
        step_latencies, step_engine = input_to_paint()
        latencies += step_latencies
        engine += step_engine
        # Where the time went: drawn from the figures played ahead, or to the worker's start, in the
        # worker, and from its answer to the frame.
        parts.append(driver.execute_script(f"""
            if (window.tunerTimings.length > 0 && window.tunerTimings[0].ahead) return 'ahead';
            const input = window.benchmark.inputs[0].at;
            const answer = window.benchmark.messages.find((m) => m.at > input && m.kind === 'evaluate' &&
              m.sessions >= 200);
            const frame = window.benchmark.frames.find((f) => f.value === window.benchmark.inputs[0].value);
            return answer && frame ? [answer.at - answer.ms - input, answer.ms, frame.at - answer.at] : null;"""))
    return latencies, engine, [part for part in parts if part]


def open_large_file(folder):
    path = os.path.join(folder, "Torporline.ini")
    lines = ["[SETTINGS]"]
    size = len(lines[0]) + 2
    number = 0
    while size < 1024 * 1024 - 40:
        line = f"UNKNOWN_SETTING_{number}=1"
        lines.append(line)
        size += len(line) + 2
        number += 1
    with open(path, "wb") as file:
        file.write(("\r\n".join(lines) + "\r\n").encode())
    wait_in_page(REFINED)
    timings = driver.execute_script(
        "window.benchmark.longTasks.length = 0; window.benchmark.openedAt = performance.now();"
        "return window.tunerTimings.length")
    node = driver.execute_cdp_cmd("DOM.getDocument", {})["root"]["nodeId"]
    field = driver.execute_cdp_cmd("DOM.querySelector", {"nodeId": node, "selector": "#file-input"})["nodeId"]
    driver.execute_cdp_cmd("DOM.setFileInputFiles", {"files": [path], "nodeId": field})
    shown = wait_in_page("""(() => {
        const A = tunerState.sets.A;
        if (A.label !== 'Torporline.ini' || window.tunerTimings.length <= %d) return false;
        return Object.keys(A.result.settings).every((key) => A.result.settings[key] === A.values[key]) &&
          window.benchmark.frames.some((frame) => frame.label === 'Torporline.ini' && frame.changes > %d);
      })()""" % (timings, timings), 180)
    drawn, opened, tasks, answer = driver.execute_script("""
        const opened = window.benchmark.openedAt;
        const frame = window.benchmark.frames.find((frame) => frame.at > opened && frame.sessions >= 200 &&
          frame.label === 'Torporline.ini' && frame.changes > %d);
        const answer = window.benchmark.messages.find((message) => message.at > opened && message.kind === 'open');
        return [frame ? frame.at : null, opened, window.benchmark.longTasks.filter((task) => task.start >= opened),
                answer || null];"""
        % timings)
    longest = max([task["ms"] for task in tasks], default=0)
    return (drawn - opened if shown and drawn else None), longest, number, answer and (answer["at"] - opened, answer["ms"])


def spread(values):
    return f"median {statistics.median(values):.0f} ms, {min(values):.0f} to {max(values):.0f} ms"


def p95(values):
    return sorted(values)[max(0, -(-len(values) * 95 // 100) - 1)]


def drag_slider():
    latencies, engine = drag()
    print(f"the first drag after loading, input to painted frame: {spread(latencies)}, p95 {p95(latencies):.0f} ms "
          f"over {len(latencies)} inputs (target: median at most 50 ms, p95 at most 40 ms)")
    if engine:
        print(f"the worker's evaluation of 200 sessions x 8 h during the drag: {spread(engine)} over "
              f"{len(engine)} evaluations (target: at most 12 ms)")


def step_slider():
    latencies, engine, parts = keyboard_steps()
    print(f"a single keyboard step after a pause, key to painted frame: {spread(latencies)} over {len(latencies)} "
          f"steps (target: median at most 25 ms)")
    ahead = parts.count("ahead")
    asked = [part for part in parts if part != "ahead"]
    print(f"   {ahead} of the {len(parts)} steps drawn at once from the figures played ahead of them")
    if asked:
        waited, worked, drawn = (statistics.median(part[i] for part in asked) for i in range(3))
        print(f"   the others, medians: {waited:.1f} ms to the worker's start, {worked:.1f} ms in the worker "
              f"(200 sessions x 8 h), {drawn:.1f} ms from its answer to the painted frame")


def open_file():
    with tempfile.TemporaryDirectory() as folder:
        ms, longest, keys, answer = open_large_file(folder)
    shown = f"{ms:.0f} ms" if ms is not None else "not within 180 s"
    print(f"a 1 MiB settings file of {keys} unknown keys opened: its figures drawn in {shown} (target: under "
          f"2000 ms), the main thread's longest task {longest:.0f} ms (target: at most 200 ms)")
    if answer:
        print(f"   the worker's answer (values and findings) on the page after {answer[0]:.0f} ms, "
              f"{answer[1]:.0f} ms of it the worker's")


try:
    # Each load in a browser of its own, as a player opens the page: nothing
    # of it compiled or kept from a load before.
    times = []
    for _ in range(loads if "load" in parts else 1):
        if driver:
            driver.quit()
        driver = start_browser()
        times.append(load())
    if "load" in parts:
        print(f"load to first charts, each in a new browser: {spread([first for first, _, _ in times])} over "
              f"{loads} loads (target: at most 500 ms); to the charts of 200 sessions: "
              f"{spread([of200 for _, of200, _ in times])} (target: median at most 300 ms)")
        stages = [statistics.median(t[2][i] for t in times) for i in range(4)]
        print(f"   medians: the page's scripts start at {stages[0]:.0f} ms, the engine is ready at {stages[1]:.0f} ms, "
              f"the first figures reach the page at {stages[2]:.0f} ms, those of 200 sessions at {stages[3]:.0f} ms")
    if "drag" in parts:
        drag_slider()
    if "step" in parts:
        step_slider()
    if "open" in parts:
        open_file()
finally:
    if driver:
        driver.quit()
