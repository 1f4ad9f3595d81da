// The tools' command lines, read with CLI11: --help is generated, a repeated option takes its
// last value, and every mistake is one line "TOOL: what" (with a pointer to --help) and exit
// status 2.
#pragma once

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// Parses the command line into the options of `app` (named after the tool). Returns -1 when the
// tool goes on; otherwise the status to end with: 0 after printing the help, 2 after the error.
inline int parseCommandLine(CLI::App& app, int argc, char** argv) {
    auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "%s: %s\n(%s --help lists the options)\n", app.get_name().c_str(), what.c_str(),
                     app.get_name().c_str());
        return 2;
    };
    app.allow_extras();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ArgumentMismatch& e) {
        // CLI11 says "--seed: 1 required INT missing" for an option left without its value.
        const std::string what = e.what();
        const size_t colon = what.find(": ");
        if (colon != std::string::npos && what.find("missing", colon) != std::string::npos) {
            return fail(what.substr(0, colon) + " needs a value");
        }
        return fail(what);
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }
    for (const std::string& extra : app.remaining()) {
        if (extra == "--") continue;
        return fail((extra.size() > 1 && extra[0] == '-' ? "unknown option " : "unexpected argument ") + extra);
    }
    return -1;
}

// Options added after this take their last value when given more than once.
inline void lastValueWins(CLI::App& app) {
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// A check that the whole text is a finite number from `lo` (above it when `aboveLo`) to `hi`;
// otherwise the error names `what` the option takes.
inline CLI::Validator numberWithin(double lo, double hi, bool aboveLo, const std::string& what) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            const bool ok = end != text.c_str() && *end == '\0' && std::isfinite(v) && (aboveLo ? v > lo : v >= lo) &&
                            v <= hi;
            return ok ? std::string() : "takes " + what + ", not " + text;
        },
        "");
}

// The same for whole numbers.
inline CLI::Validator wholeNumberWithin(long lo, long hi, const std::string& what) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            errno = 0;
            const long v = std::strtol(text.c_str(), &end, 10);
            const bool ok = end != text.c_str() && *end == '\0' && errno == 0 && v >= lo && v <= hi;
            return ok ? std::string() : "takes " + what + ", not " + text;
        },
        "");
}
