#include "substitute/message_windows.h"

namespace substitute {
namespace {

// Reply, forward, and the client's other actions on a message.
constexpr int kMessageButtons = 8;

}  // namespace

MessageWindows::MessageWindows(ClientCore& core) : core_(core) {}

Hwnd MessageWindows::Open(const std::string& title, const std::string& text) {
  std::vector<std::string> classes{std::string(kRichTextClass)};
  classes.insert(classes.end(), kMessageButtons, std::string(kIconClass));
  classes.emplace_back(kStaticClass);
  const Hwnd window = core_.OpenWindow(title, classes);
  core_.SetText(core_.Child(window, kRichTextClass), text);
  core_.SetText(core_.Child(window, kStaticClass), title);
  core_.Record({Received::Kind::kWindowOpened, window, title, core_.os().Now(), {}});
  return window;
}

}  // namespace substitute
