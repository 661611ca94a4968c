#include "tests/conformance/question_box_scenarios.h"

#include <memory>
#include <string>

#include "platform/messages.h"

namespace conformance {
namespace {

using namespace platform;

constexpr std::string_view kOwnerClass = "BrixConfAsker";

std::string Quote(std::string_view text) {
  std::string out = "\"";
  out.append(text);
  out.push_back('"');
  return out;
}

}  // namespace

std::vector<ConformanceResult> RunQuestionBoxScenarios(Platform& p) {
  std::vector<ConformanceResult> results;
  const auto check = [&](const std::string& what, std::string got, std::string expected) {
    results.push_back({"question box: " + what, std::move(got), std::move(expected)});
  };
  p.RegisterClass(kOwnerClass,
                  [&p](Hwnd h, const Message& m) -> LResult { return p.DefWindowProc(h, m); });
  WindowSpec spec{std::string(kOwnerClass), "Conf Asker", 0, {40, 40, 340, 240}};
  spec.title_bar = true;
  const Hwnd owner = p.CreateWindow(spec);
  check("the owner comes up", owner != 0 ? "yes" : "no", "yes");

  struct Case {
    const char* how;
    const char* button;
    bool by_space;
    const char* answer;
  };
  const Case cases[] = {{"space on No", "&No", true, "no"}, {"click on Yes", "&Yes", false, "yes"}};
  for (const Case& c : cases) {
    const std::string how = c.how;
    const std::string caption = "Conf Question " + how;
    // Shared with the answer, which may come after this case has given up.
    struct Heard {
      std::string answer = "nothing";
      int times = 0;
    };
    const auto heard = std::make_shared<Heard>();
    const Hwnd box = p.ShowQuestionBox(owner, "Conf question ·•", caption, [heard](bool yes) {
      heard->answer = yes ? "yes" : "no";
      ++heard->times;
    });
    check(how + ": the box comes up", box != 0 ? "yes" : "no", "yes");
    if (box == 0) continue;
    check(how + ": its class and caption",
          Quote(p.GetClassName(box)) + " " + Quote(p.GetWindowText(box, 100)),
          Quote("#32770") + " " + Quote(caption));
    check(how + ": found by class and caption",
          p.FindWindow("#32770", std::string_view(caption)) == box ? "the box" : "another",
          "the box");
    // The children in order, each as its class and text.
    const Hwnd icon = p.FindWindowEx(box, 0, kStaticClass);
    const Hwnd yes = p.FindWindowEx(box, 0, kButtonClass);
    const Hwnd no = p.FindWindowEx(box, yes, kButtonClass);
    const Hwnd text = p.FindWindowEx(box, icon, kStaticClass);
    const auto describe = [&](Hwnd w) {
      return w == 0 ? std::string("0") : p.GetClassName(w) + " " + Quote(p.GetWindowText(w, 100));
    };
    check(how + ": the icon, Yes, No and the text",
          describe(icon) + ", " + describe(yes) + ", " + describe(no) + ", " + describe(text) +
              ", " + describe(p.FindWindowEx(box, no, kButtonClass)) + ", " +
              describe(p.FindWindowEx(box, text, kStaticClass)),
          "Static \"\", Button \"&Yes\", Button \"&No\", Static \"Conf question ·•\", 0, 0");
    check(how + ": No is found by its caption",
          p.FindWindowEx(box, 0, kButtonClass, std::string_view("&No")) == no ? "No" : "another",
          "No");
    const Hwnd pressed = p.FindWindowEx(box, 0, kButtonClass, std::string_view(c.button));
    if (c.by_space) {
      p.SendMessage(pressed, kWmKeyDown, kVkSpace, 0);
      p.SendMessage(pressed, kWmKeyUp, kVkSpace, 0);
    } else {
      p.SendMessage(pressed, kWmLButtonDown, 0, 0);
      p.SendMessage(pressed, kWmLButtonUp, 0, 0);
    }
    // The box belongs to another thread on Windows, and the answer comes back
    // through the owner's messages: give both time.
    const double deadline = p.Now() + 5;
    while ((p.IsWindow(box) || heard->times == 0) && p.Now() < deadline)
      p.WaitUntil(p.Now() + 0.05);
    check(how + ": the press closes it", p.IsWindow(box) ? "exists" : "gone", "gone");
    check(how + ": the owner hears the answer once",
          heard->answer + " " + std::to_string(heard->times), std::string(c.answer) + " 1");
  }
  check("the owner outlives its boxes", p.IsWindow(owner) ? "exists" : "gone", "exists");
  if (owner != 0) p.DestroyWindow(owner);
  p.Yield();
  return results;
}

}  // namespace conformance
