// mazegen: writes a random maze, or the walls of a grid map (--from-map), as an OBJ file the
// viewers can load, and tells what the tile board over it looks like at one tile size: for a
// maze the tile count, free tiles and whether it can serve as tilewalk's maze1.obj (tiles 44 and
// 11111 free and connected); for a map its size, gridroute's board over it, the way in and which
// tile each map cell is.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/mapkit/grid_map.h"
#include "tools/mapkit/map_walls.h"
#include "tools/mapkit/map_maze.h"
#include "tools/mazekit/mazes.h"
#include "tools/mazekit/obj_write.h"
#include "tools/searchkit/board_source.h"
#include "tools/searchkit/search_runs.h"
#include "tools/searchkit/command_line.h"
#include "tools/outfile/output_file.h"
#include "core/quiet_stream.h"

namespace {

const char* description =
    "Writes a random maze (walls only, standing on y = 0, centred on the origin) as an OBJ\n"
    "file the maze viewers load, then prints the facts of the tile board over it. With\n"
    "--from-map it writes the walls of a grid map instead: a benchmark .map file or a text\n"
    "grid ('#' and '@' walls, '.' and blanks free).";

const char* notes =
    "Keep --wall-height at 0.8 or more: gridroute then blocks tiles by the wall sides only, as\n"
    "in the shipped mazes. --tilewalk enters the maze through the south wall above tile 44\n"
    "instead of at the corner, so that it can serve as tilewalk's maze1.obj.\n"
    "Walls are 0.2 thick; one cell is corridor + 0.2 wide. The maze is entered at the corner\n"
    "cell nearest tile 0 and left at the opposite corner (with --tilewalk: left through the\n"
    "north wall of that corner cell). At tile size 0.3, tilewalk needs more than 11111 tiles:\n"
    "about 32 units across, for example --cells 16 --corridor 1.8 --tilewalk.\n"
    "With --from-map, gridroute's board at level of detail T (--tile-size, default 0.5) has\n"
    "one tile per map cell, blocked where the map is: map cell (x, y) is the tile in column x,\n"
    "row y, tile 0 (where gridroute's cursor starts) is cell (0, 0), and a wall along the map's\n"
    "last column and row closes it. The last line printed tells which tile a map cell is.\n"
    "gridroute's cursor never moves onto a blocked tile, so when cell (0, 0) is blocked (as on\n"
    "maps with a blocked border) the shortest run of blocked cells from it to the largest free\n"
    "region is opened: a dead end that touches free cells only at its last cell, so no way\n"
    "between two free cells gets shorter and no two regions are joined. The line \"way in: ...\"\n"
    "tells which cells; --no-way-in keeps the map exact. In gridroute press F10 first: the start\n"
    "view looks at the board edge-on.\n"
    "Exit status: 0 when the file was written, 1 when it could not be (or the map cannot be\n"
    "read; nothing is written then), 2 for wrong options.\n";


// "N" or "COLUMNSxROWS", each from 1 to 500.
bool parseCells(const std::string& text, int& columns, int& rows) {
    auto whole = [](const std::string& t, int& v) {
        char* end = nullptr;
        long n = std::strtol(t.c_str(), &end, 10);
        if (end == t.c_str() || *end != '\0' || n < 1 || n > 500) return false;
        v = static_cast<int>(n);
        return true;
    };
    const size_t x = text.find('x');
    if (x == std::string::npos) return whole(text, columns) && whole(text, rows);
    return whole(text.substr(0, x), columns) && whole(text.substr(x + 1), rows);
}

// Where the report goes: standard output, or standard error when the OBJ itself went there.
FILE* report = stdout;

// Writes the OBJ text into the file opened before the work; false after saying why it could
// not be written.
bool writeModel(OutputFile& file, const std::string& text) {
    std::string error;
    if (!(file.write(text, error) && file.finish(error))) {
        std::fprintf(stderr, "mazegen: %s\n", error.c_str());
        return false;
    }
    if (file.onStandardOutput()) report = stderr;
    return true;
}

// The model the viewers would load from the OBJ text, read from the very bytes written.
void readModel(ObjModel& model, const std::string& text) {
    QuietStream quiet;
    objLoader loader;
    loader.console = &quiet;
    FILE* source = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (source == nullptr) return;
    loader.importFrom(model, source);
    std::fclose(source);
}

const char* yesNo(bool b) { return b ? "yes" : "no"; }

// gridroute turns any other level of detail into 0.5.
bool gridrouteLevelOfDetail(float t) { return t >= 0.25f && t <= 3.5f; }

// The board over the OBJ text, laid out the way the viewers do.
void boardOf(const std::string& text, float tileSize, SearchStyle style, TileBoard& board) {
    ObjModel model;
    readModel(model, text);
    buildBoard(board, model, tileSize, style);
    freeObjModel(model);  // the board keeps all it needs
}

// The board facts of the written maze: tile count, free tiles, connection, and tilewalk's tiles
// 44 and 11111. Returns the exit status.
int printBoardFacts(TileBoard& board, float tileSize) {
    const int tiles = board.tileCount();
    const int free = freeTileCount(board);
    std::fprintf(report, "board at tile size %g: %d x %d = %d tiles, %d free\n", tileSize, board.lastColumn + 1,
                board.lastRow + 1, tiles, free);
    std::vector<int> fromZero = tileDistances(board, firstFreeTile(board));
    int reached = 0;
    for (int d : fromZero) reached += d >= 0 ? 1 : 0;
    std::fprintf(report, "free tiles connected: %s\n", yesNo(free > 0 && reached == free));

    const bool free44 = board.isTile(44) && !board.tiles[44].blocked;
    const bool free11111 = board.isTile(11111) && !board.tiles[11111].blocked;
    auto describe = [&](int t, bool isFree) {
        return !board.isTile(t) ? std::string("off the board") : isFree ? std::string("free") : std::string("blocked");
    };
    std::fprintf(report, "tile 44: %s; tile 11111: %s\n", describe(44, free44).c_str(), describe(11111, free11111).c_str());
    bool connected = false;
    if (free44 && free11111) {
        std::vector<int> d = tileDistances(board, 44);
        connected = d[11111] >= 0;
        if (connected) {
            SearchRun run = runTilewalk(board, 44, 11111);
            std::fprintf(report, "tiles 44 and 11111 connected: yes, shortest way %d tiles; tilewalk's search "
                        "takes %d frames (cycles_taken) for a path of %d tiles\n",
                        d[11111] + 1, run.frames, run.pathTiles);
        } else {
            std::fprintf(report, "tiles 44 and 11111 connected: no\n");
        }
    }
    std::fprintf(report, "usable as maze1.obj (tile size 0.3): %s\n", yesNo(tileSize == 0.3f && tiles > 11111 && connected));
    return 0;
}

// What matters for a map: its free cells and whether they are connected, the board gridroute
// lays over it at this level of detail, and which tile a map cell is.
void printMapFacts(const TileBoard& board, float tileSize, const BoardSource& source) {
    const GridMap& map = source.map;
    // The free margin past the far wall is outside the map: only the map's own cells count.
    int freeCells = 0, first = -1;
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            if (map.isBlocked(x, y)) continue;
            ++freeCells;
            if (first < 0) first = source.cellTile(x, y);
        }
    }
    int reached = 0;
    for (int d : tileDistances(board, first)) reached += d >= 0 ? 1 : 0;
    std::fprintf(report, "map: %d x %d cells, %d free, connected: %s\n", map.width, map.height, freeCells,
                 yesNo(freeCells > 0 && reached == freeCells));
    std::fprintf(report, "gridroute's board at level of detail %g: %d x %d = %d tiles, %d free (one tile per map "
                 "cell, a wall along the last column and row, a free margin past it)\n",
                 tileSize, board.lastColumn + 1, board.lastRow + 1, board.tileCount(), freeTileCount(board));
    std::fprintf(report, "map cell (x, y) is tile %d + y * %d + x\n", source.firstCellTile, source.columns);
}

// --from-map: the map's walls. A map that cannot be read leaves nothing written.
int writeMapWalls(const std::string& mapPath, float tileSize, bool wayIn, const std::string& output, OutputFile& file) {
    BoardSource source;
    std::string error;
    if (!readGridMap(mapPath, source.map, error)) {
        // An OBJ maze is not a map; say so rather than only which character is wrong.
        if (endsWithObj(mapPath) && error.find("cannot") == std::string::npos)
            error += " (--from-map reads a .map file or a text grid, not an OBJ maze)";
        std::fprintf(stderr, "mazegen: %s\n", error.c_str());
        return 1;
    }
    const MapMaze maze = mapMaze(std::move(source.map), mapPath.substr(mapPath.find_last_of('/') + 1), tileSize, wayIn);
    source.map = maze.map;
    const GridMap& map = source.map;
    const MapWalls& walls = maze.walls;
    const std::string& wayInLine = maze.wayInLine;
    source.path = mapPath;
    source.isMap = true;
    source.firstCellTile = walls.firstCellTile;
    source.columns = walls.boardColumns;
    const std::string& text = maze.objText;
    TileBoard board;
    boardOf(text, tileSize, SearchStyle::Gridroute, board);
    if (!boardMatchesMap(board, source)) {
        std::fprintf(stderr, "mazegen: the board over the walls of %s does not give every map cell a tile of its own\n",
                     mapPath.c_str());
        return 1;
    }
    if (!writeModel(file, text)) return 1;
    // From the first cells' outer edges to the far wall's outer face, a sixteenth of a tile
    // short of its tiles' far edges.
    const double width = (map.width + 1 - 1.0 / 16) * tileSize, depth = (map.height + 1 - 1.0 / 16) * tileSize;
    std::fprintf(report, "wrote %s: map %s, %d x %d cells at tile size %g; %zu wall blocks, %zu triangles, "
                "%g x %g units\n",
                output.c_str(), mapPath.c_str(), map.width, map.height, tileSize, walls.boxes.size(),
                walls.boxes.size() * 10, width, depth);
    if (!wayInLine.empty()) std::fprintf(report, "%s\n", wayInLine.c_str());
    // Measured in gridroute's window: the whole board shows in the start view up to about 29
    // units across, in the view from above (F10) up to about 33.
    const double boardWidth = (map.width + 2) * double(tileSize), boardDepth = (map.height + 2) * double(tileSize);
    if (boardWidth > 29 || boardDepth > 29) {
        std::fprintf(report, "note: the board is %g x %g units; gridroute shows all of a board up to about 29 units across "
                    "in its start view and 33 from above (F10): zoom out with the left and middle mouse buttons\n",
                    boardWidth, boardDepth);
    }
    printMapFacts(board, tileSize, source);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int columns = 12, rows = 12, loops = 0, seed = 1;
    double corridor = 2.4, wallHeight = 1.0;
    float tileSize = 0.3f;
    bool tilewalk = false;
    std::string cells = "12", mapPath;
    std::string output;

    CLI::App app(description, "mazegen");
    app.footer(notes);
    CLI::Option* cellsOption =
        app.add_option("--cells", cells, "size in cells: N, or COLUMNSxROWS (default 12)")
            ->type_name("N|CxR")
            ->check(CLI::Validator(
                [](std::string& text) {
                    int c = 0, r = 0;
                    return parseCells(text, c, r) ? std::string()
                                                  : "takes N or COLUMNSxROWS, each from 1 to 500, not " + text;
                },
                "each 1 to 500"));
    CLI::Option* seedOption =
        app.add_option("--seed", seed, "random seed; the same seed gives the same maze (default 1)")
            ->check(wholeNumberFrom(0, 1000000000));
    CLI::Option* corridorOption =
        app.add_option("--corridor", corridor, "corridor width between the walls (default 2.4)")
            ->check(numberAbove(0, 100));
    CLI::Option* heightOption =
        app.add_option("--wall-height", wallHeight, "wall height (default 1)")->check(numberAbove(0, 100));
    CLI::Option* loopsOption =
        app.add_option("--loops", loops, "inner walls knocked out after carving, for extra routes (default 0)")
            ->check(wholeNumberFrom(0, 1000000000));
    CLI::Option* tilewalkOption =
        app.add_flag("--tilewalk", tilewalk, "entrance above tile 44, for use as tilewalk's maze1.obj");
    CLI::Option* mapOption =
        app.add_option("--from-map", mapPath, "write the walls of this grid map: a .map file or a text grid")
            ->type_name("FILE");
    bool noWayIn = false;
    app.add_flag("--no-way-in", noWayIn, "with --from-map: keep map cell (0, 0) blocked when it is")->needs(mapOption);
    for (CLI::Option* mazeOnly : {cellsOption, seedOption, corridorOption, heightOption, loopsOption, tilewalkOption})
        mapOption->excludes(mazeOnly);
    CLI::Option* tileSizeOption =
        app.add_option_function<std::string>(
               "--tile-size", [&](const std::string& text) { tileSize = std::strtof(text.c_str(), nullptr); },
               "tile size of the board facts (default 0.3, tilewalk's); with --from-map the level of detail "
               "(default 0.5, gridroute's; 0.25 to 3.5)")
            ->type_name("T")
            ->check(numberFrom(0.05, 100));
    const CLI::Option* outputOption = app.add_option("FILE.obj", output, "the OBJ file to write; - for standard output");
    int status = 0;
    if (!readCommandLine(app, outputOption, "output file", argc, argv, status)) return status;
    std::string error;
    if (output == kStandardOutputName && !reserveStandardOutput(error)) {
        std::fprintf(stderr, "mazegen: %s\n", error.c_str());
        return 1;
    }

    if (mapOption->count() > 0 && tileSizeOption->count() == 0) tileSize = 0.5f;
    if (mapOption->count() > 0 && !gridrouteLevelOfDetail(tileSize)) {
        return commandLineError(app, "--tile-size with --from-map takes a level of detail gridroute accepts, "
                                     "0.25 to 3.5");
    }
    // The output is opened before any work: a place that cannot be written is found first, and
    // a run that fails later leaves nothing there.
    OutputFile file;
    if (!file.open(output, error)) {
        std::fprintf(stderr, "mazegen: %s\n", error.c_str());
        return 1;
    }
    if (mapOption->count() > 0) {
        return writeMapWalls(mapPath, tileSize, !noWayIn, output, file);
    }
    parseCells(cells, columns, rows);

    WallStyle style;
    style.cellSize = corridor + style.thickness;
    style.height = wallHeight;

    // With --tilewalk the entrance goes into the cell above tile 44's centre. The board starts
    // at the west face of the west wall, where the grid of cells starts half a wall earlier.
    int entranceColumn = -1;
    if (tilewalk) {
        double fromWestLine = 44.5 * tileSize - style.thickness / 2;
        entranceColumn = static_cast<int>(std::floor(fromWestLine / style.cellSize));
        if (entranceColumn < 0 || entranceColumn >= columns) {
            std::fprintf(stderr, "mazegen: tile 44 lies beyond the maze's south wall; making a corner entrance\n");
            entranceColumn = -1;
        }
    }
    MazeLayout layout = gridMaze(columns, rows, seed, loops, style, entranceColumn);
    std::vector<WallBox> boxes = wallBoxes(layout.grid, style);
    const std::string text = objText(boxes, layout.title);
    if (!writeModel(file, text)) return 1;
    const double width = columns * style.cellSize + style.thickness;
    const double depth = rows * style.cellSize + style.thickness;
    std::fprintf(report, "wrote %s: %d x %d cells of %g (corridors %g wide), walls %g high, %zu triangles, "
                "%g x %g units\n",
                output.c_str(), columns, rows, style.cellSize, corridor, wallHeight, boxes.size() * 10,
                width, depth);
    if (width > 36 || depth > 36) {
        std::fprintf(report, "note: wider than 36 units; the viewers' cameras (about 50 away, 45 degrees) may "
                    "not show all of it\n");
    }

    TileBoard board;
    boardOf(text, tileSize, SearchStyle::Tilewalk, board);
    const int factsStatus = printBoardFacts(board, tileSize);
    if (tileSize != 0.5f) {
        // The figures above are for tilewalk's board (tile size 0.3 unless --tile-size says
        // otherwise); gridroute's dialogue and searchcompare start from level of detail 0.5.
        TileBoard grid;
        boardOf(text, 0.5f, SearchStyle::Gridroute, grid);
        const int free = freeTileCount(grid);
        int reached = 0;
        for (int d : tileDistances(grid, firstFreeTile(grid))) reached += d >= 0 ? 1 : 0;
        std::fprintf(report, "gridroute at level of detail 0.5 (searchcompare's default too): %d x %d = %d tiles, %d free, "
                     "connected: %s\n", grid.lastColumn + 1, grid.lastRow + 1, grid.tileCount(), free,
                     yesNo(free > 0 && reached == free));
    }
    return factsStatus;
}
