/*
 * Reads a maze from a text file into a GridMap: a width, a height and one blocked byte per cell in
 * row-major order. readGridMap reads the file up to a size cap for the MapUse and refuses anything
 * that looks like a known binary format. It then parses an octile .map when the path ends in .map
 * in any letter case, and a plain text grid otherwise. Both parsers check the size with mapFits
 * before they allocate cells, and they report the first problem as NAME:LINE: message in error.
 * Lines splits the text and counts lines for those messages.
 */
#include "tools/mapkit/grid_map.h"

#include <cstdio>
#include <string_view>

#include "pathsearch/tile_board.h"
#include "tools/mapkit/file_kind.h"

namespace {

// The largest file read: a map the board can hold has fewer characters than board tiles, so
// four times that leaves ample room for line ends and a few empty lines. A map of the largest
// size the eight-connected searches read takes a little over a byte a cell: twice that is read.
size_t maxMapFileBytes(MapUse use) {
    // Board files may hold up to four bytes per board tile, and other uses up to two bytes per
    // cell of a map at the largest side.
    return use == MapUse::Board ? size_t(4) * kMaxBoardTiles : size_t(2) * kMaxMapSide * kMaxMapSide;
}

// The lines of a text: split at LF, one CR before the LF dropped, a UTF-8 byte order mark at
// the start skipped. `number` is the 1-based number of the last line returned.
struct Lines {
    std::string_view rest;
    int number = 0;

    // The byte order mark is skipped only at the very start, so it never shifts the line numbers.
    explicit Lines(std::string_view text) : rest(text) {
        if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    }
    bool next(std::string_view& line) {
        if (rest.empty()) return false;
        // A last line without LF gets npos: substr takes the rest and the whole rest is consumed.
        // Text that ends in LF yields no extra empty line, because rest is empty by then.
        size_t end = rest.find('\n');
        line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number;
        return true;
    }
};

bool fail(std::string& error, const std::string& name, int line, const std::string& what) {
    error = name + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what;
    return false;
}

// A character as a message shows it.
std::string shown(char c) {
    if (c == '\t') return "a tab";
    if (c == '\r') return "a carriage return";
    // Printable ASCII is quoted; anything else is shown as its hex byte, so a NUL reads "byte
    // 0x00".
    if (c >= 0x20 && c < 0x7f) return std::string("'") + c + "'";
    char hex[16];
    std::snprintf(hex, sizeof hex, "byte 0x%02X", static_cast<unsigned char>(c));
    return hex;
}

// A line as a message quotes it: at most 40 characters, anything unprintable as '?'.
std::string quoted(std::string_view line) {
    std::string q = "\"";
    // For a 45-character line, the first 40 are kept and "..." is added before the closing quote.
    for (size_t i = 0; i < line.size() && i < 40; ++i) q += line[i] >= 0x20 && line[i] < 0x7f ? line[i] : '?';
    return q + (line.size() > 40 ? "...\"" : "\"");
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// A size in a header: decimal digits only, at least 1. Very long numbers stop growing past
// any size a map can have, so the size check below refuses them.
bool parseSize(std::string_view text, long long& value) {
    if (text.empty()) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        // Once the value reaches 10^12 it stops growing, so a long run of digits cannot overflow
        // long long and still fails every fit check. "0" is refused, and "007" gives 7.
        if (value < 1000000000000LL) value = value * 10 + (c - '0');
    }
    return value >= 1;
}

// What reads a map for `use`, as the messages name it.
const char* reader(MapUse use) {
    // Used only to word messages, for the two uses.
    return use == MapUse::Board ? "gridroute's board holds" : "the eight-connected searches (--moves 8) read";
}

std::string tooLarge(long long width, long long height, MapUse use) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " cells is more than " +
                             reader(use) + ": ";
    const std::string side = std::to_string(kMaxMapSide);
    // For the eight-connected use, or when a side is over kMaxMapSide, the side limit is the
    // reason. Otherwise the board's tile total is, and the message shows the padded size: width 10
    // and height 20 give 12 x 22 = 264.
    if (use == MapUse::EightConnected || width > kMaxMapSide || height > kMaxMapSide)
        return size + "a side has at most " + side + " cells";
    return size + "with the wall and margin it adds the map takes " + std::to_string(width + 2) + " x " +
           std::to_string(height + 2) + " = " + std::to_string(mapBoardTiles(width, height)) +
           " cells, and the board at most " + std::to_string(kMaxBoardTiles);
}

// A file too long to hold any map `use` allows.
std::string fileTooLarge(MapUse use) {
    const std::string side = std::to_string(kMaxMapSide);
    // This is the message for a file longer than maxMapFileBytes for the use.
    return use == MapUse::Board ? "too large for any map gridroute's board holds (at most " +
                                      std::to_string(kMaxBoardTiles) + " cells, its wall and margin included)"
                                : std::string("too large for any map ") + reader(use) + " (at most " + side +
                                      " x " + side + " cells)";
}

// These are the octile characters: '.', 'G' and 'S' are passable; '@', 'O', 'T' and 'W' are
// blocked.
int octileCell(char c) {  // 0 passable, 1 blocked, -1 unknown
    switch (c) {
    case '.': case 'G': case 'S': return 0;
    case '@': case 'O': case 'T': case 'W': return 1;
    default: return -1;
    }
}

// In a text grid a blank is a free cell, just like '.'.
int textCell(char c) {
    switch (c) {
    case '.': case ' ': return 0;
    case '#': case '@': return 1;
    default: return -1;
    }
}

}  // namespace

// One extra cell on each side: a 3 x 4 map takes 5 x 6 = 30 board tiles.
long long mapBoardTiles(long long width, long long height) { return (width + 2) * (height + 2); }

bool mapFitsBoard(long long width, long long height) {
    // A board map must meet both the side limit and the total tile limit.
    return width <= kMaxMapSide && height <= kMaxMapSide && mapBoardTiles(width, height) <= kMaxBoardTiles;
}

bool mapFits(long long width, long long height, MapUse use) {
    return use == MapUse::Board ? mapFitsBoard(width, height) : width <= kMaxMapSide && height <= kMaxMapSide;
}

bool parseOctileMap(const std::string& text, const std::string& name, GridMap& map, std::string& error, MapUse use) {
    map = GridMap();
    Lines lines(text);
    std::string_view line;
    if (!lines.next(line)) return fail(error, name, 0, "empty file; a .map file starts with the line \"type octile\"");
    std::vector<std::string_view> w = words(line);
    if (w.size() != 2 || w[0] != "type") return fail(error, name, 1, "expected \"type octile\", found " + quoted(line));
    if (w[1] != "octile")
        return fail(error, name, 1, "map type " + quoted(w[1]) + " is not read, only \"type octile\"");

    long long height = 0, width = 0;
    // The height and width lines may come in either order. Because parseSize only succeeds with 1
    // or more, a size still at 0 means its line has not been seen yet, which is how a repeated
    // line is caught.
    for (int k = 0; k < 2; ++k) {
        if (!lines.next(line))
            return fail(error, name, lines.number + 1, "the header ends early: expected \"height H\" and \"width W\"");
        w = words(line);
        if (w.size() != 2 || (w[0] != "height" && w[0] != "width"))
            return fail(error, name, lines.number, "expected \"height H\" and \"width W\", found " + quoted(line));
        long long& size = w[0] == "height" ? height : width;
        if (size != 0) return fail(error, name, lines.number, "a second " + quoted(w[0]) + " line");
        if (!parseSize(w[1], size))
            return fail(error, name, lines.number,
                        std::string(w[0]) + " " + quoted(w[1]) + " is not a whole number from 1 on");
    }
    // The size is checked before the W x H cells are allocated, so the casts to int below stay
    // within the limits mapFits enforces.
    if (!mapFits(width, height, use)) return fail(error, name, lines.number, tooLarge(width, height, use));
    if (!lines.next(line)) return fail(error, name, lines.number + 1, "the header ends early: expected \"map\"");
    w = words(line);
    if (w.size() != 1 || w[0] != "map")
        return fail(error, name, lines.number, "expected \"map\", found " + quoted(line));

    const int W = static_cast<int>(width), H = static_cast<int>(height);
    std::vector<unsigned char> blocked(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y) {
        if (!lines.next(line)) {
            return fail(error, name, lines.number + 1,
                        "the map ends after " + std::to_string(y) + " of its " + std::to_string(H) + " rows");
        }
        // Each row must hold exactly width characters; a CR before the LF has already been
        // dropped.
        if (line.size() != static_cast<size_t>(W)) {
            return fail(error, name, lines.number,
                        "row " + std::to_string(y) + " has " + std::to_string(line.size()) +
                            " characters; the header gives width " + std::to_string(W));
        }
        for (int x = 0; x < W; ++x) {
            int cell = octileCell(line[x]);
            if (cell < 0) {
                return fail(error, name, lines.number,
                            "unknown character " + shown(line[x]) + " at column " + std::to_string(x + 1) +
                                "; a map row holds '.', 'G', 'S' (passable) and '@', 'O', 'T', 'W' (blocked)");
            }
            blocked[static_cast<size_t>(y) * W + x] = static_cast<unsigned char>(cell);
        }
    }
    // Only empty lines may follow the rows.
    while (lines.next(line)) {
        if (!line.empty()) {
            return fail(error, name, lines.number,
                        "more rows than the header's height " + std::to_string(H) + " (only empty lines may follow)");
        }
    }
    map.width = W;
    map.height = H;
    map.blocked = std::move(blocked);
    return true;
}

bool parseTextGrid(const std::string& text, const std::string& name, GridMap& map, std::string& error, MapUse use) {
    map = GridMap();
    // First pass: check every character and measure, without keeping anything.
    long long width = 0, height = 0;
    {
        Lines lines(text);
        std::string_view line;
        while (lines.next(line)) {
            for (size_t x = 0; x < line.size(); ++x) {
                if (textCell(line[x]) < 0) {
                    return fail(error, name, lines.number,
                                "unknown character " + shown(line[x]) + " at column " + std::to_string(x + 1) +
                                    "; a text grid holds '#' and '@' (walls), '.' and blanks (free)");
                }
            }
            // height takes the number of the last non-empty line, so empty lines between rows
            // count as rows and trailing ones do not. "#.\n\n.#\n\n" gives height 3 and width 2.
            if (line.empty()) continue;  // a row of blocked cells only when a non-empty line follows
            height = lines.number;
            if (static_cast<long long>(line.size()) > width) width = static_cast<long long>(line.size());
            // The check runs on each non-empty line as the sizes grow, so oversized text fails at
            // the first line that exceeds a limit.
            if (!mapFits(width, height, use)) return fail(error, name, lines.number, tooLarge(width, height, use));
        }
    }
    // Height stays 0 only when no line held any character.
    if (height == 0) return fail(error, name, 0, "no cells: the file is empty or holds only empty lines");

    // Second pass: the cells; a short row's missing cells stay blocked.
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    // Every cell starts blocked, so empty rows and the missing ends of short rows are walls.
    std::vector<unsigned char> blocked(static_cast<size_t>(W) * H, 1);
    Lines lines(text);
    std::string_view line;
    // y < H stops before trailing empty lines; every character has already passed the first pass's
    // check.
    for (int y = 0; y < H && lines.next(line); ++y) {
        for (size_t x = 0; x < line.size(); ++x) blocked[static_cast<size_t>(y) * W + x] = textCell(line[x]) != 0;
    }
    map.width = W;
    map.height = H;
    map.blocked = std::move(blocked);
    return true;
}

bool readGridMap(const std::string& path, GridMap& map, std::string& error, MapUse use) {
    map = GridMap();
    std::string text;
    const size_t maxBytes = maxMapFileBytes(use);
    // One byte over the cap is requested, so a file longer than maxBytes is recognised by its
    // size.
    if (!readFileBytes(path, maxBytes + 1, text, error)) return false;
    if (text.size() > maxBytes) return fail(error, path, 0, fileTooLarge(use));
    const std::string lookalike = lookalikeFormat(text);
    if (!lookalike.empty()) return fail(error, path, 0, "not a text grid or map: it looks like " + lookalike);
    // A path shorter than four characters is parsed as a text grid; "MAZE.MAP" is parsed as an
    // octile map.
    std::string lower = path.size() >= 4 ? path.substr(path.size() - 4) : "";
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == ".map" ? parseOctileMap(text, path, map, error, use) : parseTextGrid(text, path, map, error, use);
}
