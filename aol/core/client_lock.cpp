#include "aol/core/client_lock.h"

#include "aol/core/window_path.h"

namespace aol {

// A mutex named after the client's process id: one turn per running
// client, so a user with two clients signed on has two, and a client that
// is restarted starts with a free one. "Local\" puts it in the user's own
// session, which every Windows from XP on knows (on XP without Terminal
// Services there is one session, and the prefix is still accepted). Our
// 32-bit and 64-bit builds share the name, so they share the turn too.
std::string ClientTurnName(platform::Pid client) {
  return "Local\\BrixIdler.ClientTurn." + std::to_string(client);
}

ClientTurn::ClientTurn(double bound) {
  platform::Platform& os = platform::Current();
  const Hwnd frame = FindFrame();
  if (frame == 0) return;
  pin_.emplace(frame);
  platform::Pid client = 0;
  os.GetWindowThreadProcessId(frame, &client);
  if (client == 0) return;
  lock_.emplace(ClientTurnName(client), bound);
}

}  // namespace aol
