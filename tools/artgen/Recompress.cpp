/*
 * Moves each PNG aside, starts one recompressor process per file, then waits for them in turn. A
 * run ends either with the new file in place and the old one deleted, or with the old one moved
 * back. Failures are gathered, and the program exits only after the last run is settled.
 */
#include "Recompress.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace Artgen {

namespace {

constexpr const char* kRecompressor = "zopflipng";

struct Run {
    std::filesystem::path png;
    std::filesystem::path written;  // cairo's file, the recompressor's input
    pid_t pid = -1;
};

}  // namespace

void RecompressPngs(const std::vector<std::filesystem::path>& pngs) {
    std::vector<Run> runs;
    for (const std::filesystem::path& png : pngs) {
        Run run{png, png.string() + ".written", -1};
        std::filesystem::rename(run.png, run.written);
        std::string input = run.written.string(), output = run.png.string();
        // -m: more iterations; -y: no question about the output (it was just moved away).
        char more[] = "-m", yes[] = "-y";
        char* arguments[] = {const_cast<char*>(kRecompressor), more, yes, input.data(), output.data(), nullptr};
        if (posix_spawnp(&run.pid, kRecompressor, nullptr, nullptr, arguments, environ) != 0) {
            // The pid is unspecified after a failed spawn, so it is reset to mark the run as never
            // started.
            run.pid = -1;
        }
        runs.push_back(run);
    }
    bool failed = false;
    for (const Run& run : runs) {
        int status = 0;
        // The pid test comes first because waitpid(-1) would collect some other run's process.
        const bool done = run.pid > 0 && waitpid(run.pid, &status, 0) == run.pid && WIFEXITED(status) &&
                          WEXITSTATUS(status) == 0 && std::filesystem::exists(run.png);
        if (done) {
            std::filesystem::remove(run.written);
            std::printf("recompressed %s\n", run.png.c_str());
            continue;
        }
        // Renaming replaces whatever partial output the recompressor left under the final name.
        std::filesystem::rename(run.written, run.png);
        std::fprintf(stderr, "artgen: %s: %s failed (scripts/packages/test.txt lists the zopfli package)\n",
                     run.png.c_str(), kRecompressor);
        failed = true;
    }
    if (failed) {
        std::exit(EXIT_FAILURE);
    }
}

}  // namespace Artgen
