// What brixkit tells about its routines, all from the one table: the
// --list, a routine's help, the general --help, and docs/routines.md.
#pragma once

#include <string>
#include <string_view>

#include "aol/core/wait_limits.h"
#include "cli/routine.h"

namespace cli {

// "String", "Long", ... as help names an argument's kind.
std::string_view KindName(Kind kind);
// "index:Long name:String", the arguments a user types.
std::string Signature(const Routine& routine);
std::size_t TypedCount(const Routine& routine);
// Whether the routine fills a list or combo box that brixkit prints.
bool FillsList(const Routine& routine);
// Whether the routine acts on the client (the text routines and the window
// utilities need none): with no client running brixkit does not run it.
bool NeedsClient(const Routine& routine);

// A routine's help, with the bounds of `limits`.
std::string HelpOf(const Routine& routine, const aol::WaitLimits& limits);
// Every routine by area, a line on each.
std::string ListText();
// brixkit --help.
std::string HelpText();
// Every routine as one JSON array, for programs: each routine's name, area,
// summary, details, typed arguments, result, whether it fills a list, and
// whether it needs the client.
std::string RoutinesJson();
// docs/routines.md, with the bounds of `limits`.
std::string RoutinesMarkdown(const aol::WaitLimits& limits);

}  // namespace cli
