#!/usr/bin/env python3
"""Lists the sounds in a WAV file (16-bit PCM, as `wildbeast --audio-out` writes): every onset,
the first sample that is not silent after at least GAP seconds of silence, with its time,
sample index, the loudest sample until the next silence and on which side it is louder.

Usage: tools/sounds/onsets.py FILE.wav [GAP]   (GAP default 0.05 s)
"""
import array
import math
import sys
import wave


def main():
    path = sys.argv[1]
    gap_seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 0.05
    with wave.open(path, "rb") as w:
        channels, rate = w.getnchannels(), w.getframerate()
        data = array.array("h", w.readframes(w.getnframes()))
    frames = len(data) // channels
    gap = int(gap_seconds * rate)
    silent = gap  # the file starts as if after silence
    events = []
    for i in range(frames):
        frame = data[i * channels:(i + 1) * channels]
        if any(frame):
            if silent >= gap:
                events.append([i, 0, 0, i])
            e = events[-1]
            e[1] = max(e[1], abs(frame[0]))
            e[2] = max(e[2], abs(frame[-1]))
            e[3] = i
            silent = 0
        else:
            silent += 1
    for start, left, right, end in events:
        peak = max(left, right) / 32768
        db = 20 * math.log10(peak) if peak > 0 else -math.inf
        side = "centre" if abs(left - right) < 0.05 * max(left, right, 1) else (
            "left" if left > right else "right")
        print(f"{start / rate:9.4f} s  sample {start:9d}  {(end - start + 1) / rate:6.3f} s  "
              f"peak {db:6.1f} dBFS  {side}")
    print(f"{len(events)} sounds in {frames / rate:.3f} s")


if __name__ == "__main__":
    main()
