#!/usr/bin/python3
"""What a run of scripts/dev/heard-run.sh sent to the sound card, screen by screen.

    heard-check.py RUN.raw                 levels, clipping, steps and silences of one run
    heard-check.py --same A.raw B.raw      whether two runs gave the same samples

RUN.raw is 16-bit stereo at 44 100 Hz (SDL's disk audio driver); RUN.raw.clicks, written next
to it, gives the times of the clicks in the sound (to a buffer of 23 ms).

One run: for each stretch between two clicks (its first 0.6 s apart, where the screens switch
and fade) the music's RMS in dBFS, its peak, the clipped samples, and the largest step between
two samples; for the switch itself (the 0.6 s after each click) the largest step against the
largest step of the sound 2 to 20 ms around it, and the loudest sample before a silence of
10 ms or more; the silences of 50 ms or more; and over the level with shots, the loudest
50 ms of the shots against the music's RMS.

Two runs: the clicks land on other frames in each run, so each switch moves the sound of one
run against the other's by a few ms, and a fade heard across a switch is stepped on other frames.
The second run is matched against the first piece by piece (blocks of 256 frames, at the shift
that matches them exactly); it prints the share of the first run's sounding blocks found
sample for sample in the second, the shifts, and the stretches that match nowhere.

Needs Debian's python3-numpy.
"""
import sys

import numpy as np

RATE = 44100
BLOCK = 256


def read(path):
    return np.fromfile(path, dtype="<i2").reshape(-1, 2).astype(np.int32)


def clicks(path):
    out = []
    with open(path + ".clicks") as f:
        for line in f:
            t, what = line.rstrip("\n").split(" ", 1)
            out.append((float(t), what))
    return out


def db(x):
    return 20 * np.log10(max(x, 1e-9) / 32768)


def rms(seg):
    return float(np.sqrt((seg.astype(np.float64) ** 2).mean())) if len(seg) else 0.0


def silences(raw, least):
    zero = (raw == 0).all(axis=1)
    edges = np.diff(np.concatenate(([0], zero.astype(np.int8), [0])))
    starts, ends = np.where(edges == 1)[0], np.where(edges == -1)[0]
    return [(a, b) for a, b in zip(starts, ends) if b - a >= least]


def one(path):
    raw = read(path)
    events = clicks(path)
    n = len(raw)
    steps = np.abs(np.diff(raw, axis=0)).max(axis=1)
    ms = RATE // 1000
    blocks = np.array([steps[i:i + ms].max() for i in range(0, len(steps), ms)])
    print(f"{path}: {n / RATE:.2f} s")
    print(f"clipped samples in all: {int((np.abs(raw) >= 32767).sum())}")
    # The worst step of the whole run against the sound's own steps around it.
    pad = np.concatenate((np.zeros(20, blocks.dtype), blocks, np.zeros(20, blocks.dtype)))
    windows = np.lib.stride_tricks.sliding_window_view(pad, 19)
    before, after = windows[:len(blocks)].max(axis=1), windows[22:22 + len(blocks)].max(axis=1)
    ratios = blocks / np.maximum(np.maximum(before, after), 328)
    w = int(ratios.argmax())
    print(f"the worst step of the run: {int(blocks[w])} at {w * ms / RATE:.3f} s, {ratios[w]:.2f} times the sound's own "
          f"around it ({int(max(before[w], after[w]))})")
    print(f"{'stretch':28s} {'from':>7s} {'to':>7s} {'RMS dBFS':>9s} {'peak':>6s} {'clip':>5s} {'step':>6s}")
    marks = [(0.0, "start")] + [(t, w) for t, w in events]
    for (a, what), (b, _) in zip(marks, marks[1:]):
        lo, hi = int((a + 0.6) * RATE), int((b - 0.05) * RATE)
        if hi <= lo:
            continue
        seg = raw[lo:hi]
        print(f"{'after ' + what:28s} {a + 0.6:7.2f} {b:7.2f} {db(rms(seg)):9.1f} {int(np.abs(seg).max()):6d} "
              f"{int((np.abs(seg) >= 32767).sum()):5d} {int(steps[lo:hi - 1].max()):6d}")
    print()
    print(f"{'switch':28s} {'at':>7s} {'step':>6s} {'own':>6s} {'ratio':>6s} {'into silence from':>18s}")
    quiet = {a: b for a, b in silences(raw, RATE // 100)}
    for t, what in marks[1:-1]:
        lo, hi = int((t - 0.1) * RATE), int((t + 0.6) * RATE)
        worst, worst_at, worst_own = 0.0, lo, 0
        for f in range(lo, min(hi, len(steps))):
            b = f // ms
            around = np.concatenate((blocks[max(0, b - 20):max(0, b - 1)], blocks[b + 2:b + 21]))
            own = int(around.max()) if len(around) else 0
            ratio = steps[f] / max(own, 328)
            if ratio > worst:
                worst, worst_at, worst_own = ratio, f, own
        stops = [int(np.abs(raw[a - 1]).max()) for a in quiet if lo < a <= hi]
        print(f"{what:28s} {t:7.2f} {int(steps[worst_at]):6d} {worst_own:6d} {worst:6.2f} "
              f"{(max(stops) if stops else '-')!s:>18s}")
    print()
    print("silences of 50 ms or more:", ", ".join(f"{a / RATE:.2f}-{b / RATE:.2f} s ({(b - a) / RATE:.2f} s)"
                                                 for a, b in silences(raw, RATE // 20)))
    shots = [t for t, w in events if w == "shot"]
    if shots:
        music = rms(raw[int((shots[0] - 2.5) * RATE):int((shots[0] - 0.1) * RATE)])
        loud = []
        for t in shots:
            seg = raw[int(t * RATE):int((t + 1.5) * RATE)]
            w = RATE // 20
            loud.append(max(rms(seg[i:i + w]) for i in range(0, len(seg) - w, w // 2)))
        print(f"level: music alone {db(music):.1f} dBFS RMS; the loudest 50 ms after each shot "
              + ", ".join(f"{db(x):.1f}" for x in loud) + " dBFS RMS")


def same(path_a, path_b):
    a, b = read(path_a), read(path_b)
    key = lambda x, i: x[i:i + 4].tobytes()
    where = {}
    for i in range(len(b) - BLOCK):
        where.setdefault(key(b, i), []).append(i)
    shift, shifts = 0, []
    sounding = matched = 0
    misses = []
    for i in range(0, len(a) - BLOCK, BLOCK):
        block = a[i:i + BLOCK]
        if not block.any():
            continue
        sounding += 1
        j = i + shift
        if 0 <= j <= len(b) - BLOCK and np.array_equal(b[j:j + BLOCK], block):
            matched += 1
            continue
        found = [j for j in where.get(key(a, i), []) if np.array_equal(b[j:j + BLOCK], block)]
        if found:
            j = min(found, key=lambda j: abs(j - i - shift))
            shift = j - i
            shifts.append((i, shift))
            matched += 1
        else:
            misses.append(i)
    print(f"{path_a} against {path_b}: {a.shape[0] / RATE:.2f} s and {b.shape[0] / RATE:.2f} s")
    print(f"{matched} of {sounding} sounding blocks of {BLOCK} frames found sample for sample "
          f"({100 * matched / max(sounding, 1):.2f} %)")
    print("shifts (from, frames):", ", ".join(f"{i / RATE:.2f} s {s:+d}" for i, s in shifts))
    runs = []
    for i in misses:
        if runs and i - runs[-1][1] <= BLOCK:
            runs[-1][1] = i + BLOCK
        else:
            runs.append([i, i + BLOCK])
    print(f"matching nowhere, {sum(y - x for x, y in runs) / RATE:.2f} s in all:", ", ".join(f"{x / RATE:.2f} s ({(y - x) / RATE * 1000:.0f} ms)" for x, y in runs)
          or "nothing")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--same":
        same(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 2:
        one(sys.argv[1])
    else:
        sys.exit(__doc__)
