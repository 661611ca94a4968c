// brixkit run as a shell runs it: its arguments, what it reads on standard
// input, and what it printed with its exit status.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/brixkit.h"

namespace testing_support {

struct KitRun {
  int status;
  std::string out;
  std::string err;
};

inline KitRun Kit(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  KitRun run{0, "", ""};
  run.status = cli::RunBrixkit(args, in, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace testing_support
