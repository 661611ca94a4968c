// Says who is signed on to the running client, and in which chat room.
//
//   who-is-on.exe      "BrixUser in Lobby", or why not; exit 1 without a client
#include <cstdio>
#include <string>

#include <brix/brix.h>

int main() {
  platform::Win32Platform windows;
  platform::ScopedPlatform use(windows);
  if (aol::FindFrame() == 0) {
    std::fprintf(stderr, "the client is not running\n");
    return 1;
  }
  const std::string name = aol::toolkit::GetScreenName();
  const platform::Hwnd room = aol::FindChatRoom();
  std::printf("%s in %s\n", name.empty() ? "(nobody)" : name.c_str(),
              room == 0 ? "no chat room" : desktop::GetCaption(room).c_str());
  return 0;
}
