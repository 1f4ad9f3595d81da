// Helpers for the flow-field and particle tests: pixel arrays made in memory and fields built
// without console lines.
#pragma once

#include <functional>
#include <vector>

#include "apps/streamview/flow_field.h"
#include "core/quiet_stream.h"

// A width x height pixel array, 3 bytes per pixel (red, green, blue), exactly as large as the
// image: red of pixel s is red(s), green and blue are fixed.
inline std::vector<unsigned char> makePixels(int width, int height, const std::function<int(int)>& red,
                                             int green = 0, int blue = 0) {
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 3);
    for (int s = 0; s < width * height; ++s) {
        pixels[3 * size_t(s)] = static_cast<unsigned char>(red(s));
        pixels[3 * size_t(s) + 1] = static_cast<unsigned char>(green);
        pixels[3 * size_t(s) + 2] = static_cast<unsigned char>(blue);
    }
    return pixels;
}

// Frees a field's cells when the test scope ends; the program keeps its one field for the
// whole run, but fields made in tests would otherwise show as leaks.
class ReleaseCells {
public:
    explicit ReleaseCells(FlowField& field_) : field(field_) {}
    ~ReleaseCells() {
        delete[] field.cells;
        field.cells = nullptr;
        field.cellCount = 0;
    }
    ReleaseCells(const ReleaseCells&) = delete;
    ReleaseCells& operator=(const ReleaseCells&) = delete;

private:
    FlowField& field;
};

// field.build with its console lines dropped.
inline void buildQuietly(FlowField& field, float width, float height, const unsigned char* pixels,
                         int bytesPerPixel) {
    QuietStream quiet;
    std::ostream* console = field.console;
    field.console = &quiet;
    field.build(width, height, pixels, bytesPerPixel);
    field.console = console;
}

// A field built from an image whose every pixel has the same red value; console lines dropped.
inline void buildUniform(FlowField& field, int width, int height, int red) {
    std::vector<unsigned char> pixels = makePixels(width, height, [red](int) { return red; });
    buildQuietly(field, float(width), float(height), pixels.data(), 3);
}
