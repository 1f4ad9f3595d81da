// windowgif: turns frames captured from a window (binary PPM files, all of one size) into a
// looping animated GIF with the project's GIF writer. The palette is fixed: 8 levels of red and
// green and 4 of blue, and every pixel takes the nearest level of each channel. Used by
// tools/screenshots.py for the recording of streamview's window.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/comparepic/gif_writer.h"
#include "tools/searchkit/command_line.h"

namespace {

// rgb holds three bytes per pixel, in the file's order.
struct Frame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// Binary PPM with a maximum value of 255; false with a reason.
bool readPpm(const std::string& path, Frame& frame, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    // The whole file is read; a file that cannot be opened gives no bytes and fails the check
    // below.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    size_t at = 0;
    std::string fields[4];
    // The four header fields, each after any blanks: the magic, width, height and maximum value.
    for (std::string& field : fields) {
        while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\n' || bytes[at] == '\r' || bytes[at] == '\t'))
            ++at;
        while (at < bytes.size() && !(bytes[at] == ' ' || bytes[at] == '\n' || bytes[at] == '\r' || bytes[at] == '\t'))
            field += bytes[at++];
    }
    // Skips the single blank that ends the header; the pixels start at the next byte.
    ++at;
    int width = 0, height = 0;
    // Each side is 1 to 4096 pixels and the multiplication is done in size_t. Bytes after the
    // pixels are ignored.
    if (fields[0] != "P6" || fields[3] != "255" || std::sscanf(fields[1].c_str(), "%d", &width) != 1 ||
        std::sscanf(fields[2].c_str(), "%d", &height) != 1 || width < 1 || height < 1 || width > 4096 ||
        height > 4096 || bytes.size() < at + size_t(width) * size_t(height) * 3) {
        error = path + ": not a binary 8-bit PPM picture";
        return false;
    }
    frame.width = width;
    frame.height = height;
    frame.rgb.assign(bytes.begin() + long(at), bytes.begin() + long(at + size_t(width) * size_t(height) * 3));
    return true;
}

// The nearest of `levels` evenly spaced levels: 200 with 8 levels gives (1400 + 127) / 255 = 5,
// level 5 being about 182 and level 6 about 219.
int level(unsigned char value, int levels) { return (value * (levels - 1) + 127) / 255; }

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Writes FRAME.ppm ... as a looping animated GIF.", "windowgif");
    int delay = 4;
    std::vector<std::string> files;
    app.add_option("--delay", delay, "hundredths of a second per frame (default 4)")->check(wholeNumberFrom(1, 6000));
    const CLI::Option* positional = app.add_option("FILES", files, "OUT.gif FRAME.ppm ...")->expected(-1);
    int status = 0;
    if (!readCommandLine(app, positional, "file", argc, argv, status)) return status;
    if (files.size() < 2) return commandLineError(app, "needs OUT.gif and at least one frame");

    // Palette index r * 32 + g * 4 + b, 256 entries, the same index that is built for each pixel
    // below.
    std::vector<Rgb8> palette;
    for (int r = 0; r < 8; ++r)
        for (int g = 0; g < 8; ++g)
            for (int b = 0; b < 4; ++b)
                palette.push_back({uint8_t(r * 255 / 7), uint8_t(g * 255 / 7), uint8_t(b * 255 / 3)});
    OutputFile out;
    GifWriter gif;
    std::string error;
    int width = 0, height = 0;
    // files[0] is the output and the frames follow it. The output and the GIF are opened only once
    // the first frame has been read, and that frame fixes the size every later frame must match.
    for (size_t k = 1; k < files.size(); ++k) {
        Frame frame;
        if (!readPpm(files[k], frame, error)) break;
        if (k == 1) {
            width = frame.width;
            height = frame.height;
            if (!out.open(files[0], error) || !gif.open(out, width, height, palette, -1, error)) break;
        } else if (frame.width != width || frame.height != height) {
            error = files[k] + ": not the size of the first frame";
            break;
        }
        // One palette index per pixel, each channel taken to its nearest level.
        std::vector<uint8_t> indices(size_t(width) * size_t(height));
        for (size_t p = 0; p < indices.size(); ++p) {
            const unsigned char* c = &frame.rgb[3 * p];
            indices[p] = uint8_t(level(c[0], 8) * 32 + level(c[1], 8) * 4 + level(c[2], 4));
        }
        // The last frame shows for 200 hundredths of a second, whatever --delay says.
        if (!gif.addFrame(indices, k + 1 == files.size() ? 200 : delay, error)) break;
    }
    // The GIF is closed and the file finished only when no frame failed.
    if (error.empty() && gif.close(error)) out.finish(error);
    // Any error, from a frame, the output or the GIF writer, is one line on stderr and exit status
    // 1.
    if (!error.empty()) {
        std::fprintf(stderr, "windowgif: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
