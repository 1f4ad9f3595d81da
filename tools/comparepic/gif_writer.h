// Writing an animated GIF with giflib: one palette for the whole file, frames of palette
// indices, each stored as the smallest rectangle that differs from the frame before it (the
// rest of the picture stays on screen), and the animation looping. Inside the rectangle the
// pixels that did not change can be left transparent, which compresses far better.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/comparepic/tile_colours.h"
#include "tools/outfile/output_file.h"

class GifWriter {
public:
    GifWriter() = default;
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Starts the GIF in `out`, an open output file the writer writes through until close (the
    // caller finishes it afterwards); the palette has 2 to 256 entries, a power of two.
    // transparentIndex is a palette entry that frames never use, or -1. False with a reason.
    bool open(OutputFile& out, int width, int height, const std::vector<Rgb8>& palette,
              int transparentIndex, std::string& error);
    // A frame of width x height palette indices, row by row, shown for the given time in
    // hundredths of a second.
    bool addFrame(const std::vector<uint8_t>& indices, int delayCentiseconds, std::string& error);
    // Ends the GIF; false with a reason when it could not be written completely.
    bool close(std::string& error);

private:
    static int put(GifFileType* gif, const GifByteType* bytes, int length);

    GifFileType* gif = nullptr;
    int width = 0, height = 0;
    int transparent = -1;
    std::vector<uint8_t> previous;
    OutputFile* file = nullptr;
    std::string writeError;  // the output file's reason when giflib's write failed
};
