#!/usr/bin/env python3
"""Writes the static site: index.html with the four programs, and NAME/index.html for each,
beside the program's module (NAME.js, NAME.wasm) and the data files it reads; and compare/, the
search methods side by side, on the tools' own search code (the module comparetool).

Usage: make_site.py SITE_DIR MODULE_DIR DATA_DIR PICTURE_DIR
Only relative links: the folder can be copied to any static host as it is."""
import html
import json
import shutil
import sys
from pathlib import Path

ARROWS = [("←", 100), ("↑", 101), ("→", 102), ("↓", 103)]
PACE = ("The programs advance one step per displayed frame, as on a desktop, and a browser shows "
        "at most as many frames as its screen does (often 60 a second): searches, walks and "
        "particles run at that pace here, usually slower than a native window.")
POINTER = ("Click the picture to lock the mouse pointer to it: the mouse then turns the view. "
           "Esc gives the pointer back.")

PROGRAMS = {
    "gridroute": {
        "line": "Watch four search methods find their way through a maze, a few tiles per frame.",
        "files": ["maze2.obj", "maze3.obj", "maze4.obj", "maze5.obj", "maze6.obj", "file.tga"],
        "keys": [("F1", 1), ("F2", 2), ("F3", 3), ("F4", 4), ("F5", 5), ("F6", 6), ("F7", 7),
                 ("F8", 8), ("F10", 10), ("F11", 11), ("F12", 12)] + ARROWS,
        "help": "Arrows move the cursor; F2 sets the goal, F1 searches from the cursor (it runs "
                "once F1 is released); F3/F4 faster/slower; F5 Breadth first, F6 Dijkstra, "
                "F7 A* Manhattan, F8 A* Breaking Ties; F10 view from above, F11 start view, "
                "F12 prints \"got key\". Drag with the left button to turn the maze, with the "
                "middle one to move it, with both to zoom.",
        "pointer_lock": False,
    },
    "tilewalk": {
        "line": "Fly over one maze while an A* search crosses it, one tile per frame.",
        "files": ["maze1.obj", "file.tga"],
        "keys": ARROWS + [("End", 107)],
        "help": "Up/Down fly forward/back along the view, Left/Right move sideways, the mouse "
                "turns the view, End quits.",
        "pointer_lock": True,
    },
    "streamview": {
        "line": "Particles drift over an image whose red values point their way.",
        "files": ["32_sample4.tga"],
        "keys": ARROWS + [("Home", 106), ("End", 107)],
        "help": "Up/Down fly forward/back, Left/Right step sideways, Home rises, End sinks, the "
                "mouse looks around.",
        "pointer_lock": True,
    },
    "lookaround": {
        "line": "The free-look camera on its own, over one coloured triangle.",
        "files": [],
        "keys": ARROWS + [("End", 107)],
        "help": "Up/Down walk forward/back, Left/Right step sideways, the mouse turns the view, "
                "End quits.",
        "pointer_lock": True,
    },
}

# gridroute's own grid map, in the "Your own files" box.
GRIDROUTE_MAP = """
<fieldset id="gridmap-box"><legend>A grid map of your own</legend>
<label>A benchmark <code>.map</code> or a text grid ('#' and '@' walls, '.' and blanks free):
<input id="gridmap" type="file" accept=".map,.txt"></label>
<p class="note">At the next start it becomes the maze the map question names, as
<code>mazegen --from-map</code> makes it at the level of detail answered, with a way in from map
cell (0, 0) for the cursor.</p>
<p id="mapline"></p>
</fieldset>
"""

# streamview's field: only the settings of the field chosen are shown (web/page/streamview.js).
STREAMVIEW_FIELD = """
<fieldset id="field-box"><legend>The field</legend>
<label>Field: <select id="field" name="field">
<option value="shipped">the shipped one</option>
<option value="vortex">flowgen: vortex</option>
<option value="source">flowgen: source</option>
<option value="sink">flowgen: sink</option>
<option value="saddle">flowgen: saddle</option>
<option value="double-gyre">flowgen: double-gyre</option>
<option value="uniform">flowgen: uniform, at a heading</option>
<option value="maze">flowgen: the way through a maze or map of yours to a goal</option>
<option value="own">your own 32_sample4.tga</option>
</select></label>
<label data-setting="mazefile">maze or map (an OBJ maze, a benchmark <code>.map</code> or a text grid): <input id="mazefile" type="file" accept=".obj,.map,.txt"></label>
<label data-setting="goal">goal cell X,Y (empty: the last free cell): <input id="goal" name="goal" type="text" value="" size="8"></label>
<label data-setting="tilesize">level of detail for an OBJ maze: <input id="tilesize" name="tilesize" type="text" value="0.5" size="6"></label>
<label data-setting="degrees">heading, degrees (0 along +x, 90 along +z): <input id="degrees" name="degrees" type="text" value="45" size="6"></label>
<label data-setting="side">cells along each side (32 to 1024): <input id="side" name="side" type="text" inputmode="numeric" value="32" size="6"></label>
<p class="note warning" id="sidewarning" hidden>Over 64 cells a side the field runs at under 10
frames a second on most machines, and the page answers slowly: the page asks before it starts.</p>
<label data-setting="ownfile">your own 32_sample4.tga: <input id="ownfile" type="file" accept=".tga"></label>
<p class="note">flowgen's fields are made in the page by flowgen's own code, the same file as
<code>flowgen --field NAME --size N</code> or <code>flowgen --goal X,Y --tile-size T INPUT</code>;
used from the next start.</p>
<p id="fieldline"></p>
</fieldset>
"""

GRIDROUTE_FORM = """
<fieldset id="questions"><legend>The program's questions</legend>
<label>select Map (range 2 - 6): <input id="maze" name="maze" type="text" value="2" size="6"></label>
<label>level of detail: <input id="detail" name="detail" type="text" value="0.5" size="6"></label>
<p class="note">Map 2 to 6 loads maze2.obj to maze6.obj; the level of detail is the edge of one
tile, 0.25 to 3.5. Answers go to the program as typed on its console; Start puts them in the
address (<code>?maze=4&amp;detail=1</code>), which answers both and starts at once.</p>
</fieldset>
"""

# Beside the picture on a wide screen, under it on a narrow one: the status, the set-up with
# Start, the key row and the console first; the user's own files and the notes folded below.
PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{name}</title>
<link rel="icon" href="../favicon.svg" type="image/svg+xml">
<link rel="stylesheet" href="../viewer.css">
</head>
<body class="program">
<header><h1><a href="../index.html">The maze viewers</a>: {name}</h1>
<p class="line">{line}</p></header>
<main class="layout">
<div class="picture"><canvas id="canvas" width="800" height="800" tabindex="0"></canvas></div>
<p id="status" role="status">Loading…</p>
<form id="setup">
{setup}
<p class="start"><button id="start" type="submit">Start</button></p>
</form>
<div id="keyrow" aria-label="the program's keys"></div>
<pre id="console" aria-label="the program's console"></pre>
<div class="more">
<details id="own"><summary>Your own files (used from the next start)</summary>
<fieldset id="files"><legend>The program's files</legend></fieldset>
{own}
</details>
<details id="notes"><summary>Keys and notes</summary>
<p id="keyhelp"><b>Keys</b> (while the picture has focus): {help}</p>
<p class="note">{pointer}The row of keys acts while a key is pressed, as a held key does;
it stands in for keys the browser keeps for itself, and serves touch screens.</p>
<p class="note" id="pace">{pace}</p>
</details>
</div>
</main>
<script>window.VIEWER = {config};</script>
<script src="../viewer.js"></script>
{tools}
{page_script}
<script src="{name}.js"></script>
</body>
</html>
"""

# The set-up of each page, folded on narrow screens.
SETUP = """<details id="setup-box" open><summary>Set-up</summary>
{form}
</details>"""

INDEX = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>The maze viewers</title>
<link rel="icon" href="favicon.svg" type="image/svg+xml">
<link rel="stylesheet" href="viewer.css">
</head>
<body>
<h1>The maze viewers</h1>
<p>Four small 3D viewers, compiled from the same C++ code as the desktop programs.</p>
<div class="programs">
{cards}
</div>
<p><a class="compare-link" href="compare/index.html"><b>Compare the search methods</b></a>: draw
walls, drag the start and the goal, and watch searchcompare's eight-connected methods search side
by side, with their lengths, expansions and times.</p>
<p class="note">{pace}</p>
</body>
</html>
"""

# A maze in the site's colours: the icon of every page.
FAVICON = """<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">
<rect width="16" height="16" fill="#223"/>
<path d="M2 2h12v2H4v4h6v2H2zM6 12h8v2H6z" fill="#c96"/>
<rect x="11" y="6" width="3" height="3" fill="#4c4"/>
</svg>
"""

# What each method does, in two lines: the eight-connected ones, then gridroute's four.
METHOD_NOTES = [
    ("Dijkstra", "Takes the open cell with the shortest way so far, ignoring where the goal is.",
     "It expands every cell nearer than the goal: the widest patch, and the yardstick for the others."),
    ("A* octile", "Takes the open cell whose way so far plus its octile distance to the goal is least.",
     "The estimate never overshoots on these moves, so the way is still shortest, with far fewer cells."),
    ("Jump point", "A* that runs straight and diagonal lines from each point without opening their "
     "cells, and stops only where a wall makes a turn necessary (a jump point).",
     "Same length as A*; it expands only the jump points (the dots), the lines between them are walked."),
    ("Jump point, pruned", "Jump point search that walks each diagonal in place and opens only the "
     "straight jump points found from it.",
     "Fewer nodes on the open list than plain jump point search, for the same way."),
    ("Jump point, tables", "Jump point search that reads how far each line runs from tables made "
     "once per grid, instead of stepping along it.",
     "It expands the same jump points as plain jump point search; the tables are made before the timing."),
    ("Jump point, pruned, tables", "The pruned search reading its lines from the same tables.",
     "The same jump points as the pruned search, found faster on large open maps."),
]
GRIDROUTE_NOTES = [
    ("Breadth first", "Every way costs 0 here, so all open tiles tie and the board's order decides: "
     "it takes the open tile of the lowest index (the top row first, then leftmost), not the "
     "oldest one as a queue would.",
     "So its way wanders along the board's rows and can be far longer than the shortest."),
    ("Dijkstra", "Takes the open tile of the lowest cost so far (steps times the tile's size), so "
     "the reached tiles grow round the start.",
     "As in gridroute, a tile reached again takes its latest parent whatever it costs, so its way "
     "can be longer than the shortest."),
    ("A* Manhattan", "Cost so far plus the Manhattan distance to the goal in whole units "
     "(truncated), the lowest first.",
     "Far fewer tiles than Dijkstra; where many tiles tie, the lowest index wins."),
    ("A* Breaking Ties", "A* whose estimate also weighs a tile's distance from the line between "
     "start and goal, and is then multiplied by 4.",
     "Overestimating makes it greedy: it heads for the goal and expands few tiles, and its way "
     "need not be the shortest."),
]

COMPARE_PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Compare the search methods</title>
<link rel="icon" href="../favicon.svg" type="image/svg+xml">
<link rel="stylesheet" href="../viewer.css">
</head>
<body class="compare">
<header><h1><a href="../index.html">The maze viewers</a>: compare the search methods</h1>
<p class="line">searchcompare's eight-connected searches, compiled from the same code, on a grid
of your own.</p></header>
<p id="status" role="status">Loading…</p>
<div class="compare-top">
<div class="editor"><canvas id="grid" aria-label="the grid: draw walls, drag the start and the goal"></canvas>
<p class="note" id="gridfacts"></p>
<p class="note">Press and drag on the grid to draw walls (from a wall: to erase them); drag the
start (green) or the goal (red) to move it. Text grids: '#' and '@' walls, '.' and blanks free.</p></div>
<form id="controls">
<fieldset id="methods"><legend>Moves and methods</legend>
<label class="inline"><input type="radio" name="moves" id="moves8" value="8" checked> eight-connected
(diagonals √2, no corner cutting)</label>
<label class="inline"><input type="radio" name="moves" id="moves4" value="4"> four-connected
(gridroute's board)</label>
<div id="methods8"></div>
<div id="methods4" hidden></div>
</fieldset>
<p class="buttons"><button id="run" type="submit">Run</button>
<button id="pause" type="button" disabled>Pause</button>
<button id="step" type="button" disabled>Step</button>
<button id="finish" type="button" disabled>To the end</button></p>
<label>Pace: <input id="pace" type="range" min="0" max="14" value="7"> <span id="pacetext"></span></label>
<fieldset id="gridbox"><legend>The grid</legend>
<p><button id="clear" type="button">Clear the walls</button>
<button id="blank" type="button">A blank 48 × 32 grid</button></p>
<p><label class="inline">samplemaps' map: <select id="sample">
<option value="open">open ground</option><option value="rooms">rooms</option>
<option value="maze">maze</option><option value="lakes">lakes</option></select></label>
<label class="inline">seed <input id="seed" type="number" min="0" value="1" size="5"></label>
<button id="makesample" type="button">Make it (96 × 64)</button></p>
<label title="'#' and '@' walls, '.' and blanks free">A benchmark <code>.map</code> or a text grid:
<input id="mapfile" type="file" accept=".map,.txt"></label>
<p id="fileline" class="note warning"></p>
</fieldset>
<p class="buttons"><button id="png" type="button" disabled>Download the panels (PNG)</button>
<button id="csv" type="button" disabled>Download the table (CSV)</button>
<a id="link" href="">Link to this set-up</a> <span id="linknote" class="note"></span></p>
</form>
</div>
<div id="panels"></div>
<table id="runs" hidden><thead></thead><tbody></tbody></table>
<section id="batch"><h2>A batch: a map and its scenario file</h2>
<p class="note">Every scenario of a benchmark's scenario file searched with the eight-connected
methods chosen above, as <code>searchcompare --moves 8 --scen FILE MAP</code> runs them, in the
background: each length is checked against the file's optimal length, and the figures are summed
per method and per bucket. The searches run in this browser, nothing is sent anywhere.</p>
<form id="batchform">
<p><label class="inline">The map (<code>.map</code> or a text grid):
<input id="batchmap" type="file" accept=".map,.txt"></label>
<label class="inline">Its scenarios (<code>.scen</code>): <input id="batchscen" type="file" accept=".scen"></label>
<button id="batchrun" type="submit">Run the batch</button></p>
<p>Or samplemaps' map and scenarios, made here as <code>samplemaps KIND SIDE SIDE COUNT SEED
NAME</code> makes them: <label class="inline"><select id="batchsample">
<option value="open">open ground</option><option value="rooms">rooms</option>
<option value="maze">maze</option><option value="lakes" selected>lakes</option></select></label>
<label class="inline"><select id="batchside"><option value="64">64 × 64</option>
<option value="128">128 × 128</option><option value="256" selected>256 × 256</option>
<option value="512">512 × 512</option></select></label>
<label class="inline"><input id="batchcount" type="number" min="0" max="100000" value="200" size="6"> scenarios,</label>
<label class="inline">seed <input id="batchseed" type="number" min="0" value="1" size="5"></label>
<button id="batchsamplerun" type="button">Run on it</button></p>
<p class="buttons"><button id="batchstop" type="button" disabled>Stop</button>
<button id="batchcsv" type="button" disabled>Download the batch (CSV)</button></p>
</form>
<p id="batchprogress" class="note"></p>
<p id="batchline" class="note warning"></p>
<p id="batchmatch"></p>
<table id="batchsummary" hidden><thead><tr><th>method</th><th>solved</th><th>mean expansions</th>
<th>search time (s)</th></tr></thead><tbody></tbody></table>
<canvas id="batchplot" hidden aria-label="mean expansions and mean search time per bucket, a line per method"></canvas>
</section>
<details id="notes" open><summary>The methods</summary>
<p class="note">Every method finds a shortest way (straight steps 1, diagonal steps √2, never
through a wall's corner); they differ in how much they look at to find it. The figures are those of
<code>searchcompare --moves 8 --start X,Y --goal X,Y MAP</code> on the same grid; the times are
this browser's.</p>
<h3>Eight-connected moves</h3>
<dl>
{notes}
</dl>
<h3>Four-connected moves: gridroute's board</h3>
<p class="note">The grid as the board <code>searchcompare</code> builds over a map (one tile a
cell), searched as <code>gridroute</code> searches, two expansions a frame; an animation step is
one frame. The figures are those of <code>searchcompare --start X,Y --goal X,Y MAP</code>.</p>
<dl>
{notes4}
</dl>
<p class="note">The panels: expanded cells in green, jump points as dark dots, the way in yellow,
the start green and the goal red, in the colours of searchcompare's pictures. Each step of the
animation is one expansion of every search at once.</p>
</details>
<script src="comparetool.js"></script>
<script src="page.js"></script>
</body>
</html>
"""

CARD = """<a href="{name}/index.html"><img src="{name}.png" alt="{name}"><b>{name}</b>: {line}</a>"""


def page_config(name, program):
    replaceable = {
        "gridroute": ["maze2.obj", "maze3.obj", "maze4.obj", "maze5.obj", "maze6.obj", "file.tga"],
        "tilewalk": ["file.tga"],
        "streamview": [],  # the field's own choice, in its set-up
        "lookaround": [],
    }[name]
    return json.dumps({"name": name, "files": program["files"], "replaceable": replaceable,
                       "keys": program["keys"], "pointerLock": program["pointer_lock"]})


def main():
    site, modules, data, pictures = (Path(a) for a in sys.argv[1:5])
    site.mkdir(parents=True, exist_ok=True)
    here = Path(__file__).resolve().parent / "page"
    for asset in ("viewer.js", "viewer.css"):
        shutil.copyfile(here / asset, site / asset)
    (site / "favicon.svg").write_text(FAVICON, encoding="utf-8")
    cards = []
    for name, program in PROGRAMS.items():
        folder = site / name
        folder.mkdir(exist_ok=True)
        tools = {"gridroute": ["maptool"], "streamview": ["flowtool"]}.get(name, [])
        for module in [name] + tools:
            for suffix in (".js", ".wasm"):
                shutil.copyfile(modules / (module + suffix), folder / (module + suffix))
        for data_file in program["files"]:
            shutil.copyfile(data / data_file, folder / data_file)
        script = here / (name + ".js")
        page_script = f'<script src="page.js"></script>' if script.exists() else ""
        if script.exists():
            shutil.copyfile(script, folder / "page.js")
        form = {"gridroute": GRIDROUTE_FORM, "streamview": STREAMVIEW_FIELD}.get(name, "")
        (folder / "index.html").write_text(PAGE.format(
            name=name, line=html.escape(program["line"]), help=html.escape(program["help"]),
            pointer=POINTER + " " if program["pointer_lock"] else "", pace=html.escape(PACE),
            setup=SETUP.format(form=form) if form else "",
            own=GRIDROUTE_MAP if name == "gridroute" else "",
            tools="".join(f'<script src="{tool}.js"></script>' for tool in tools),
            config=page_config(name, program), page_script=page_script), encoding="utf-8")
        shutil.copyfile(pictures / (name + ".png"), site / (name + ".png"))
        cards.append(CARD.format(name=name, line=html.escape(program["line"])))
    compare = site / "compare"
    compare.mkdir(exist_ok=True)
    for suffix in (".js", ".wasm"):
        shutil.copyfile(modules / ("comparetool" + suffix), compare / ("comparetool" + suffix))
    shutil.copyfile(here / "compare.js", compare / "page.js")
    shutil.copyfile(here / "compare_batch.js", compare / "batch.js")
    notes = "\n".join(f"<dt>{html.escape(label)}</dt><dd>{html.escape(one)}<br>{html.escape(two)}</dd>"
                      for label, one, two in METHOD_NOTES)
    notes4 = "\n".join(f"<dt>{html.escape(label)}</dt><dd>{html.escape(one)}<br>{html.escape(two)}</dd>"
                       for label, one, two in GRIDROUTE_NOTES)
    (compare / "index.html").write_text(COMPARE_PAGE.format(notes=notes, notes4=notes4), encoding="utf-8")
    (site / "index.html").write_text(INDEX.format(cards="\n".join(cards), pace=html.escape(PACE)),
                                     encoding="utf-8")


if __name__ == "__main__":
    main()
