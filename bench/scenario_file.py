#!/usr/bin/env python3
"""Times searchcompare over a whole scenario file: writes a random map (every cell blocked with
the given chance, seeded) and a scenario file for it in the benchmark sets' shape (buckets of
ten scenarios, bucket b holding pairs b * 4 to b * 4 + 3 cells apart as the crow walks along
the grid, both ends in the largest free region), then runs
  searchcompare --scen FILE.scen MAP --csv OUT.csv [--threads N]
and prints its summary and the wall time.

Usage: bench/scenario_file.py [--searchcompare build/tools/searchcompare] [--size 512]
         [--count 2000] [--blocked 0.25] [--seed 1] [--threads N] [--keep DIR]
"""
import argparse
import collections
import os
import random
import subprocess
import sys
import tempfile
import time


def largest_region(free, size):
    """Cells of the largest four-connected free region."""
    seen = bytearray(size * size)
    best = []
    for first in range(size * size):
        if not free[first] or seen[first]:
            continue
        region = [first]
        seen[first] = 1
        queue = collections.deque([first])
        while queue:
            c = queue.popleft()
            x, y = c % size, c // size
            for n, ok in ((c - 1, x > 0), (c + 1, x < size - 1), (c - size, y > 0), (c + size, y < size - 1)):
                if ok and free[n] and not seen[n]:
                    seen[n] = 1
                    region.append(n)
                    queue.append(n)
        if len(region) > len(best):
            best = region
    return best


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--searchcompare", default="build/tools/searchcompare")
    ap.add_argument("--size", type=int, default=512)
    ap.add_argument("--count", type=int, default=2000)
    ap.add_argument("--blocked", type=float, default=0.25)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--threads", type=int)
    ap.add_argument("--keep", help="write the map, scenario and CSV files here and keep them")
    args = ap.parse_args()

    rng = random.Random(args.seed)
    size = args.size
    free = bytearray(0 if rng.random() < args.blocked else 1 for _ in range(size * size))
    region = largest_region(free, size)
    in_region = bytearray(size * size)
    for c in region:
        in_region[c] = 1

    folder = args.keep or tempfile.mkdtemp(prefix="scenario-file-")
    os.makedirs(folder, exist_ok=True)
    name = "random%d-%d-%d.map" % (size, round(args.blocked * 100), args.seed)
    map_path = os.path.join(folder, name)
    with open(map_path, "w") as f:
        f.write("type octile\nheight %d\nwidth %d\nmap\n" % (size, size))
        for y in range(size):
            f.write("".join("." if free[y * size + x] else "@" for x in range(size)) + "\n")

    lines = ["version 1"]
    bucket = 0
    while len(lines) - 1 < args.count:
        for _ in range(10):
            if len(lines) - 1 >= args.count:
                break
            for _attempt in range(10000):
                s = rng.choice(region)
                sx, sy = s % size, s // size
                d = bucket * 4 + rng.randrange(4)
                dx = rng.randint(-d, d)
                dy = (d - abs(dx)) * rng.choice((-1, 1))
                gx, gy = sx + dx, sy + dy
                if 0 <= gx < size and 0 <= gy < size and in_region[gy * size + gx]:
                    break
            else:
                break
            lines.append("%d\tmaps/%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d" % (bucket, name, size, size, sx, sy, gx, gy, d))
        bucket += 1
        if bucket * 4 > 2 * size:
            break
    scen_path = map_path + ".scen"
    with open(scen_path, "w") as f:
        f.write("\n".join(lines) + "\n")

    command = [args.searchcompare, "--scen", scen_path, map_path, "--csv", os.path.join(folder, "results.csv")]
    if args.threads:
        command += ["--threads", str(args.threads)]
    print("$ " + " ".join(command), flush=True)
    begin = time.monotonic()
    status = subprocess.call(command)
    print("wall time: %.2f s for %d scenarios (status %d)" % (time.monotonic() - begin, len(lines) - 1, status))
    if not args.keep:
        for f in (map_path, scen_path, os.path.join(folder, "results.csv")):
            if os.path.exists(f):
                os.remove(f)
        os.rmdir(folder)
    return status


if __name__ == "__main__":
    sys.exit(main())
