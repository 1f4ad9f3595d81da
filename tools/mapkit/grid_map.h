// GridMap: a maze drawn as a grid of cells, read from a benchmark map (.map) or from a plain
// text grid. Cell (0, 0) is the first character of the first grid line; x grows to the right
// and y downwards.
//
// Benchmark map: the lines "type octile", "height H", "width W" (these two in either order) and
// "map", then H rows of exactly W characters. '.', 'G' and 'S' (swamp) are passable; '@', 'O',
// 'T' (trees) and 'W' (water) are blocked; any other character is an error.
// Plain text grid: every line is a row. '#' and '@' are blocked, '.' and blanks free; the
// missing cells of a row shorter than the longest are blocked. Any other character (a tab
// included) is an error. Empty lines at the end of the file are not rows.
// In both forms a line may end in CR LF, a UTF-8 byte order mark at the start is skipped, and
// a carriage return anywhere else is an error.
#pragma once

#include <string>
#include <vector>

struct GridMap {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> blocked;  // width * height flags, index y * width + x

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    bool isBlocked(int x, int y) const { return blocked[static_cast<size_t>(y) * width + x] != 0; }
};

// The longest side a map may have, in cells. Longer sides would put the walls so far from the
// origin that single-precision coordinates could no longer keep them inside their tiles.
constexpr int kMaxMapSide = 8192;

// Tiles of gridroute's board over a map: the map, a wall one tile wide along its last column
// and row, and one free column and row past that wall (the board always reaches beyond a model).
long long mapBoardTiles(long long width, long long height);
// True when a map of this size is within kMaxMapSide and its board within kMaxBoardTiles.
bool mapFitsBoard(long long width, long long height);

// What a map is read for, which decides how large it may be. Every limit is said in cells.
enum class MapUse {
    // gridroute's board, one tile per cell (the four-connected searches, mazegen, flowgen): at
    // most kMaxMapSide cells a side, and the map with the wall and margin the board adds,
    // (width + 2) x (height + 2) cells, at most kMaxBoardTiles.
    Board,
    // The eight-connected searches on the map's own cells: at most kMaxMapSide cells a side.
    EightConnected,
};

// True when a map of this size may be read for `use`.
bool mapFits(long long width, long long height, MapUse use);

// Reads a map file: the octile benchmark form when the name ends in ".map" (any case), a plain
// text grid otherwise. A file whose first bytes are those of a known format that is not text (a
// PNG picture, say) is refused as one: "FILE: not a text grid or map: it looks like a PNG
// picture". A map larger than `use` allows is refused from its header (a text grid from its
// first row past the limit), and a file far larger than any such map without reading it all.
// On failure returns false, leaves `map` empty and sets `error` to one line that names the
// file and, where there is one, the line ("FILE:LINE: what").
bool readGridMap(const std::string& path, GridMap& map, std::string& error, MapUse use = MapUse::Board);

// The same readers on text in memory; `name` stands for the file in error messages.
bool parseOctileMap(const std::string& text, const std::string& name, GridMap& map, std::string& error,
                    MapUse use = MapUse::Board);
bool parseTextGrid(const std::string& text, const std::string& name, GridMap& map, std::string& error,
                   MapUse use = MapUse::Board);
