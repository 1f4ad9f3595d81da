// The picture of a scenario batch, the field's standard figure: on the left the mean expansions
// per bucket, one line per method, on a logarithmic scale; on the right the mean search time per
// bucket; axes with ticks and units, a legend of the methods and a title. Drawn with cairo, as
// PNG or SVG by the file's name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/comparepic/tile_colours.h"

struct BatchPlotMethod {
    std::string label;
    Rgb8 colour;  // its line and marks (PicturePalette::method)
    // One entry per bucket of BatchPlot::buckets; none where the method has no value there. On
    // the log scale a mean of 0 expansions cannot be placed and is left out like a missing one.
    std::vector<std::optional<double>> expansions;
    std::vector<std::optional<double>> microseconds;
};

struct BatchPlot {
    std::string title;         // the map's name, or "N maps"
    std::vector<int> buckets;  // along the horizontal axes, in this order
    std::vector<BatchPlotMethod> methods;
};

// Where the two panels are drawn, for a plot of these data.
struct PlotArea {
    int x = 0, y = 0, width = 0, height = 0;  // the inside of the axes
};
struct BatchPlotLayout {
    int width = 0, height = 0;
    PlotArea expansions, time;
    int legendTop = 0;
};
BatchPlotLayout layoutBatchPlot(const BatchPlot& plot);

// Writes the plot to `path` (through tools/outfile: replaced whole or not at all): SVG when the
// name ends in ".svg", else PNG. False with one line of reason in `error`.
bool writeBatchPlot(const BatchPlot& plot, const std::string& path, std::string& error);
