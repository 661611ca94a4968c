#include "substitute/profiles.h"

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
    core_.Record({Received::Kind::kWindowClosed, window, std::string(caption), core_.os().Now(), {}});
    return 0;
  }
  return core_.os().DefWindowProc(window, message);
}

void Profiles::OpenRequest() {
  platform::Platform& os = core_.os();
  const Hwnd request =
      core_.OpenWindow(kProfileRequestCaption, {std::string(kStaticClass), std::string(kEditFieldClass),
                                                std::string(kIconClass), std::string(kIconClass)});
  core_.SetHandler(request, [this](Hwnd window, const Message& message) {
    return HandleClosing(window, message, kProfileRequestCaption);
  });
  core_.SetText(core_.Child(request, kStaticClass), "Enter the screen name:");
  const Hwnd go = core_.Child(request, kIconClass, 1);
  const Hwnd cancel = core_.Child(request, kIconClass, 2);
  core_.SetText(go, "OK");
  core_.SetText(cancel, "Cancel");
  core_.SetHandler(go, core_.ButtonHandler([this, request] { Ask(request); }));
  core_.SetHandler(cancel, core_.ButtonHandler([this, request] { core_.Close(request); }));
  core_.Record({Received::Kind::kWindowOpened, request, std::string(kProfileRequestCaption),
                os.Now(), {}});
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
      core_.Record({Received::Kind::kWindowOpened, box, std::string(kMessageBoxCaption), os.Now(),
                    name});
      return;
    }
    const Hwnd shown = core_.OpenWindow(
        kProfileCaption, {std::string(kStaticClass), std::string(kViewClass), std::string(kIconClass)});
    core_.SetHandler(shown, [this](Hwnd window, const Message& message) {
      return HandleClosing(window, message, kProfileCaption);
    });
    core_.SetText(core_.Child(shown, kStaticClass), name);
    core_.SetText(core_.Child(shown, kViewClass), *profile);
    core_.SetText(core_.Child(shown, kIconClass), "Close");
    core_.Record({Received::Kind::kWindowOpened, shown, std::string(kProfileCaption), os.Now(), name});
  });
}

}  // namespace substitute
