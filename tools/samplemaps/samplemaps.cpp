// samplemaps: writes a sample map and its scenario file in the grid-map benchmarks' shape (see
// sample_maps.h), for the ThreadSanitizer check, the benchmarks and the docs. Not installed.
//   samplemaps open|rooms|maze|lakes WIDTH HEIGHT SCENARIOS SEED OUT.map
// writes OUT.map and OUT.map.scen (whose map column names OUT.map's file name).
#include <cstdio>
#include <string>

#include "tools/samplemaps/sample_maps.h"
#include "tools/outfile/output_file.h"
#include "tools/searchkit/number_arguments.h"

int main(int argc, char** argv) {
    int width = 0, height = 0, count = 0, seed = 0;
    const std::string kind = argc == 7 ? argv[1] : "";
    const bool ok = (kind == "open" || kind == "rooms" || kind == "maze" || kind == "lakes") && parseInt(argv[2], width) &&
                    parseInt(argv[3], height) && parseInt(argv[4], count) && parseInt(argv[5], seed) && width >= 1 &&
                    height >= 1 && width <= kMaxMapSide && height <= kMaxMapSide && count >= 0 && seed >= 0;
    if (!ok) {
        std::fprintf(stderr, "usage: samplemaps open|rooms|maze|lakes WIDTH HEIGHT SCENARIOS SEED OUT.map\n");
        return 2;
    }
    const std::string path = argv[6];
    const SampleKind k = kind == "open"    ? SampleKind::Open
                         : kind == "rooms" ? SampleKind::Rooms
                         : kind == "maze"  ? SampleKind::Maze
                                           : SampleKind::Lakes;
    const GridMap map = sampleMap(k, width, height, unsigned(seed));
    const std::string name = path.substr(path.find_last_of('/') + 1);
    std::string error;
    if (!writeOutputFile(path, octileMapText(map), error) ||
        !writeOutputFile(path + ".scen", scenarioFileText(sampleScenarios(map, name, count, unsigned(seed))), error)) {
        std::fprintf(stderr, "samplemaps: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
