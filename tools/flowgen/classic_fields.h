// The classic flow fields of textbooks, on a square of side x side cells with coordinates u
// (along x) and v (along z) from -1 to 1 over the square. The ground shows the field's speed
// or potential, so that the picture under the arrows has the field's shape.
#pragma once

#include <string>

#include "tools/flowgen/flow_picture.h"

struct ClassicField {
    std::string name;  // as given on the command line
    enum Kind { Uniform, Vortex, Source, Sink, Saddle, DoubleGyre } kind = Uniform;
    double degrees = 0;  // uniform: the heading, 0 along +x, 90 along +z
};

// The names, as a message lists them: "uniform:DEGREES, vortex, ...".
extern const char* const kClassicFieldNames;
// The one-line descriptions --help lists, one per name.
extern const char* const kClassicFieldHelp;

// Reads "uniform:DEGREES", "vortex", "source", "sink", "saddle" or "double-gyre"; false when
// the text is none of them.
bool parseClassicField(const std::string& text, ClassicField& field);

// The field as streamview reads it. Where the flow stands still (the centre of a vortex, a
// source, a sink or a saddle) the heading is red 0, towards -x.
FlowPicture classicPicture(const ClassicField& field, int side);
