/*
 * Reads a tool's command line with CLI11 and turns each failure into one line on standard error
 * with exit status 2. Before parsing, readCommandLine allows extras, adds the version flag and
 * sets a once-only rule for single-value options. After parsing, it maps CLI11's exceptions,
 * leftover arguments and a missing positional argument to the tool's own messages. The validators
 * check option values with parseInt and parseFloat and give the accepted range as their --help
 * description.
 */
#include "tools/searchkit/command_line.h"

#include <cstdio>
#include <sstream>

#include "tools/searchkit/number_arguments.h"

std::string versionLine(const std::string& tool) {
    // VIEWERS_PROJECT_NAME and VIEWERS_VERSION are joined as adjacent string literals, so both
    // must be defined as string literals when this is compiled.
    return tool + " (" VIEWERS_PROJECT_NAME ") " VIEWERS_VERSION;
}

int commandLineError(const CLI::App& app, const std::string& message) {
    const std::string name = app.get_name();
    std::fprintf(stderr, "%s: %s\n(%s --help lists the options)\n", name.c_str(), message.c_str(), name.c_str());
    return 2;
}

bool readCommandLine(CLI::App& app, const CLI::Option* positional, const std::string& what, int argc,
                     char** argv, int& status, bool optional) {
    // Arguments CLI11 cannot place are collected and reported here, in the tool's words.
    app.allow_extras();
    app.set_version_flag("--version", versionLine(app.get_name()), "Print the version and exit");
    // An option that takes one value may be given once: a second --csv would otherwise quietly
    // replace the first. Options that take a list, and flags, are left as they are.
    for (CLI::Option* option : app.get_options()) {
        // Only named options that take one value get the Throw policy. Flags have a type size of
        // 0, and list options expect more than one item.
        if (!option->get_positional() && option->get_type_size_max() > 0 && option->get_items_expected_max() == 1)
            option->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        // For help and version, app.exit prints the text on standard output and returns 0, which
        // becomes the status.
        status = app.exit(help);
        return false;
    } catch (const CLI::CallForVersion& version) {
        status = app.exit(version);
        return false;
    } catch (const CLI::ArgumentMismatch& e) {
        // CLI11 says "--seed: 1 required INT missing" for an option given without its value.
        const std::string text = e.what();
        // Example: "--seed: 1 required INT missing" is cut at the first ": " and reported as
        // "--seed needs a value".
        const size_t colon = text.find(": ");
        const bool missing = colon != std::string::npos && text.find("missing", colon) != std::string::npos;
        if (missing) {
            status = commandLineError(app, text.substr(0, colon) + " needs a value");
            return false;
        }
        // Other mismatches are checked for a Throw-policy option given more than once, the case
        // set up before parse.
        for (const CLI::Option* option : app.get_options()) {
            if (option->get_multi_option_policy() == CLI::MultiOptionPolicy::Throw && option->count() > 1) {
                status = commandLineError(app, option->get_name() + " is given more than once; it takes one value");
                return false;
            }
        }
        status = commandLineError(app, text);
        return false;
    } catch (const CLI::ParseError& e) {
        status = commandLineError(app, e.what());
        return false;
    }
    const std::vector<std::string> extras = app.remaining();
    // allow_extras leaves unknown options among the remaining arguments. Anything that starts with
    // a dash and is longer than one character counts as an unknown option, reported without its
    // "=value" part. Example: "--sed=3" gives "unknown option --sed", while a lone "-" passes on
    // as an ordinary argument.
    for (const std::string& extra : extras) {
        if (extra.size() > 1 && extra[0] == '-') {
            status = commandLineError(app, "unknown option " + extra.substr(0, extra.find('=')));
            return false;
        }
    }
    if (positional->count() == 0 && !optional) {
        status = commandLineError(app, "no " + what + " given");
        return false;
    }
    // A leftover that is not an option is either a second positional argument or, when the
    // optional positional is absent, an unexpected one.
    if (!extras.empty()) {
        status = commandLineError(app, positional->count() == 0 ? "unexpected argument " + extras.front()
                                                                 : "more than one " + what + ": " +
                                                                       positional->as<std::string>() + " and " +
                                                                       extras.front());
        return false;
    }
    return true;
}

namespace {

template <typename T>
std::string numberText(T v) {
    // The number is formatted with a stream, so a double prints short, as 0.5 or 1e+06, rather
    // than with std::to_string's six decimals.
    std::ostringstream text;
    text << v;
    return text.str();
}

}  // namespace

CLI::Validator wholeNumberFrom(int lo, int hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) {
            int v = 0;
            if (parseInt(text, v) && v >= lo && v <= hi) return std::string();
            return "takes a whole number from " + numberText(lo) + " to " + numberText(hi) + ", not " + text;
        },
        numberText(lo) + " to " + numberText(hi));
}

CLI::Validator numberFrom(double lo, double hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) {
            double v = 0;
            if (parseFloat(text, v) && v >= lo && v <= hi) return std::string();
            return "takes a number from " + numberText(lo) + " to " + numberText(hi) + ", not " + text;
        },
        numberText(lo) + " to " + numberText(hi));
}

CLI::Validator numberAbove(double lo, double hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) {
            double v = 0;
            // Here lo itself is excluded: numberAbove(0, 10) takes 0.5 and 10 but not 0.
            if (parseFloat(text, v) && v > lo && v <= hi) return std::string();
            return "takes a number above " + numberText(lo) + " and up to " + numberText(hi) + ", not " + text;
        },
        "above " + numberText(lo) + ", up to " + numberText(hi));
}
