// The page's flow fields for streamview, by flowgen's own code: web_classic_field is
// `flowgen --field NAME --size N`, web_maze_field is `flowgen [--goal X,Y] [--tile-size T] INPUT`.
// Each writes the field's TGA file as /field.tga in the module's file system and answers "" or
// "error: ..." with the reason there is none.
#include <fstream>
#include <string>
#include <vector>

#include "tools/flowgen/classic_fields.h"
#include "tools/flowgen/flow_picture.h"
#include "tools/flowgen/maze_source.h"
#include "tools/mazekit/tga_write.h"

namespace {

std::string answer;

const char* writeField(const FlowPicture& picture) {
    const std::vector<unsigned char> tga = tgaBytes(fieldImage(picture));
    std::ofstream("/field.tga", std::ios::binary).write(reinterpret_cast<const char*>(tga.data()),
                                                         static_cast<std::streamsize>(tga.size()));
    answer.clear();
    return answer.c_str();
}

}  // namespace

extern "C" const char* web_maze_field(const char* input, double tileSize, int goalGiven, int goalX, int goalY) {
    MazeField field;
    std::string error;
    if (!buildMazeField(input, tileSize, goalGiven != 0, goalX, goalY, field, error)) {
        answer = "error: " + error;
        return answer.c_str();
    }
    return writeField(mazePicture(field));
}

extern "C" const char* web_classic_field(const char* name, int side) {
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
    return writeField(classicPicture(field, side));
}
