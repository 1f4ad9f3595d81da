/*
 * Collects the text drawn on an SVG surface into a TextLayer, which hangs on that surface as cairo
 * user data, and later writes that text back into cairo's finished document as SVG <text>
 * elements. Drawing code finds the layer through textLayerOf and records each line with
 * TextLayer::add. newSvgSurface streams cairo's output into a string. Once the surface is
 * finished, withLabels inserts the labels before the document's closing tag. svgOfImage runs the
 * same path for a bitmap: it paints the image onto an SVG surface, marks every embedded image to
 * be scaled without smoothing, then adds the labels.
 */
#include "tools/comparepic/picture_svg.h"

#include <cairo-svg.h>

#include <cctype>
#include <cmath>
#include <cstdio>

#include "tools/comparepic/picture_pieces.h"

namespace {

// cairo tells user data apart by the key's address, so one static object per kind of data is all
// it needs.
const cairo_user_data_key_t kTextLayerKey{};

// cairo's write callback: each chunk the SVG surface emits is appended to the std::string passed
// as closure, and it never reports a failure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                // Control characters have no place in XML 1.0.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::fabs(v) < 0.005 ? 0.0 : v);
    return text;
}

}  // namespace

void TextLayer::add(cairo_t* cr, double x, double y, double size, bool bold, const std::string& line) {
    PictureLabel label;
    label.text = line;
    label.x = x;
    label.y = y;
    // The position moves into device space, the surface's pixels, which are the coordinates the
    // SVG labels are written in.
    cairo_user_to_device(cr, &label.x, &label.y);
    // The size and the turn of the text's baseline through the context's matrix.
    double dx = 1, dy = 0;
    // The unit vector along user x is mapped without translation. A scale of 2 gives (2, 0), so
    // the size doubles and the angle is 0; a quarter turn clockwise on screen gives (0, 1), which
    // is 90 degrees.
    cairo_user_to_device_distance(cr, &dx, &dy);
    label.size = size * std::hypot(dx, dy);
    label.degrees = std::atan2(dy, dx) * 180.0 / M_PI;
    label.bold = bold;
    double r = 0, g = 0, b = 0, a = 1;
    // Only the source's red, green and blue are kept; its alpha is read and then dropped.
    cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a);
    label.colour = Rgb8{colourByte(float(r)), colourByte(float(g)), colourByte(float(b))};
    labels.push_back(label);
}

void attachTextLayer(cairo_surface_t* surface, TextLayer* layer) {
    // There is no destroy function, so the surface never frees the layer: the caller keeps it
    // alive while it is attached and detaches it with nullptr.
    cairo_surface_set_user_data(surface, &kTextLayerKey, layer, nullptr);
}

TextLayer* textLayerOf(cairo_t* cr) {
    // The layer is looked up on the context's target surface, so every context drawing on that
    // surface finds the same layer.
    return static_cast<TextLayer*>(cairo_surface_get_user_data(cairo_get_target(cr), &kTextLayerKey));
}

bool isSvgName(const std::string& path) {
    // A path this short cannot hold the four characters of the extension.
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    // The ending is lower-cased so that "PLOT.SVG" matches too.
    for (char& c : end) c = char(std::tolower(static_cast<unsigned char>(c)));
    return end == ".svg";
}

std::string withLabels(const std::string& svg, const TextLayer& layer) {
    // One group carries the font family, so each <text> only sets its size, weight and colour.
    std::string text = "<g font-family=\"" + std::string(kPictureFont) + "\">\n";
    for (const PictureLabel& l : layer.labels) {
        // Turned text is placed by its transform alone, the form every reader knows.
        const bool turned = l.degrees != 0;
        text += "<text x=\"" + number(turned ? 0 : l.x) + "\" y=\"" + number(turned ? 0 : l.y) + "\" font-size=\"" +
                number(l.size) + "\"";
        if (l.bold) text += " font-weight=\"bold\"";
        text += " fill=\"rgb(" + std::to_string(l.colour.r) + "," + std::to_string(l.colour.g) + "," +
                std::to_string(l.colour.b) + ")\"";
        if (turned) text += " transform=\"translate(" + number(l.x) + " " + number(l.y) + ") rotate(" + number(l.degrees) + ")\"";
        text += ">" + escaped(l.text) + "</text>\n";
    }
    text += "</g>\n";
    // The labels go before the last closing tag, so they come after everything cairo drew and
    // paint above it; a document without that tag gets them appended.
    const size_t end = svg.rfind("</svg>");
    if (end == std::string::npos) return svg + text;
    return svg.substr(0, end) + text + svg.substr(end);
}

cairo_surface_t* newSvgSurface(std::string& svg, int width, int height) {
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(appendBytes, &svg, width, height);
    // Pixels are the document unit, so width and height agree with the device-pixel coordinates
    // the labels are written in.
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    return surface;
}

bool svgOfImage(cairo_surface_t* image, const TextLayer& layer, std::string& svg, std::string& error) {
    std::string document;
    cairo_surface_t* surface =
        newSvgSurface(document, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Finishing flushes the rest of the document into the string; its status is read before the
    // surface is destroyed.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    // Zoomed in, a reader keeps each pixel a square of its own colour instead of blurring the
    // cells into each other (the attribute for SVG readers, the style for browsers).
    const std::string element = "<image ";
    // Each search resumes from at + 1, stepping past the tag just found; the inserted attributes
    // contain no "<image ", so each image is marked once.
    for (size_t at = document.find(element); at != std::string::npos; at = document.find(element, at + 1)) {
        document.insert(at + element.size(), "image-rendering=\"optimizeSpeed\" style=\"image-rendering:pixelated\" ");
    }
    svg = withLabels(document, layer);
    return true;
}
