#!/usr/bin/env python3
"""Open+save and find-all beside their command-line peers, measured one way.

Each round runs one whole process of ours (bench_tools_one_operation, one user-level
operation and exit) and then the peer's command through /bin/sh -c exactly as written,
both on one pinned core (taskset -c CORE), interleaved: ours, peer, ours, peer, ...
A round's figure is the CPU time (user + system) of the process and all its children,
from wait4()'s rusage. Each find is timed twice: as the first search of a new process, and as
searches 2 to 6 of one process (ours: the median of what the program reports for those five;
the peer: its whole process, as in every row), as a user searches again in the running program. Prints min/median/max of each side and the ratio ours/peer of the
medians (and the range of the per-round ratios), with the machine's load before and after.

  bench/beside_peers.py [--core N] [--rounds N] [--program PATH] [--before PATH] [--only NAME]

With --before, each round also runs that build of the program (an older one) first, and its
figures and ratio to the peer are printed beside ours: before and after at the same load.

The program is built with -DVORLAN_BUILD_BENCH=ON (build/bench/bench_tools_one_operation).
"""
import argparse
import filecmp
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def cpu_of(argv, env, stdout=None):
    """Runs argv; returns (cpu seconds of it and its children, exit code, output)."""
    read_fd, write_fd = os.pipe()
    pid = os.fork()
    if pid == 0:
        try:
            os.dup2(write_fd, 1)
            os.close(read_fd)
            os.close(write_fd)
            os.execvpe(argv[0], argv, env)
        finally:
            os._exit(127)
    os.close(write_fd)
    chunks = []
    while True:
        data = os.read(read_fd, 65536)
        if not data:
            break
        chunks.append(data)
    os.close(read_fd)
    _, status, usage = os.wait4(pid, 0)
    return usage.ru_utime + usage.ru_stime, os.waitstatus_to_exitcode(status), b"".join(chunks).decode()


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def summary(values):
    return min(values), statistics.median(values), max(values)


def ms(t):
    return "%.0f–%.0f–%.0f ms" % tuple(v * 1000 for v in t)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--core", type=int, default=None, help="the core to pin to (default: the last one)")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--program", default=os.path.join(HERE, "..", "build", "bench", "bench_tools_one_operation"))
    parser.add_argument("--only", default="", help="run only the rows whose name holds this text")
    parser.add_argument("--before", default="", help="an older build of the program, run in the same rounds")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    if not os.access(program, os.X_OK):
        sys.exit("not built: %s (configure with -DVORLAN_BUILD_BENCH=ON)" % program)
    before = os.path.abspath(args.before) if args.before else ""
    if before and not os.access(before, os.X_OK):
        sys.exit("not found: " + before)
    for tool in ("rg", "iconv", "taskset", "sync"):
        if not shutil.which(tool):
            sys.exit("missing: " + tool)
    core = args.core if args.core is not None else os.cpu_count() - 1
    pin = ["taskset", "-c", str(core)]

    work = tempfile.mkdtemp(prefix="vorlan-peers-")
    env = dict(os.environ)
    # The program's settings live in the run's own folder, never the user's.
    env.update({"VORLAN_REGISTRY": os.path.join(work, "registry.db"), "VORLAN_ANSI_CODEPAGE": "1250",
                "HOME": work, "XDG_CONFIG_HOME": os.path.join(work, ".config"),
                "XDG_DATA_HOME": os.path.join(work, ".local", "share"), "QT_QPA_PLATFORM": "offscreen"})

    def make(kind, mb, name):
        path = os.path.join(work, name)
        subprocess.run([program, "page", kind, str(mb), path], check=True, env=env)
        return path

    rows = []
    try:
        if args.only in "start":
            # What starting a process of ours costs (loading its libraries), in every row below.
            rows.append(("start", "`true`", pin + [program, "start"], pin + ["/bin/sh", "-c", "true"], None))
        for mb in (10, 50):
            name = "open-save-%dmb" % mb
            if args.only not in name:
                continue
            page = make("open-save", mb, "page%d.html" % mb)
            # The peer command exactly as written, run in the page's folder.
            peer = "iconv -f UTF-8 -t CP1250 page | iconv -f CP1250 -t UTF-8 > tmp && sync tmp && mv tmp page2"
            folder = os.path.join(work, "os%d" % mb)
            os.mkdir(folder)
            shutil.copyfile(page, os.path.join(folder, "page"))
            ours = pin + [program, "open-save", page]
            theirs = pin + ["/bin/sh", "-c", "cd %s && %s" % (shlex.quote(folder), peer)]
            # Both saves must give the same bytes.
            rows.append((name, "`%s`" % peer, ours, theirs, ("same", page, os.path.join(folder, "page2"))))
        pages = {}
        for kind, label in (("find", "find-50mb"), ("php", "find-php-50mb")):
            words = ("the", "2025", ";", "zebra") if kind == "find" else ("the", "2025", ";")
            for word in words:
                name = "%s %s" % (label, word)
                if args.only not in name:
                    continue
                if kind not in pages:
                    pages[kind] = make(kind, 50, "%s.html" % kind)
                page = pages[kind]
                folder = os.path.dirname(page)
                peer = "rg -j1 -uuu -F --count-matches %s page" % shlex.quote(word)
                link = os.path.join(work, "page-" + kind)
                os.makedirs(link, exist_ok=True)
                if not os.path.exists(os.path.join(link, "page")):
                    os.symlink(page, os.path.join(link, "page"))
                ours = pin + [program, "find", word, page]
                theirs = pin + ["/bin/sh", "-c", "cd %s && %s" % (shlex.quote(link), peer)]
                rows.append((name, "`%s`" % peer, ours, theirs, "count"))
                rows.append((name + ", searches 2-6", "`%s`" % peer, ours + ["6"], theirs, "again"))

        print("core %d, %d rounds, load before: %s" % (core, args.rounds, load()))
        if before:
            print("| work | before (CPU) | ours (CPU) | peer (CPU) | before/peer median | ours/peer median (rounds' range) | peer command |")
            print("|---|---|---|---|---|---|---|")
        else:
            print("| work | ours (CPU) | peer (CPU) | ours/peer median (rounds' range) | peer command |")
            print("|---|---|---|---|---|")
        for name, shown, ours, theirs, check in rows:
            a, b, c = [], [], []
            older = [before if part == program else part for part in ours]
            def again(out):
                # The count, then each search's CPU ms: the median of searches 2 to 6, in seconds.
                lines = out.split()
                return lines[0], statistics.median(float(v) for v in lines[2:]) / 1000.0

            for _ in range(args.rounds):
                if before:
                    t0, code0, out0 = cpu_of(older, env)
                    if code0 != 0:
                        sys.exit("%s: the older build failed (%d)" % (name, code0))
                    if check == "again":
                        out0, t0 = again(out0)
                    c.append(t0)
                t, code, out = cpu_of(ours, env)
                if code != 0:
                    sys.exit("%s: ours failed (%d)" % (name, code))
                if check == "again":
                    out, t = again(out)
                a.append(t)
                t2, code2, out2 = cpu_of(theirs, env)
                # rg answers 1 and prints nothing when there is no match.
                if check in ("count", "again") and code2 == 1 and not out2.strip():
                    code2, out2 = 0, "0"
                if code2 != 0:
                    sys.exit("%s: the peer failed (%d)" % (name, code2))
                b.append(t2)
                if isinstance(check, tuple) and not filecmp.cmp(check[1], check[2], shallow=False):
                    sys.exit("%s: the saved bytes differ from the peer's" % name)
                if check in ("count", "again") and out.strip() != out2.strip():
                    sys.exit("%s: the match counts differ: ours %s, peer %s" % (name, out.strip(), out2.strip()))
                if check in ("count", "again") and before and out0.strip() != out2.strip():
                    sys.exit("%s: the match counts differ: older build %s, peer %s" % (name, out0.strip(), out2.strip()))
            ratios = sorted(x / y for x, y in zip(a, b))
            sa, sb = summary(a), summary(b)
            if before:
                sc = summary(c)
                print("| %s | %s | %s | %s | %.2f | %.2f (%.2f–%.2f) | %s |" % (
                    name, ms(sc), ms(sa), ms(sb), sc[1] / sb[1], sa[1] / sb[1], ratios[0], ratios[-1], shown), flush=True)
            else:
                print("| %s | %s | %s | %.2f (%.2f–%.2f) | %s |" % (name, ms(sa), ms(sb), sa[1] / sb[1], ratios[0],
                                                                     ratios[-1], shown), flush=True)
        print("load after: %s" % load())
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
