#include "substitute/member_windows.h"

#include "platform/codec.h"

namespace substitute {
namespace {

std::string Key(const std::string& member) {
  std::string key;
  for (char32_t c : platform::Utf8ToCodePoints(member)) {
    const std::uint8_t byte = platform::CodePointToCp1252(c);
    platform::AppendUtf8(
        key, byte == 0 ? c : platform::Cp1252ToCodePoint(platform::Cp1252ToLower(byte)));
  }
  return key;
}

}  // namespace

MemberWindows::MemberWindows(ClientCore& core) : core_(core) {}

int& MemberWindows::StateOf(const std::string& member) {
  auto [it, fresh] = states_.try_emplace(Key(member), 0);
  if (fresh) it->second = core_.script().checkbox_starts;
  return it->second;
}

int MemberWindows::Checked(const std::string& member) const {
  auto it = states_.find(Key(member));
  if (it != states_.end()) return it->second;
  return core_.script().checkbox_starts;
}

Hwnd MemberWindows::Open(const std::string& member) {
  const Hwnd window = core_.OpenWindow(
      member, {std::string(kCheckboxClass), std::string(kStaticClass), std::string(kGlyphClass),
               std::string(kIconClass), std::string(kIconClass)});
  const Hwnd box = core_.Child(window, kCheckboxClass);
  core_.SetText(box, "Ignore Member");
  core_.SetText(core_.Child(window, kStaticClass), member);
  core_.SetText(core_.Child(window, kIconClass, 1), "Send Message");
  core_.SetText(core_.Child(window, kIconClass, 2), "Get Profile");
  open_[window] = member;
  StateOf(member);

  // A click (mouse down, then up on the box) flips it, in the client's own
  // time when it is slow; a window closed meanwhile takes the press with it.
  const Handler click = core_.ButtonHandler([this, window, member] {
    core_.After(core_.script().checkbox_delay, [this, window, member] {
      if (open_.count(window) == 0) return;
      // Clear becomes ticked; ticked and half-ticked become clear.
      int& state = StateOf(member);
      state = state == 0 ? 1 : 0;
      core_.Record({Received::Kind::kCheckbox, window, state ? "ticked" : "clear", core_.os().Now(),
                    member});
    });
  });
  core_.SetHandler(box, [this, click, member](Hwnd w, const Message& m) -> LResult {
    if (m.id == platform::kBmGetCheck) return StateOf(member);
    if (m.id == platform::kBmSetCheck) {
      StateOf(member) = m.w != 0 ? 1 : 0;
      return 0;
    }
    return click(w, m);
  });
  core_.SetHandler(window, [this](Hwnd w, const Message& m) -> LResult {
    if (m.id == platform::kWmDestroy) open_.erase(w);
    return core_.os().DefWindowProc(w, m);
  });
  core_.Record({Received::Kind::kMemberWindow, window, member, core_.os().Now(), member});
  return window;
}

std::vector<Hwnd> MemberWindows::Windows() const {
  std::vector<Hwnd> out;
  platform::Platform& os = const_cast<ClientCore&>(core_).os();
  for (Hwnd w = 0; (w = os.FindWindowEx(core_.mdi(), w, kChildClass)) != 0;) {
    if (open_.count(w) != 0) out.push_back(w);
  }
  return out;
}

}  // namespace substitute
