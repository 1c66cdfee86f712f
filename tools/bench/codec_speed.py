#!/usr/bin/env python3
"""Codec speed, side by side: tavrin-jif against cjpeg/djpeg in the closest mode, with and without their SIMD.

A benchmark, not a test. For each picture and each mode it compresses and decompresses with
  jif 1T    tavrin-jif with TAVRIN_THREADS=1
  jif nT    tavrin-jif with every core (TAVRIN_THREADS unset)
  ref       cjpeg / djpeg with JSIMD_FORCENONE=1 (no SIMD)
  ref simd  cjpeg / djpeg as installed
running the variants interleaved (one run of each in turn, RUNS times), and prints medians of wall and CPU time
(user + system, of the finished processes) as megapixels per second, peak resident memory (from /usr/bin/time -v), and the ratios the goals
are stated in: jif 1T against ref by CPU time, jif nT against ref simd by wall time (above 1.0 is faster).

Pictures: every .ppm in --pictures DIR (binary colour PPM), or else deterministic synthetic ones of 2, 12 and
24 megapixels made with ImageMagick (seeded plasma). --quick uses only the smallest picture and 3 runs.
Needs: python3, /usr/bin/time (package time), cjpeg/djpeg (libjpeg-turbo-progs), ImageMagick for synthetic
pictures.

Usage: tools/bench/codec_speed.py [--build DIR] [--pictures DIR] [--runs N] [--quick] [--level N]
"""
import argparse
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SYNTHETIC = [("synthetic 2 MP", 1632, 1224), ("synthetic 12 MP", 4032, 3024), ("synthetic 24 MP", 6000, 4000)]

# The progressive process's default bands, each component in a scan of its own, as a spectral-selection-only
# scan script for cjpeg.
BANDS = [(0, 0), (1, 3), (4, 7), (8, 11), (12, 15), (16, 19), (20, 23), (24, 27), (28, 31), (32, 35), (36, 39),
         (40, 43), (44, 47), (48, 51), (52, 55), (56, 63)]


def modes(level):
    """(name, tavrin-jif compress options, cjpeg options) of each process and coder."""
    quality = str(level)
    return [
        ("sequential huffman 1x1", ["--level", str(level), "--sampling", "1x1"], ["-quality", quality, "-sample", "1x1"]),
        ("sequential huffman 2x2", ["--level", str(level), "--sampling", "2x2"], ["-quality", quality, "-sample", "2x2"]),
        ("sequential arithmetic 2x2", ["--level", str(level), "--sampling", "2x2", "--coder", "arithmetic"],
         ["-quality", quality, "-sample", "2x2", "-arithmetic"]),
        ("progressive huffman 2x2", ["--level", str(level), "--sampling", "2x2", "--process", "progressive"],
         ["-quality", quality, "-sample", "2x2", "-scans", "{scans}"]),
        # The reference library has no lossless process in this version: its closest is quality 100, 1x1.
        ("lossless huffman", ["--process", "lossless"], ["-quality", "100", "-sample", "1x1"]),
    ]


def ppm_size(path):
    with open(path, "rb") as f:
        fields = []
        while len(fields) < 4:
            line = f.readline()
            if not line:
                break
            fields += line.split(b"#")[0].split()
    if len(fields) < 4 or fields[0] != b"P6":
        return None
    return int(fields[1]), int(fields[2])


def pictures(args, work):
    if args.pictures:
        found = []
        for name in sorted(os.listdir(args.pictures)):
            path = os.path.join(args.pictures, name)
            size = ppm_size(path) if name.endswith(".ppm") else None
            if size:
                found.append((name, path, size[0] * size[1]))
        found.sort(key=lambda p: p[2])
        return found[:1] if args.quick else found
    made = []
    for name, width, height in SYNTHETIC[:1] if args.quick else SYNTHETIC:
        path = os.path.join(work, f"synthetic-{width}x{height}.ppm")
        subprocess.run(["convert", "-seed", "7", "-size", f"{width}x{height}", "plasma:fractal", "-blur", "0x1",
                        "-depth", "8", f"ppm:{path}"], check=True)
        made.append((name, path, width * height))
    return made


def timed(command, env):
    """Runs the command under /usr/bin/time -v; returns (wall s, cpu s, peak RSS kB). CPU time comes from the
    kernel's accounting of the finished processes (microseconds), wall time from the clock around them."""
    start = time.perf_counter()
    child = subprocess.Popen(["/usr/bin/time", "-v"] + command, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
    report = child.stderr.read()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"codec_speed: failed: {' '.join(command)}\n{report}")
    rss = next(int(line.rsplit(":", 1)[1]) for line in report.splitlines() if "Maximum resident set size" in line)
    return wall, usage.ru_utime + usage.ru_stime, rss


def environments():
    base = {k: v for k, v in os.environ.items() if k not in ("TAVRIN_THREADS", "JSIMD_FORCENONE")}
    return {
        "jif 1T": dict(base, TAVRIN_THREADS="1"),
        "jif nT": base,
        "ref": dict(base, JSIMD_FORCENONE="1"),
        "ref simd": base,
    }


def measure(variants, runs):
    """variants: name -> (command, env). Interleaved runs; name -> (median wall, median cpu, max RSS)."""
    samples = {name: [] for name in variants}
    for _ in range(runs):
        for name, (command, env) in variants.items():
            samples[name].append(timed(command, env))
    return {name: (statistics.median(s[0] for s in runs_of), statistics.median(s[1] for s in runs_of),
                   max(s[2] for s in runs_of)) for name, runs_of in samples.items()}


def report(mode, direction, megapixels, figures):
    cells = []
    for name in ("jif 1T", "jif nT", "ref", "ref simd"):
        wall, cpu, rss = figures[name]
        cells.append(f"{megapixels / cpu:7.1f} {megapixels / wall:7.1f} {rss // 1024:5d}")
    one = figures["ref"][1] / figures["jif 1T"][1]
    all_cores = figures["ref simd"][0] / figures["jif nT"][0]
    print(f"{mode:<26} {direction:<4} " + " | ".join(cells) + f" | {one:5.2f} {all_cores:5.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "..", "build", "release"))
    parser.add_argument("--pictures", help="folder of binary colour PPM pictures")
    parser.add_argument("--runs", type=int)
    parser.add_argument("--quick", action="store_true", help="the smallest picture only, 3 runs")
    parser.add_argument("--level", type=int, default=50)
    args = parser.parse_args()
    runs = args.runs or (3 if args.quick else 5)
    tool = os.path.join(args.build, "bin", "tavrin-jif")
    for program in (tool, "cjpeg", "djpeg", "/usr/bin/time") + (() if args.pictures else ("convert",)):
        if not shutil.which(program):
            sys.exit(f"codec_speed: {program} is missing")

    envs = environments()
    with tempfile.TemporaryDirectory() as work:
        scans = os.path.join(work, "bands.scans")
        with open(scans, "w") as f:
            for low, high in BANDS:
                f.write("".join(f"{c}: {low} {high} 0 0;\n" for c in range(3)))
        cpu = platform.processor() or platform.machine()
        try:
            with open("/proc/cpuinfo") as f:
                cpu = next(line.split(":", 1)[1].strip() for line in f if line.startswith("model name"))
        except (OSError, StopIteration):
            pass
        print(f"machine: {cpu}, {os.cpu_count()} cores, {platform.system()} {platform.release()}; "
              f"{runs} interleaved runs, medians")
        print("MP/s by CPU time and by wall time, peak RSS MB; ratios: jif 1T vs ref by CPU, jif nT vs ref simd by wall")
        header = " | ".join(f"{n:>7} cpu    wall    MB" for n in ("jif 1T", "jif nT", "ref", "ref simd"))
        for name, path, pixels in pictures(args, work):
            megapixels = pixels / 1e6
            print(f"\n{name}: {megapixels:.1f} MP")
            print(f"{'mode':<26} {'':<4} {header} | 1T/ref nT/simd")
            for mode, ours, theirs in modes(args.level):
                jif, jpg = os.path.join(work, "out.jif"), os.path.join(work, "out.jpg")
                theirs = [scans if t == "{scans}" else t for t in theirs]
                compress_ours = [tool, "compress"] + ours + [path, jif]
                compress_theirs = ["cjpeg"] + theirs + ["-outfile", jpg, path]
                report(mode, "enc", megapixels, measure({
                    "jif 1T": (compress_ours, envs["jif 1T"]), "jif nT": (compress_ours, envs["jif nT"]),
                    "ref": (compress_theirs, envs["ref"]), "ref simd": (compress_theirs, envs["ref simd"])}, runs))
                decompress_ours = [tool, "decompress", jif, os.path.join(work, "ours.ppm")]
                decompress_theirs = ["djpeg", "-outfile", os.path.join(work, "theirs.ppm"), jpg]
                report(mode, "dec", megapixels, measure({
                    "jif 1T": (decompress_ours, envs["jif 1T"]), "jif nT": (decompress_ours, envs["jif nT"]),
                    "ref": (decompress_theirs, envs["ref"]), "ref simd": (decompress_theirs, envs["ref simd"])},
                    runs))


if __name__ == "__main__":
    main()
