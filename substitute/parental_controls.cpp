#include "substitute/parental_controls.h"

namespace substitute {
namespace {

constexpr const char* kButtons[] = {"Set Parental Controls", "Help", "Close"};

LResult Closing(ClientCore& core, Hwnd window, const Message& message, std::string_view caption) {
  if (message.id == platform::kWmDestroy) {
    core.Record({Received::Kind::kWindowClosed, window, std::string(caption), core.os().Now(), {}});
    return 0;
  }
  return core.os().DefWindowProc(window, message);
}

}  // namespace

ParentalControls::ParentalControls(ClientCore& core) : core_(core) {
  core_.OnLink(std::string(kParentalControlsLink), [this](const std::string&) {
    if (!core_.script().parental_controls) return;
    core_.After(core_.script().parental_window_delay, [this] { Open(); });
  });
}

void ParentalControls::Open() {
  const ClientScript& script = core_.script();
  const Hwnd controls = core_.OpenWindowInStages(
      kParentalControlsCaption,
      {std::string(kStaticClass), std::string(kIconClass), std::string(kIconClass),
       std::string(kIconClass)},
      script.parental_at_first, script.parental_rest_delay, [this](Hwnd window) { Wire(window); },
      [this](Hwnd window) {
        core_.Record({Received::Kind::kWindowOpened,
                      window,
                      std::string(kParentalControlsCaption),
                      core_.os().Now(),
                      {}});
      });
  core_.SetHandler(controls, [this](Hwnd window, const Message& message) {
    return Closing(core_, window, message, kParentalControlsCaption);
  });
}

// The label and the buttons, as far as the window has them.
void ParentalControls::Wire(Hwnd controls) {
  const Hwnd label = core_.Child(controls, kStaticClass);
  if (label != 0) {
    core_.SetText(label, "Parental Controls let you choose what your children see online.");
  }
  for (int n = 1; n <= 3; ++n) {
    const Hwnd button = core_.Child(controls, kIconClass, n);
    if (button != 0) core_.SetText(button, kButtons[n - 1]);
  }
  const Hwnd first = core_.Child(controls, kIconClass, 1);
  if (first != 0) {
    core_.SetHandler(first, core_.ButtonHandler([this] {
      // The dialog is modal: while it is up or on its way, a press does nothing.
      if (!core_.script().parental_dialog || dialog_coming_ || core_.os().IsWindow(dialog_)) return;
      dialog_coming_ = true;
      core_.After(core_.script().parental_dialog_delay, [this] { OpenDialog(); });
    }));
  }
  const Hwnd close = core_.Child(controls, kIconClass, 3);
  if (close != 0) {
    core_.SetHandler(close, core_.ButtonHandler([this, controls] { core_.Close(controls); }));
  }
}

void ParentalControls::OpenDialog() {
  platform::Platform& os = core_.os();
  dialog_coming_ = false;
  platform::WindowSpec spec{std::string(kModalClass), std::string(kParentalControlsCaption), 0,
                            {250, 200, 600, 360}};
  spec.title_bar = true;
  const Hwnd dialog = os.CreateWindow(spec);
  dialog_ = dialog;
  core_.SetHandler(dialog, [this](Hwnd window, const Message& message) {
    return Closing(core_, window, message, "Parental Controls dialog");
  });
  const std::vector<Hwnd> children =
      core_.AddChildren(dialog, {std::string(kStaticClass), std::string(kIconClass)});
  const Hwnd label = children[0];
  const Hwnd ok = children[1];
  core_.SetText(ok, "OK");
  core_.SetHandler(ok, core_.ButtonHandler([this, dialog] { core_.Close(dialog); }));
  core_.Record({Received::Kind::kWindowOpened, dialog, "Parental Controls dialog", os.Now(), {}});
  const std::string answer = core_.script().parental_answer;
  core_.After(core_.script().parental_text_delay, [this, label, answer] {
    if (core_.os().IsWindow(label)) core_.SetText(label, answer);
  });
}

}  // namespace substitute
