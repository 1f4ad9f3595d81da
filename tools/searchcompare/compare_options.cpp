#include "tools/searchcompare/compare_options.h"

#include "tools/searchkit/command_line.h"
#include "tools/searchkit/number_arguments.h"

namespace {

const char* description =
    "Builds gridroute's tile board over MAZE.obj and runs the four search methods from a start\n"
    "tile to a goal tile the way gridroute does, one step per frame, without a window. Prints,\n"
    "per method, the tiles on the path (gridroute's \"total tiles covered on path: \"), the tiles\n"
    "expanded, the frames (gridroute's \"cycles_taken: \") and the time the search took here.";

const char* footer =
    "Tile index = row x columns + column; row 0 lies at the maze's smallest z, column 0 at its\n"
    "smallest x. A negative N counts from the end: -1 is the last tile, the far corner.\n"
    "--picture draws the four finished boards side by side as gridroute's top view shows them\n"
    "(row 0 at the top, column 0 at the left, gridroute's colours), Breadth first and Dijkstra\n"
    "on top, the A* methods below. --animation shows the four growing in lock-step, one search\n"
    "step each per displayed frame, one GIF frame every k displayed frames (k chosen so that the\n"
    "whole search takes at most 300 GIF frames, or given with --every); the last frame stays 3 s.\n"
    "Exit status: 0 when the table was printed (and the pictures written), 1 when the maze cannot\n"
    "be read, a tile is off the board or blocked, or a picture cannot be written, 2 for wrong\n"
    "options.";

// --start and --goal: a tile number.
CLI::Option* addTileOption(CLI::App& app, const std::string& name, TileChoice& choice, const std::string& help) {
    return app
        .add_option_function<std::string>(
            name,
            [&choice, name](const std::string& text) {
                if (!parseInt(text, choice.number)) throw CLI::ValidationError(name, "takes a tile number, not " + text);
                choice.given = true;
            },
            help)
        ->type_name("N");
}

}  // namespace

CLI::Option* defineCompareOptions(CLI::App& app, CompareOptions& o) {
    app.description(description);
    app.footer(footer);
    app.get_formatter()->column_width(24);
    app.add_option("--tile-size", o.tileSize,
                   "level of detail, the tile edge (default 0.5; gridroute accepts\n"
                   "0.25 to 3.5 and turns anything else into 0.5)")
        ->type_name("T")
        ->check(numberFrom(0.05, 100));
    addTileOption(app, "--start", o.start,
                  "start tile (default: the first free tile, by index; tile 0,\n"
                  "where gridroute's cursor starts, whenever it is free)");
    addTileOption(app, "--goal", o.goal,
                  "goal tile (default: the last free tile, by index: the far\n"
                  "corner, which is always free)");
    app.add_option("--steps-per-frame", o.stepsPerFrame, "expansions per frame (default 2, gridroute's starting speed)")
        ->type_name("N")
        ->check(wholeNumberFrom(1, 100000));
    app.add_option("--picture", o.picturePath, "also write the four finished searches as a PNG picture")
        ->type_name("FILE.png");
    CLI::Option* animation =
        app.add_option("--animation", o.animationPath, "also write the four searches growing as an animated GIF")
            ->type_name("FILE.gif");
    app.add_option("--every", o.every, "displayed frames per GIF frame (default: the fewest that keep\n"
                                       "the animation within 300 frames)")
        ->type_name("K")
        ->check(wholeNumberFrom(1, 1000000000))
        ->needs(animation);
    app.add_option("--panel-pixels", o.panelPixels,
                   "longer side of each panel's board in pixels at most (default\n"
                   "480); a board with more tiles than that is drawn reduced, one\n"
                   "pixel per block of tiles")
        ->type_name("P")
        ->check(wholeNumberFrom(16, 4096));
    return app.add_option("MAZE", o.mazePath, "the maze: an OBJ file")->type_name("");
}
