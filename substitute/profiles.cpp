#include "substitute/profiles.h"

#include <algorithm>
#include <vector>

#include "platform/codec.h"

namespace substitute {
namespace {

bool SameName(std::string_view a, std::string_view b) { return platform::EqualsIgnoreCase(a, b); }

}  // namespace

Profiles::Profiles(ClientCore& core, Menus& menus) : core_(core) {
  menus.OnEntry("&Get a Member's Profile", [this] {
    core_.After(core_.script().profile_window_delay, [this] { OpenRequest(); });
  });
}

// Windows of this area are logged when they open and when they close.
LResult Profiles::HandleClosing(Hwnd window, const Message& message, std::string_view caption) {
  if (message.id == platform::kWmDestroy) {
    core_.Record(
        {Received::Kind::kWindowClosed, window, std::string(caption), core_.os().Now(), {}});
    return 0;
  }
  return core_.os().DefWindowProc(window, message);
}

void Profiles::OpenRequest() {
  const ClientScript& script = core_.script();
  std::vector<std::string> children{std::string(kStaticClass), std::string(kEditFieldClass),
                                    std::string(kIconClass), std::string(kIconClass)};
  if (script.profile_request_buttons_first) {
    std::rotate(children.begin(), children.begin() + 2, children.end());
  }
  const Hwnd request = core_.OpenWindowInStages(
      kProfileRequestCaption, children, script.profile_request_at_first,
      script.profile_request_rest_delay, [this](Hwnd window) { WireRequest(window); },
      [this](Hwnd window) {
        core_.Record({Received::Kind::kWindowOpened,
                      window,
                      std::string(kProfileRequestCaption),
                      core_.os().Now(),
                      {}});
      });
  core_.SetHandler(request, [this](Hwnd window, const Message& message) {
    return HandleClosing(window, message, kProfileRequestCaption);
  });
}

// The label, and the go and cancel buttons, as far as the window has them.
void Profiles::WireRequest(Hwnd request) {
  const Hwnd label = core_.Child(request, kStaticClass);
  if (label != 0) core_.SetText(label, "Enter the screen name:");
  const Hwnd go = core_.Child(request, kIconClass, 1);
  const Hwnd cancel = core_.Child(request, kIconClass, 2);
  if (go != 0) {
    core_.SetText(go, "OK");
    core_.SetHandler(go, core_.ButtonHandler([this, request] { Ask(request); }));
  }
  if (cancel != 0) {
    core_.SetText(cancel, "Cancel");
    core_.SetHandler(cancel, core_.ButtonHandler([this, request] { core_.Close(request); }));
  }
}

void Profiles::Ask(Hwnd request) {
  platform::Platform& os = core_.os();
  const std::string name = core_.TextOf(core_.Child(request, kEditFieldClass));
  core_.Record({Received::Kind::kProfileRequest, request, "", os.Now(), name});
  core_.After(core_.script().profile_delay, [this, name] {
    platform::Platform& os = core_.os();
    const std::string* profile = nullptr;
    for (const auto& [who, text] : core_.script().profiles) {
      if (SameName(who, name)) profile = &text;
    }
    if (profile == nullptr) {
      const Hwnd box = core_.ShowMessageBox(name + " does not have a member profile.");
      core_.Record(
          {Received::Kind::kWindowOpened, box, std::string(kMessageBoxCaption), os.Now(), name});
      return;
    }
    const Hwnd shown = Show(name, *profile);
    core_.Record(
        {Received::Kind::kWindowOpened, shown, std::string(kProfileCaption), os.Now(), name});
  });
}

Hwnd Profiles::Show(const std::string& name, const std::string& text) {
  const Hwnd shown = core_.OpenWindow(
      kProfileCaption,
      {std::string(kStaticClass), std::string(kViewClass), std::string(kIconClass)});
  core_.SetHandler(shown, [this](Hwnd window, const Message& message) {
    return HandleClosing(window, message, kProfileCaption);
  });
  core_.SetText(core_.Child(shown, kStaticClass), name);
  core_.SetText(core_.Child(shown, kViewClass), text);
  core_.SetText(core_.Child(shown, kIconClass), "Close");
  return shown;
}

}  // namespace substitute
