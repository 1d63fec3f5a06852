// The kill tests' child: runs the day of KillDay.h on the base folder argv[1].
// Before each step it writes "step <index>" to stdout. QUARNELL_KILL_AT=N
// makes it kill itself (SIGKILL) at the Nth write, create, sync, rename or
// delete of a file; without it the day runs in full and "steps <count>" ends
// the output.
#include "io/ByteStream.h"
#include "tests/kill/KillDay.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
void say(const std::string& text) {
    const std::string line = text + "\n";
    if (::write(1, line.data(), line.size()) < 0) std::_Exit(3);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kill_child BASEFOLDER/\n");
        return 2;
    }
    const char* killAt = std::getenv("QUARNELL_KILL_AT");
    const long target = killAt != nullptr ? std::atol(killAt) : 0;
    static long count = 0;
    quarnell::IoSeam seam;
    seam.step = [target](quarnell::IoStep, const std::string&) {
        if (++count == target) ::kill(::getpid(), SIGKILL);
    };
    quarnell::setIoSeam(seam);

    quarnell::testing::KillDay day;
    day.base = argv[1];
    const auto steps = quarnell::testing::killSteps();
    try {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            say("step " + std::to_string(i));
            steps[i].run(day);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    say("steps " + std::to_string(count));
    return 0;
}
