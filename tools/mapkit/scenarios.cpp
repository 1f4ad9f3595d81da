#include "tools/mapkit/scenarios.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "tools/mapkit/file_kind.h"

namespace {

// A field as a message shows it: at most 40 characters, anything unprintable (a control
// character that would act on the terminal, a NUL, a byte of a multi-byte character) as '?'.
std::string shown(const std::string& field) {
    std::string text;
    for (size_t i = 0; i < field.size() && i < 40; ++i) text += field[i] >= 0x20 && field[i] < 0x7f ? field[i] : '?';
    return field.size() > 40 ? text + "..." : text;
}

// The whole field must be the number. 0 when it is and lies within +-10^9, 1 when it is no
// whole number, 2 when it is one out of that range.
int wholeNumber(const std::string& field, int& value) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(field.c_str(), &end, 10);
    if (end == field.c_str() || end != field.c_str() + field.size()) return 1;
    if (errno == ERANGE || v < -1000000000L || v > 1000000000L) return 2;
    value = static_cast<int>(v);
    return 0;
}

// What is wrong with a whole-number field, or "" when nothing is: `expected` tells what it
// must be ("a whole number, 0 or more").
std::string wholeField(const std::string& field, int& value, int low, const char* name, const char* expected) {
    const int problem = wholeNumber(field, value);
    if (problem == 2) return std::string(name) + " is out of range (at most 1000000000 either way): " + shown(field);
    if (problem == 1 || value < low) return std::string(name) + " is not " + expected + ": " + shown(field);
    return "";
}

bool number(const std::string& field, double& value) {
    char* end = nullptr;
    double v = std::strtod(field.c_str(), &end);
    if (end == field.c_str() || end != field.c_str() + field.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// Reads the nine fields of one scenario line; on failure returns what is wrong.
std::string readFields(const std::vector<std::string>& fields, Scenario& s) {
    if (fields.size() != 9) {
        return "expected 9 fields (bucket, map, map width, map height, start x, start y, goal x, goal y, "
               "optimal length), found " +
               std::to_string(fields.size());
    }
    s.mapFile = fields[1];
    const std::string problems[3] = {wholeField(fields[0], s.bucket, 0, "bucket", "a whole number, 0 or more"),
                                     wholeField(fields[2], s.mapWidth, 1, "map width", "a whole number above 0"),
                                     wholeField(fields[3], s.mapHeight, 1, "map height", "a whole number above 0")};
    for (const std::string& problem : problems) {
        if (!problem.empty()) return problem;
    }
    const char* names[4] = {"start x", "start y", "goal x", "goal y"};
    int* cells[4] = {&s.startX, &s.startY, &s.goalX, &s.goalY};
    for (int k = 0; k < 4; ++k) {
        const std::string problem = wholeField(fields[4 + k], *cells[k], -1000000000, names[k], "a whole number");
        if (!problem.empty()) return problem;
    }
    if (!number(fields[8], s.optimalLength) || s.optimalLength < 0)
        return "optimal length is not a number, 0 or more: " + shown(fields[8]);
    s.optimalText = fields[8];
    return "";
}

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);  // blanks and tabs alike separate fields
    std::string field;
    while (in >> field) fields.push_back(field);
    return fields;
}

}  // namespace

bool parseScenarios(const std::string& text, const std::string& name, std::vector<Scenario>& scenarios,
                    std::string& error) {
    scenarios.clear();
    auto fail = [&](int line, const std::string& what) {
        scenarios.clear();
        error = name + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    const std::string lookalike = lookalikeFormat(text);
    if (!lookalike.empty()) {
        scenarios.clear();
        error = name + ": not a scenario file: it looks like " + lookalike;
        return false;
    }
    // A UTF-8 byte order mark, as some editors write, is not part of the first line.
    std::istringstream in(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text);
    std::string line;
    int lineNumber = 0;
    bool versionSeen = false, olderRules = false;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields = splitFields(line);
        if (!versionSeen) {
            if (fields.size() != 2 || fields[0] != "version")
                return fail(lineNumber, "expected the first line \"version 1\"");
            if (fields[1] != "1" && fields[1] != "1.0") return fail(lineNumber, "unknown version " + shown(fields[1]) + " (version 1 is read)");
            versionSeen = true;
            olderRules = fields[1] == "1.0";
            continue;
        }
        if (fields.empty()) continue;  // a blank line, at the end of a file for example
        Scenario s;
        const std::string wrong = readFields(fields, s);
        if (!wrong.empty()) return fail(lineNumber, wrong);
        s.id = static_cast<int>(scenarios.size());
        s.line = lineNumber;
        s.olderRules = olderRules;
        scenarios.push_back(s);
    }
    if (!versionSeen) return fail(1, "empty file, expected the first line \"version 1\"");
    error.clear();
    return true;
}

bool readScenarios(const std::string& path, std::vector<Scenario>& scenarios, std::string& error) {
    scenarios.clear();
    std::string text;
    if (!readFileBytes(path, SIZE_MAX, text, error)) return false;
    return parseScenarios(text, path, scenarios, error);
}

bool agreesWithPrinted(double length, double printedValue, const std::string& printed) {
    // The unit of the last decimal: 10^-(digits after the point), times 10^exponent when the
    // text has one ("1.5e2" is printed to the unit 10).
    int decimals = 0;
    const size_t point = printed.find('.');
    const size_t exponent = printed.find_first_of("eE");
    if (point != std::string::npos) {
        for (size_t i = point + 1; i < printed.size() && i < exponent && printed[i] >= '0' && printed[i] <= '9'; ++i)
            ++decimals;
    }
    const int power = exponent == std::string::npos ? 0 : std::atoi(printed.c_str() + exponent + 1);
    return std::fabs(length - printedValue) < std::pow(10.0, power - decimals);
}
