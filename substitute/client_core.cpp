#include "substitute/client_core.h"

#include <algorithm>

#include "platform/codec.h"

namespace substitute {

using platform::Rect;

namespace {

constexpr std::uint32_t kCarriageReturn = 13;
constexpr int kToolbarButtons = 10;

// Every class the client's windows are made of.
constexpr std::string_view kClientClasses[] = {
    kFrameClass,       kMdiClass,       kChildClass,        kRichTextClass,     kListClass,
    kIconClass,        kStaticClass,    kToolbarOuterClass, kToolbarInnerClass, kComboClass,
    kKeywordEditClass, kEditFieldClass, kCheckboxClass,     kGlyphClass,        kViewClass,
    kFontComboClass,   kModalClass,     kTreeClass,         kTabControlClass,   kTabPageClass,
};

// Windows that only hold others draw nothing of their own; the rest show
// their text on a real desktop, for whoever watches the client.
bool ShowsText(std::string_view cls) {
  for (std::string_view container :
       {kFrameClass, kMdiClass, kChildClass, kToolbarOuterClass, kToolbarInnerClass, kComboClass,
        kModalClass, kTabControlClass, kTabPageClass}) {
    if (platform::EqualsIgnoreCase(cls, container)) return false;
  }
  return true;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         platform::EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

ClientCore::ClientCore(platform::Platform& os, std::string screen_name)
    : os_(os), screen_name_(std::move(screen_name)) {
  RegisterClasses();
  platform::WindowSpec frame{std::string(kFrameClass), "America Online", 0, {40, 40, 840, 640}};
  frame.title_bar = true;
  frame_ = os_.CreateWindow(frame);
  SetHandler(frame_,
             [this](Hwnd window, const Message& message) { return HandleFrame(window, message); });
  const Hwnd outer = Create(kToolbarOuterClass, "", frame_, {0, 0, 800, 40});
  toolbar_ = Create(kToolbarInnerClass, "", outer, {0, 0, 800, 40});
  for (int n = 1; n <= kToolbarButtons; ++n) {
    Create(kIconClass, "", toolbar_, {(n - 1) * 36, 2, (n - 1) * 36 + 34, 36},
           ButtonHandler([this, n] {
             auto it = toolbar_buttons_.find(n);
             if (it != toolbar_buttons_.end()) it->second();
           }));
  }
  const Hwnd combo = Create(kComboClass, "", toolbar_, {380, 8, 700, 32});
  // Logged as the box held it, trailing space and all.
  keyword_box_ = Create(kKeywordEditClass, "", combo, {2, 2, 300, 22});
  SetHandler(keyword_box_, TypingBoxHandler([this](const std::string& typed) {
               Record({Received::Kind::kKeyword, keyword_box_, typed, os_.Now(), {}});
               GoTo(typed);
             }));
  mdi_ = Create(kMdiClass, "", frame_, {0, 40, 800, 580});
}

ClientCore::~ClientCore() { CloseAll(); }

void ClientCore::CloseAll() {
  if (os_.IsWindow(frame_)) os_.DestroyWindow(frame_);
}

void ClientCore::RegisterClasses() {
  const auto proc = [this](Hwnd window, const Message& message) {
    return Dispatch(window, message);
  };
  for (std::string_view cls : kClientClasses) os_.RegisterClass(cls, proc);
}

LResult ClientCore::Dispatch(Hwnd window, const Message& message) {
  auto it = handlers_.find(window);
  if (message.id == platform::kWmDestroy) {
    if (it != handlers_.end()) {
      const Handler handler = it->second;  // lets the area forget the window
      handler(window, message);
    }
    handlers_.erase(window);
    layouts_.erase(window);
    if (window == frame_ && quit_on_close_) os_.PostQuitMessage(0);
    return 0;
  }
  if (it == handlers_.end()) return os_.DefWindowProc(window, message);
  const Handler handler = it->second;  // the handler may replace itself
  return handler(window, message);
}

Hwnd ClientCore::Create(std::string_view cls, std::string_view text, Hwnd parent, Rect bounds,
                        Handler handler) {
  platform::WindowSpec spec{std::string(cls), std::string(text), parent, bounds};
  spec.shows_text = ShowsText(cls);
  const Hwnd window = os_.CreateWindow(spec);
  if (window != 0 && handler) handlers_[window] = std::move(handler);
  return window;
}

void ClientCore::SetHandler(Hwnd window, Handler handler) {
  if (window != 0) handlers_[window] = std::move(handler);
}

Hwnd ClientCore::OpenWindow(std::string_view caption,
                            const std::vector<std::string>& child_classes) {
  const int offset = (next_child_offset_++ % 8) * 20;
  // A title bar, as the client's windows have: a user watching the client
  // sees each window and its caption (its height is added to the layout's).
  platform::WindowSpec spec{std::string(kChildClass),
                            std::string(caption),
                            mdi_,
                            {offset, offset, offset + 504, offset + 356}};
  spec.title_bar = true;
  const Hwnd child = os_.CreateWindow(spec);
  AddChildren(child, child_classes);
  BringToFront(child);
  // A user who keeps an older window in front brings it back over the new one.
  if (!script_.keep_in_front.empty()) {
    if (!os_.IsWindow(kept_in_front_)) kept_in_front_ = 0;
    if (kept_in_front_ == 0 && platform::EqualsIgnoreCase(caption, script_.keep_in_front)) {
      kept_in_front_ = child;
    } else if (kept_in_front_ != 0) {
      BringToFront(kept_in_front_);
    }
  }
  return child;
}

Hwnd ClientCore::OpenWindowInStages(std::string_view caption,
                                    const std::vector<std::string>& child_classes, int at_first,
                                    double rest_delay, std::function<void(Hwnd)> wire,
                                    std::function<void(Hwnd)> complete) {
  const std::size_t all = child_classes.size();
  const std::size_t first = at_first < 0 ? all : std::min(all, static_cast<std::size_t>(at_first));
  const std::vector<std::string> now(child_classes.begin(),
                                     child_classes.begin() + static_cast<std::ptrdiff_t>(first));
  const std::vector<std::string> rest(child_classes.begin() + static_cast<std::ptrdiff_t>(first),
                                      child_classes.end());
  const Hwnd window = OpenWindow(caption, now);
  wire(window);
  if (rest.empty()) {
    complete(window);
    return window;
  }
  After(rest_delay, [this, window, rest, wire, complete] {
    if (!os_.IsWindow(window)) return;
    AddChildren(window, rest);
    wire(window);
    complete(window);
  });
  return window;
}

// A plain layout that shows what each child is: fields and text boxes down
// the left, a list on the right, buttons in a row, labels at the bottom.
std::vector<Hwnd> ClientCore::AddChildren(Hwnd window,
                                          const std::vector<std::string>& child_classes) {
  Layout& at_now = layouts_[window];
  std::vector<Hwnd> made;
  for (const std::string& cls : child_classes) {
    Rect at{4, at_now.y, 370, at_now.y + 22};
    bool flows = true;  // takes the next row down the left
    if (platform::EqualsIgnoreCase(cls, kRichTextClass)) {
      ++at_now.rich_texts;
      at.bottom = at_now.y + (at_now.rich_texts == 1 ? 180 : 40);
    } else if (platform::EqualsIgnoreCase(cls, kListClass)) {
      at = {376, 4, 496, 226};
      flows = false;
    } else if (platform::EqualsIgnoreCase(cls, kIconClass)) {
      if (at_now.icon_row < 0) at_now.icon_row = at_now.y;
      at = {4 + at_now.icons * 48, at_now.icon_row, 4 + at_now.icons * 48 + 46,
            at_now.icon_row + 24};
      ++at_now.icons;
      flows = false;
      if (at_now.icons == 1) at_now.y = at_now.icon_row + 28;
    } else if (platform::EqualsIgnoreCase(cls, kStaticClass)) {
      at = {4, 290 - at_now.statics * 22, 496, 310 - at_now.statics * 22};
      ++at_now.statics;
      flows = false;
    }
    made.push_back(Create(cls, "", window, at));
    if (flows) at_now.y = at.bottom + 4;
  }
  return made;
}

Hwnd ClientCore::Child(Hwnd window, std::string_view cls, int n) {
  Hwnd child = 0;
  for (int k = 0; k < n; ++k) {
    child = os_.FindWindowEx(window, child, cls);
    if (child == 0) return 0;
  }
  return child;
}

int ClientCore::PositionAmong(Hwnd child, std::string_view cls) {
  const Hwnd parent = os_.GetParent(child);
  int position = 0;
  for (Hwnd at = 0; (at = os_.FindWindowEx(parent, at, cls)) != 0;) {
    ++position;
    if (at == child) return position;
  }
  return 0;
}

void ClientCore::BringToFront(Hwnd window) {
  os_.SetWindowPos(window, platform::kHwndTop, 0, 0, 0, 0,
                   platform::kSwpNoMove | platform::kSwpNoSize | platform::kSwpNoActivate);
}

void ClientCore::Close(Hwnd window) { os_.DestroyWindow(window); }

void ClientCore::StopAnswering() {
  // Longer than any run: whoever started the client ends it before it wakes.
  constexpr double kForGood = 24 * 3600.0;
  StopAnsweringFor(kForGood);
}

void ClientCore::StopAnsweringFor(double seconds) { os_.Sleep(seconds); }

std::string ClientCore::TextOf(Hwnd window) {
  return os_.GetWindowText(window, os_.GetWindowTextLength(window) + 1);
}

void ClientCore::SetText(Hwnd window, std::string_view text) {
  os_.SendMessageText(window, platform::kWmSetText, 0, text);
}

Handler ClientCore::ButtonHandler(std::function<void()> on_click) {
  return [this, on_click = std::move(on_click)](Hwnd window, const Message& message) -> LResult {
    if (message.id == platform::kWmLButtonDown) {
      pressed_ = window;
      return 0;
    }
    if (message.id == platform::kWmLButtonUp && pressed_ == window) {
      pressed_ = 0;
      on_click();
      return 0;
    }
    return os_.DefWindowProc(window, message);
  };
}

Handler ClientCore::TypingBoxHandler(std::function<void(const std::string&)> on_enter) {
  return [this, on_enter = std::move(on_enter)](Hwnd window, const Message& message) -> LResult {
    if (message.id != platform::kWmChar) return os_.DefWindowProc(window, message);
    std::string text = TextOf(window);
    if (message.w == kCarriageReturn) {
      SetText(window, "");
      on_enter(text);
      return 0;
    }
    platform::AppendUtf8(text, static_cast<char32_t>(message.w));
    SetText(window, text);
    return 0;
  };
}

Hwnd ClientCore::ShowMessageBox(std::string_view text) {
  return os_.ShowMessageBox(frame_, text, kMessageBoxCaption);
}

void ClientCore::After(double seconds, std::function<void()> action) {
  if (seconds <= 0) {
    action();
    return;
  }
  const std::uint32_t id = next_timer_++;
  pending_[id] = std::move(action);
  os_.SetTimer(frame_, id, static_cast<std::uint32_t>(seconds * 1000 + 0.5));
}

LResult ClientCore::HandleFrame(Hwnd window, const Message& message) {
  if (message.id == platform::kWmCommand && on_command_) {
    on_command_(message.w);
    return 0;
  }
  if (message.id != platform::kWmTimer) return os_.DefWindowProc(window, message);
  const auto id = static_cast<std::uint32_t>(message.w);
  os_.KillTimer(window, id);
  auto it = pending_.find(id);
  if (it == pending_.end()) return 0;
  std::function<void()> action = std::move(it->second);
  pending_.erase(it);
  action();
  return 0;
}

void ClientCore::OnLink(std::string prefix, std::function<void(const std::string&)> go) {
  links_.emplace_back(std::move(prefix), std::move(go));
}

void ClientCore::OnToolbarButton(int n, std::function<void()> on_click) {
  toolbar_buttons_[n] = std::move(on_click);
}

void ClientCore::GoTo(const std::string& typed) {
  // The space typed after a link is no part of it; anything before it is.
  std::string target = typed;
  if (!target.empty() && target.back() == ' ') target.pop_back();
  for (const auto& [prefix, go] : links_) {
    if (StartsWithIgnoringCase(target, prefix)) {
      go(target.substr(prefix.size()));
      return;
    }
  }
}

void ClientCore::Record(Received received) {
  log_.push_back(std::move(received));
  if (listener_) listener_(log_.back());
}

}  // namespace substitute
