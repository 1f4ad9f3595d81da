// The comparison as files: a picture of gridroute's finished searches, and an animated GIF of them
// growing side by side.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "pathsearch/tile_board.h"
#include "tools/comparepic/picture_palette.h"
#include "tools/outfile/output_file.h"

struct ComparisonSetup {
    const TileBoard* board = nullptr;  // the board as built, before any search
    int start = 0, goal = 0;
    int stepsPerFrame = 2;
    std::string titleLines[3];
    int maxPanelPixels = 480;  // longer side of each panel's board at most
    int maxGifFrames = 3000;   // an animation of more GIF frames is refused before it is written
    const PicturePalette* palette = &picturePalette();
};

// The size of a picture or animation, and the scale of its boards.
struct PictureFacts {
    int width = 0, height = 0;
    int tilePixels = 1;  // pixels along a tile (or block)
    int blockTiles = 1;  // tiles along a block; above 1 the boards are reduced
};

// The writers below take a file already open (OutputFile::open), so that the caller can find a
// place that cannot be written before any work, and leave finishing it to the caller, so that a
// run writing several files puts none in place when one of them fails. `path` names the file
// in messages.

// Writes the picture of the finished searches: PNG, or SVG when path ends in ".svg". False
// with a reason in error.
bool writeComparisonPicture(OutputFile& file, const std::string& path, const ComparisonSetup& setup,
                            PictureFacts& facts, std::string& error);

constexpr int kMaxAnimationFrames = 300;   // the default k keeps a whole search within these
constexpr int kFrameCentiseconds = 4;      // each GIF frame but the last
constexpr int kLastFrameCentiseconds = 300;

struct AnimationFacts {
    PictureFacts picture;
    int displayedFrames = 0;  // until the last search stopped
    int every = 0;            // displayed frames per GIF frame
    int gifFrames = 0;
    bool tooManyFrames = false;  // refused: `every` gives more than maxGifFrames; nothing written
};

// The displayed frames per GIF frame for a search of displayedFrames: the fewest that keep the
// animation within kMaxAnimationFrames.
int framesPerGifFrame(int displayedFrames);

// The smallest number of displayed frames per GIF frame that keeps an animation of
// displayedFrames within maxGifFrames.
int smallestEveryWithin(int displayedFrames, int maxGifFrames);

// Writes the animation: one GIF frame after every `every` displayed frames (0: chosen by
// framesPerGifFrame) and one after the last, which stays kLastFrameCentiseconds. The frames are
// counted first: above setup.maxGifFrames nothing is written and the facts say tooManyFrames.
// progress, when given, is told the GIF frames written and the total as it goes. False with a
// reason in error.
bool writeComparisonAnimation(OutputFile& file, const std::string& path, const ComparisonSetup& setup, int every,
                              AnimationFacts& facts, std::string& error,
                              const std::function<void(int, int)>& progress = {});

// The pieces every picture file is written with. A write failure's reason with the file's name
// in front, unless the output file's own reason already names it.
std::string writeFailure(const std::string& path, const std::string& reason);
// The surface as PNG into `file`, opened on `path`; the caller finishes the file.
bool writeSurfacePng(cairo_surface_t* surface, OutputFile& file, const std::string& path, std::string& error);
// Draws a picture of width x height pixels with `draw` on an RGB image surface and writes it into
// `file`, opened on `path`: as PNG, or, when path ends in ".svg", as SVG (the pixels as an image,
// the text as SVG text). The caller finishes the file.
bool writeDrawnPicture(OutputFile& file, const std::string& path, int width, int height,
                       const std::function<void(cairo_surface_t*)>& draw, std::string& error);

// An animation as frames drawn one after another, for both move sets.
struct AnimationFrames {
    int width = 0, height = 0;
    const PicturePalette* palette = &picturePalette();
    int total = 0;  // GIF frames it will have, for progress
    // Draws the next GIF frame over the surface; true when it was the last.
    std::function<bool(cairo_surface_t*)> drawNext;
};
// Writes every frame of `frames` as a GIF into `file`, opened on `path`, each shown
// kFrameCentiseconds and the last kLastFrameCentiseconds; `written` counts them as they go and
// progress, when given, is told (written, total). The caller finishes the file.
bool writeAnimationFrames(OutputFile& file, const std::string& path, const AnimationFrames& frames, int& written,
                          std::string& error, const std::function<void(int, int)>& progress = {});
