// Builds TGA files byte by byte for the tests: every header field as given, so a broken file is
// as easy to make as a good one.
#pragma once

#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<int>;

// An 18-byte header (no colour map; width and height little-endian, so a negative size shows
// as its two's complement) followed by the given bytes.
inline std::string tga(int type, int width, int height, int bits, const Bytes& rest, int idLength = 0,
                       int descriptor = 0) {
    Bytes header = {idLength, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                    width & 255, (width >> 8) & 255, height & 255, (height >> 8) & 255, bits, descriptor};
    std::string out;
    for (int b : header) {
        out.push_back(char(b));
    }
    for (int b : rest) {
        out.push_back(char(b));
    }
    return out;
}

struct Rgb8 {
    int r, g, b;
};

// An uncompressed 24-bit image; pixel(s) gives pixel number s in file order, which the file
// holds as blue, green, red.
inline std::string tga24(int width, int height, const std::function<Rgb8(int)>& pixel) {
    Bytes pixels;
    for (int s = 0; s < width * height; ++s) {
        Rgb8 p = pixel(s);
        pixels.insert(pixels.end(), {p.b, p.g, p.r});
    }
    return tga(2, width, height, 24, pixels);
}
