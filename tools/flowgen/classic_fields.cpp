#include "tools/flowgen/classic_fields.h"

#include <algorithm>
#include <cmath>

#include "tools/searchkit/number_arguments.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// Flow (fx, fz) at (u, v), and the value the ground shows there (any scale; it is spread over
// the full range of shades).
void flowAt(const ClassicField& f, double u, double v, double& fx, double& fz, double& shade) {
    switch (f.kind) {
        case ClassicField::Uniform: {
            const double a = f.degrees * pi / 180;
            fx = std::cos(a);
            fz = std::sin(a);
            shade = -(u * fx + v * fz);  // the potential: bright where the flow comes from
            return;
        }
        case ClassicField::Vortex:
            fx = -v;
            fz = u;
            shade = std::sqrt(u * u + v * v);  // speed
            return;
        case ClassicField::Source:
        case ClassicField::Sink: {
            const double sign = f.kind == ClassicField::Source ? 1 : -1;
            fx = sign * u;
            fz = sign * v;
            shade = std::sqrt(u * u + v * v);  // speed
            return;
        }
        case ClassicField::Saddle:
            fx = u;
            fz = -v;
            shade = u * u - v * v;  // the potential whose gradient this is (times 2)
            return;
        case ClassicField::DoubleGyre: {
            // Stream function sin(pi U) sin(pi V) over U = u + 1 in [0, 2], V = (v + 1) / 2 in
            // [0, 1]: two cells turning against each other side by side along x.
            const double U = u + 1, V = (v + 1) / 2;
            fx = -pi * std::sin(pi * U) * std::cos(pi * V);
            fz = pi * std::cos(pi * U) * std::sin(pi * V);
            shade = std::fabs(std::sin(pi * U) * std::sin(pi * V));
            return;
        }
    }
}

}  // namespace

const char* const kClassicFieldNames = "uniform:DEGREES, vortex, source, sink, saddle, double-gyre";

const char* const kClassicFieldHelp =
    "  uniform:DEGREES  the same heading everywhere: 0 along +x, 90 along +z\n"
    "  vortex           a steady turn around the centre, from +x towards +z\n"
    "  source           straight out from the centre\n"
    "  sink             straight in to the centre\n"
    "  saddle           in along z and out along x, through the centre\n"
    "  double-gyre      two eddies side by side along x, turning against each other\n";

bool parseClassicField(const std::string& text, ClassicField& field) {
    ClassicField f;
    f.name = text;
    if (text.compare(0, 8, "uniform:") == 0) {
        f.kind = ClassicField::Uniform;
        if (!parseFloat(text.substr(8), f.degrees)) return false;
    } else if (text == "vortex") {
        f.kind = ClassicField::Vortex;
    } else if (text == "source") {
        f.kind = ClassicField::Source;
    } else if (text == "sink") {
        f.kind = ClassicField::Sink;
    } else if (text == "saddle") {
        f.kind = ClassicField::Saddle;
    } else if (text == "double-gyre") {
        f.kind = ClassicField::DoubleGyre;
    } else {
        return false;
    }
    field = f;
    return true;
}

FlowPicture classicPicture(const ClassicField& field, int side) {
    FlowPicture p(side);
    std::vector<double> shade(p.green.size());
    double lo = 0, hi = 0;
    for (int x = 0; x < side; ++x) {
        for (int y = 0; y < side; ++y) {
            const double u = (x + 0.5) / side * 2 - 1, v = (y + 0.5) / side * 2 - 1;
            const size_t s = p.cell(x, y);
            double fx = 0, fz = 0;
            flowAt(field, u, v, fx, fz, shade[s]);
            // A stand-still comes out of the sums as a tiny rounding residue: call it zero.
            if (std::fabs(fx) < 1e-12 && std::fabs(fz) < 1e-12) fx = fz = 0;
            p.headingX[s] = fx;
            p.headingZ[s] = fz;
            lo = s == 0 ? shade[s] : std::min(lo, shade[s]);
            hi = s == 0 ? shade[s] : std::max(hi, shade[s]);
        }
    }
    for (size_t s = 0; s < shade.size(); ++s) {
        const double t = hi > lo ? (shade[s] - lo) / (hi - lo) : 0.5;
        p.green[s] = static_cast<unsigned char>(std::lround(50 + 170 * t));
        p.blue[s] = static_cast<unsigned char>(std::lround(140 + 90 * t));
    }
    return p;
}
