// Pictures as SVG. cairo's SVG surface turns text into glyph outlines, which no reader can search
// or edit; so while an SVG is drawn its text is kept aside (pictureText asks textLayerOf) and
// written afterwards as SVG <text> elements in the same font, place and colour.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "tools/comparepic/tile_colours.h"
#include "tools/outfile/output_file.h"

struct PictureLabel {
    std::string text;  // UTF-8
    double x = 0, y = 0;  // the start of its baseline, in the surface's pixels
    double size = 12;
    double degrees = 0;   // turned clockwise by this much about (x, y)
    bool bold = false;
    Rgb8 colour;
};

struct TextLayer {
    std::vector<PictureLabel> labels;
    // Keeps `line` as cairo would show it now at (x, y) in user space: through the context's
    // matrix, in its source colour.
    void add(cairo_t* cr, double x, double y, double size, bool bold, const std::string& line);
};

// The layer text drawn on `surface` goes to from now on, or none (nullptr) to draw it again.
void attachTextLayer(cairo_surface_t* surface, TextLayer* layer);
// The layer text drawn with `cr` goes to; nullptr when it is drawn.
TextLayer* textLayerOf(cairo_t* cr);

// True when `path` names an SVG file (ends in ".svg", in any case).
bool isSvgName(const std::string& path);

// The SVG document cairo wrote, with the layer's labels put in before its end.
std::string withLabels(const std::string& svg, const TextLayer& layer);

// An SVG of an image surface: its pixels as an embedded PNG image, to be shown without smoothing
// (image-rendering), and the layer's labels as text above it. False with a reason when cairo failed.
bool svgOfImage(cairo_surface_t* image, const TextLayer& layer, std::string& svg, std::string& error);

// A cairo SVG surface of width x height pixels whose document goes into `svg` as it is drawn
// (complete once the surface is finished).
cairo_surface_t* newSvgSurface(std::string& svg, int width, int height);
