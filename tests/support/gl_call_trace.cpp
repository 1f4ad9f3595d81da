/*
 * Records a program's GL calls through apitrace and gives them back as text lines for tests of
 * call order. recordGlCalls adds preload and trace-file settings to a ProgramRun before it starts.
 * Once the program has ended, recordedGlCalls runs apitrace dump on the trace in the run's folder
 * and filters the lines. traceGlCallsUntilEnd chains these around a run ended with End, and
 * splitAtSwaps cuts the filtered list into one group per frame.
 */
#include "tests/support/gl_call_trace.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace {

const char* const apitraceBinary = "/usr/bin/apitrace";
const char* const glWrapper = "/usr/lib/x86_64-linux-gnu/apitrace/wrappers/glxtrace.so";
const char* const traceFile = "calls.trace";

}  // namespace

bool glCallTraceAvailable() { return access(apitraceBinary, X_OK) == 0 && access(glWrapper, R_OK) == 0; }

void recordGlCalls(ProgramRun& run) {
    const char* preload = std::getenv("LD_PRELOAD");
    // An inherited preload stays in force ahead of the wrapper, and an unset or empty one adds no
    // colon. ProgramRun::start later puts the frame probe in front of this entry, so the order
    // becomes probe, inherited preloads, wrapper.
    std::string preloads = preload != nullptr && preload[0] != '\0' ? std::string(preload) + ":" : "";
    run.environment.push_back("LD_PRELOAD=" + preloads + glWrapper);
    // A relative name, so the wrapper writes into the program's working folder, which is
    // run.workDir, where recordedGlCalls looks for it.
    run.environment.push_back(std::string("TRACE_FILE=") + traceFile);
}

std::vector<std::string> recordedGlCalls(const ProgramRun& run) {
    std::string dump;
    // An empty workDir means start never made a folder, so there is no trace to dump.
    if (run.workDir.empty() ||
        runCommand({apitraceBinary, "dump", "--color=never", "--call-nos=no", run.workDir + "/" + traceFile}, 60.0,
                   &dump) != 0) {
        return {};
    }
    std::vector<std::string> calls;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        bool swap = startsWith(line, "glXSwapBuffers");
        // Only lines that name a gl call are kept. Of the glX calls only the swap survives:
        // "glXMakeCurrent(...)" is dropped, while "glXSwapBuffers(...)" is kept as a frame
        // boundary for splitAtSwaps.
        if (!startsWith(line, "gl") || (startsWith(line, "glX") && !swap) || startsWith(line, "glViewport") ||
            startsWith(line, "glScissor")) {
            continue;
        }
        calls.push_back(line);
    }
    return calls;
}

std::vector<std::string> traceGlCallsUntilEnd(const std::string& program,
                                              const std::map<std::string, std::string>& files,
                                              const std::string& windowTitle, long long drawFrames) {
    ProgramRun run(program);
    run.files = files;
    recordGlCalls(run);
    if (!run.start() || run.findWindow(windowTitle).empty()) {
        return {};
    }
    // Puts the pointer at the same spot in the window for every traced run.
    run.mouseMove(400, 400);
    // Waits only for the frames still missing: with 2 already drawn and drawFrames 5, it waits for
    // 3 more.
    if (run.framesDrawn() < drawFrames && !run.waitFrames(drawFrames - run.framesDrawn())) {
        return {};
    }
    run.keyDown("End");
    bool ended = run.waitExit(20.0);
    // The X server keeps End down until it is released; a later run would see no new press.
    runCommand({"xdotool", "keyup", "End"}, 5.0);
    return ended ? recordedGlCalls(run) : std::vector<std::string>();
}

std::vector<std::vector<std::string>> splitAtSwaps(const std::vector<std::string>& calls) {
    std::vector<std::vector<std::string>> frames(1);
    for (const std::string& call : calls) {
        if (startsWith(call, "glFlush")) {
            continue;  // part of the swap
        }
        if (startsWith(call, "glXSwapBuffers")) {
            frames.emplace_back();
        } else {
            frames.back().push_back(call);
        }
    }
    // The last group holds the calls after the last swap, or every call when there was no swap.
    // With calls A, swap, B, swap, C the result is {A}, {B}. An empty list gives no groups.
    frames.pop_back();
    return frames;
}
