// datagen: writes the viewers' data files into one folder: maze1.obj to maze6.obj, file.tga
// (the maze surface) and 32_sample4.tga (the flow field and its ground). The output is the same
// on every run. Usage: datagen <folder>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/mazekit/images.h"
#include "tools/mazekit/mazes.h"
#include "tools/mazekit/obj_write.h"
#include "tools/mazekit/tga_write.h"
#include "tools/outfile/output_file.h"
#include "tools/searchkit/command_line.h"

int main(int argc, char** argv) {
    std::string folder;
    CLI::App app("Writes the data files the viewers load into FOLDER: maze1.obj to maze6.obj, file.tga and\n"
                 "32_sample4.tga. Every run writes the same bytes; each file is replaced whole or not at all.",
                 "datagen");
    app.footer("Exit status: 0 when every file was written, 1 when one could not be or FOLDER is missing or no\n"
               "folder (nothing is written then), 2 for wrong options.\n");
    const CLI::Option* folderOption = app.add_option("FOLDER", folder, "the folder to write into (it must exist)");
    int status = 0;
    if (!readCommandLine(app, folderOption, "folder", argc, argv, status)) return status;

    // The folder is the one thing named: when it is missing, or is no folder, say so of the
    // folder rather than of the first file that could not be written into it.
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            std::fprintf(stderr, "datagen: no folder %s (datagen writes into a folder that exists)\n", folder.c_str());
        } else {
            std::fprintf(stderr, "datagen: cannot reach the folder %s: %s\n", folder.c_str(), std::strerror(errno));
        }
        return 1;
    }
    if (!S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "datagen: %s is not a folder\n", folder.c_str());
        return 1;
    }

    std::string error;
    auto write = [&](const std::string& name, const std::string& bytes) {
        return error.empty() && writeOutputFile(folder + "/" + name, bytes, error);
    };
    for (int n = 1; n <= 6; ++n) {
        MazeLayout layout = fixedMaze(n);
        write("maze" + std::to_string(n) + ".obj", objText(wallBoxes(layout.grid, layout.style), layout.title));
    }
    const std::pair<const char*, RgbImage> images[] = {{"file.tga", surfaceImage()}, {"32_sample4.tga", flowImage()}};
    for (const auto& image : images) {
        const std::vector<unsigned char> bytes = tgaBytes(image.second);
        write(image.first, std::string(bytes.begin(), bytes.end()));
    }
    if (!error.empty()) {
        std::fprintf(stderr, "datagen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
