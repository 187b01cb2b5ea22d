"""A probe's report (bench/frame_probe.cpp), and the figures the benchmarks make of it.

Imported by the benchmarks' Python: the frames a probe saw and the intervals between them in a
measured window, the figures of lateness (percentiles, the longest, the count of long ones), the
probe's own measured window (frames, seconds, CPU time), and the side-by-side rounds of two
programs reported as ratios. Every reader here takes a report that is missing, cut short or
malformed as no figures (None or nothing), never as an error.
"""
import math
import statistics


def read_frames(path, screenshots=False):
    """The times (seconds since process start) at which the probe saw each frame presented; with
    screenshots, (time, whether the frame wrote a screenshot) for each."""
    frames = []
    try:
        with open(path) as report:
            for line in report:
                fields = line.split()
                if fields and fields[0] == "frame":
                    time = float(fields[1])
                    frames.append((time, fields[4] == "1") if screenshots else time)
    except OSError:
        pass
    return frames


def window_intervals(frames, warmup, seconds):
    """The intervals (ms) between the frames presented from `warmup` to `warmup + seconds` seconds
    after the first frame; None when the run ended before the window closed."""
    if not frames or frames[-1] - frames[0] < warmup + seconds:
        return None
    start, end = frames[0] + warmup, frames[0] + warmup + seconds
    inside = [t for t in frames if start <= t <= end]
    return [(b - a) * 1000 for a, b in zip(inside, inside[1:])]


def percentile(values, fraction):
    """The nearest-rank percentile: the smallest value with at least `fraction` of them at or below."""
    ordered = sorted(values)
    rank = max(1, math.ceil(fraction * len(ordered)))
    return ordered[rank - 1]


def lateness(intervals, seconds):
    """Frame rate, the median interval, p99, p99.9, the longest, and how many intervals were more
    than twice and four times the median, for one set of intervals over `seconds` of frames."""
    median = percentile(intervals, 0.5)
    return {
        "fps": len(intervals) / seconds,
        "p50": median,
        "p99": percentile(intervals, 0.99),
        "p99.9": percentile(intervals, 0.999),
        "max": max(intervals),
        "over 2x": sum(1 for d in intervals if d > 2 * median),
        "over 4x": sum(1 for d in intervals if d > 4 * median),
        "count": len(intervals),
    }


def read_window(path):
    """The probe's measured window: (frames, seconds, CPU seconds of all threads, CPU seconds of
    the main thread); None when the report is missing or the run ended before the window closed."""
    try:
        with open(path, errors="replace") as report:
            for line in report:
                fields = line.split()
                if len(fields) >= 9 and fields[0] == "window":
                    return int(fields[2]), float(fields[4]), float(fields[6]), float(fields[8])
    except (OSError, ValueError):
        pass
    return None


def summary(values, digits=3):
    """"median M (lowest L, highest H)" of a list of figures."""
    return (f"median {statistics.median(values):.{digits}f} (lowest {min(values):.{digits}f}, "
            f"highest {max(values):.{digits}f})")


RATIO_NAMES = ("frames per second", "CPU time per frame", "main thread's CPU time per frame")


def side_by_side(pairs):
    """Reports rounds of two programs drawn side by side: `pairs` is a list of (report of the one,
    report of the other) paths, one a round. Prints each round's frame rates, main threads and
    ratios (the one / the other), then the median of each ratio; returns the ratios by name."""
    figures = {name: [] for name in RATIO_NAMES}
    for i, (one, other) in enumerate(pairs, 1):
        a, b = read_window(one), read_window(other)
        if a is None or b is None:
            print(f"  round {i}: ended before its measured window closed")
            continue
        ratios = (a[0] / a[1] / (b[0] / b[1]), (a[2] / a[0]) / (b[2] / b[0]), (a[3] / a[0]) / (b[3] / b[0]))
        for name, ratio in zip(RATIO_NAMES, ratios):
            figures[name].append(ratio)
        print(f"  round {i}: {a[0] / a[1]:.1f} / {b[0] / b[1]:.1f} fps, main thread {a[3] / a[0] * 1e6:.1f} / "
              f"{b[3] / b[0] * 1e6:.1f} us per frame; ratios " + ", ".join(f"{r:.3f}" for r in ratios))
    for name, values in figures.items():
        if values:
            print(f"{name}: {summary(values)}")
    return figures
