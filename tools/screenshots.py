#!/usr/bin/env python3
"""Makes the README's pictures: runs each program on the current X display, drives it, and saves
a PNG of its window into docs/; and searchcompare's comparison of the four search methods on one
shipped maze, as a picture and as an animation.

Usage: tools/screenshots.py [--run-dir build/run] [--tools-dir build/tools] [--out docs] [SHOT ...]
SHOT is any of gridroute, tilewalk, streamview, lookaround, comparison, flowmaze (default: all of
them).
Run it through tools/screenshots.sh, which builds the programs and provides a virtual display.
"""
import argparse
import os
import shutil
import subprocess
import tempfile
import time


def xdo(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=30).stdout


class Program:
    def __init__(self, run_dir, name, files, title, stdin=None, prepare=None):
        self.work = tempfile.mkdtemp(prefix=f"shot-{name}-")
        for f in files:
            shutil.copy(os.path.join(run_dir, f), self.work)
        if prepare:
            prepare(self.work)
        self.log = open(os.path.join(self.work, "stdout.txt"), "w+")
        self.proc = subprocess.Popen([os.path.join(run_dir, name)], cwd=self.work,
                                     stdin=subprocess.PIPE, stdout=self.log, stderr=subprocess.STDOUT)
        if stdin:
            self.proc.stdin.write(stdin.encode())
            self.proc.stdin.flush()
        self.window = xdo("search", "--sync", "--onlyvisible", "--name", title).split()[0]
        xdo("mousemove", "--window", self.window, "400", "400")

    def hold(self, key, seconds):
        xdo("mousemove", "--window", self.window, "400", "400")
        xdo("keydown", key)
        time.sleep(seconds)
        xdo("keyup", key)

    def wait_for(self, text, seconds):
        end = time.time() + seconds
        while time.time() < end:
            self.log.seek(0)
            if text in self.log.read():
                return True
            time.sleep(0.1)
        return False

    def pixels(self):
        """The window's picture now: (width, height, RGB bytes row by row)."""
        ppm = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"], capture_output=True,
                             check=True, timeout=30).stdout
        fields, at = [], 0
        while len(fields) < 4:  # P6, width, height, maximum value, each after blanks
            while ppm[at:at + 1].isspace():
                at += 1
            end = at
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[at:end])
            at = end
        width, height, maximum = int(fields[1]), int(fields[2]), int(fields[3])
        if fields[0] != b"P6" or maximum != 255:
            raise RuntimeError("import did not give an 8-bit PPM")
        return width, height, ppm[at + 1:at + 1 + width * height * 3]

    def save_ppm(self, path):
        subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:" + path], check=True, timeout=30)

    def shoot(self, path):
        subprocess.run(["import", "-window", self.window, path], check=True, timeout=30)
        print("wrote", path)

    def end(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def shoot_gridroute(run_dir, out):
    # Maze 4 at level of detail 0.5. The cursor walks down and right into the maze as far as the
    # walls let it, F1 starts an A* search from there back to the goal on tile 0, and the finished
    # search is shot from above (F10).
    p = Program(run_dir, "gridroute", ["maze4.obj", "file.tga"], "^VoveZuradoz $", "4\n0.5\n")
    time.sleep(1.0)
    for key in ["Down", "Right", "Down", "Right"]:
        p.hold(key, 1.5)
    p.hold("F8", 0.1)
    p.hold("F1", 0.2)
    p.wait_for("cycles_taken:", 60)
    p.hold("F10", 0.3)
    time.sleep(0.5)
    p.shoot(os.path.join(out, "gridroute.png"))
    p.end()


def shoot_tilewalk(run_dir, out):
    # The search from tile 44 to tile 11111 finished, seen from the start pose high above.
    p = Program(run_dir, "tilewalk", ["maze1.obj", "file.tga"], "^camera class.s $")
    p.wait_for("cycles_taken:", 120)
    time.sleep(0.5)
    p.shoot(os.path.join(out, "tilewalk.png"))
    p.end()


def shoot_streamview(run_dir, out):
    # The camera starts half a unit above the ground, where the field is a thin strip. Two mouse
    # movements of 390 pixels tilt the view 0.78 radian down (the pointer is warped back to the
    # centre after each); then Home raises the camera in short holds until the ground reaches the
    # bottom of the window, so that the ground with its arrows and particles fills most of it.
    # Frames run at hundreds a second, so the holds are judged by their effect, not by time: each
    # is a few frames long, and the window is looked at after each.
    p = Program(run_dir, "streamview", ["32_sample4.tga"], "^camera class.s $")
    began = time.time()
    time.sleep(0.5)
    for _ in range(2):
        xdo("mousemove", "--window", p.window, "400", "790")
        time.sleep(0.3)
    for _ in range(400):
        width, height, rgb = p.pixels()
        row = (height - 5) * width * 3
        lit = sum(1 for x in range(width) if sum(rgb[row + 3 * x:row + 3 * x + 3]) > 24)
        if lit >= 0.95 * width:
            break
        xdo("keydown", "Home", "sleep", "0.005", "keyup", "Home")
        time.sleep(0.02)
    # Particles for a few seconds: a new one each frame, a thousand at most.
    time.sleep(max(0.0, 6.0 - (time.time() - began)))
    p.shoot(os.path.join(out, "streamview.png"))
    p.end()


def shoot_lookaround(run_dir, out):
    # The first view of the triangle.
    p = Program(run_dir, "lookaround", [], "^camera class.s $")
    time.sleep(1.0)
    p.shoot(os.path.join(out, "lookaround.png"))
    p.end()


def shoot_comparison(tools_dir, run_dir, out):
    # searchcompare on maze 4 at level of detail 0.5, tile 0 to the far corner: the four finished
    # searches as a picture, and their growth as an animation.
    subprocess.run([os.path.join(tools_dir, "searchcompare"), "--picture", os.path.join(out, "searchcompare.png"),
                    "--animation", os.path.join(out, "searchcompare.gif"), os.path.join(run_dir, "maze4.obj")],
                   check=True, timeout=600)
    # searchcompare --moves 8 on a generated open map (samplemaps, seed 3), corner to corner:
    # Dijkstra, A* octile and jump point search side by side.
    octile_map = os.path.join(out, "open-96x64.map")
    subprocess.run([os.path.join(tools_dir, "samplemaps"), "open", "96", "64", "0", "3", octile_map],
                   check=True, timeout=60)
    subprocess.run([os.path.join(tools_dir, "searchcompare"), "--moves", "8", "--start", "1,1", "--goal", "94,62",
                    "--picture", os.path.join(out, "searchcompare-octile.png"), octile_map], check=True, timeout=600)
    for name in (octile_map, octile_map + ".scen"):
        os.remove(name)
    # The plot of a batch: every method over 1000 scenarios of a 512 x 512 rooms map (seed 1).
    rooms_map = os.path.join(out, "rooms-512.map")
    subprocess.run([os.path.join(tools_dir, "samplemaps"), "rooms", "512", "512", "1000", "1", rooms_map],
                   check=True, timeout=600)
    subprocess.run([os.path.join(tools_dir, "searchcompare"), "--moves", "8", "--scen", rooms_map + ".scen",
                    "--plot", os.path.join(out, "searchcompare-plot.png"), rooms_map],
                   check=True, timeout=1800, stdout=subprocess.DEVNULL)
    for name in (rooms_map, rooms_map + ".scen"):
        os.remove(name)


def top_lit_row(p):
    """The first row, from the top, with lit pixels in the middle column of the window."""
    width, height, rgb = p.pixels()
    for y in range(height):
        at = (y * width + width // 2) * 3
        if sum(rgb[at:at + 3]) > 24:
            return y, height
    return height, height


def shoot_flowmaze(tools_dir, run_dir, out):
    # flowgen's field of maze 4 (gridroute's board at level of detail 0.5, 65 x 65 tiles) towards
    # board cell (30, 30) in its middle, in streamview. Three mouse movements of 390 pixels tilt
    # the view 1.17 radian down; Home then raises the camera until the ground's far edge comes
    # down to row 94 of 800, where the view's centre falls on the middle of the ground and the
    # whole ground is in view. The particles, released along the ground's first columns, are
    # shot on their way to the goal, and recorded for a few seconds as an animated GIF. The
    # field's preview goes beside them.
    def field(work):
        subprocess.run([os.path.join(tools_dir, "flowgen"), "--goal", "30,30", "--preview",
                        os.path.join(out, "flowgen-preview.png"), os.path.join(run_dir, "maze4.obj"),
                        os.path.join(work, "32_sample4.tga")], check=True, timeout=60, stdout=subprocess.DEVNULL)
        print("wrote", os.path.join(out, "flowgen-preview.png"))

    p = Program(run_dir, "streamview", [], "^camera class.s $", prepare=field)
    time.sleep(0.5)
    for _ in range(3):
        xdo("mousemove", "--window", p.window, "400", "790")
        time.sleep(0.3)
    for _ in range(2000):
        row, height = top_lit_row(p)
        if row >= 94 * height // 800:
            break
        xdo("keydown", "Home", "sleep", "0.01", "keyup", "Home")
        time.sleep(0.02)
    time.sleep(15)
    p.shoot(os.path.join(out, "flowgen-maze.png"))
    frames = tempfile.mkdtemp(prefix="shot-flowmaze-frames-")
    names = []
    for k in range(40):
        names.append(os.path.join(frames, f"{k:03d}.ppm"))
        p.save_ppm(names[-1])
        time.sleep(0.25)
    p.end()
    subprocess.run([os.path.join(tools_dir, "windowgif"), "--delay", "12", os.path.join(out, "flowgen-maze.gif"),
                    *names], check=True, timeout=300)
    shutil.rmtree(frames)
    print("wrote", os.path.join(out, "flowgen-maze.gif"))


SHOTS = ["gridroute", "tilewalk", "streamview", "lookaround", "comparison", "flowmaze"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--run-dir", default="build/run")
    parser.add_argument("--tools-dir", default="build/tools")
    parser.add_argument("--out", default="docs")
    parser.add_argument("shots", nargs="*", metavar="SHOT", help="any of " + ", ".join(SHOTS) + " (default: all)")
    args = parser.parse_args()
    for shot in args.shots:
        if shot not in SHOTS:
            parser.error(f"unknown shot {shot}; the shots are " + ", ".join(SHOTS))
    run_dir = os.path.abspath(args.run_dir)
    tools_dir = os.path.abspath(args.tools_dir)
    os.makedirs(args.out, exist_ok=True)
    for shot in args.shots or SHOTS:
        if shot == "comparison":
            shoot_comparison(tools_dir, run_dir, args.out)
        elif shot == "flowmaze":
            shoot_flowmaze(tools_dir, run_dir, args.out)
        else:
            globals()["shoot_" + shot](run_dir, args.out)


if __name__ == "__main__":
    main()
