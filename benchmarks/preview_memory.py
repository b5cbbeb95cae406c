#!/usr/bin/env python3
"""How long a command takes, whole, and the peak memory of each of its
processes: the command's own and its largest child's, as the kernel keeps
them (VmHWM), read every few milliseconds while they live; a child's peak is
the last one read before it ended. Prints "SECONDS PARENT_KB
LARGEST_CHILD_KB CHILDREN" (0 0 when there were none), the command's output
thrown away; a command that runs past LIMIT seconds is stopped, and its
seconds are printed as "-".

    preview_memory.py LIMIT COMMAND...
"""
import os
import resource
import subprocess
import sys
import time


def peak_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as listed:
            return [int(child) for child in listed.read().split()]
    except OSError:
        return []


limit = float(sys.argv[1])
started = time.monotonic()
process = subprocess.Popen(sys.argv[2:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
parent = 0
peaks = {}
stopped = False
while process.poll() is None:
    if time.monotonic() - started > limit:
        process.kill()
        process.wait()
        stopped = True
        break
    seen = peak_kb(process.pid)
    parent = max(parent, seen or 0)
    for child in children(process.pid):
        seen = peak_kb(child)
        if seen is not None:
            peaks[child] = max(peaks.get(child, 0), seen)
    time.sleep(0.005)
# The peak of the largest process the command and its children had, from
# the kernel at their end: the parent's, where it is above every child's
# (whose last few milliseconds the reads above may have missed).
seconds = time.monotonic() - started
largest = max(peaks.values(), default=0)
whole = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
if whole > largest:
    parent = max(parent, whole)
print("-" if stopped else "%.3f" % seconds, parent, largest, len(peaks))
sys.exit(0 if stopped else process.returncode)
