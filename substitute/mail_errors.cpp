#include "substitute/mail_errors.h"

#include <algorithm>

#include "platform/codec.h"

namespace substitute {
namespace {

constexpr std::string_view kEveryone = "*";
constexpr std::string_view kHeading = "Your mail was not sent.\rUnknown recipients:";
constexpr std::string_view kNoAddress = "not a valid address";
constexpr std::string_view kNoMember = "not a member";

// Screen names are the same whatever their spacing and letter case.
bool SameScreenName(std::string_view a, std::string_view b) {
  const auto squeezed = [](std::string_view name) {
    std::string out;
    for (char c : name) {
      if (c != ' ') out += c;
    }
    return out;
  };
  return platform::EqualsIgnoreCase(squeezed(a), squeezed(b));
}

}  // namespace

MailErrors::MailErrors(ClientCore& core) : core_(core) {}

std::vector<std::string> MailErrors::Refused(const std::vector<std::string>& recipients) const {
  const std::set<std::string>& unreachable = core_.script().unreachable;
  std::vector<std::string> refused;
  for (const std::string& to : recipients) {
    const bool cannot =
        to == kEveryone || std::any_of(unreachable.begin(), unreachable.end(),
                                       [&](const std::string& n) { return SameScreenName(n, to); });
    if (cannot) refused.push_back(to);
  }
  return refused;
}

Hwnd MailErrors::Open(const std::vector<std::string>& refused) {
  const Hwnd error =
      core_.OpenWindow(kErrorCaption, {std::string(kViewClass), std::string(kIconClass)});
  std::string text(kHeading);
  for (const std::string& name : refused) {
    text += "\r" + name + " - " + std::string(name == kEveryone ? kNoAddress : kNoMember);
  }
  core_.SetText(core_.Child(error, kViewClass), text);
  const Hwnd ok = core_.Child(error, kIconClass);
  core_.SetText(ok, "OK");
  core_.SetHandler(ok, core_.ButtonHandler([this, error] { core_.Close(error); }));
  core_.Record(
      {Received::Kind::kWindowOpened, error, std::string(kErrorCaption), core_.os().Now(), {}});
  return error;
}

}  // namespace substitute
