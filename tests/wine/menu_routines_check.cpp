// The menu-bar routines under Wine, in one process: Wine cannot read another
// process's menus (GetMenuItemCount gives -1), so this program hosts the
// substitute client's frame itself and runs RunMenuByPosition and
// RunMenuByCaption against it, checking what the client logged. Prints one
// line per check and then "N passed, M failed".
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "aol/toolkit/menu_commands.h"
#include "platform/win32/win32_platform.h"
#include "substitute/substitute_client.h"

namespace {

int g_passed = 0;
int g_failed = 0;

std::string Show(const std::vector<std::pair<std::string, std::string>>& logged) {
  std::string out = "{";
  for (const auto& [menu, entry] : logged) {
    std::string e;
    for (char c : entry) e += c == '\t' ? std::string("\\t") : std::string(1, c);
    out += " (" + menu + ", " + e + ")";
  }
  return out + " }";
}

}  // namespace

int main() {
  platform::Win32Platform os;
  platform::SetCurrent(&os);
  substitute::SubstituteClient client(os);
  std::vector<std::pair<std::string, std::string>> logged;
  client.OnReceive([&](const substitute::Received& r) {
    if (r.kind == substitute::Received::Kind::kMenuCommand) logged.emplace_back(r.to, r.text);
  });
  const auto check = [&](const std::string& name, const std::function<void()>& run,
                         std::vector<std::pair<std::string, std::string>> expected) {
    logged.clear();
    run();
    os.Yield();
    const bool ok = logged == expected;
    (ok ? g_passed : g_failed)++;
    std::printf("%s %s%s\n", ok ? "PASS" : "FAIL", name.c_str(),
                ok ? "" : ("  (got " + Show(logged) + ", want " + Show(expected) + ")").c_str());
  };
  using aol::toolkit::RunMenuByCaption;
  using aol::toolkit::RunMenuByPosition;
  check("RunMenuByPosition(0, 0) runs the first entry", [] { RunMenuByPosition(0, 0); },
        {{"&File", "&New\tCtrl+N"}});
  check("RunMenuByPosition(1, 3)", [] { RunMenuByPosition(1, 3); }, {{"&Edit", "&Copy\tCtrl+C"}});
  check("RunMenuByPosition on a separator sends its identifier 0", [] { RunMenuByPosition(0, 4); },
        {{"#0", ""}});
  check("RunMenuByPosition on a submenu entry sends -1", [] { RunMenuByPosition(2, 5); },
        {{"#4294967295", ""}});
  check("RunMenuByPosition past the end sends -1", [] { RunMenuByPosition(7, -3); },
        {{"#4294967295", ""}});
  check("RunMenuByCaption ignores letter case", [] { RunMenuByCaption("COPY"); },
        {{"&Edit", "&Copy\tCtrl+C"}});
  check("RunMenuByCaption searches the shortcut text", [] { RunMenuByCaption("ctrl+v"); },
        {{"&Edit", "&Paste\tCtrl+V"}});
  check("RunMenuByCaption takes the first match", [] { RunMenuByCaption("save"); },
        {{"&File", "&Save\tCtrl+S"}});
  check("RunMenuByCaption of an empty text runs the first entry", [] { RunMenuByCaption(""); },
        {{"&File", "&New\tCtrl+N"}});
  check("RunMenuByCaption does not match across the & marker", [] { RunMenuByCaption("cut"); }, {});
  check("RunMenuByCaption: 88 spaces still match an 11-character caption",
        [] { RunMenuByCaption(std::string(88, ' ')); }, {{"&File", "&New\tCtrl+N"}});
  check("RunMenuByCaption: 89 spaces match a separator's buffer",
        [] { RunMenuByCaption(std::string(89, ' ')); }, {{"#0", ""}});
  check("RunMenuByCaption: 100 spaces match a submenu entry's untouched buffer",
        [] { RunMenuByCaption(std::string(100, ' ')); }, {{"#4294967295", ""}});
  check("RunMenuByCaption: 101 spaces match nothing",
        [] { RunMenuByCaption(std::string(101, ' ')); }, {});
  check("RunMenuByCaption of 1,000 characters matches nothing",
        [] { RunMenuByCaption(std::string(1000, 'x')); }, {});
  check("RunMenuByCaption outside the code page matches nothing",
        [] { RunMenuByCaption("Ω → 中"); }, {});
  client.menus().RemoveBar();
  check("without a menu bar RunMenuByCaption sends nothing", [] { RunMenuByCaption(""); }, {});
  check("without a menu bar RunMenuByPosition still sends -1", [] { RunMenuByPosition(0, 0); },
        {{"#4294967295", ""}});
  std::printf("%d passed, %d failed\n", g_passed, g_failed);
  std::fflush(stdout);
  return g_failed == 0 && g_passed > 0 ? 0 : 1;
}
