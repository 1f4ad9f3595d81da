// The page's classic flow fields for streamview: the same code as `flowgen --field NAME --size N`.
// web_classic_field writes the field's TGA file as /field.tga in the module's file system and
// answers "" or "error: ..." when the name or the size is not one flowgen takes.
#include <fstream>
#include <string>
#include <vector>

#include "tools/flowgen/classic_fields.h"
#include "tools/flowgen/flow_picture.h"
#include "tools/mazekit/tga_write.h"

extern "C" const char* web_classic_field(const char* name, int side) {
    static std::string answer;
    ClassicField field;
    if (!parseClassicField(name, field)) {
        answer = std::string("error: no classic field ") + name;
        return answer.c_str();
    }
    if (side < kMinFlowSide || side > kMaxFlowSide) {
        answer = "error: a field has " + std::to_string(kMinFlowSide) + " to " + std::to_string(kMaxFlowSide) +
                 " cells along each side";
        return answer.c_str();
    }
    const std::vector<unsigned char> tga = tgaBytes(fieldImage(classicPicture(field, side)));
    std::ofstream("/field.tga", std::ios::binary).write(reinterpret_cast<const char*>(tga.data()),
                                                         static_cast<std::streamsize>(tga.size()));
    answer.clear();
    return answer.c_str();
}
