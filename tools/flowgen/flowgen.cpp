// flowgen: writes flow fields for streamview. Above all the way through a maze to a goal: every
// cell's arrow leads along the shortest way there, so that streamview's particles stream
// through the maze and gather at the goal. Also the classic fields of textbooks.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/flowgen/classic_fields.h"
#include "tools/flowgen/field_preview.h"
#include "tools/flowgen/maze_source.h"
#include "tools/outfile/output_file.h"
#include "tools/searchkit/command_line.h"
#include "tools/searchkit/number_arguments.h"

namespace {

// Filled by readOptions and then only read by main. After a successful parse, files holds one
// entry with --field and two without, so its last entry is the output file in both modes.
struct FlowOptions {
    std::vector<std::string> files;  // INPUT OUT.tga, or OUT.tga with --field
    // Set only by the --goal callback, after goalX and goalY have parsed; while it is false
    // buildMazeField picks its own goal and goalX, goalY stay 0.
    bool goalGiven = false;
    int goalX = 0, goalY = 0;
    // Passed on to buildMazeField for every maze, though only an OBJ maze uses it; the option's
    // check keeps it from 0.05 to 100.
    double tileSize = 0.5;
    bool fieldGiven = false;
    ClassicField field;
    // Changed only by --size, which needs --field and is held between kMinFlowSide and
    // kMaxFlowSide by its check.
    int size = kMinFlowSide;
    // Empty means no preview: main tests this to decide whether to open and write the second file.
    std::string previewPath;
};

// The classic field names are appended after the last line from kClassicFieldHelp, which is why
// the text ends on a colon.
const char* description =
    "Writes a flow field for streamview: a TGA image whose red channel holds one heading per\n"
    "cell, the way streamview reads 32_sample4.tga, and whose green and blue paint the ground\n"
    "under the arrows.\n"
    "  flowgen [--goal X,Y] [--tile-size T] INPUT OUT.tga\n"
    "leads every cell of the maze INPUT (an OBJ maze, a benchmark .map or a text grid) along the\n"
    "shortest way to the goal cell. Prints one line: the goal, how many free cells reach it and\n"
    "how far the farthest is.\n"
    "  flowgen --field NAME [--size N] OUT.tga\n"
    "writes one of the classic fields:\n";

const char* footer =
    "The field has one cell per map cell (per board tile for an OBJ maze), in a square image of\n"
    "at least 32 x 32 (streamview releases its particles at cells 0 to 999) and at most\n"
    "1024 x 1024 cells (the largest field streamview builds); blocked cells pad it. Map x runs\n"
    "along the ground's x, map y along its z. Free cells point down the distance to the goal\n"
    "(diagonally where two ways are equally short); walls, padding and cells cut off from the\n"
    "goal point back to the nearest cell that reaches it; the goal points at its first free\n"
    "neighbour. On the ground walls are dark, free cells brighter the nearer they are to the\n"
    "goal, cells cut off from it grey, and the goal brightest.\n"
    "--preview draws the field seen from above (map row 0 at the top, column 0 at the left):\n"
    "the ground's colours with an arrow per cell, or per block of cells on big fields.\n"
    "OUT.tga may be - for standard output; the one line then goes to standard error.\n"
    "Exit status: 0 when the field was written, 1 when a file cannot be read or written, the\n"
    "maze is larger than a field, or the goal is off the map or blocked, 2 for wrong options.";

// Returns -1 when the run should go on and an exit status otherwise, so main takes any value from
// 0 up as final. The file count is checked only after parsing, because the right count depends on
// whether --field was given: one file with it, two without.
int readOptions(int argc, char** argv, FlowOptions& o) {
    CLI::App app("", "flowgen");
    app.description(std::string(description) + kClassicFieldHelp);
    app.footer(footer);
    app.get_formatter()->column_width(24);
    // The callback runs while parsing; throwing ValidationError there turns a malformed X,Y into
    // an option error instead of a runtime failure.
    CLI::Option* goal = app.add_option_function<std::string>(
                               "--goal",
                               [&o](const std::string& text) {
                                   if (!parseCell(text, o.goalX, o.goalY))
                                       throw CLI::ValidationError("--goal", "takes a cell X,Y, not " + text);
                                   o.goalGiven = true;
                               },
                               "goal cell (default: the last free one in reading order); on an\n"
                               "OBJ maze X,Y are the board's column and row")
                           ->type_name("X,Y");
    CLI::Option* tile = app.add_option("--tile-size", o.tileSize,
                                       "level of detail for an OBJ maze, the tile edge (default 0.5,\n"
                                       "gridroute's own); a map has one cell per tile at any size")
                            ->type_name("T")
                            ->check(numberFrom(0.05, 100));
    CLI::Option* field = app.add_option_function<std::string>(
                                "--field",
                                [&o](const std::string& text) {
                                    if (!parseClassicField(text, o.field)) {
                                        // The message depends on whether the text begins with
                                        // "uniform": "uniform:abc" gets the hint about degrees,
                                        // while an unknown name gets the list of names.
                                        const bool uniform = text.compare(0, 7, "uniform") == 0;
                                        throw CLI::ValidationError(
                                            "--field", uniform ? "uniform takes a heading in degrees, "
                                                                 "uniform:DEGREES (uniform:45, say), not " + text
                                                               : std::string("takes one of ") + kClassicFieldNames +
                                                                     ", not " + text);
                                    }
                                    o.fieldGiven = true;
                                },
                                "write a classic field instead of a maze's")
                            ->type_name("NAME");
    app.add_option("--size", o.size, "with --field: cells along each side (default 32)")
        ->type_name("N")
        ->check(wholeNumberFrom(kMinFlowSide, kMaxFlowSide))
        ->needs(field);
    // --goal and --tile-size only concern mazes, so the library refuses them alongside --field,
    // just as --size needs --field.
    goal->excludes(field);
    tile->excludes(field);
    app.add_option("--preview", o.previewPath, "also draw the field as a PNG picture")->type_name("FILE.png");
    const CLI::Option* files =
        app.add_option("FILES", o.files, "INPUT OUT.tga, or OUT.tga with --field")->type_name("")->expected(-1);
    int status = -1;
    // When parsing itself ends the run, status holds the exit status and is returned unchanged.
    if (!readCommandLine(app, files, "file", argc, argv, status)) return status;
    if (o.fieldGiven && o.files.size() != 1)
        return commandLineError(app, "--field takes one file, OUT.tga, not " + std::to_string(o.files.size()));
    if (!o.fieldGiven && o.files.size() < 2) return commandLineError(app, "needs INPUT and OUT.tga");
    if (!o.fieldGiven && o.files.size() > 2)
        return commandLineError(app, "takes INPUT and OUT.tga, not " + std::to_string(o.files.size()) + " files");
    // -1 means no exit status yet: main goes on to write the field.
    return -1;
}

// Every failure after option parsing exits with 1; option errors go through commandLineError
// instead.
int fail(const std::string& message) {
    std::fprintf(stderr, "flowgen: %s\n", message.c_str());
    return 1;
}


}  // namespace

int main(int argc, char** argv) {
    FlowOptions o;
    const int status = readOptions(argc, argv, o);
    if (status >= 0) return status;
    // The last file is the output in both modes: the only file with --field, the second one
    // without.
    const std::string& output = o.files.back();

    // Every file the run writes is opened before any work, and put in place only when all are
    // written: a run that fails writes nothing.
    std::string error;
    OutputFile file, preview;
    // The preview is opened only when it was asked for; a failure on either file ends the run with
    // the message left in error.
    if (!file.open(output, error) || (!o.previewPath.empty() && !preview.open(o.previewPath, error)))
        return fail(error);
    // A placeholder with no cells; each branch below replaces it before it is used.
    FlowPicture picture(0);
    std::string summary;
    if (o.fieldGiven) {
        picture = classicPicture(o.field, o.size);
        // The summary is built before anything is written because it is passed to the preview as
        // well as printed.
        summary = "field " + o.field.name + ", " + std::to_string(o.size) + " x " + std::to_string(o.size) + " cells";
    } else {
        MazeField field;
        // Unreadable files, mazes larger than a field and goals that are off the map or blocked
        // all arrive here as one message in error, giving exit status 1.
        if (!buildMazeField(o.files[0], o.tileSize, o.goalGiven, o.goalX, o.goalY, field, error))
            return fail(error);
        picture = mazePicture(field);
        summary = "goal cell (" + std::to_string(field.goalX) + ", " + std::to_string(field.goalY) + "); " +
                  std::to_string(field.reachingCells) + " of " + std::to_string(field.freeCells) +
                  " free cells reach it; the farthest is " + std::to_string(field.farthest) + " steps away";
    }
    // Both modes end in the same FlowPicture, so the TGA encoding and the preview are shared by
    // both.
    const std::vector<unsigned char> tga = tgaBytes(fieldImage(picture));
    if (!file.write(tga.data(), tga.size(), error)) return fail(error);
    if (!o.previewPath.empty() && !writeFieldPreview(preview, o.previewPath, picture, summary, error))
        return fail(error);
    // Both files are passed here whether or not a preview was asked for.
    if (!OutputFile::finishAll({&file, &preview}, error)) return fail(error);
    // True when OUT.tga was given as "-".
    const bool onStandardOutput = file.onStandardOutput();
    // The one line goes to standard error when the field itself went to standard output.
    std::fprintf(onStandardOutput ? stderr : stdout, "%s\n", summary.c_str());
    return 0;
}
