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
    "Exit status: 0 when the table was printed, 1 when the maze cannot be read or a tile is off\n"
    "the board or blocked, 2 for wrong options.";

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
    return app.add_option("MAZE", o.mazePath, "the maze: an OBJ file")->type_name("");
}
