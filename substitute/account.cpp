#include "substitute/account.h"

namespace substitute {

Account::Account(ClientCore& core) : core_(core) {}

Hwnd Account::SignOn(std::optional<std::string> caption) {
  const std::string text = caption.value_or("Welcome, " + core_.screen_name() + "!");
  // The welcome screen: the day's headlines, a picture and the buttons to
  // the client's areas.
  welcome_ = core_.OpenWindow(
      text, {std::string(kStaticClass), std::string(kGlyphClass), std::string(kIconClass),
             std::string(kIconClass), std::string(kIconClass), std::string(kIconClass)});
  core_.SetText(core_.Child(welcome_, kStaticClass), "Top News: quiet day online");
  core_.Record(
      {Received::Kind::kWindowOpened, welcome_, text, core_.os().Now(), core_.screen_name()});
  return welcome_;
}

}  // namespace substitute
