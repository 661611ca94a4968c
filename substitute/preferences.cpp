#include "substitute/preferences.h"

#include <iterator>
#include <vector>

namespace substitute {
namespace {

constexpr const char* kPreferenceLabels[] = {"General", "Mail", "Font", "Marketing"};
constexpr const char* kPreferenceButtons[] = {"General", "Toolbar",   "Mail",
                                              "Font",    "Marketing", "Close"};
constexpr int kMailButton = 3;
constexpr const char* kMailBoxes[] = {
    "Confirm mail after it has been sent",
    "Close mail after it has been sent",
    "Retain all mail I send in my Personal Filing Cabinet",
    "Retain all mail I read in my Personal Filing Cabinet",
    "Use white mail headers",
    "Show addresses as hyperlinks",
    "Perform a spell check before sending mail",
};

LResult Closing(ClientCore& core, Hwnd window, const Message& message, std::string_view caption) {
  if (message.id == platform::kWmDestroy) {
    core.Record({Received::Kind::kWindowClosed, window, std::string(caption), core.os().Now(), {}});
    return 0;
  }
  return core.os().DefWindowProc(window, message);
}

}  // namespace

Preferences::Preferences(ClientCore& core, Menus& menus) : core_(core) {
  menus.OnEntry("&Preferences",
                [this] { core_.After(core_.script().preferences_delay, [this] { Open(); }); });
}

void Preferences::Open() {
  std::vector<std::string> classes;
  const ClientScript& script = core_.script();
  const std::vector<std::string> labels(std::size(kPreferenceLabels), std::string(kStaticClass));
  const std::vector<std::string> buttons(std::size(kPreferenceButtons), std::string(kIconClass));
  const auto& before = script.preferences_labels_last ? buttons : labels;
  const auto& after = script.preferences_labels_last ? labels : buttons;
  classes.insert(classes.end(), before.begin(), before.end());
  classes.insert(classes.end(), after.begin(), after.end());
  const Hwnd prefs = core_.OpenWindowInStages(
      kPreferencesCaption, classes, script.preferences_at_first, script.preferences_rest_delay,
      [this](Hwnd window) { Wire(window); },
      [this](Hwnd window) {
        core_.Record({Received::Kind::kWindowOpened,
                      window,
                      std::string(kPreferencesCaption),
                      core_.os().Now(),
                      {}});
      });
  core_.SetHandler(prefs, [this](Hwnd window, const Message& message) {
    return Closing(core_, window, message, kPreferencesCaption);
  });
}

// The labels' captions and the buttons' texts and actions, for the children
// the window has so far.
void Preferences::Wire(Hwnd prefs) {
  for (std::size_t k = 0; k < std::size(kPreferenceLabels); ++k) {
    const Hwnd label = core_.Child(prefs, kStaticClass, static_cast<int>(k) + 1);
    if (label != 0) core_.SetText(label, kPreferenceLabels[k]);
  }
  for (std::size_t k = 0; k < std::size(kPreferenceButtons); ++k) {
    const int n = static_cast<int>(k) + 1;
    const Hwnd button = core_.Child(prefs, kIconClass, n);
    if (button == 0) continue;
    core_.SetText(button, kPreferenceButtons[k]);
    if (n == kMailButton) {
      core_.SetHandler(button, core_.ButtonHandler([this] {
        // One dialog at a time: a press while it is up or on its way does nothing.
        if (mail_dialog_coming_ || core_.os().IsWindow(mail_dialog_)) return;
        if (!core_.script().open_mail_preferences) return;
        mail_dialog_coming_ = true;
        core_.After(core_.script().mail_preferences_delay, [this] { OpenMailPreferences(); });
      }));
    }
    if (k + 1 == std::size(kPreferenceButtons)) {
      core_.SetHandler(button, core_.ButtonHandler([this, prefs] { core_.Close(prefs); }));
    }
  }
}

void Preferences::OpenMailPreferences() {
  platform::Platform& os = core_.os();
  mail_dialog_coming_ = false;
  platform::WindowSpec spec{std::string(kModalClass), std::string(kMailPreferencesCaption), 0,
                            {200, 150, 620, 450}};
  spec.title_bar = true;
  const Hwnd dialog = os.CreateWindow(spec);
  mail_dialog_ = dialog;
  core_.SetHandler(dialog, [this](Hwnd window, const Message& message) {
    return Closing(core_, window, message, kMailPreferencesCaption);
  });
  std::vector<std::string> classes(std::size(kMailBoxes), std::string(kCheckboxClass));
  classes.emplace_back("_AOL_icon");
  classes.emplace_back("_AOL_icon");
  const std::vector<Hwnd> children = core_.AddChildren(dialog, classes);
  const std::string& initial = core_.script().mail_checkboxes;
  for (std::size_t k = 0; k < std::size(kMailBoxes); ++k) {
    const Hwnd box = children[k];
    checked_[box] = k < initial.size() && initial[k] == '1';
    core_.SetText(box, kMailBoxes[k]);
    core_.SetHandler(box, [this](Hwnd window, const Message& message) {
      return HandleCheckbox(window, message);
    });
  }
  const Hwnd save = children[std::size(kMailBoxes)];
  const Hwnd cancel = children[std::size(kMailBoxes) + 1];
  core_.SetText(save, "OK");
  core_.SetText(cancel, "Cancel");
  core_.SetHandler(save, core_.ButtonHandler([this, dialog] { Save(dialog); }));
  core_.SetHandler(cancel, core_.ButtonHandler([this, dialog] { core_.Close(dialog); }));
  core_.Record({Received::Kind::kWindowOpened, dialog, std::string(kMailPreferencesCaption),
                os.Now(), {}});
}

// The client's checkbox: BM_SETCHECK with any non-zero wParam sets it, a
// click flips it.
LResult Preferences::HandleCheckbox(Hwnd box, const Message& message) {
  switch (message.id) {
    case platform::kBmSetCheck:
      checked_[box] = message.w != 0;
      return 0;
    case platform::kBmGetCheck:
      return checked_[box] ? 1 : 0;
    case platform::kWmLButtonUp:
      checked_[box] = !checked_[box];
      return 0;
    case platform::kWmDestroy:
      checked_.erase(box);
      return 0;
    default:
      return core_.os().DefWindowProc(box, message);
  }
}

void Preferences::Save(Hwnd dialog) {
  std::string states;
  for (Hwnd box = 0; (box = core_.os().FindWindowEx(dialog, box, kCheckboxClass)) != 0;) {
    states += checked_[box] ? '1' : '0';
  }
  saved_ = states;
  core_.Record({Received::Kind::kMailPreferencesSaved, dialog, states, core_.os().Now(), {}});
  core_.Close(dialog);
}

}  // namespace substitute
