// Damaged grid maps, OBJ mazes and scenario files given to the real tools: mazegen --from-map,
// searchcompare on a map or OBJ maze, flowgen on one and searchcompare --scen. Every run must end
// by itself, either with status 0 and its result or with status 1 and one error line that names
// the file (and the line, where there is one), and leave no sanitizer report: the sanitizer build
// runs this same table.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

enum class Tool { MazegenFromMap, SearchcompareMap, FlowgenMap, SearchcompareScen };

// Stand-ins for the file's bytes: no file at all, or a directory of that name.
const char* const kMissing = "<missing>";
const char* const kDirectory = "<directory>";
// Stand-ins for 100 MB files, made only in the one test that uses each: the table is built in
// every test process.
const char* const kHundredMegabyteMap = "<100 MB map>";
const char* const kHundredMegabyteGrid = "<100 MB grid>";
const char* const kHundredMegabyteScen = "<100 MB scen>";

struct MapCase {
    const char* name;
    Tool tool;
    std::string file;      // the damaged file: x.map, x.txt or x.scen
    std::string text;      // its bytes, or kMissing / kDirectory / a kHundredMegabyte stand-in
    int status;            // 0: a result; 1: an error
    std::string expected;  // found in the output (standard output and error together)
};

void PrintTo(const MapCase& c, std::ostream* out) { *out << c.name; }

// A small map: a frame of walls round a few rooms, 12 x 6 cells.
const std::vector<std::string> kRows = {
    "@@@@@@@@@@@@", "@....@.....@", "@.@@.@.@@@.@", "@.@....@...@", "@...@@...@.@", "@@@@@@@@@@@@",
};

std::string octileHeader(const std::string& height, const std::string& width) {
    return "type octile\nheight " + height + "\nwidth " + width + "\nmap\n";
}

std::string octileMap(const std::string& lineEnd = "\n") {
    std::string text = "type octile" + lineEnd + "height 6" + lineEnd + "width 12" + lineEnd + "map" + lineEnd;
    for (const std::string& row : kRows) text += row + lineEnd;
    return text;
}

std::string textGrid() {
    std::string text;
    for (std::string row : kRows) {
        for (char& c : row) c = c == '@' ? '#' : c;
        text += row + "\n";
    }
    return text;
}

std::string garbage() {
    std::mt19937 random(20261212);
    std::string out(64 * 1024, '\0');
    for (char& c : out) c = char(random() & 255);
    return out;
}

// More than the map reader reads (16 MiB): rows of free cells up to 100 MB.
std::string hundredMegabytes(const std::string& head, const std::string& line) {
    std::string out = head;
    out.reserve(100u << 20);
    while (out.size() + line.size() <= (100u << 20)) out += line;
    return out;
}

// The first bytes of a PNG picture and a whole small TGA picture: files a user may give where a
// maze belongs.
std::string pngPicture() { return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x20\0\0\0\x20\x08\x02", 26); }
std::string tgaPicture() {
    std::string header("\0\0\x02\0\0\0\0\0\0\0\0\0\x20\0\x20\0\x18\0", 18);
    return header + std::string(32 * 32 * 3, '\x40');
}

// The scenarios of the intact map m.map: cell (1, 1) is free, (5, 1) a wall.
std::string scenarios(const std::string& lines) { return "version 1\n" + lines; }

std::vector<MapCase> table() {
    std::vector<MapCase> cases;
    // Each map case for every tool that reads maps.
    auto both = [&](const char* name, const std::string& file, const std::string& text, int status,
                    const std::string& expected, const std::string& expectedSearch = "") {
        cases.push_back({name, Tool::MazegenFromMap, file, text, status, expected});
        cases.push_back({name, Tool::SearchcompareMap, file, text, status,
                         expectedSearch.empty() ? expected : expectedSearch});
        cases.push_back({name, Tool::FlowgenMap, file, text, status, status == 0 ? "goal cell (" : expected});
    };
    const std::string wrote = "wrote out.obj: map x.map, 12 x 6 cells";
    const std::string table = "A* Breaking Ties";
    std::string rows = octileHeader("6", "12");
    for (int y = 0; y < 3; ++y) rows += kRows[size_t(y)] + "\n";

    both("MapMissing", "x.map", kMissing, 1, "x.map: cannot open: No such file or directory");
    both("MapEmpty", "x.map", "", 1, "x.map: empty file");
    both("MapDirectory", "x.map", kDirectory, 1, "x.map: cannot read");
    both("MapCutInHeader", "x.map", "type octile\nheig", 1, "x.map:2: expected \"height H\" and \"width W\"");
    both("MapCutAfterThreeRows", "x.map", rows, 1, "x.map:8: the map ends after 3 of its 6 rows");
    both("MapCutInARow", "x.map", rows + "@...", 1, "x.map:8: row 3 has 4 characters; the header gives width 12");
    both("MapRowTooLong", "x.map", rows + kRows[3] + ".\n", 1, "x.map:8: row 3 has 13 characters");
    both("MapUnknownCharacter", "x.map", rows + "@..x.......@\n", 1, "x.map:8: unknown character 'x' at column 4");
    both("MapNulByte", "x.map", rows + std::string("@.\0........@", 12) + "\n", 1,
         "x.map:8: unknown character byte 0x00 at column 3");
    both("MapHugeSize", "x.map", octileHeader("100000", "100000"), 1,
         "x.map:3: 100000 x 100000 cells is more than gridroute's board holds");
    both("MapNegativeSize", "x.map", octileHeader("-6", "12"), 1, "x.map:2: height \"-6\" is not a whole number");
    both("MapExtraRows", "x.map", octileMap() + kRows[1] + "\n", 1, "x.map:11: more rows than the header's height 6");
    both("MapGarbage", "x.map", garbage(), 1, "x.map:1: expected \"type octile\"");
    both("MapHundredMegabytes", "x.map", kHundredMegabyteMap,
         1, "x.map: too large for any map gridroute's board holds (at most 4194304 cells");
    both("MapWindowsLineEndsAndByteOrderMark", "x.map", "\xEF\xBB\xBF" + octileMap("\r\n"), 0, wrote, table);
    both("GridEmpty", "x.txt", "", 1, "x.txt: no cells");
    both("GridOnlyEmptyLines", "x.txt", "\n\r\n\n", 1, "x.txt: no cells");
    both("GridTab", "x.txt", textGrid() + "#.\t.#\n", 1, "x.txt:7: unknown character a tab at column 3");
    both("GridMegabyteLine", "x.txt", std::string(1 << 20, '.') + "\n", 1,
         "x.txt:1: 1048576 x 1 cells is more than gridroute's board holds");
    both("GridGarbage", "x.txt", garbage(), 1, "x.txt:1: unknown character");
    both("GridHundredMegabytes", "x.txt", kHundredMegabyteGrid, 1,
         "x.txt: too large for any map gridroute's board holds (at most 4194304 cells");
    both("MapPngPicture", "x.map", pngPicture(), 1, "x.map: not a text grid or map: it looks like a PNG picture");
    both("GridTgaPicture", "x.txt", tgaPicture(), 1, "x.txt: not a text grid or map: it looks like a TGA picture");
    // Missing cells of a short row are walls: a sound map.
    both("GridRaggedRows", "x.txt", "#######\n#..\n#.#.#\n#.....#\n###\n", 0, "wrote out.obj: map x.txt, 7 x 5 cells",
         table);

    // OBJ mazes the tools refuse, where the viewers' loader would take anything: searchcompare
    // and flowgen read them.
    auto obj = [&](const char* name, const std::string& text, const std::string& expected) {
        cases.push_back({name, Tool::SearchcompareMap, "x.obj", text, 1, expected});
        cases.push_back({name, Tool::FlowgenMap, "x.obj", text, 1, expected});
    };
    obj("ObjMissing", kMissing, "x.obj: cannot open: No such file or directory");
    obj("ObjDirectory", kDirectory, "x.obj: cannot read: Is a directory");
    obj("ObjEmpty", "", "x.obj: not an OBJ maze: the file is empty");
    obj("ObjPngPicture", pngPicture(), "x.obj: not an OBJ maze: it looks like a PNG picture");
    obj("ObjMapRenamed", octileMap(), "x.obj: not an OBJ maze: no faces");
    obj("ObjCommentsOnly", "# maze\n\nv 0 0 0\nv 1 0 0\n", "x.obj: not an OBJ maze: no faces");
    obj("ObjGarbage", garbage(), "x.obj: not an OBJ maze: not text (byte 0x");

    auto scen = [&](const char* name, const std::string& text, int status, const std::string& expected) {
        cases.push_back({name, Tool::SearchcompareScen, "x.scen", text, status, expected});
    };
    const std::string good = "0\tm.map\t12\t6\t1\t1\t10\t4\t12.5\n";
    scen("ScenMissing", kMissing, 1, "x.scen: cannot open: No such file or directory");
    scen("ScenEmpty", "", 1, "x.scen:1: empty file, expected the first line \"version 1\"");
    scen("ScenDirectory", kDirectory, 1, "x.scen: cannot read: Is a directory");
    scen("ScenNoVersionLine", good, 1, "x.scen:1: expected the first line \"version 1\"");
    scen("ScenUnknownVersion", "version 3\n" + good, 1, "x.scen:1: unknown version 3");
    scen("ScenCutInALine", scenarios(good + "1\tm.map\t12\t6\t1"), 1, "x.scen:3: expected 9 fields");
    scen("ScenNotANumber", scenarios(good + "1 m.map 12 6 one 1 10 4 12.5\n"), 1,
         "x.scen:3: start x is not a whole number: one");
    scen("ScenHugeCoordinate", scenarios("0 m.map 12 6 1 1 99999999999 4 12.5\n"), 1,
         "x.scen:2: goal x is out of range (at most 1000000000 either way): 99999999999");
    scen("ScenControlBytes", scenarios("0 m.map 12 6 1 1 10 4 1\x1b[2J\n"), 1,
         "x.scen:2: optimal length is not a number, 0 or more: 1?[2J");
    scen("ScenGarbage", garbage(), 1, "x.scen:1: expected the first line \"version 1\"");
    scen("ScenHundredMegabytes", kHundredMegabyteScen, 1,
         "x.scen:2: expected 9 fields");
    scen("ScenPngPicture", pngPicture(), 1, "x.scen: not a scenario file: it looks like a PNG picture");
    // Starts and goals off the map or on a wall get rows with found = no; the batch goes on.
    const std::string offAndOn = scenarios(good + "1 m.map 12 6 -1 1 10 4 1\n1 m.map 12 6 1 1 12 4 1\n"
                                                  "2 m.map 12 6 5 1 10 4 1\n2 m.map 12 6 1 1 1000000000 -1000000000 1\n");
    const std::string notSearched = "not searched: 4 scenarios with the start or goal off the map or blocked (found = no)";
    scen("ScenOffTheMapAndOnWalls", offAndOn, 0, notSearched);
    // A byte order mark, as some editors write, is skipped as in maps.
    scen("ScenByteOrderMark", "\xEF\xBB\xBF" + offAndOn, 0, notSearched);
    return cases;
}

std::string toolPath(Tool tool) {
    return tool == Tool::MazegenFromMap ? MAZEGEN_PATH : tool == Tool::FlowgenMap ? FLOWGEN_PATH : SEARCHCOMPARE_PATH;
}

std::vector<std::string> toolArguments(Tool tool, const std::string& file) {
    switch (tool) {
    case Tool::MazegenFromMap: return {"--from-map", file, "out.obj"};
    case Tool::SearchcompareMap: return {file};
    case Tool::FlowgenMap: return {file, "out.tga"};
    case Tool::SearchcompareScen: return {"--scen", file, "--csv", "out.csv", "--threads", "2", "m.map"};
    }
    return {};
}

// A directory named like the file, in a folder of its own that goes with it.
struct DirectoryStandIn {
    std::string folder, path;
    explicit DirectoryStandIn(const std::string& name) {
        char pattern[] = "/tmp/bad-map-inputs-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        folder = pattern;
        path = folder + "/" + name;
        if (mkdir(path.c_str(), 0755) != 0) path.clear();
    }
    ~DirectoryStandIn() {
        if (!path.empty()) rmdir(path.c_str());
        if (!folder.empty()) rmdir(folder.c_str());
    }
};

class BadMapInputs : public ::testing::TestWithParam<MapCase> {};

TEST_P(BadMapInputs, EndWithAResultOrOneErrorLine) {
    const MapCase& c = GetParam();
    ProgramRun run(toolPath(c.tool));
    const bool asDirectory = c.text == kDirectory;
    DirectoryStandIn directory(asDirectory ? c.file : "stand-in");
    ASSERT_FALSE(directory.path.empty());
    run.arguments = toolArguments(c.tool, asDirectory ? directory.path : c.file);
    if (c.tool == Tool::SearchcompareScen) run.addFile("m.map", octileMap());
    if (c.text == kHundredMegabyteMap) {
        run.addFile(c.file, hundredMegabytes(octileHeader("2000", "2000"), std::string(2000, '.') + "\n"));
    } else if (c.text == kHundredMegabyteGrid) {
        run.addFile(c.file, hundredMegabytes("", std::string(1000, '.') + "\n"));
    } else if (c.text == kHundredMegabyteScen) {
        run.addFile(c.file, hundredMegabytes("version 1\n", "0 m.map 12 6 1 1 10 4 12.5 junk\n"));
    } else if (c.text != kMissing && c.text != kDirectory) {
        run.addFile(c.file, c.text);
    }
    ASSERT_TRUE(run.start());
    int status = -1;
    ASSERT_TRUE(run.waitExit(120.0, &status)) << "still running\n" << run.text() << run.errorText();
    run.stop();  // the program has ended: this only waits for the reader to take in the last output
    const std::string output = run.text() + run.errorText();
    EXPECT_EQ(status, c.status) << output;
    EXPECT_NE(output.find(c.expected), std::string::npos) << "expected: " << c.expected << "\n" << output;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error"}) {
        EXPECT_EQ(output.find(report), std::string::npos) << output;
    }
    if (c.status == 1) {
        // One line, printable, naming the file; nothing written.
        const std::string errors = run.errorText();
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
        for (char ch : errors.substr(0, errors.size() - 1)) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << errors;
        struct stat info;
        EXPECT_NE(stat((run.workDir + "/out.obj").c_str(), &info), 0);
        EXPECT_NE(stat((run.workDir + "/out.csv").c_str(), &info), 0);
        EXPECT_NE(stat((run.workDir + "/out.tga").c_str(), &info), 0);
    }
    if (c.tool == Tool::SearchcompareScen && c.status == 0) {
        // A row per scenario and method, the first scenario found by all four, the others by none.
        std::string csv;
        ASSERT_EQ(runCommand({"cat", run.workDir + "/out.csv"}, 10.0, &csv), 0);
        int rows = 0, found = 0;
        for (size_t at = 0; (at = csv.find('\n', at)) != std::string::npos; ++at) ++rows;
        for (size_t at = 0; (at = csv.find(",yes,", at)) != std::string::npos; ++at) ++found;
        EXPECT_EQ(rows, 1 + 5 * 4) << csv;
        EXPECT_EQ(found, 4) << csv;
    }
}

std::string caseName(const ::testing::TestParamInfo<MapCase>& info) {
    const char* tool = info.param.tool == Tool::MazegenFromMap     ? "mazegen_"
                       : info.param.tool == Tool::SearchcompareMap ? "searchcompare_"
                       : info.param.tool == Tool::FlowgenMap       ? "flowgen_"
                                                                   : "searchcompare_scen_";
    return std::string(tool) + info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Files, BadMapInputs, ::testing::ValuesIn(table()), caseName);

// Outputs that cannot be written, on intact inputs: every tool ends with status 1 and one line
// that names the output and the reason, and leaves what stood at the name as it was. The
// places live in a scratch folder; /dev/full is only ever reached through a link.
enum class Place { LinkToDevFull, MissingFolder, Directory };

struct TargetCase {
    const char* name;
    Tool tool;
    std::vector<std::string> arguments;  // "OUT" stands for the output's path
    Place place;
    std::string expected;
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

std::vector<TargetCase> targetTable() {
    const std::vector<std::string> mazegen = {"--from-map", "m.map", "OUT"};
    const std::vector<std::string> csv = {"--scen", "m.scen", "--csv", "OUT", "m.map"};
    const std::vector<std::string> picture = {"--picture", "OUT", "m.map"};
    const std::vector<std::string> animation = {"--animation", "OUT", "m.map"};
    const std::vector<std::string> field = {"m.map", "OUT"};
    const std::vector<std::string> preview = {"--preview", "OUT", "m.map", "out.tga"};
    const std::vector<std::string> classicPreview = {"--field", "vortex", "--preview", "OUT", "out.tga"};
    const std::string full = ": No space left on device", missing = ": No such file or directory",
                      folder = ": Is a directory";
    return {
        {"MazegenLinkToDevFull", Tool::MazegenFromMap, mazegen, Place::LinkToDevFull, "cannot write OUT" + full},
        {"MazegenMissingFolder", Tool::MazegenFromMap, mazegen, Place::MissingFolder, "cannot write OUT" + missing},
        {"MazegenDirectory", Tool::MazegenFromMap, mazegen, Place::Directory, "cannot write OUT" + folder},
        {"CsvLinkToDevFull", Tool::SearchcompareScen, csv, Place::LinkToDevFull, "cannot write OUT" + full},
        {"CsvMissingFolder", Tool::SearchcompareScen, csv, Place::MissingFolder, "cannot write OUT" + missing},
        {"CsvDirectory", Tool::SearchcompareScen, csv, Place::Directory, "cannot write OUT" + folder},
        {"PictureLinkToDevFull", Tool::SearchcompareMap, picture, Place::LinkToDevFull, "cannot write OUT" + full},
        {"PictureMissingFolder", Tool::SearchcompareMap, picture, Place::MissingFolder, "cannot write OUT" + missing},
        {"AnimationLinkToDevFull", Tool::SearchcompareMap, animation, Place::LinkToDevFull,
         "cannot write OUT" + full},
        {"AnimationDirectory", Tool::SearchcompareMap, animation, Place::Directory, "cannot write OUT" + folder},
        {"FieldLinkToDevFull", Tool::FlowgenMap, field, Place::LinkToDevFull, "cannot write OUT" + full},
        {"FieldMissingFolder", Tool::FlowgenMap, field, Place::MissingFolder, "cannot write OUT" + missing},
        {"FieldDirectory", Tool::FlowgenMap, field, Place::Directory, "cannot write OUT" + folder},
        {"PreviewLinkToDevFull", Tool::FlowgenMap, preview, Place::LinkToDevFull, "cannot write OUT" + full},
        // The places are checked before any work: no field, no table, nothing written.
        {"PictureDirectory", Tool::SearchcompareMap, picture, Place::Directory, "cannot write OUT" + folder},
        {"AnimationMissingFolder", Tool::SearchcompareMap, animation, Place::MissingFolder,
         "cannot write OUT" + missing},
        {"PreviewMissingFolder", Tool::FlowgenMap, preview, Place::MissingFolder, "cannot write OUT" + missing},
        {"PreviewDirectory", Tool::FlowgenMap, preview, Place::Directory, "cannot write OUT" + folder},
        {"ClassicPreviewDirectory", Tool::FlowgenMap, classicPreview, Place::Directory, "cannot write OUT" + folder},
    };
}

class BadOutputTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(BadOutputTargets, EndWithOneErrorLineAndKeepThePlace) {
    const TargetCase& c = GetParam();
    DirectoryStandIn scratch("folder");  // a scratch folder, with a directory "folder" in it
    ASSERT_FALSE(scratch.path.empty());
    std::string out;
    switch (c.place) {
    case Place::LinkToDevFull:
        out = scratch.folder + "/full";
        ASSERT_EQ(symlink("/dev/full", out.c_str()), 0);
        break;
    case Place::MissingFolder: out = scratch.folder + "/no/such/out"; break;
    case Place::Directory: out = scratch.path; break;
    }
    ProgramRun run(toolPath(c.tool));
    for (const std::string& a : c.arguments) run.arguments.push_back(a == "OUT" ? out : a);
    run.addFile("m.map", octileMap());
    run.addFile("m.scen", scenarios("0\tm.map\t12\t6\t1\t1\t10\t4\t12.5\n"));
    ASSERT_TRUE(run.start());
    int status = -1;
    ASSERT_TRUE(run.waitExit(120.0, &status)) << "still running\n" << run.text() << run.errorText();
    run.stop();
    const std::string errors = run.errorText();
    EXPECT_EQ(status, 1) << run.text() << errors;
    std::string expected = c.expected;
    expected.replace(expected.find("OUT"), 3, out);
    EXPECT_NE(errors.find(expected), std::string::npos) << "expected: " << expected << "\n" << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
    // A run that fails writes nothing: not the other file (flowgen's field), and a place found
    // unwritable when opened stops the run before its work prints anything.
    struct stat info;
    EXPECT_NE(stat((run.workDir + "/out.tga").c_str(), &info), 0) << "out.tga was written";
    if (c.place != Place::LinkToDevFull) {
        EXPECT_EQ(run.text(), "");
    }
    if (c.place == Place::LinkToDevFull) {
        ASSERT_EQ(lstat(out.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));
        ASSERT_EQ(stat(out.c_str(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode));
        unlink(out.c_str());
    }
    if (c.place == Place::Directory) {
        ASSERT_EQ(stat(out.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
    }
    // Nothing else was left in the scratch folder (rmdir of the folder fails when something is).
    rmdir(scratch.path.c_str());
    EXPECT_EQ(rmdir(scratch.folder.c_str()), 0) << "something was left in " << scratch.folder;
    scratch.path.clear();
    scratch.folder.clear();
}

std::string targetName(const ::testing::TestParamInfo<TargetCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Outputs, BadOutputTargets, ::testing::ValuesIn(targetTable()), targetName);

}  // namespace
