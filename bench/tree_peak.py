#!/usr/bin/env python3
"""Runs a command and prints its wall time in seconds and the peak memory of its whole process tree
in kB: the largest sum of the resident sets of the command and its descendants, sampled every
millisecond, and never less than the largest single process's own peak (the kernel's count).
Usage: bench/tree_peak.py COMMAND [ARGUMENT...]"""
import os
import resource
import subprocess
import sys
import time


def resident_kb(pid):
    try:
        with open("/proc/%d/statm" % pid) as f:
            return int(f.read().split()[1]) * (os.sysconf("SC_PAGE_SIZE") // 1024)
    except OSError:
        return 0


def tree(root):
    """The process and its descendants, from every process's parent."""
    children = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open("/proc/%s/stat" % name) as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(name))
            except (OSError, IndexError, ValueError):
                pass
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    start = time.monotonic()
    child = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak = 0
    while child.poll() is None:
        peak = max(peak, sum(resident_kb(pid) for pid in tree(child.pid)))
        time.sleep(0.001)
    elapsed = time.monotonic() - start
    largest = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    print("%.3f %d %d" % (elapsed, max(peak, largest), child.returncode))


if __name__ == "__main__":
    main()
