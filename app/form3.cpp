#include "app/form3.h"

#include "app/away_mode.h"

namespace app {

using platform::Color;
using platform::LResult;
using platform::Message;

namespace {

// A twip is 1/1440 inch: 15 to a pixel on a 96 DPI screen, 12 at 120 DPI.
// The layout is in twips and placed at the screen's own DPI, so that the
// boxes grow with the fonts Windows makes at that DPI.
constexpr int kTwipsPerInch = 1440;

// The client area: 6225 x 1500 twips at 2025, 2325 twips on the screen.
constexpr int kClientLeft = 2025;
constexpr int kClientTop = 2325;
constexpr int kClientWidth = 6225;
constexpr int kClientHeight = 1500;

constexpr Color kBlack{0, 0, 0};
constexpr Color kGrey{128, 128, 128};

}  // namespace

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) {
    os_.SetTimer(window_, id_, interval_ms_);
  } else {
    os_.KillTimer(window_, id_);
  }
}

Form3::Form3(platform::Platform& os)
    : os_(os),
      away_(std::make_unique<AwayMode>(os, *this)),
      timer1_(os, 1, 1000),
      timer2_(os, 2, 60000),
      retry_timer_(os, 3, 5000) {}

Form3::~Form3() {
  if (Alive()) os_.DestroyWindow(form_);
}

bool Form3::Alive() const { return form_ != 0 && os_.IsWindow(form_); }

int Form3::Px(int twips) const { return twips * dpi_ / kTwipsPerInch; }

Hwnd Form3::Control(std::string_view cls, std::string_view text, int x, int y, int width,
                    int height, std::uint32_t id, bool tab_stop) {
  platform::WindowSpec spec{std::string(cls),
                            std::string(text),
                            form_,
                            {Px(x), Px(y), Px(x + width), Px(y + height)},
                            id};
  spec.tab_stop = tab_stop;
  return os_.CreateWindow(spec);
}

void Form3::Open() {
  os_.RegisterClass(kWindowClass, [this](Hwnd window, const Message& message) {
    return Handle(window, message);
  });
  dpi_ = os_.GetScreenDpi();
  platform::WindowSpec spec{std::string(kWindowClass),
                            std::string(kCaption),
                            0,
                            {Px(kClientLeft), Px(kClientTop), Px(kClientLeft + kClientWidth),
                             Px(kClientTop + kClientHeight)}};
  spec.title_bar = true;
  spec.visible = false;  // shown once the load announcement is done
  form_ = os_.CreateWindow(spec);
  os_.SetBackgroundColor(form_, kBlack);
  os_.SetBackgroundPicture(form_, "BACKGROUND");
  os_.SetWindowIcon(form_, "APPICON");

  // Created in tab order: Start, Stop, the reason, the counters, Exit.
  command1_ = Control(platform::kButtonClass, "Start", 0, 1080, 975, 255, kCommand1Id, true);
  command2_ = Control(platform::kButtonClass, "Stop", 5160, 1080, 1095, 255, kCommand2Id, true);
  text1_ = Control(platform::kEditClass, "Were you goin?", 1560, 0, 2655, 495, kText1Id, true);
  // The counters are 900 twips wide, so that 8 digits (the seconds of three
  // years) fit in the default font at any DPI: 8 digits take 840 to 880
  // twips at 96 to 144 DPI.
  label1_ = Control(platform::kStaticClass, "0", 2040, 1080, 900, 255, kLabel1Id, false);
  label2_ = Control(platform::kStaticClass, "0", 4275, 1080, 900, 255, kLabel2Id, false);
  label3_ = Control(platform::kStaticClass, "Seconds", 1080, 1080, 735, 255, kLabel3Id, false);
  // 750 twips: "Minutes" takes 630 at 96 and at 144 DPI in the prefix our
  // checks make, and 680 at 144 DPI with the fonts a bare Wine prefix falls
  // back on; the room to spare is for fonts we have not measured.
  label4_ = Control(platform::kStaticClass, "Minutes", 3240, 1080, 750, 255, kLabel4Id, false);
  command3_ = Control(platform::kButtonClass, "Exit", 5280, 0, 975, 255, kCommand3Id, true);
  // Under the reason, in the free band above the counters: 4665 twips
  // (311 pixels at 96 DPI) hold its longest text, "No client running:
  // nothing is sent", with room to spare; it grows with the DPI as its font does.
  status_ = Control(platform::kStaticClass, "", 1560, 600, 4665, 255, kStatusId, false);
  for (Hwnd label : {label1_, label2_, label3_, label4_, status_}) {
    os_.SetControlColors(label, kGrey, kBlack);
  }
  timer1_.Attach(form_);
  timer2_.Attach(form_);
  retry_timer_.Attach(form_);

  away_->OnLoad();
  if (!Alive()) return;
  os_.ShowWindow(form_, platform::kSwShow);
  os_.SetFocus(command1_);
}

void Form3::Close() {
  if (Alive()) os_.SendMessage(form_, platform::kWmClose, 0, 0);
}

void Form3::Destroy() {
  if (Alive()) os_.DestroyWindow(form_);
}

LResult Form3::Handle(Hwnd window, const Message& message) {
  switch (message.id) {
    case platform::kWmCommand:
      if (platform::HighWord(message.w) != platform::kBnClicked) break;
      switch (platform::LowWord(message.w)) {
        case kCommand1Id:
          away_->OnStart();
          return 0;
        case kCommand2Id:
          away_->OnStop();
          return 0;
        case kCommand3Id:
          away_->OnExit();
          return 0;
        default:
          break;
      }
      break;
    case platform::kWmTimer:
      // A tick queued before its timer was switched off is dropped.
      if (message.w == timer1_.id() && timer1_.enabled()) away_->OnSecondTick();
      if (message.w == timer2_.id() && timer2_.enabled()) away_->OnMinuteTick();
      if (message.w == retry_timer_.id() && retry_timer_.enabled()) away_->OnRetryTick();
      return 0;
    case platform::kWmClose:
      // A second close while the farewells are still going out changes nothing.
      if (unloading_) return 0;
      unloading_ = true;
      away_->OnUnload();  // takes the window away once the IMs are back on
      return 0;
    case platform::kWmDestroy:
      os_.PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return os_.DefWindowProc(window, message);
}

int RunIdler(platform::Platform& os) {
  Form3 form(os);
  form.Open();
  return os.RunMessageLoop();
}

}  // namespace app
