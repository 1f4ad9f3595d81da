// mazegen: writes a random maze as an OBJ file the viewers can load, and tells what the tile
// board over it looks like at one tile size: tile count, free tiles, and whether the maze can
// serve as tilewalk's maze1.obj (tiles 44 and 11111 free and connected).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/mazekit/mazes.h"
#include "tools/mazekit/obj_write.h"
#include "tools/searchkit/search_runs.h"
#include "tools/searchkit/tool_options.h"

namespace {

const char* description =
    "Writes a random maze (walls only, standing on y = 0, centred on the origin) as an OBJ\n"
    "file the maze viewers load, then prints the facts of the tile board over it.";

const char* notes =
    "Keep --wall-height at 0.8 or more: gridroute then blocks tiles by the wall sides only, as\n"
    "in the shipped mazes. --tilewalk enters the maze through the south wall above tile 44\n"
    "instead of at the corner, so that it can serve as tilewalk's maze1.obj.\n"
    "Walls are 0.2 thick; one cell is corridor + 0.2 wide. The maze is entered at the corner\n"
    "cell nearest tile 0 and left at the opposite corner (with --tilewalk: left through the\n"
    "north wall of that corner cell). At tile size 0.3, tilewalk needs more than 11111 tiles:\n"
    "about 32 units across, for example --cells 16 --corridor 1.8 --tilewalk.\n"
    "Exit status: 0 when the file was written, 1 when it could not be, 2 for wrong options.\n";

int usageError(const std::string& message) {
    std::fprintf(stderr, "mazegen: %s\n(mazegen --help lists the options)\n", message.c_str());
    return 2;
}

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

const char* yesNo(bool b) { return b ? "yes" : "no"; }

}  // namespace

int main(int argc, char** argv) {
    int columns = 12, rows = 12, loops = 0, seed = 1;
    double corridor = 2.4, wallHeight = 1.0;
    float tileSize = 0.3f;
    bool tilewalk = false;
    std::string cells = "12";
    std::vector<std::string> outputs;

    CLI::App app(description, "mazegen");
    app.footer(notes);
    lastValueWins(app);
    app.add_option("--cells", cells, "size in cells: N, or COLUMNSxROWS (default 12)")
        ->type_name("N|CxR")
        ->check(CLI::Validator(
            [](std::string& text) {
                int c = 0, r = 0;
                return parseCells(text, c, r) ? std::string() : "takes N or COLUMNSxROWS, each from 1 to 500, not " + text;
            },
            ""));
    app.add_option("--seed", seed, "random seed; the same seed gives the same maze (default 1)")
        ->check(wholeNumberWithin(0, 1000000000, "a whole number from 0 to 1000000000"));
    app.add_option("--corridor", corridor, "corridor width between the walls (default 2.4)")
        ->check(numberWithin(0, 100, true, "a width above 0 and up to 100"));
    app.add_option("--wall-height", wallHeight, "wall height (default 1)")
        ->check(numberWithin(0, 100, true, "a height above 0 and up to 100"));
    app.add_option("--loops", loops, "inner walls knocked out after carving, for extra routes (default 0)")
        ->check(wholeNumberWithin(0, 1000000000, "a whole number, 0 or more"));
    app.add_flag("--tilewalk", tilewalk, "entrance above tile 44, for use as tilewalk's maze1.obj");
    app.add_option_function<std::string>(
           "--tile-size", [&](const std::string& text) { tileSize = std::strtof(text.c_str(), nullptr); },
           "tile size of the board facts (default 0.3, tilewalk's)")
        ->type_name("T")
        ->check(numberWithin(0.05, 100, false, "a size from 0.05 to 100"));
    app.add_option("FILE.obj", outputs, "the OBJ file to write");
    const int status = parseCommandLine(app, argc, argv);
    if (status >= 0) return status;
    if (outputs.empty()) return usageError("no output file given");
    if (outputs.size() > 1) return usageError("more than one output file: " + outputs[0] + " and " + outputs[1]);
    const std::string output = outputs[0];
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
    if (!writeTextFile(output, objText(boxes, layout.title))) {
        std::fprintf(stderr, "mazegen: cannot write %s\n", output.c_str());
        return 1;
    }
    const double width = columns * style.cellSize + style.thickness;
    const double depth = rows * style.cellSize + style.thickness;
    std::printf("wrote %s: %d x %d cells of %g (corridors %g wide), walls %g high, %zu triangles, "
                "%g x %g units\n",
                output.c_str(), columns, rows, style.cellSize, corridor, wallHeight, boxes.size() * 10,
                width, depth);
    if (width > 36 || depth > 36) {
        std::printf("note: wider than 36 units; the viewers' cameras (about 50 away, 45 degrees) may "
                    "not show all of it\n");
    }

    // Read the file back the way the viewers do.
    ObjModel model;
    if (!loadMaze(model, output)) {
        std::fprintf(stderr, "mazegen: cannot read %s back\n", output.c_str());
        return 1;
    }
    TileBoard board;
    buildBoard(board, model, tileSize, SearchStyle::Tilewalk);
    freeObjModel(model);  // the board keeps all it needs
    const int tiles = board.tileCount();
    const int free = freeTileCount(board);
    std::printf("board at tile size %g: %d x %d = %d tiles, %d free\n", tileSize, board.lastColumn + 1,
                board.lastRow + 1, tiles, free);
    std::vector<int> fromZero = tileDistances(board, firstFreeTile(board));
    int reached = 0;
    for (int d : fromZero) reached += d >= 0 ? 1 : 0;
    std::printf("free tiles connected: %s\n", yesNo(free > 0 && reached == free));

    const bool free44 = board.isTile(44) && !board.tiles[44].blocked;
    const bool free11111 = board.isTile(11111) && !board.tiles[11111].blocked;
    auto describe = [&](int t, bool isFree) {
        return !board.isTile(t) ? std::string("off the board") : isFree ? std::string("free") : std::string("blocked");
    };
    std::printf("tile 44: %s; tile 11111: %s\n", describe(44, free44).c_str(), describe(11111, free11111).c_str());
    bool connected = false;
    if (free44 && free11111) {
        std::vector<int> d = tileDistances(board, 44);
        connected = d[11111] >= 0;
        if (connected) {
            SearchRun run = runTilewalk(board, 44, 11111);
            std::printf("tiles 44 and 11111 connected: yes, shortest way %d tiles; tilewalk's search "
                        "takes %d frames (cycles_taken) for a path of %d tiles\n",
                        d[11111] + 1, run.frames, run.pathTiles);
        } else {
            std::printf("tiles 44 and 11111 connected: no\n");
        }
    }
    std::printf("usable as maze1.obj (tile size 0.3): %s\n",
                yesNo(tileSize == 0.3f && tiles > 11111 && connected));
    return 0;
}
