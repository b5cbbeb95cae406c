#!/usr/bin/env python3
"""A long preview on a terminal says how far it has come, and nothing
elsewhere: its line is on standard error only when that is a terminal (a
pty here), never with --json, and is erased before the answer. Ctrl-C stops
every worker at once, says how many sessions were left unplayed, and ends
the program as SIGINT would; nothing of it keeps playing.

    preview_progress_test.py path/to/torporline-sim
"""
import json
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import time

SIM = os.path.realpath(sys.argv[1])
PROGRESS = re.compile(rb"\rtorporline-sim preview: [0-9,]+ of ([0-9,]+) sessions played \([0-9]+ %\), (about .*|under a second) left")
STOPPED = re.compile(r"stopped by SIGINT: ([0-9,]+) of ([0-9,]+) sessions left unplayed \(([0-9,]+) played\)")
failures = []


def number(text):
    return int(text.replace(",", ""))


def ignore_hangups():
    signal.signal(signal.SIGHUP, signal.SIG_IGN)


def start(arguments, terminal, hangups_ignored=False):
    """The preview in a process group of its own, as a shell starts a job;
    standard error on a pty when asked, SIGHUP ignored as nohup has it when
    asked. Returns the process and the pty's end."""
    master = slave = None
    if terminal:
        master, slave = os.openpty()
    process = subprocess.Popen([SIM, "preview"] + arguments, stdout=subprocess.PIPE,
                               stderr=slave if terminal else subprocess.PIPE, start_new_session=True,
                               cwd=tempfile.mkdtemp(), preexec_fn=ignore_hangups if hangups_ignored else None)
    if terminal:
        os.close(slave)
    return process, master


def read_until(fd, pattern, seconds):
    """What comes from fd until pattern is in it, the process ends, or time is up."""
    got = b""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and not (pattern and pattern.search(got)):
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:  # the pty's other end closed
                break
            if not chunk:
                break
            got += chunk
    return got


def rest_of(fd):
    got = b""
    while True:
        ready, _, _ = select.select([fd], [], [], 2)
        if not ready:
            return got
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return got
        if not chunk:
            return got
        got += chunk


def still_playing(group):
    """Processes of the group that have not ended (zombies have)."""
    alive = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == group and fields[0] != "Z":
            alive.append(int(entry))
    return alive


def fail(case, message):
    failures.append("%s: %s" % (case, message))


def stopped_case(case, arguments, terminal, progress_expected, whom):
    """Plays a preview too long to end by itself, waits for the progress line
    (or as long as it would take to come), then sends SIGINT to the group as a
    terminal's Ctrl-C does, or to the preview's own process alone. Under
    nohup a SIGHUP first, which must not stop it."""
    process, master = start(arguments, terminal, hangups_ignored=whom == "nohup")
    error_fd = master if terminal else process.stderr.fileno()
    before = read_until(error_fd, PROGRESS if progress_expected else None, 30 if progress_expected else 2)
    if whom == "nohup":
        os.killpg(process.pid, signal.SIGHUP)
        time.sleep(0.5)
        if process.poll() is not None:
            fail(case, "an ignored SIGHUP ended the preview (%s)" % process.returncode)
    if progress_expected and not PROGRESS.search(before):
        fail(case, "no progress line on the terminal: %r" % before[-300:])
    if not progress_expected and before:
        fail(case, "standard error had %r before the stop" % before[-300:])
    try:
        if whom in ("group", "nohup"):
            os.killpg(process.pid, signal.SIGINT)
        else:
            os.kill(process.pid, signal.SIGINT)
    except ProcessLookupError:
        fail(case, "the preview had ended before SIGINT (%s)" % process.poll())
    try:
        output, piped = process.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        process.kill()
        output, piped = process.communicate()
        fail(case, "the preview did not end within 20 s of SIGINT")
    after = rest_of(error_fd) if terminal else piped
    if terminal:
        os.close(master)
    error = (before + after).decode("utf-8", "replace")
    if process.returncode != -signal.SIGINT:
        fail(case, "ended with %s, not as SIGINT would" % process.returncode)
    told = error if "--json" not in arguments else json.loads(output.decode()).get("error", "")
    found = STOPPED.search(told)
    if not found:
        fail(case, "no word of the sessions left unplayed: %r" % told[-300:])
    elif number(found.group(1)) + number(found.group(3)) != number(found.group(2)) or number(found.group(1)) == 0:
        fail(case, "the sessions left and played do not make the whole: " + found.group(0))
    if not progress_expected and "\r" in error:
        fail(case, "a progress line where none belongs: %r" % error[-300:])
    deadline = time.monotonic() + 5
    while still_playing(process.pid) and time.monotonic() < deadline:
        time.sleep(0.05)
    if still_playing(process.pid):
        fail(case, "processes still playing after the stop: %s" % still_playing(process.pid))


# Sessions enough to take minutes: a stop must end them, never their end.
LONG = ["--sessions", "1000000", "--hours", "100"]
# case, arguments, standard error on a terminal, progress shown, SIGINT to
# ("nohup": the group, after a SIGHUP the preview ignores)
STOPPED_CASES = [
    ("terminal, 4 workers, Ctrl-C", LONG + ["--jobs", "4"], True, True, "group"),
    ("terminal, one process, Ctrl-C", LONG + ["--jobs", "1"], True, True, "group"),
    ("terminal, 4 workers, SIGINT to the parent alone", LONG + ["--jobs", "4"], True, True, "parent"),
    ("terminal, --json", LONG + ["--jobs", "2", "--json"], True, False, "group"),
    ("standard error a pipe", LONG + ["--jobs", "2"], False, False, "group"),
    ("under nohup, SIGHUP then Ctrl-C", LONG + ["--jobs", "2"], False, False, "nohup"),
]
for row in STOPPED_CASES:
    stopped_case(*row)

# Played to the end on a terminal: the line drawn, erased before the answer,
# and the answer as it is without a terminal. The sessions are as many as
# take this build about three seconds (a sanitizer's build plays far fewer
# in that time), so that the line has reason to come.
case = "terminal, to the end"
started = time.monotonic()
subprocess.run([SIM, "preview", "--sessions", "1000", "--hours", "8", "--jobs", "2"], capture_output=True,
               cwd=tempfile.mkdtemp())
sessions = int(min(max(1000 * 3 / max(time.monotonic() - started, 1e-3), 1000), 1000000))
arguments = ["--sessions", str(sessions), "--hours", "8", "--jobs", "2"]
process, master = start(arguments, True)
error = read_until(master, None, 300)
output, _ = process.communicate(timeout=300)
os.close(master)
plain = subprocess.run([SIM, "preview"] + arguments, capture_output=True, cwd=tempfile.mkdtemp())
if process.returncode != 0:
    fail(case, "ended with %s" % process.returncode)
if not PROGRESS.search(error):
    fail(case, "no progress line: %r" % error[-300:])
elif not re.search(rb"left\r +\r$", error):
    fail(case, "the line was not erased at the end: %r" % error[-200:])
if plain.stderr:
    fail(case, "standard error not a terminal, yet it had %r" % plain.stderr[-200:])
speed = re.compile(rb"^Played .*$", re.M)
if speed.sub(b"", output) != speed.sub(b"", plain.stdout):
    fail(case, "the answer on a terminal differs from the answer without one")

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
