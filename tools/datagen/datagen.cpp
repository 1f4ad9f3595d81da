// datagen: writes the viewers' data files into one folder: maze1.obj to maze6.obj, file.tga
// (the maze surface) and 32_sample4.tga (the flow field and its ground). The output is the same
// on every run. Usage: datagen FOLDER
#include <cstdio>
#include <string>

#include "tools/searchkit/command_line.h"
#include "tools/mazekit/images.h"
#include "tools/mazekit/mazes.h"
#include "tools/mazekit/obj_write.h"

int main(int argc, char** argv) {
    std::string folderName;
    CLI::App app("Writes the viewers' data files into FOLDER: maze1.obj to maze6.obj, file.tga and "
                 "32_sample4.tga. Every run writes the same files, byte for byte.",
                 "datagen");
    const CLI::Option* folderOption = app.add_option("FOLDER", folderName, "the folder to write into")->type_name("");
    int status = 0;
    if (!readCommandLine(app, folderOption, "folder", argc, argv, status)) return status;
    const std::string folder = folderName + "/";
    bool ok = true;
    for (int n = 1; n <= 6; ++n) {
        MazeLayout layout = fixedMaze(n);
        std::string path = folder + "maze" + std::to_string(n) + ".obj";
        ok = writeTextFile(path, objText(wallBoxes(layout.grid, layout.style), layout.title)) && ok;
    }
    ok = writeTga(folder + "file.tga", surfaceImage()) && ok;
    ok = writeTga(folder + "32_sample4.tga", flowImage()) && ok;
    if (!ok) {
        std::fprintf(stderr, "datagen: cannot write into %s\n", folderName.c_str());
        return 1;
    }
    return 0;
}
