// What flowgen reads beyond the map reader: the goal cell, the classic field's name, and the
// field it builds over a map towards that goal. The first line of the input is the --goal text,
// the second the --field text, the rest a text grid.
//
// A goal read writes back as the same text; a classic field has a finite heading and a ground
// colour on every cell; a maze field of a small map (up to 64 cells a side) towards a free goal
// counts its cells soundly, gives every cell a unit heading, points every free cell that
// reaches the goal at a neighbour one step nearer, and becomes an image of the field's size.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/flowgen/classic_fields.h"
#include "tools/flowgen/maze_field.h"
#include "tools/mapkit/grid_map.h"
#include "tools/searchkit/number_arguments.h"

namespace {

[[noreturn]] void finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "flow_args_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

std::string nextLine(const std::string& text, size_t& at) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    return line;
}

void checkMazeField(const GridMap& map, int gx, int gy) {
    FlowGrid grid;
    grid.width = map.width;
    grid.height = map.height;
    grid.blocked = map.blocked;
    const MazeField f = mazeField(grid, gx, gy);
    if (f.reachingCells < 1 || f.reachingCells > f.freeCells || f.farthest < 0 || f.farthest >= f.reachingCells)
        finding("counts out of range", std::to_string(f.reachingCells) + " of " + std::to_string(f.freeCells));
    const int n = f.side;
    const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const size_t s = f.cell(x, y);
            const double hx = f.headingX[s], hz = f.headingZ[s];
            if (!(std::fabs(std::sqrt(hx * hx + hz * hz) - 1) < 1e-9)) finding("a heading not of unit length", "");
            if (f.wallSteps[s] < 0) finding("a cell with no way out", std::to_string(x) + "," + std::to_string(y));
            if (f.distance[s] <= 0) continue;
            bool downhill = false;
            for (int k = 0; k < 4; ++k) {
                const int ax = x + dx[k], ay = y + dy[k];
                if (ax < 0 || ay < 0 || ax >= n || ay >= n || f.distance[f.cell(ax, ay)] != f.distance[s] - 1) continue;
                downhill = downhill || hx * dx[k] + hz * dy[k] > 0.1;
            }
            if (!downhill) finding("an arrow not downhill", std::to_string(x) + "," + std::to_string(y));
        }
    }
    const RgbImage image = fieldImage(mazePicture(f));
    if (image.width != n || image.height != n || image.rgb.size() != size_t(n) * size_t(n) * 3)
        finding("an image of the wrong size", std::to_string(image.width));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    const std::string goalText = nextLine(text, at);
    const std::string fieldText = nextLine(text, at);

    int gx = -1, gy = -1;
    const bool goal = parseCell(goalText, gx, gy);
    if (goal) {
        int x2 = 0, y2 = 0;
        const std::string again = std::to_string(gx) + "," + std::to_string(gy);
        if (!parseCell(again, x2, y2) || x2 != gx || y2 != gy) finding("a goal that does not write back", again);
    }

    ClassicField field;
    if (parseClassicField(fieldText, field)) {
        const FlowPicture p = classicPicture(field, kMinFlowSide);
        for (size_t s = 0; s < p.headingX.size(); ++s) {
            if (!std::isfinite(p.headingX[s]) || !std::isfinite(p.headingZ[s]))
                finding("a heading not finite", fieldText);
        }
        if (fieldImage(p).rgb.size() != size_t(kMinFlowSide * kMinFlowSide * 3))
            finding("classic image size", fieldText);
    }

    GridMap map;
    std::string error;
    if (goal && parseTextGrid(text.substr(at), "input.txt", map, error) && map.width <= 64 && map.height <= 64 &&
        map.inside(gx, gy) && !map.isBlocked(gx, gy)) {
        checkMazeField(map, gx, gy);
    }
    return 0;
}
