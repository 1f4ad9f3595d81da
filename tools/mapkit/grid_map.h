// GridMap: a maze drawn as a grid of cells, read from a benchmark map (.map) or from a plain
// text grid. Cell (0, 0) is the first character of the first grid line; x grows to the right
// and y downwards.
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

// Reads a map file: the octile benchmark form when the name ends in ".map", a plain text grid
// otherwise. On failure returns false, leaves `map` empty and sets `error` to one line that
// names the file and, where there is one, the line ("FILE:LINE: what").
bool readGridMap(const std::string& path, GridMap& map, std::string& error);

// The same readers on text in memory; `name` stands for the file in error messages.
bool parseOctileMap(const std::string& text, const std::string& name, GridMap& map, std::string& error);
bool parseTextGrid(const std::string& text, const std::string& name, GridMap& map, std::string& error);
