/*
 * Defines searchcompare's options on a CLI11 app, each writing into a CompareOptions, then checks
 * the combinations that CLI11's needs and excludes cannot express. readCompareOptions builds the
 * app through defineCompareOptions and adds the positional MAZE. It parses with readCommandLine
 * and only then runs the cross-option checks: MAZE against --maps and several --scen, --moves 8
 * against tile options and OBJ mazes, --methods against the chosen move set, and
 * pictureOptionsProblem's picture and single-scenario rules. Custom parsers for --start, --goal,
 * --bucket, --shard and --palette throw CLI::ValidationError, so a bad value fails the parse
 * itself.
 */
#include "tools/searchcompare/compare_options.h"

#include "tools/searchcompare/method_choice.h"
#include "tools/searchkit/board_source.h"
#include "tools/searchkit/command_line.h"
#include "tools/searchkit/number_arguments.h"

namespace {

// The --help text shown above the option list.
const char* description =
    "Builds gridroute's tile board over MAZE (an OBJ maze, a benchmark .map or a text grid) and\n"
    "runs the four search methods from a start tile to a goal tile the way gridroute does, one\n"
    "step per frame, without a window. Prints, per method, the tiles on the path (gridroute's\n"
    "\"total tiles covered on path: \"), the tiles expanded, the frames (gridroute's\n"
    "\"cycles_taken: \") and the time the search took here. With --scen it runs every scenario of\n"
    "a scenario file instead and prints a summary per method (several --scen: a whole benchmark\n"
    "set, map after map, one CSV for all). On a benchmark .map without --moves a note says that\n"
    "--moves 8 runs the benchmark's own setting.\n"
    "The time of a search counts its restart at the start tile and its steps up to the last,\n"
    "run back to back (the frames are counted; the two ends are painted once, not every frame);\n"
    "setting the goal, which clears the last search's marks, is not counted.";

// The --help text shown below the option list: tile numbering, picture layout, scenario handling
// and exit statuses.
const char* footer =
    "Tile index = row x columns + column; row 0 lies at the maze's smallest z, column 0 at its\n"
    "smallest x. A negative N counts from the end: -1 is the last tile, the far corner. On a map,\n"
    "X,Y is the map cell (0,0 the top-left character, y growing downwards); on an OBJ maze it is\n"
    "column X, row Y.\n"
    "--picture draws the four finished boards side by side as gridroute's top view shows them\n"
    "(row 0 at the top, column 0 at the left, gridroute's colours), Breadth first and Dijkstra\n"
    "on top, the A* methods below. --animation shows the four growing in lock-step, one search\n"
    "step each per displayed frame, one GIF frame every k displayed frames (k chosen so that the\n"
    "whole search takes at most 300 GIF frames, or given with --every); the last frame stays 3 s.\n"
    "An --every that gives more than --max-frames GIF frames is refused, naming the smallest\n"
    "--every that fits. On a terminal, a run longer than a second shows its progress; an interrupt\n"
    "says which files it leaves unwritten.\n"
    "With --scen, a scenario file for a map of another size, or with no scenario, is refused; one\n"
    "naming another map file gets a warning. Scenarios with an end off the map or blocked are\n"
    "counted apart and, under either --moves, do not fail the run.\n"
    "Exit status: 0 when the table or summary was printed (and the pictures written), 1 when a\n"
    "file cannot be read or written, a tile is off the board or blocked, a scenario file does\n"
    "not fit the map, or with --moves 8 a searched scenario of a \"version 1\" file does not match\n"
    "its optimal length; 2 for wrong options.";

// --start and --goal: a tile number or a cell.
CLI::Option* addTileOption(CLI::App& app, const std::string& name, TileChoice& choice, const std::string& help) {
    // The value arrives as text so that one option takes both a tile number and an X,Y cell. The
    // lambda holds `choice` by reference, so the TileChoice must outlive parsing; here it is a
    // CompareOptions field.
    return app
        .add_option_function<std::string>(
            name,
            [&choice, name](const std::string& text) {
                // parseTileChoice writes into `choice`; on failure the error names this option and
                // the rejected text.
                if (!parseTileChoice(text, choice))
                    throw CLI::ValidationError(name, "takes a tile number N or a cell X,Y, not " + text);
            },
            help)
        ->type_name("N|X,Y");
}

// --bucket A or A-B.
void readBuckets(const std::string& text, CompareOptions& o) {
    // The search starts at index 1 so a leading minus is not taken as the range dash. For example,
    // "-3" finds no dash, parses as -3, and is rejected below as negative.
    const size_t dash = text.find('-', 1);
    // "5" sets low to 5, and the comma expression copies it into high, giving 5-5. "2-7" gives low
    // 2 and high 7. Text on either side of the dash that is not a number fails parseInt.
    const bool ok = dash == std::string::npos
                        ? parseInt(text, o.bucketLow) && (o.bucketHigh = o.bucketLow, true)
                        : parseInt(text.substr(0, dash), o.bucketLow) && parseInt(text.substr(dash + 1), o.bucketHigh);
    // Rejects "7-2" (high below low) and any negative low; a negative high cannot pass once high
    // >= low >= 0 holds.
    if (!ok || o.bucketLow < 0 || o.bucketHigh < o.bucketLow)
        throw CLI::ValidationError("--bucket", "takes a bucket A or a range A-B with 0 <= A <= B, not " + text);
    // Set because bucketLow and bucketHigh default to 0, so only this flag tells an explicit
    // bucket 0 from no --bucket at all.
    o.bucketGiven = true;
}

// --shard K/N.
void readShard(const std::string& text, CompareOptions& o) {
    const size_t slash = text.find('/');
    // "3/4" gives shard 3 of 4. "0/4", "5/4", "3/0" and text without a slash all fail.
    const bool ok = slash != std::string::npos && parseInt(text.substr(0, slash), o.shard) &&
                    parseInt(text.substr(slash + 1), o.shards) && o.shards >= 1 && o.shard >= 1 &&
                    o.shard <= o.shards;
    if (!ok) throw CLI::ValidationError("--shard", "takes K/N with 1 <= K <= N, not " + text);
}

// --palette and --scen-id.
void definePictureOptions(CLI::App& app, CompareOptions& o, CLI::Option* scen) {
    // paletteNamed sets o.palette from the name; the error lists paletteNames so the user sees
    // every accepted name.
    app.add_option_function<std::string>(
           "--palette",
           [&o](const std::string& name) {
               if (!paletteNamed(name, o.palette))
                   throw CLI::ValidationError("--palette", "takes one of " + paletteNames() + ", not " + name);
           },
           "the pictures' colours: gridroute (default), gridroute's own; light,\n"
           "for print: white free cells, black blocked ones, and colours\n"
           "that stay apart in grey")
        ->type_name("NAME");
    // The range check keeps any given id at 0 or more, so the default -1 means a whole batch.
    // needs(scen) makes CLI11 refuse --scen-id without --scen.
    app.add_option("--scen-id", o.scenarioId,
                   "with --scen: search scenario N of the file alone (its id, the\n"
                   "CSV's id column, from 0) as the start and goal: the table, and\n"
                   "the pictures with --picture or --animation")
        ->type_name("N")
        ->check(wholeNumberFrom(0, 1000000000))
        ->needs(scen);
}

// What --palette and --scen-id allow, once the command line is read; "" when it is sound.
std::string pictureOptionsProblem(const CLI::App& app, const CompareOptions& o) {
    // Either output draws a single start and goal; --plot is a batch output and is handled apart.
    const bool picturing = !o.picturePath.empty() || !o.animationPath.empty();
    // The palette colours the pictures and the plot, so with none of the three it has nothing to
    // apply to.
    if (app.count("--palette") > 0 && !picturing && o.plotPath.empty())
        return "--palette applies to --picture, --animation and --plot";
    // Covers runs without --scen and runs with --scen-id. Without --scen, --scen-id and every
    // batch option are already refused by needs(scen), so only --scen-id reaches the loop's error.
    // scenarioPath must be set before this call, which readCompareOptions does.
    if (o.scenarioPath.empty() || o.scenarioId >= 0) {
        // These options only make sense over many scenarios; the first one found alongside
        // --scen-id is named in the error.
        for (const char* batch : {"--bucket", "--limit", "--csv", "--plot", "--by-bucket", "--threads", "--shard", "--maps"}) {
            if (o.scenarioId >= 0 && app.count(batch) > 0)
                return std::string(batch) + " applies to a whole --scen run, not to the one scenario of --scen-id";
        }
        return "";
    }
    // What is left is a whole --scen batch, which has no single start and goal to draw.
    if (picturing)
        return std::string(o.picturePath.empty() ? "--animation" : "--picture") +
               " draws one start and goal: with --scen, name the scenario to draw with --scen-id N";
    return "";
}

}  // namespace

// The Option pointers kept below (start, goal, picture, animation, scen, methods) tie options
// together through needs and excludes, so each must be created before the calls that name it.
void defineCompareOptions(CLI::App& app, CompareOptions& o) {
    app.description(description);
    app.footer(footer);
    // Sets the width of the option-name column in --help.
    app.get_formatter()->column_width(24);
    app.add_option("--tile-size", o.tileSize,
                   "level of detail, the tile edge (default 0.5; gridroute accepts\n"
                   "0.25 to 3.5 and turns anything else into 0.5); a map has one tile\n"
                   "per cell at any size")
        ->type_name("T")
        ->check(numberFrom(0.05, 100));
    CLI::Option* start = addTileOption(app, "--start", o.start,
                                       "start tile or cell (default: the first free one, by index; tile\n"
                                       "0, where gridroute's cursor starts, whenever it is free)");
    CLI::Option* goal = addTileOption(app, "--goal", o.goal,
                                      "goal tile or cell (default: the last free one, by index: on an\n"
                                      "OBJ maze the far corner, which is always free)");
    // At least one expansion per frame, so a search always advances.
    app.add_option("--steps-per-frame", o.stepsPerFrame, "expansions per frame (default 2, gridroute's starting speed)")
        ->type_name("N")
        ->check(wholeNumberFrom(1, 100000));
    // Kept so that --methods can exclude it below.
    CLI::Option* picture =
        app.add_option("--picture", o.picturePath,
                       "also write the finished searches side by side as a picture: PNG,\n"
                       "or SVG when FILE ends in .svg")
            ->type_name("FILE.png|svg");
    CLI::Option* animation =
        app.add_option("--animation", o.animationPath, "also write the four searches growing as an animated GIF")
            ->type_name("FILE.gif");
    // --every and --max-frames only affect a GIF, so they need --animation.
    app.add_option("--every", o.every, "displayed frames per GIF frame (default: the fewest that keep\n"
                                       "the animation within 300 frames)")
        ->type_name("K")
        ->check(wholeNumberFrom(1, 1000000000))
        ->needs(animation);
    app.add_option("--max-frames", o.maxFrames,
                   "GIF frames an animation may have at most (default 3000); a\n"
                   "longer one is refused before anything is written")
        ->type_name("N")
        ->check(wholeNumberFrom(1, 1000000))
        ->needs(animation);
    app.add_option("--panel-pixels", o.panelPixels,
                   "longer side of each panel's board in pixels at most (default\n"
                   "480, or the board's side up to 600: a board of up to 600 tiles\n"
                   "a side gets a pixel per tile); a board with more tiles than that\n"
                   "is drawn reduced, one pixel per block of tiles")
        ->type_name("P")
        ->check(wholeNumberFrom(16, 4096));

    // IsMember limits the value to 4 or 8, so later code only has to tell these two apart.
    app.add_option("--moves", o.moves,
                   "4 (default): gridroute's board and four methods; 8: the grid-map\n"
                   "benchmark's rules on a map's own cells (diagonals sqrt(2), no\n"
                   "corner cutting) with Dijkstra, A* octile and four jump searches")
        ->type_name("4|8")
        ->check(CLI::IsMember({4, 8}));
    // TakeAll keeps every --scen in the order given. allow_extra_args(false) makes each occurrence
    // take exactly one value, so a following positional MAZE is not read as another scenario file.
    CLI::Option* scen = app.add_option("--scen", o.scenarioPaths,
                                       "run every scenario of this scenario file (start and goal as\n"
                                       "cells of MAZE) and print a summary per method; may be given\n"
                                       "more than once, for a whole benchmark set")
                            ->type_name("FILE")
                            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                            ->allow_extra_args(false);
    // needs(scen) only requires --scen; the clash with a given MAZE is checked after parsing.
    app.add_option("--maps", o.mapsDir,
                   "with --scen and no MAZE: the folder of the maps the scenario\n"
                   "lines name (default: the folder of each scenario file)")
        ->type_name("DIR")
        ->needs(scen);
    // A batch takes its ends from the scenario lines, or from --scen-id for one scenario, so an
    // explicit start or goal is refused.
    for (CLI::Option* single : {start, goal}) single->excludes(scen);
    CLI::Option* methods = app.add_option("--methods", o.methodsText,
                                          "only these methods, a comma-separated list of labels or short\n"
                                          "names (default: all); the rows and tables keep the methods'\n"
                                          "order. Short names:\n" + methodNamesHelp())
                               ->type_name("LIST");
    // The pictures draw the four methods side by side, so choosing a subset of methods cannot be
    // combined with either.
    for (CLI::Option* picturing : {picture, animation}) methods->excludes(picturing);
    app.add_option_function<std::string>(
           "--bucket", [&o](const std::string& text) { readBuckets(text, o); },
           "with --scen: only the scenarios of bucket A, or of buckets A to B")
        ->type_name("A|A-B")
        ->needs(scen);
    app.add_option("--limit", o.limit, "with --scen: only the first N scenarios (after --bucket)")
        ->type_name("N")
        ->check(wholeNumberFrom(1, 1000000000))
        ->needs(scen);
    app.add_option("--csv", o.csvPath, "with --scen: write one row per scenario and method to FILE")
        ->type_name("FILE")
        ->needs(scen);
    app.add_option("--plot", o.plotPath,
                   "with --scen: draw the mean expansions per bucket (log scale) and\n"
                   "the mean search time per bucket, one line per method, to FILE\n"
                   "(SVG when it ends in .svg, PNG otherwise)")
        ->type_name("FILE")
        ->needs(scen);
    app.add_flag("--by-bucket", o.byBucket,
                 "with --scen: under the summary, one line per bucket and method:\n"
                 "scenarios, solved, mean expansions, mean search time")
        ->needs(scen);
    app.add_option("--threads", o.threads, "with --scen: worker threads (default: one per core; more than\n"
                                           "four per core are capped, with a note)")
        ->type_name("N")
        ->check(wholeNumberFrom(1, 1024))
        ->needs(scen);
    // A custom parser like --bucket: readShard fills shard and shards together from one K/N value.
    app.add_option_function<std::string>(
           "--shard", [&o](const std::string& text) { readShard(text, o); },
           "with --scen: only the scenarios whose id (position in the file,\n"
           "from 0) modulo N is K - 1, after --bucket and --limit; ids stay\n"
           "as they are, so the CSVs of shards 1/N to N/N together hold the\n"
           "rows of the whole run")
        ->type_name("K/N")
        ->needs(scen);
    // Added last because --scen-id needs the scen option created above.
    definePictureOptions(app, o, scen);
}

int readCompareOptions(int argc, char** argv, CompareOptions& o) {
    CLI::App app("", "searchcompare");
    defineCompareOptions(app, o);
    // MAZE is added here rather than in defineCompareOptions and is handed to readCommandLine. The
    // empty type name keeps a type label out of its help line.
    const CLI::Option* maze =
        app.add_option("MAZE", o.mazePath, "the maze: an OBJ file, a .map or a text grid (with --scen: may\n"
                                           "be left out with --maps or several --scen)")->type_name("");
    // -1 means go on. A false return from readCommandLine ends here with the status it set: 0
    // after --help, 2 after a mistake.
    int status = -1;
    if (!readCommandLine(app, maze, "maze file", argc, argv, status, true)) return status;
    // With --scen, the maps may come from the scenario lines: with --maps, or several files.
    if (!o.scenarioPaths.empty()) o.scenarioPath = o.scenarioPaths.front();
    // MAZE may only be left out when maps are looked up from scenario lines. For example, one
    // --scen with neither MAZE nor --maps gets "no maze file given".
    const bool mapsLookedUp = app.count("--maps") > 0 || o.scenarioPaths.size() > 1;
    if (o.mazePath.empty() && !mapsLookedUp) return commandLineError(app, "no maze file given");
    if (!o.mazePath.empty() && app.count("--maps") > 0)
        return commandLineError(app, "--maps looks up the maps the scenario lines name: give it or MAZE, not both");
    // Eight-connected moves search a map's cells: there is no board, no tile size, no frames.
    for (const char* name : {"--tile-size", "--steps-per-frame"}) {
        // Only an explicit value is refused; the defaults left in these fields are simply not used
        // under --moves 8.
        if (o.moves == 8 && app.count(name) > 0) return commandLineError(app, std::string(name) + " applies to --moves 4 only");
    }
    // Recorded because the default of 4 cannot tell whether --moves was typed, and a .map run
    // without it gets a note.
    o.movesGiven = app.count("--moves") > 0;
    // The method table depends on o.moves, so methods are filled only after --moves is known.
    // parseMethods replaces this full list only when --methods was given.
    o.methods = allMethods(o.moves);
    std::string error;
    if (app.count("--methods") > 0 && !parseMethods(o.methodsText, o.moves, o.methods, error))
        return commandLineError(app, "--methods: " + error);
    if (o.moves == 8 && endsWithObj(o.mazePath))
        return commandLineError(app, "--moves 8 searches a map's own cells: give a .map or a text grid, not " + o.mazePath);
    // Runs last, once scenarioPath and the picture paths are all settled.
    const std::string pictures = pictureOptionsProblem(app, o);
    if (!pictures.empty()) return commandLineError(app, pictures);
    return status;
}
