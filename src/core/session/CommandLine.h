// The program's command line: --help and --version are answered on standard
// output without opening a window (and without a display); no argument
// opens the window; anything else is refused with a short usage on standard
// error.
#pragma once

#include <string>
#include <vector>

struct CommandLineAnswer {
    bool start_window = true;  // no argument: open the window
    int exit_code = 0;         // when !start_window
    std::string out;           // for standard output
    std::string err;           // for standard error
};

// What the settings files look like from here, for the help text: each
// path of `settings_paths` in order, marked as missing, the one that is
// read (with its portal address, or why it is refused), or passed over.
// `home` is the home folder with its trailing separator (get_home_dir()).
CommandLineAnswer AnswerCommandLine(const std::vector<std::string>& args,
                                    const std::vector<std::string>& settings_paths, const std::string& home);

// The same for this process: its arguments, PortalSettingsSearchPaths()
// and get_home_dir().
CommandLineAnswer AnswerCommandLine(int argc, const char* const* argv);
