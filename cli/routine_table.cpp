#include "cli/routine.h"

namespace cli {

const std::vector<Routine>& AllRoutines() {
  static const std::vector<Routine> all = [] {
    std::vector<Routine> routines;
    for (auto part :
         {CoreRoutines, ChatRoutines, MenuRoutines, MailRoutines, TextRoutines, WindowRoutines}) {
      for (Routine& routine : part()) routines.push_back(std::move(routine));
    }
    return routines;
  }();
  return all;
}

}  // namespace cli
