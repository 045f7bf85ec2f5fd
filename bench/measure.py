#!/usr/bin/python3
"""Measures everything bench/run reports and writes docs/performance.md.

  bench/measure.py --build build/release [--rounds 3] [--quick]

1. The physics step: bench_physics_workloads (the engine and plain Box2D) and the same
   workloads in Godot 3 (bench/peer/godot.py) take turns, round after round; each figure
   is the median over the rounds, with its spread. A row whose world ends in another state
   in Godot (its pyramids keep jittering awake where Box2D's sleep) is not the same work
   and is left out of the Godot target.
2. Every other Google Benchmark binary, with repetitions (median and spread of each).
3. Every page replay in assets/replays/ run headless with --timing (game seconds per wall
   second of the frames and of the whole process, the p99 and the longest frame of CPU, the
   physics steps' share of the frames and their mean and longest), and every scene for 600
   frames without input as a reference.
4. Start-up to the first frame, headless and in a window (SDL's offscreen video driver,
   and X11 under Xvfb), timed from starting the process to the end of its first frame.
5. Peak resident memory of every scene, headless and in the window.

The figures go between the generated-section markers of docs/performance.md (added at
the end if missing; the rest of the page is left as it is), the plots (gnuplot) and the
raw figures (results.json) to docs/performance/. --quick runs one short round of
everything and writes to build/release/bench-quick/ instead, to check the script.
--before BUILD adds an earlier build's bench_physics_workloads (the same workloads built on
an earlier engine, e.g. a worktree of an older commit with today's bench/ sources) to every
physics round, taking turns with this build's, for a before-and-after table of the step.
"""
import argparse
import datetime
import json
import math
import os
import random
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "bench", "peer"))
import godot  # noqa: E402  (bench/peer/godot.py)

BEGIN = "<!-- bench/run: generated from here to the end marker; edit outside -->"
END = "<!-- bench/run: end of generated figures -->"

MAIN_WORKLOADS = ["pyramid210", "pyramid820", "pit1000", "level"]
PILES = ["pyramid210", "pyramid820", "pit1000"]
# What runs besides the bodies: for the piles, no listener, 200 trigger areas or every box
# listening; for the level, its character and walkers driven or everything left alone.
PILE_VARIANTS = ["none", "triggers", "listen"]
LEVEL_VARIANTS = ["driven", "rest"]
SERIES = {"pyramid": ["pyramid55", "pyramid210", "pyramid465", "pyramid820"],
          "pit": ["pit125", "pit250", "pit500", "pit1000"]}
STEPS = 500
# Repetitions of each physics run within a round (quick, full): the round keeps the best.
REPETITIONS = {True: 1, False: 5}
# Binaries that fix their own repetitions and steps: a part of them in --quick.
QUICK_FILTER = {"bench_physics": "scene:1/sleep:1"}
# Binaries that run in random order: their table goes by name.
SORTED = {"bench_physics"}

TARGETS = {
    "box2d_ratio": 1.10, "godot_level_ratio": 0.6, "godot_pile_ratio": 0.5,
    "replay_speed": 300.0, "process_speed": 150.0, "replay_frame_ms": 4.0,
    "startup_headless_ms": 150.0, "startup_window_ms": 300.0,
    "memory_headless_mb": 64.0, "memory_window_mb": 96.0,
    # Drawing the pages (bench_pages): building the frame's list on the busiest page, and
    # the software renderer's CPU a frame (every thread) at each screen.
    "drawlist_ms": 1.0, "software_ms": {"1280x720": 8.0, "2340x1080": 16.0},
}


def log(*a):
    print("measure:", *a, file=sys.stderr, flush=True)


def median(v):
    return statistics.median(v) if v else float("nan")


def spread(v):
    """Half the range over the median, in per cent."""
    if len(v) < 2:
        return 0.0
    m = median(v)
    return 100.0 * (max(v) - min(v)) / 2.0 / m if m else 0.0


def ratio(a, b):
    """median(a) / median(b), or None without figures."""
    if not a or not b or median(b) <= 0:
        return None
    return median(a) / median(b)


def times(x):
    return "–" if x is None else "%.3f×" % x


def fig(v, digits=1):
    """'median ±spread%' for a list of figures."""
    if not v:
        return "–"
    m = median(v)
    text = ("%." + str(digits) + "f") % m
    return text + (" ±%.0f%%" % spread(v) if len(v) > 1 else "")


# ---- the machine -----------------------------------------------------------------------

def machine():
    model = "unknown"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    mem = 0
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemTotal"):
                mem = int(line.split()[1]) / 1024 / 1024

    def out(cmd):
        try:
            return subprocess.run(cmd, capture_output=True, text=True).stdout.strip()
        except OSError:
            return ""
    return {
        "nproc": out(["nproc"]),
        "cpu": model,
        "memory_gb": round(mem, 1),
        "kernel": os.uname().release,
        "compiler": out(["c++", "--version"]).splitlines()[0] if out(["c++", "--version"]) else "",
        "box2d": out(["dpkg-query", "-W", "-f=${Version}", "libbox2d-dev"]),
        "benchmark": out(["dpkg-query", "-W", "-f=${Version}", "libbenchmark-dev"]),
        "godot": out(["dpkg-query", "-W", "-f=${Version}", "godot3-server"]),
        "load": open("/proc/loadavg").read().split()[:3],
    }


# ---- Google Benchmark ------------------------------------------------------------------

def gbench(binary, args, env=None):
    """Runs a benchmark binary; its JSON 'benchmarks' list."""
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as t:
        out = t.name
    cmd = [binary, "--benchmark_out=" + out, "--benchmark_out_format=json"] + args
    r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                       env=dict(os.environ, **(env or {})))
    if r.returncode != 0:
        sys.exit("measure: %s failed: %s" % (" ".join(cmd), r.stderr.strip()[-500:]))
    with open(out) as f:
        data = json.load(f)
    os.unlink(out)
    return data["benchmarks"]


def per_step_us(run):
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[run.get("time_unit", "ns")]
    return run["cpu_time"] * scale


# ---- 1. physics ------------------------------------------------------------------------

def physics_configs():
    for w in MAIN_WORKLOADS:
        for v in (LEVEL_VARIANTS if w == "level" else PILE_VARIANTS):
            for s in (0, 1):
                yield w, v, s
    for family in SERIES.values():
        for w in family:
            if w not in MAIN_WORKLOADS:
                yield w, "none", 0


def key(w, v, s):
    return "%s/%s/%s" % (w, v, "sleep" if s else "awake")


def same_work(box2d, peer, sleep):
    """Whether Box2D and Godot end in the same state: with sleeping on, both mostly asleep
    or both mostly awake (Godot's collapsed pyramids keep jittering where Box2D's sleep)."""
    if not sleep or not box2d.get("bodies") or not peer.get("bodies"):
        return True
    return (box2d.get("awake", 0) * 2 > box2d["bodies"]) == (peer.get("awake", 0) * 2 > peer["bodies"])


def physics(build, rounds, quick, before=None):
    binary = os.path.join(build, "bench", "bench_physics_workloads")
    # Each side's binary and the prefix its figures are kept under.
    sides = [("", binary)]
    if before:
        sides.append(("before-", os.path.join(before, "bench", "bench_physics_workloads")))
    project = os.path.join(build, "godot-peer")
    godot.generate(binary, project)
    exe = godot.ensure_godot()
    steps = 5 if quick else STEPS
    env = {"GLOWWOOD_BENCH_SMOKE": "1"} if quick else {}
    ours = {}     # "engine/<key>" or "box2d/<key>" -> [us per step per round]
    peer = {}     # key -> [us per step per round], the loop's own cost taken off
    extra = {}    # key -> the last run's counters, for the table
    loop = []     # Godot's loop alone, us per frame, per round
    for r in range(rounds):
        order = ("ours", "godot") if r % 2 == 0 else ("godot", "ours")
        for side in order:
            t0 = time.time()
            if side == "ours":
                # Other work on the machine only ever adds time: each round keeps the
                # best of its repetitions (taken in random order with the others).
                best = {}
                for prefix, exe_ in random.sample(sides, len(sides)):
                    for run in gbench(exe_, ["--benchmark_repetitions=%d" % REPETITIONS[quick]],
                                      env):
                        if run.get("run_type") == "aggregate":
                            continue
                        name = prefix + run["name"].split("/iterations")[0]
                        best[name] = min(best.get(name, float("inf")), per_step_us(run))
                        extra[name] = {k: run.get(k) for k in ("stays", "pairs", "awake",
                                                               "height", "bodies", "enters",
                                                               "leaves")}
                for name, us in best.items():
                    ours.setdefault(name, []).append(us)
            else:
                base = godot.run_one(project, "pyramid210", "none", 0, steps, crates=False,
                                     godot=exe)
                frame_us = base["cpu_ns"] / 1e3 / steps
                loop.append(frame_us)
                for w, v, s in physics_configs():
                    res = godot.run_one(project, w, v, s, steps, godot=exe)
                    # The loop's own cost and the GDScript driving the level come off.
                    peer.setdefault(key(w, v, s), []).append(
                        (res["cpu_ns"] / 1e3 - res.get("drive_us", 0)) / steps - frame_us)
                    extra["godot/" + key(w, v, s)] = {k: res.get(k) for k in
                                                      ("stays", "awake", "height", "bodies",
                                                       "drive_us")}
            log("physics round %d/%d: %s took %.0f s" % (r + 1, rounds, side, time.time() - t0))
    rows = []
    for w, v, s in physics_configs():
        k = key(w, v, s)
        e, b, g = ours.get("engine/" + k, []), ours.get("box2d/" + k, []), peer.get(k, [])
        # Per round, the engine against plain Box2D of the same round.
        paired = [x / y for x, y in zip(e, b)]
        rows.append({
            "key": k, "workload": w, "variant": v, "sleep": bool(s),
            "main": w in MAIN_WORKLOADS, "level": w == "level",
            "same_work": same_work(extra.get("box2d/" + k, {}), extra.get("godot/" + k, {}), s),
            "engine_us": e, "box2d_us": b, "godot_us": g,
            "engine_over_box2d": ratio(e, b),
            "engine_over_box2d_rounds": paired,
            "engine_over_godot": ratio(e, g),
            "box2d_over_godot": ratio(b, g),
            "engine_counters": extra.get("engine/" + k, {}),
            "box2d_counters": extra.get("box2d/" + k, {}),
            "godot_counters": extra.get("godot/" + k, {}),
        })
        if before:
            be, bb = ours.get("before-engine/" + k, []), ours.get("before-box2d/" + k, [])
            rows[-1].update({
                "before_engine_us": be, "before_box2d_us": bb,
                "before_engine_over_box2d": ratio(be, bb),
                "before_engine_over_godot": ratio(be, g),
                "before_counters": extra.get("before-engine/" + k, {}),
            })
    return {"rows": rows, "godot_loop_us": loop, "steps": steps, "rounds": rounds,
            "before": os.path.relpath(before, ROOT) if before else None,
            "repetitions": REPETITIONS[quick],
            "godot_version": godot_version(project, exe)}


def godot_version(project, exe):
    res = godot.run_one(project, "pyramid210", "none", 0, 5, crates=False, godot=exe)
    return res.get("version", "")


# ---- 2. the other benchmarks -----------------------------------------------------------

def other_benchmarks(build, quick):
    out = {}
    skip = {"bench_physics_workloads"}
    for b in sorted(os.listdir(os.path.join(build, "bench"))):
        path = os.path.join(build, "bench", b)
        if not b.startswith("bench_") or b in skip or not os.access(path, os.X_OK):
            continue
        t0 = time.time()
        if quick:
            args, env = ["--benchmark_min_time=0.001"], {"GLOWWOOD_BENCH_SMOKE": "1"}
            if b in QUICK_FILTER:
                args.append("--benchmark_filter=" + QUICK_FILTER[b])
        else:
            args, env = ["--benchmark_repetitions=5", "--benchmark_min_time=0.1"], {}
        runs = gbench(path, args, env)
        table = {}
        for run in runs:
            name = run.get("run_name", run["name"])
            entry = table.setdefault(name, {"unit": run.get("time_unit", "ns"), "cpu": [],
                                            "real": [], "counters": {}, "aggregates": {}})
            if run.get("run_type") == "aggregate":
                entry["aggregates"][run["aggregate_name"]] = {"cpu": run["cpu_time"],
                                                              "real": run["real_time"]}
                continue
            entry["cpu"].append(run["cpu_time"])
            entry["real"].append(run["real_time"])
            for k, v in run.items():
                if k not in ("name", "run_name", "run_type", "repetitions", "repetition_index",
                             "threads", "iterations", "real_time", "cpu_time", "time_unit",
                             "family_index", "per_family_instance_index", "aggregate_name",
                             "aggregate_unit", "label", "error_occurred", "error_message") and \
                        isinstance(v, (int, float)):
                    entry["counters"][k] = v
        out[b] = table
        log("%s took %.0f s" % (b, time.time() - t0))
    return out


# ---- 3.-5. runs of the game ------------------------------------------------------------

def run_game(args, env=None, timeout=600):
    """Runs glowwood with --timing: (timing dict, started-at monotonic, peak RSS in KB)."""
    full_env = dict(os.environ, SDL_AUDIODRIVER="dummy", **(env or {}))
    t0 = time.clock_gettime(time.CLOCK_MONOTONIC)
    p = subprocess.Popen(args + ["--timing"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         env=full_env, text=True)
    try:
        _, err = p.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        p.kill()
        sys.exit("measure: %s took longer than %d s" % (" ".join(args), timeout))
    # communicate() reaped it; the peak memory is in the timing line as well.
    timing = None
    ended = time.clock_gettime(time.CLOCK_MONOTONIC)
    for line in err.splitlines():
        if line.startswith("timing "):
            timing = json.loads(line[len("timing "):])
    if p.returncode != 0 or timing is None:
        sys.exit("measure: %s exited with %d: %s" % (" ".join(args), p.returncode,
                                                      err.strip()[-400:]))
    timing["process_s"] = ended - t0  # start, load, play and exit
    return timing, t0


def scenes():
    d = os.path.join(ROOT, "assets", "scenes")
    return sorted(f[:-5] for f in os.listdir(d) if f.endswith(".json"))


def start_scene():
    s = scenes()
    return "Start" if "Start" in s else "Sandbox"


def replays(exe, quick):
    d = os.path.join(ROOT, "assets", "replays")
    files = sorted(f for f in os.listdir(d) if f.endswith(".replay")) if os.path.isdir(d) else []
    runs = 1 if quick else 3
    rows = []
    for f in files:
        timings = [run_game([exe, "run", "--headless", "--replay", os.path.join(d, f)])[0]
                   for _ in range(runs)]
        rows.append(replay_row(f[:-7], "replay", timings))
    for s in scenes():
        timings = [run_game([exe, "run", "--headless", "--scene", s, "--frames",
                             "60" if quick else "600"])[0] for _ in range(runs)]
        rows.append(replay_row(s, "scene without input", timings))
    return {"files": files, "rows": rows}


def replay_row(name, kind, timings):
    phys = [t.get("physics") or {} for t in timings]
    return {
        "name": name, "kind": kind, "frames": timings[0]["frames"],
        "game_s": timings[0]["game_s"],
        "speed": [t["game_s"] / t["wall_s"] if t["wall_s"] > 0 else float("inf") for t in timings],
        "process_speed": [t["game_s"] / t["process_s"] for t in timings],
        "p99_ms": [t["frame_cpu_ms"]["p99"] for t in timings],
        "max_ms": [t["frame_cpu_ms"]["max"] for t in timings],
        "steps": phys[0].get("steps", 0),
        # The physics steps' wall time over the frames', and per step.
        "physics_share": [p.get("wall_ms", 0) / (t["wall_s"] * 1e3) if t["wall_s"] > 0 else 0
                          for p, t in zip(phys, timings)],
        "step_us": [p.get("wall_ms", 0) * 1e3 / p["steps"] if p.get("steps") else 0 for p in phys],
        "longest_step_ms": [p.get("longest_ms", 0) for p in phys],
    }


class Xvfb:
    """An X server of our own for the window figures on X11 (None when Xvfb is missing)."""

    def __init__(self):
        self.proc = None
        self.display = None

    def __enter__(self):
        exe = shutil.which("Xvfb")
        if not exe:
            return self
        for n in range(90, 120):
            if os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
                continue
            self.proc = subprocess.Popen([exe, ":%d" % n, "-screen", "0", "1280x720x24", "-nolisten",
                                          "tcp"], stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists("/tmp/.X11-unix/X%d" % n):
                    self.display = ":%d" % n
                    return self
                if self.proc.poll() is not None:
                    break
                time.sleep(0.05)
            self.stop()
        return self

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None

    def __exit__(self, *a):
        self.stop()


WINDOWS = {"offscreen": {"SDL_VIDEODRIVER": "offscreen"}}


def startup_and_memory(exe, quick):
    runs = 2 if quick else 7
    scene = start_scene()
    out = {"scene": scene, "startup": {}, "memory": {}}
    with Xvfb() as x:
        windows = dict(WINDOWS)
        if x.display:
            windows["X11 (Xvfb)"] = {"DISPLAY": x.display, "SDL_VIDEODRIVER": "x11"}
        modes = [("headless", [exe, "run", "--headless", "--scene", scene, "--frames", "1"], {})]
        modes += [("window, " + n, [exe, "run", "--scene", scene, "--frames", "1"], env)
                  for n, env in windows.items()]
        for name, cmd, env in modes:
            ms = []
            for _ in range(runs):
                timing, t0 = run_game(cmd, env)
                ms.append((timing["first_frame_at"] - t0) * 1e3)
            out["startup"][name] = ms
        for s in scenes():
            row = {"headless": [], }
            for _ in range(1 if quick else 3):
                row["headless"].append(run_game([exe, "run", "--headless", "--scene", s, "--frames",
                                                 "60" if quick else "600"])[0]["peak_rss_kb"] / 1024)
            for n, env in windows.items():
                # A window runs in real time: one second of each scene is
                # enough for its textures and sounds to be in memory.
                row["window, " + n] = [run_game([exe, "run", "--scene", s, "--frames",
                                                 "10" if quick else "60"], env)[0]["peak_rss_kb"]
                                       / 1024]
            out["memory"][s] = row
    return out


# ---- the plots -------------------------------------------------------------------------

def plots(phys, outdir):
    if not shutil.which("gnuplot"):
        log("no gnuplot: no plots")
        return []
    by_key = {r["key"]: r for r in phys["rows"]}
    made = []
    for family, workloads in SERIES.items():
        data = os.path.join(outdir, "step-%s.dat" % family)
        with open(data, "w") as f:
            f.write("# bodies engine_us box2d_us godot_us (sleeping off, no triggers)\n")
            for w in workloads:
                r = by_key[key(w, "none", 0)]
                bodies = r["engine_counters"].get("bodies") or int(re.sub(r"\D", "", w))
                f.write("%d %.3f %.3f %.3f\n" % (bodies, median(r["engine_us"]),
                                                  median(r["box2d_us"]), median(r["godot_us"])))
        png = os.path.join(outdir, "step-%s.png" % family)
        title = {"pyramid": "Box pyramids", "pit": "Boxes dropped into a pit"}[family]
        script = """
set terminal pngcairo size 800,520 font "DejaVu Sans,11"
set output '{png}'
set title "{title}: CPU time of one physics step (0.02 s), sleeping off"
set xlabel "dynamic boxes"
set ylabel "step cost (µs, log scale)"
set logscale y
set grid ytics mytics xtics
set key top left
set pointsize 1.2
plot '{data}' using 1:4 with linespoints lw 2 pt 9 title "Godot 3 (its own 2D physics)", \\
     '{data}' using 1:2 with linespoints lw 2 pt 7 title "glowwood engine (Box2D, contacts delivered)", \\
     '{data}' using 1:3 with linespoints lw 2 pt 5 dt 2 title "plain Box2D 2.4"
""".format(png=png, title=title, data=data)
        r = subprocess.run(["gnuplot"], input=script, text=True, capture_output=True)
        if r.returncode != 0:
            log("gnuplot failed: " + r.stderr.strip())
            continue
        os.unlink(data)
        made.append(os.path.basename(png))
    return made


# ---- the page --------------------------------------------------------------------------

def ok(good):
    return "yes" if good else "**no**"


def page_drawing_targets(table):
    """Target rows for drawing the pages: the worst page of each bench_pages family."""
    def worst(prefix, screen):
        rows = [(name.split("/")[1], median(e["cpu"]) * {"us": 1e-3, "ms": 1.0}[e["unit"]])
                for name, e in table.items()
                if name.startswith(prefix + "/") and name.split("/")[2] == screen and e["cpu"]]
        return max(rows, key=lambda r: r[1]) if rows else None
    out = []
    w = worst("BuildDrawList", "2340x1080")
    if w:
        out.append("| building a page's draw list ≤ %.0f ms, every page (2340x1080) | %s | %.3f ms "
                   "| %s |" % (TARGETS["drawlist_ms"], w[0], w[1], ok(w[1] <= TARGETS["drawlist_ms"])))
    for screen, goal in TARGETS["software_ms"].items():
        w = worst("SoftwareFrame", screen)
        if w:
            out.append("| software renderer ≤ %.0f ms CPU a frame at %s (all threads), every page "
                       "| %s | %.2f ms | %s |" % (goal, screen, w[0], w[1], ok(w[1] <= goal)))
    return out


def write_page(results, outdir, page):
    m = results["machine"]
    phys = results["physics"]
    L = [BEGIN, "", "## Figures from bench/run", ""]
    L.append("Machine: %s CPUs (`nproc`), %s (`/proc/cpuinfo`), %.0f GB, Linux %s; %s; Box2D %s; "
             "Google Benchmark %s; Godot %s (Debian %s). Load average at the start: %s." % (
                 m["nproc"], m["cpu"], m["memory_gb"], m["kernel"], m["compiler"], m["box2d"],
                 m["benchmark"], phys["godot_version"], m["godot"], " ".join(m["load"])))
    L.append("")
    L.append("Command: `bench/run` (release build: `cmake --preset release -DGLOWWOOD_BENCH=ON`), "
             "%d round%s; the whole run took %s, on %s." % (
                 phys["rounds"], "" if phys["rounds"] == 1 else "s", results["took"],
                 results["date"]))
    L.append("Each figure is the median; ± is half the range (largest minus smallest) over the "
             "median: over the rounds for the physics step, over the repetitions or runs "
             "elsewhere.")
    L.append("")

    # Targets.
    rows = [r for r in phys["rows"] if r["main"]]
    worst_b = max(rows, key=lambda r: r["engine_over_box2d"] or 0)
    met_b = (worst_b["engine_over_box2d"] or 99) <= TARGETS["box2d_ratio"]
    # Against Godot: rows that end in the same state only.
    godot_targets = []
    for level, name, goal in ((True, "the level workload", TARGETS["godot_level_ratio"]),
                              (False, "every pile", TARGETS["godot_pile_ratio"])):
        same = [r for r in rows if r["level"] == level and r["same_work"]]
        left = sum(1 for r in rows if r["level"] == level and not r["same_work"])
        worst = max(same, key=lambda r: r["engine_over_godot"] or 0) if same else None
        godot_targets.append((name, goal, worst, left))
    # The targets are about the pages' replays; other replays (the tutorial,
    # test scenes) are listed below them but may load a scene mid-run.
    rep = [r for r in results["replays"]["rows"]
           if r["kind"] == "replay" and r["name"].startswith("Chapter")]
    st = results["startup_memory"]
    L += ["### Targets", "", "| target | worst case | figure | met |", "|---|---|---|---|"]
    L.append("| engine step ≤ %.2f× plain Box2D, every workload | %s | %s | %s |" % (
        TARGETS["box2d_ratio"], worst_b["key"], times(worst_b["engine_over_box2d"]), ok(met_b)))
    for name, goal, worst, left in godot_targets:
        note = " (%d row%s not the same work left out)" % (left, "" if left == 1 else "s") if left else ""
        if worst is None:
            L.append("| engine step ≤ %.2f× Godot 3, %s%s | – | – | – |" % (goal, name, note))
            continue
        L.append("| engine step ≤ %.2f× Godot 3, %s%s | %s | %s | %s |" % (
            goal, name, note, worst["key"], times(worst["engine_over_godot"]),
            ok((worst["engine_over_godot"] or 99) <= goal)))
    if rep:
        slow = min(rep, key=lambda r: median(r["speed"]))
        slow_p = min(rep, key=lambda r: median(r["process_speed"]))
        long = max(rep, key=lambda r: max(r["max_ms"]))
        L.append("| every page replay ≥ %.0f× real time headless | %s | %.0f× | %s |" % (
            TARGETS["replay_speed"], slow["name"], median(slow["speed"]),
            ok(median(slow["speed"]) >= TARGETS["replay_speed"])))
        L.append("| every page replay ≥ %.0f× real time as a whole process (start, load, play, "
                 "exit) | %s | %.0f× | %s |" % (
                     TARGETS["process_speed"], slow_p["name"], median(slow_p["process_speed"]),
                     ok(median(slow_p["process_speed"]) >= TARGETS["process_speed"])))
        L.append("| no page replay frame over %.0f ms of CPU | %s | %.2f ms | %s |" % (
            TARGETS["replay_frame_ms"], long["name"], max(long["max_ms"]),
            ok(max(long["max_ms"]) <= TARGETS["replay_frame_ms"])))
    else:
        L.append("| every page replay ≥ %.0f× real time, no frame over %.0f ms | no page replays "
                 "in assets/replays/ yet | – | – |" % (TARGETS["replay_speed"],
                                                      TARGETS["replay_frame_ms"]))
    L += page_drawing_targets(results["benchmarks"].get("bench_pages", {}))
    head = st["startup"]["headless"]
    L.append("| start-up to the first frame < %.0f ms headless | %s | %.1f ms | %s |" % (
        TARGETS["startup_headless_ms"], st["scene"], median(head),
        ok(median(head) < TARGETS["startup_headless_ms"])))
    for n, v in st["startup"].items():
        if n.startswith("window"):
            L.append("| start-up to the first frame < %.0f ms in a window (%s) | %s | %.1f ms | %s |" % (
                TARGETS["startup_window_ms"], n[len("window, "):], st["scene"], median(v),
                ok(median(v) < TARGETS["startup_window_ms"])))
    mem_h = max(max(r["headless"]) for r in st["memory"].values())
    L.append("| peak memory < %.0f MB headless, every scene | | %.1f MB | %s |" % (
        TARGETS["memory_headless_mb"], mem_h, ok(mem_h < TARGETS["memory_headless_mb"])))
    for n in next(iter(st["memory"].values())):
        if n.startswith("window"):
            worst = max(max(r[n]) for r in st["memory"].values())
            L.append("| peak memory < %.0f MB in a window (%s), every scene | | %.1f MB | %s |" % (
                TARGETS["memory_window_mb"], n[len("window, "):], worst,
                ok(worst < TARGETS["memory_window_mb"])))
    L.append("")

    # Physics.
    L += ["### The physics step: engine, plain Box2D and Godot 3", ""]
    L.append("CPU time of one physics step of 0.02 s, averaged over the first %d steps of a fresh "
             "world (10 s of game time: the fall, the settling and, with sleeping on, the rest), "
             "in µs; %d rounds, each the best of %d runs, the engine and plain Box2D in random "
             "order within a round, Godot "
             "before or after them by turns. Godot's figure is its main thread's CPU time over "
             "the same %d physics frames less the cost of the same frames with the ground alone "
             "(%s µs a frame) and less its GDScript driving the level's bodies. Variants: "
             "*none* (no listeners), *triggers* (200 trigger areas hear their stays), *listen* "
             "(every box hears its contacts); the level's *driven* (the character and 10 walkers "
             "get their velocity every step) and *rest* (nothing driven), every body and area "
             "listening. A row marked *not the same work* ends asleep on one side and awake on "
             "the other and is left out of the Godot target. Bench: "
             "`bench/physics_workloads.cpp`; Godot project: `bench/peer/godot.py`." % (
                 phys["steps"], phys["rounds"], phys["repetitions"], phys["steps"],
                 fig(phys["godot_loop_us"], 1)))
    L.append("")
    L.append("| workload | variant | sleeping | engine | plain Box2D | Godot 3 | engine / Box2D "
             "(per round) | engine / Godot | stays a step (ours, Godot) |")
    L.append("|---|---|---|---|---|---|---|---|---|")
    for r in phys["rows"]:
        if not r["main"]:
            continue
        st_e = (r["engine_counters"].get("stays") or 0) / phys["steps"]
        st_g = (r["godot_counters"].get("stays") or 0) / phys["steps"]
        per = r["engine_over_box2d_rounds"] or [0]
        L.append("| %s | %s | %s | %s | %s | %s | %s (%.2f–%.2f) | %s%s | %s |" % (
            r["workload"], r["variant"], "on" if r["sleep"] else "off",
            fig(r["engine_us"]), fig(r["box2d_us"]), fig(r["godot_us"]),
            times(r["engine_over_box2d"]), min(per), max(per), times(r["engine_over_godot"]),
            "" if r["same_work"] else ", not the same work",
            "%.0f, %.0f" % (st_e, st_g) if r["variant"] != "none" else "–"))
    L.append("")
    L.append("The series for the plots (no listeners, sleeping off):")
    L.append("")
    L.append("| workload | boxes | engine | plain Box2D | Godot 3 | engine / Box2D | Box2D / Godot |")
    L.append("|---|---|---|---|---|---|---|")
    for r in phys["rows"]:
        if r["variant"] != "none" or r["sleep"]:
            continue
        L.append("| %s | %s | %s | %s | %s | %s | %s |" % (
            r["workload"], count(r["engine_counters"].get("bodies")), fig(r["engine_us"]),
            fig(r["box2d_us"]), fig(r["godot_us"]), times(r["engine_over_box2d"]),
            times(r["box2d_over_godot"])))
    L.append("")
    for p in results["plots"]:
        L.append("![%s](performance/%s)" % (p[:-4], p))
        L.append("")
    L.append("What the worlds end as after %d steps (summed height of the crates, crates awake; "
             "the engine and plain Box2D end the same when they ran the very same simulation):" %
             phys["steps"])
    L.append("")
    L.append("| workload | engine | plain Box2D | Godot 3 |")
    L.append("|---|---|---|---|")
    for r in phys["rows"]:
        if not r["main"] or r["variant"] not in ("none", "driven", "rest"):
            continue
        c = [r["engine_counters"], r["box2d_counters"], r["godot_counters"]]
        L.append("| %s | %s |" % (r["key"], " | ".join(
            "%.1f, %s awake" % (x.get("height") or 0, count(x.get("awake"))) for x in c)))
    L.append("")
    if phys.get("before"):
        L += ["#### Before and after", ""]
        L.append("The same workloads on the engine before this round's physics work (`%s`: every "
                 "terrain tile its own static body with a box, every collider's fields read "
                 "every step, contacts delivered by walking each object's components, the "
                 "system's Box2D with its step timers) and after, in the same rounds, each side "
                 "against plain Box2D built the same way as the engine beside it (so the "
                 "*before* Box2D has the tiles and the timers too)." % phys["before"])
        L.append("")
        L.append("| workload | variant | sleeping | engine before | engine after | before / after "
                 "| engine / Box2D before | engine / Box2D after | engine / Godot before | "
                 "engine / Godot after |")
        L.append("|---|---|---|---|---|---|---|---|---|---|")
        for r in phys["rows"]:
            if not r["main"] or not r.get("before_engine_us"):
                continue
            L.append("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |" % (
                r["workload"], r["variant"], "on" if r["sleep"] else "off",
                fig(r["before_engine_us"]), fig(r["engine_us"]),
                times(ratio(r["before_engine_us"], r["engine_us"])),
                times(r["before_engine_over_box2d"]), times(r["engine_over_box2d"]),
                times(r["before_engine_over_godot"]), times(r["engine_over_godot"])))
        L.append("")

    # Replays.
    rr = results["replays"]
    L += ["### Page replays, headless", ""]
    if not rr["files"]:
        L.append("There are no page replays in `assets/replays/` yet; every `*.replay` put there is "
                 "measured by the next run. Below, every scene run for 600 frames without input, for "
                 "reference.")
    else:
        L.append("`glowwood run --headless --replay FILE --timing`, 3 runs each; speed is game "
                 "seconds over the wall time of the frames, and over the wall time of the whole "
                 "process (start, load, play, exit); frame figures are the process's CPU; the "
                 "physics columns are the wall time of the physics steps (every OnPhysicsStep "
                 "excluded, the contact hooks included): their share of the frames', the mean "
                 "step and the longest.")
    L.append("")
    L.append("| run | kind | frames | game s per wall s | process | p99 frame (ms CPU) | longest "
             "frame (ms CPU) | physics share | step (µs) | longest step (ms) |")
    L.append("|---|---|---|---|---|---|---|---|---|---|")
    for r in rr["rows"]:
        L.append("| %s | %s | %d | %s | %s | %s | %.3f | %s | %s | %.3f |" % (
            r["name"], r["kind"], r["frames"], fig(r["speed"], 0), fig(r["process_speed"], 0),
            fig(r["p99_ms"], 3), max(r["max_ms"]),
            "%.0f%%" % (100 * median(r["physics_share"])) if r["steps"] else "–",
            fig(r["step_us"], 1) if r["steps"] else "–", max(r["longest_step_ms"])))
    pages = [r for r in rr["rows"] if r["kind"] == "replay" and r["name"].startswith("Chapter")
             and r["steps"]]
    if pages:
        slowest = max(pages, key=lambda r: median(r["step_us"]))
        L.append("")
        L.append("The slowest page's physics step: %s, %.1f µs on average (longest %.3f ms), %.0f%% "
                 "of its frames' time." % (slowest["name"], median(slowest["step_us"]),
                                           max(slowest["longest_step_ms"]),
                                           100 * median(slowest["physics_share"])))
    L.append("")

    # Start-up and memory.
    L += ["### Start-up to the first frame", ""]
    L.append("From starting the process to the end of the first frame of the %s scene (in a "
             "window, once it is shown), `glowwood run [--headless] --scene %s --frames 1 "
             "--timing`, %d runs." % (st["scene"], st["scene"], len(head)))
    L.append("")
    L.append("| where | start-up (ms) |")
    L.append("|---|---|")
    for n, v in st["startup"].items():
        L.append("| %s | %s |" % (n, fig(v, 1)))
    L.append("")
    L += ["### Peak resident memory", ""]
    L.append("Peak resident set size (`getrusage`, `ru_maxrss`) of a run of each scene: 600 frames "
             "headless, 120 frames (2 s) in a window.")
    L.append("")
    cols = list(next(iter(st["memory"].values())).keys())
    L.append("| scene | " + " | ".join(c + " (MB)" for c in cols) + " |")
    L.append("|---|" + "---|" * len(cols))
    for s, row in st["memory"].items():
        L.append("| %s | %s |" % (s, " | ".join(fig(row[c], 1) for c in cols)))
    L.append("")

    # Every other benchmark.
    L += ["### Every Google Benchmark figure", ""]
    L.append("Each binary run with `--benchmark_repetitions=5 --benchmark_min_time=0.1` (those that "
             "fix their own repetitions keep them); the time is per iteration, CPU, with the wall "
             "time where it differs (threaded work).")
    L.append("")
    for b, table in results["benchmarks"].items():
        L.append("`%s`" % b)
        L.append("")
        L.append("| benchmark | CPU | wall | counters |")
        L.append("|---|---|---|---|")
        for name, e in sorted(table.items()) if b in SORTED else table.items():
            unit = {"us": "µs"}.get(e["unit"], e["unit"])
            if e["cpu"]:
                cpu, real = fig(e["cpu"], 3 if median(e["cpu"]) < 10 else 1), median(e["real"])
            elif "median" in e["aggregates"]:
                a = e["aggregates"]
                cpu = "%.1f" % a["median"]["cpu"]
                if "min" in a:
                    cpu += " (best %.1f)" % a["min"]["cpu"]
                real = a["median"]["real"]
            else:
                continue
            cpu_m = median(e["cpu"]) if e["cpu"] else e["aggregates"]["median"]["cpu"]
            wall = "%.3g %s" % (real, unit) if abs(real - cpu_m) > 0.1 * cpu_m else ""
            counters = ", ".join("%s %s" % (k, fmt_counter(v)) for k, v in e["counters"].items())
            L.append("| %s | %s %s | %s | %s |" % (name, cpu, unit, wall, counters))
        L.append("")
    L.append(END)

    text = open(page).read() if os.path.exists(page) else "# Performance\n"
    block = "\n".join(L)
    if BEGIN in text and END in text:
        before = text[:text.index(BEGIN)]
        after = text[text.index(END) + len(END):]
        text = before + block + after
    else:
        text = text.rstrip("\n") + "\n\n" + block + "\n"
    with open(page, "w") as f:
        f.write(text)


def count(v):
    return "–" if v is None else "%d" % v


def fmt_counter(v):
    if isinstance(v, float) and abs(v) >= 1000:
        return "%.0f" % v
    if isinstance(v, float):
        return "%.3g" % v
    return str(v)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    p.add_argument("--rounds", type=int, default=3)
    p.add_argument("--quick", action="store_true", help="one short round, docs left alone")
    p.add_argument("--before", help="an earlier build whose physics step runs alongside")
    a = p.parse_args()
    build = os.path.abspath(a.build)
    exe = os.path.join(build, "glowwood")
    rounds = 1 if a.quick else a.rounds
    if a.quick:
        outdir = os.path.join(build, "bench-quick")
        page = os.path.join(outdir, "performance.md")
    else:
        outdir = os.path.join(ROOT, "docs", "performance")
        page = os.path.join(ROOT, "docs", "performance.md")
    os.makedirs(outdir, exist_ok=True)
    start = time.time()
    results = {"machine": machine(), "date": datetime.date.today().isoformat()}
    log("machine: %s CPUs, %s" % (results["machine"]["nproc"], results["machine"]["cpu"]))
    results["physics"] = physics(build, rounds, a.quick,
                                 os.path.abspath(a.before) if a.before else None)
    results["benchmarks"] = other_benchmarks(build, a.quick)
    results["replays"] = replays(exe, a.quick)
    results["startup_memory"] = startup_and_memory(exe, a.quick)
    results["plots"] = plots(results["physics"], outdir)
    took = time.time() - start
    results["took"] = "%d min %02d s" % (took // 60, took % 60)
    with open(os.path.join(outdir, "results.json"), "w") as f:
        json.dump(results, f, indent=1)
    write_page(results, outdir, page)
    log("wrote %s (%s)" % (page, results["took"]))


if __name__ == "__main__":
    main()
