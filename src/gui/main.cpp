// Program entry: --help and --version are answered without the toolkit (no
// window, no display needed); otherwise the toolkit creates MyApp and runs
// its event loop.
#include "App.h"
#include "CommandLine.h"

#include <cstdio>

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    const CommandLineAnswer answer = AnswerCommandLine(argc, argv);
    if (!answer.start_window) {
        std::fputs(answer.out.c_str(), stdout);
        std::fputs(answer.err.c_str(), stderr);
        return std::fflush(stdout) == 0 ? answer.exit_code : 1;
    }
    return wxEntry(argc, argv);
}
