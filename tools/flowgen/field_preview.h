// The field seen from above as a PNG, drawn with cairo the way searchcompare draws its boards:
// map row 0 at the top, column 0 at the left, the cells in exact colours (the ground's green
// and blue, with a little red so that the shades read as they do in the viewer), a title line
// over them, broken at spaces into as many lines as keep it within the picture. Over the cells one arrow per cell, or per block of cells when the cells are
// smaller than kArrowPixels: the heading streamview reads from the red value (the block's
// first cell stands for it), dark on bright ground and light on dark.
#pragma once

#include <string>
#include <vector>

#include "tools/flowgen/flow_picture.h"
#include "tools/outfile/output_file.h"

constexpr int kPreviewPixels = 720;  // the field's side in the picture, at most
constexpr int kArrowPixels = 12;     // room for one arrow, at least

struct PreviewLayout {
    int cellPixels = 1;  // pixels along a cell
    int blockCells = 1;  // cells along the block one arrow stands for
    int width = 0, height = 0;
    int fieldX = 0, fieldY = 0;  // top-left pixel of cell (0, 0)
    std::vector<std::string> titleLines;  // the title as drawn, one line each
    int titleWidth = 0;                   // pixels the widest line takes
};

// The layout for a field `side` cells across under `title`. The picture is as wide as the field
// and its margins, or as the title's longest word where that is wider.
PreviewLayout layoutPreview(int side, const std::string& title);

// Draws the picture and writes it into `file`, already open, leaving finishing it to the caller
// (so that a run puts none of its files in place when one fails); `path` names it in messages.
// False with one line in error.
bool writeFieldPreview(OutputFile& file, const std::string& path, const FlowPicture& picture,
                       const std::string& title, std::string& error);
