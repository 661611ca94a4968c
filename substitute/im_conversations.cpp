#include "substitute/im_conversations.h"

#include "platform/codec.h"

namespace substitute {
namespace {

constexpr std::string_view kCaption = "Instant Message From: ";
constexpr int kSendButton = 9;

}  // namespace

ImConversations::ImConversations(ClientCore& core) : core_(core) {}

Hwnd ImConversations::Open(const std::string& with) {
  std::vector<std::string> classes{std::string(kRichTextClass), std::string(kRichTextClass)};
  classes.insert(classes.end(), static_cast<std::size_t>(core_.script().conversation_buttons),
                 std::string(kIconClass));
  classes.emplace_back(kStaticClass);
  const Hwnd window =
      core_.OpenWindow(core_.script().im_caption_lead + std::string(kCaption) + with, classes);
  open_[window] = with;
  core_.SetHandler(window, [this](Hwnd w, const Message& m) -> LResult {
    if (m.id == platform::kWmDestroy) open_.erase(w);
    return core_.os().DefWindowProc(w, m);
  });
  const Hwnd send = core_.Child(window, kIconClass, kSendButton);
  core_.SetText(send, "Send");
  core_.SetHandler(send, core_.ButtonHandler([this, window] { SendReply(window); }));
  core_.Record(
      {Received::Kind::kWindowOpened, window, core_.TextOf(window), core_.os().Now(), with});
  return window;
}

Hwnd ImConversations::Receive(const std::string& from, const std::string& text) {
  Hwnd window = 0;
  for (const auto& [w, with] : open_) {
    if (platform::EqualsIgnoreCase(with, from)) window = w;
  }
  if (window == 0) window = Open(from);
  core_.BringToFront(window);
  AddLine(window, from, text);
  return window;
}

// Each line of the conversation: the sender, a colon, a TAB and a space,
// the text, and the CR that ends the line.
void ImConversations::AddLine(Hwnd window, const std::string& sender, const std::string& text) {
  const Hwnd history = core_.Child(window, kRichTextClass);
  core_.SetText(history, core_.TextOf(history) + sender + ":\t " + text + "\r");
}

void ImConversations::SendReply(Hwnd window) {
  auto it = open_.find(window);
  if (it == open_.end()) return;
  const Hwnd entry = core_.Child(window, kRichTextClass, 2);
  const std::string text = core_.TextOf(entry);
  if (text.empty()) return;  // nothing to send: the client does nothing
  core_.SetText(entry, "");
  AddLine(window, core_.screen_name(), text);
  core_.Record({Received::Kind::kImReply, window, text, core_.os().Now(), it->second});
}

std::vector<std::pair<std::string, std::string>> ImConversations::Replies() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Received& r : core_.Log()) {
    if (r.kind == Received::Kind::kImReply) out.emplace_back(r.to, r.text);
  }
  return out;
}

std::string ImConversations::History(Hwnd window) {
  return core_.TextOf(core_.Child(window, kRichTextClass));
}

}  // namespace substitute
