// aol-substitute's command line as a Windows user meets it: --help, -h and
// /? list every option, a line each; a bad option is told on standard
// error. Started from cmd, it writes to cmd's console; started from
// Explorer, with no console at all, it shows the help in a window that fits
// the screen, and a bad option in a message box.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/platform.h"
#include "substitute/scenario.h"

namespace substitute {

// The caption of the boxes it shows.
inline constexpr std::string_view kProgramName = "aol-substitute";
// The class of the window that shows the help when there is no console.
inline constexpr std::string_view kHelpWindowClass = "AolSubstituteHelp";
// The status it ends with after a bad option.
inline constexpr int kBadOption = 2;

// How to start it, and where the options are told.
std::string Usage();
// The usage, then every option of kOptions, a line each.
std::string HelpText();

// Reads the command line into `scenario` before the client starts. Gives
// nothing when the client is to start, or the status to end with: 0 after
// the help (on standard output, or in a window when there is none), a
// non-zero one after a bad option, told on standard error, or in a message
// box when there is none. Either window stays until it is closed. Lines
// end in CR LF, as Windows programs read them.
std::optional<int> ReadCommandLine(
    platform::Platform& os, platform::Console& console, const std::vector<std::string>& arguments,
    Scenario& scenario, const std::function<bool(const std::string&, std::string&)>& read_file);

}  // namespace substitute
