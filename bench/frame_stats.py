"""Frame intervals of a probe's report (bench/frame_probe.cpp) and how late frames come.

Imported by the benchmarks' Python: the frames a probe saw, the intervals between them in a
measured window, and the figures of lateness (percentiles, the longest, the count of long ones).
"""
import math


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
