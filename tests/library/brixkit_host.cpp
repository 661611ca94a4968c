// brixkit.dll as a program in another language uses it: loaded with
// LoadLibrary, its functions found by their plain names and called through
// pointers of the header's types. Run under Wine against the substitute
// client by tests/library/run_library_host.sh:
//
//   brixkit_host DLL lines          one call line per routine of the list
//                                   (fails on a routine without one)
//   brixkit_host DLL call IN OUT    each line of IN (UTF-8) through BrixCallW,
//                                   its answer a line of OUT (UTF-8)
//   brixkit_host DLL checks         the buffer contract, bad inputs, threads,
//                                   a call inside a call, 100,000 calls, and
//                                   loading and unloading 1,000 times
#include <windows.h>
// After windows.h, which declares what psapi.h uses.
#include <psapi.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "brix/brixkit.h"

namespace {

// The header's functions, as pointer types a host declares for them.
using CallW = int(BRIXKIT_CALL*)(const wchar_t*, wchar_t*, int);
using CallUtf8 = int(BRIXKIT_CALL*)(const char*, char*, int);
using GiveW = int(BRIXKIT_CALL*)(wchar_t*, int);
using GiveUtf8 = int(BRIXKIT_CALL*)(char*, int);

struct Kit {
  HMODULE module = nullptr;
  CallW call_w = nullptr;
  CallUtf8 call_utf8 = nullptr;
  GiveW last_w = nullptr;
  GiveUtf8 last_utf8 = nullptr;
  GiveW routines_w = nullptr;
  GiveUtf8 routines_utf8 = nullptr;
  GiveW version_w = nullptr;
  GiveUtf8 version_utf8 = nullptr;
};

template <class Pointer>
bool Find(HMODULE module, const char* name, Pointer& pointer) {
  pointer = reinterpret_cast<Pointer>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
  if (pointer == nullptr) std::printf("FAILED: brixkit.dll exports no %s\n", name);
  return pointer != nullptr;
}

std::wstring dll_path;

bool Load(Kit& kit) {
  kit.module = ::LoadLibraryW(dll_path.c_str());
  if (kit.module == nullptr) {
    std::printf("FAILED: LoadLibrary gave error %lu\n", ::GetLastError());
    return false;
  }
  return Find(kit.module, "BrixCallW", kit.call_w) &&
         Find(kit.module, "BrixCallUtf8", kit.call_utf8) &&
         Find(kit.module, "BrixLastAnswerW", kit.last_w) &&
         Find(kit.module, "BrixLastAnswerUtf8", kit.last_utf8) &&
         Find(kit.module, "BrixRoutinesW", kit.routines_w) &&
         Find(kit.module, "BrixRoutinesUtf8", kit.routines_utf8) &&
         Find(kit.module, "BrixVersionW", kit.version_w) &&
         Find(kit.module, "BrixVersionUtf8", kit.version_utf8);
}

std::wstring Wide(std::string_view utf8) {
  std::wstring out(utf8.size(), L'\0');
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                           out.data(), static_cast<int>(out.size()));
  out.resize(static_cast<std::size_t>(length));
  return out;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size,
                        nullptr, nullptr);
  return out;
}

// A whole answer: asks for the length first, then a buffer that fits.
std::wstring CallWhole(const Kit& kit, const std::wstring& line) {
  const int length = kit.call_w(line.c_str(), nullptr, 0);
  std::wstring answer(static_cast<std::size_t>(length) + 1, L'\0');
  kit.last_w(answer.data(), length + 1);
  answer.resize(static_cast<std::size_t>(length));
  return answer;
}

std::wstring Routines(const Kit& kit) {
  const int length = kit.routines_w(nullptr, 0);
  std::wstring list(static_cast<std::size_t>(length) + 1, L'\0');
  kit.routines_w(list.data(), length + 1);
  list.resize(static_cast<std::size_t>(length));
  return list;
}

int passed = 0;
int failed = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  (ok ? passed : failed) += 1;
}

void Expect(const std::string& what, const std::string& got, const std::string& want) {
  Check(got == want, what);
  if (got != want) std::printf("  got:  %s\n  want: %s\n", got.c_str(), want.c_str());
}

// ---- One line per routine -------------------------------------------------

// How the run script compares a row's answer from the DLL with brixkit's:
//   kReads    the routine changes nothing in the client: both run on one
//             client, started once for every such row, so they see the same
//             windows (and the same handles in the answers);
//   kSettles  it changes the client, but a second run finds the state the
//             first one left and answers the same (hiding a hidden window):
//             both run on one fresh client, the DLL first, since the line
//             names a window of that client (%ROOM%, the chat room);
//   kChanges  it changes the client so that a second run would answer
//             otherwise (a mail deleted, a room entered): each runs on a
//             fresh client of its own, and its answer names no window.
// Every row's client comes from the same scenario (run_library_host.sh).
enum class Kind { kReads, kSettles, kChanges };

struct Row {
  const char* routine;
  Kind kind;
  const char* line;
};

// clang-format off
constexpr Row kRows[] = {
    {"FindChatRoom", Kind::kReads, "FindChatRoom"},
    {"ChatSend", Kind::kChanges, "ChatSend 'from the DLL é'"},
    {"EnterRoom2", Kind::kChanges, "--wait 5 EnterRoom2 'Town Square'"},
    {"EnterRoom21", Kind::kChanges, "--wait 5 EnterRoom21 'Town Square'"},
    {"EnterRoom61", Kind::kChanges, "--wait 5 EnterRoom61 'Town Square'"},
    {"CountRoomMembers", Kind::kReads, "CountRoomMembers"},
    {"AddRoomToListBox", Kind::kReads, "AddRoomToListBox true"},
    {"AddRoomToComboBox", Kind::kReads, "AddRoomToComboBox false"},
    {"WaitForChatRoom", Kind::kReads, "--wait 1 WaitForChatRoom lobby"},
    {"FindMemberWindow", Kind::kReads, "FindMemberWindow"},
    {"ClickMemberCheckbox", Kind::kChanges, "--wait 5 ClickMemberCheckbox 1"},
    {"ClickMemberCheckboxByName", Kind::kChanges, "--wait 5 ClickMemberCheckboxByName zed"},
    {"SendChatLines", Kind::kChanges, "SendChatLines $'one\\r\\ntwo'"},
    {"InstantMessage", Kind::kChanges, "--wait 5 InstantMessage Quorv 'hi there'"},
    {"CheckOnline", Kind::kChanges, "--wait 5 CheckOnline Quorv"},
    {"TurnImsOn", Kind::kChanges, "--wait 5 TurnImsOn"},
    {"TurnImsOff", Kind::kChanges, "--wait 5 TurnImsOff"},
    {"TurnImsOnFor", Kind::kChanges, "--wait 5 TurnImsOnFor Zed"},
    {"TurnImsOffFor", Kind::kChanges, "--wait 5 TurnImsOffFor Zed"},
    {"FindImWindow", Kind::kReads, "FindImWindow"},
    {"GetImText", Kind::kReads, "GetImText"},
    {"GetLastImMessage", Kind::kReads, "GetLastImMessage"},
    {"GetImSender", Kind::kReads, "GetImSender"},
    {"SendImReply", Kind::kChanges, "--wait 5 SendImReply 'back soon'"},
    {"Keyword", Kind::kChanges, "--wait 5 Keyword 'Town Square'"},
    {"RunMenuByPosition", Kind::kChanges, "RunMenuByPosition 0 0"},
    {"RunMenuByCaption", Kind::kChanges, "RunMenuByCaption copy"},
    {"PickToolbarMenuItem", Kind::kChanges, "--wait 2 PickToolbarMenuItem 1 Down,Enter"},
    {"PickIcon3Down4", Kind::kChanges, "--wait 2 PickIcon3Down4"},
    {"PickIcon3Down5", Kind::kChanges, "--wait 2 PickIcon3Down5"},
    {"PickIcon3UpRight", Kind::kChanges, "--wait 2 PickIcon3UpRight"},
    {"PickIcon3Down2", Kind::kChanges, "--wait 2 PickIcon3Down2"},
    {"FindMessageWindow", Kind::kReads, "FindMessageWindow"},
    {"SetMailPreferences", Kind::kChanges, "--wait 5 SetMailPreferences"},
    {"CountMail", Kind::kReads, "CountMail"},
    {"GetMailSender", Kind::kReads, "GetMailSender 1"},
    {"GetMailSubject", Kind::kReads, "GetMailSubject 1"},
    {"FindTabbedMailbox", Kind::kReads, "FindTabbedMailbox"},
    {"CountMailTab1", Kind::kReads, "CountMailTab1"},
    {"CountMailTab2", Kind::kReads, "CountMailTab2"},
    {"CountMailTab3", Kind::kReads, "CountMailTab3"},
    {"GetMailSenderTab1", Kind::kReads, "GetMailSenderTab1 1"},
    {"GetMailSubjectTab1", Kind::kReads, "GetMailSubjectTab1 2"},
    {"OpenMail", Kind::kChanges, "--wait 5 OpenMail 1"},
    {"OpenMailTab1", Kind::kChanges, "--wait 5 OpenMailTab1 1"},
    {"OpenMailTab2", Kind::kChanges, "--wait 5 OpenMailTab2 0"},
    {"OpenMailTab3", Kind::kChanges, "--wait 5 OpenMailTab3 0"},
    {"DeleteMail", Kind::kChanges, "--wait 5 DeleteMail 1"},
    {"DeleteMailTab1", Kind::kChanges, "--wait 5 DeleteMailTab1 0"},
    {"ListMailSubjects", Kind::kReads, "ListMailSubjects"},
    {"ListMailSubjectsTab1", Kind::kReads, "ListMailSubjectsTab1"},
    {"ListMailSubjectsTab2", Kind::kReads, "ListMailSubjectsTab2"},
    {"ListMailSubjectsTab3", Kind::kReads, "ListMailSubjectsTab3"},
    {"DeleteDuplicateMail", Kind::kChanges, "--wait 5 DeleteDuplicateMail false"},
    {"DeleteDuplicateMailTab1", Kind::kChanges, "--wait 5 DeleteDuplicateMailTab1 false"},
    {"DeleteMailFromSender", Kind::kChanges, "--wait 5 DeleteMailFromSender zed"},
    {"KeepMailFromSender", Kind::kChanges, "--wait 5 KeepMailFromSender Quorv"},
    {"SendMail", Kind::kChanges, "--wait 5 SendMail 'Quorv, Zed' 'Hi there' 'Body é€'"},
    {"FindSendWindow", Kind::kReads, "FindSendWindow"},
    {"ForwardMail", Kind::kChanges, "--wait 5 ForwardMail Mo 'see below' true"},
    {"CountMailErrors", Kind::kReads, "CountMailErrors"},
    {"GetMailErrorName", Kind::kReads, "GetMailErrorName 1"},
    {"CloseMailWindows", Kind::kChanges, "--wait 5 CloseMailWindows"},
    {"IsScreenNameAlive", Kind::kChanges, "--wait 5 IsScreenNameAlive Nobody"},
    {"GetScreenName", Kind::kReads, "GetScreenName"},
    {"GetMemberProfile", Kind::kChanges, "--wait 5 GetMemberProfile zed"},
    {"CheckParentalControls", Kind::kChanges, "--wait 5 CheckParentalControls"},
    {"ReplaceText", Kind::kReads, "ReplaceText 'a cat, a cat' cat dog"},
    {"SwapText", Kind::kReads, "SwapText 'left right' left right"},
    {"CountLines", Kind::kReads, "CountLines $'a\\r\\nb\\r\\nc'"},
    {"GetLine", Kind::kReads, "GetLine $'a\\r\\nb\\r\\nc' 2"},
    {"ReverseText", Kind::kReads, "ReverseText 'abc é'"},
    {"DoubleCharacters", Kind::kReads, "DoubleCharacters abc"},
    {"GetCharacter", Kind::kReads, "GetCharacter abc 2"},
    {"ExtractBeforeColon", Kind::kReads, "ExtractBeforeColon 'Zed: hi'"},
    {"ExtractAfterTab", Kind::kReads, "ExtractAfterTab $'05/18/99\\tZed'"},
    {"ReplaceBarsWithBrokenBars", Kind::kReads, "ReplaceBarsWithBrokenBars 'a|b'"},
    {"RemoveSpaces", Kind::kReads, "RemoveSpaces 'a b  c'"},
    {"ReplaceSlashesWithBraces", Kind::kReads, "ReplaceSlashesWithBraces '/\\ \\/'"},
    {"ReplaceSlashesWithParentheses", Kind::kReads, "ReplaceSlashesWithParentheses '/\\ \\/'"},
    {"ReplaceSlashesWithBrackets", Kind::kReads, "ReplaceSlashesWithBrackets '/\\ \\/'"},
    {"ReplaceBracketsWithSlashes", Kind::kReads, "ReplaceBracketsWithSlashes '[] {} ()'"},
    {"PadBarsWithSemicolons", Kind::kReads, "PadBarsWithSemicolons 'a|b'"},
    {"PadBarsWithDashes", Kind::kReads, "PadBarsWithDashes 'a|b'"},
    {"PadBarsWithWaves", Kind::kReads, "PadBarsWithWaves 'a|b'"},
    {"CurlBarCorners", Kind::kReads, "CurlBarCorners '|_|'"},
    {"CurveSlashes", Kind::kReads, "CurveSlashes '/\\'"},
    {"CurveOutlines", Kind::kReads, "CurveOutlines '/\\_|'"},
    {"StraightenOutlines", Kind::kReads, "StraightenOutlines '/\\_|'"},
    {"DotOutlines", Kind::kReads, "DotOutlines '/\\_|'"},
    {"ShadeOutlines", Kind::kReads, "ShadeOutlines '/\\_|'"},
    {"DecorateOverlineStars", Kind::kReads, "DecorateOverlineStars 'hi there'"},
    {"DecorateOverlineQuotes", Kind::kReads, "DecorateOverlineQuotes 'hi there'"},
    {"DecorateOverlineDegrees", Kind::kReads, "DecorateOverlineDegrees 'hi there'"},
    {"DecorateOverlineDegreeTicks", Kind::kReads, "DecorateOverlineDegreeTicks 'hi there'"},
    {"DecorateOverlineNotch", Kind::kReads, "DecorateOverlineNotch 'hi there'"},
    {"DecorateOverlineCurlyQuotes", Kind::kReads, "DecorateOverlineCurlyQuotes 'hi there'"},
    {"DecorateOverlineOrdinals", Kind::kReads, "DecorateOverlineOrdinals 'hi there'"},
    {"DecorateOverlineZigzag", Kind::kReads, "DecorateOverlineZigzag 'hi there'"},
    {"DecorateOverlineFigure", Kind::kReads, "DecorateOverlineFigure 'hi there'"},
    {"DecorateUnderlineHook", Kind::kReads, "DecorateUnderlineHook 'hi there'"},
    {"DecorateUnderlineCommas", Kind::kReads, "DecorateUnderlineCommas 'hi there'"},
    {"DecorateUnderlineHats", Kind::kReads, "DecorateUnderlineHats 'hi there'"},
    {"DecorateUnderlineExclaims", Kind::kReads, "DecorateUnderlineExclaims 'hi there'"},
    {"DecorateUnderlineCedillas", Kind::kReads, "DecorateUnderlineCedillas 'hi there'"},
    {"MirrorText", Kind::kReads, "MirrorText 'hi (there)'"},
    {"FlipText", Kind::kReads, "FlipText 'hi there'"},
    {"WidenText", Kind::kReads, "WidenText 'hi there'"},
    {"IndentLines", Kind::kReads, "IndentLines $'a\\r\\nb'"},
    {"UnindentLines", Kind::kReads, "UnindentLines $'  a\\r\\n  b'"},
    {"ShowWin", Kind::kSettles, "ShowWin %ROOM%"},
    {"HideWin", Kind::kSettles, "HideWin %ROOM%"},
    {"CloseWin", Kind::kSettles, "CloseWin %ROOM%"},
    {"SetText", Kind::kSettles, "SetText %ROOM% 'a new caption'"},
    {"ClickWin", Kind::kSettles, "ClickWin %ROOM%"},
    {"PressSpace", Kind::kSettles, "PressSpace %ROOM%"},
    {"GetText", Kind::kReads, "GetText %ROOM%"},
    {"GetCaption", Kind::kReads, "GetCaption %ROOM%"},
    {"GetListText", Kind::kReads, "GetListText %ROOM%"},
};
// clang-format on

// The routines' names, in the list's order: each object of the array
// starts with its "name", followed by "area" (an argument's by "type").
std::vector<std::string> RoutineNames(const std::string& list) {
  std::vector<std::string> names;
  const std::string_view lead = "{\"name\":\"";
  for (std::size_t at = list.find(lead); at != std::string::npos; at = list.find(lead, at + 1)) {
    const std::size_t start = at + lead.size();
    const std::size_t end = list.find('"', start);
    if (end == std::string::npos) break;
    if (list.compare(end, 9, "\",\"area\":") == 0) names.push_back(list.substr(start, end - start));
  }
  return names;
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kReads:
      return "reads";
    case Kind::kSettles:
      return "settles";
    case Kind::kChanges:
      return "changes";
  }
  return "?";
}

int Lines(const Kit& kit) {
  const std::vector<std::string> names = RoutineNames(Utf8(Routines(kit)));
  std::set<std::string> listed(names.begin(), names.end());
  int missing = 0;
  for (const std::string& name : names) {
    const Row* row = nullptr;
    for (const Row& each : kRows) {
      if (name == each.routine) row = &each;
    }
    if (row == nullptr) {
      std::fprintf(stderr, "brixkit_host: no call line for %s: add one to kRows\n", name.c_str());
      ++missing;
      continue;
    }
    std::printf("%s\t%s\t%s\n", row->routine, KindName(row->kind), row->line);
  }
  for (const Row& row : kRows) {
    if (listed.count(row.routine) == 0) {
      std::fprintf(stderr, "brixkit_host: %s has a line but is not in the list\n", row.routine);
      ++missing;
    }
  }
  if (names.size() < 100) {
    std::fprintf(stderr, "brixkit_host: the list names only %lu routines\n",
                 static_cast<unsigned long>(names.size()));
    ++missing;
  }
  return missing == 0 ? 0 : 1;
}

int CallEach(const Kit& kit, const char* in_path, const char* out_path) {
  std::ifstream in(in_path, std::ios::binary);
  std::ofstream out(out_path, std::ios::binary);
  if (!in || !out) {
    std::fprintf(stderr, "brixkit_host: cannot open %s or %s\n", in_path, out_path);
    return 2;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out << Utf8(CallWhole(kit, Wide(line))) << "\n";
  }
  return 0;
}

// ---- The buffer contract --------------------------------------------------

// Units of a buffer never meant to be written.
template <class Char>
constexpr Char kGuard = static_cast<Char>(0x5A);

// Whether `unit` starts a character (a cut before it splits none).
bool Starts(const std::string& text, std::size_t at) {
  return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}
bool Starts(const std::wstring& text, std::size_t at) {
  return at == 0 || at >= text.size() || !(text[at] >= 0xDC00 && text[at] <= 0xDFFF);
}

template <class Char>
std::string Show(const std::basic_string<Char>& text) {
  if constexpr (sizeof(Char) == 1) {
    return text;
  } else {
    return Utf8(std::wstring(text.begin(), text.end()));
  }
}

// `give(buffer, size)` is one of the DLL's functions giving `whole`, the
// text it gave into a buffer big enough. Each size of the table is given a
// buffer with guard units after it; the return value, the prefix, its NUL
// and the guards are checked.
template <class Char, class Give>
void BufferContract(const std::string& what, const std::basic_string<Char>& whole, Give give) {
  const int n = static_cast<int>(whole.size());
  Expect(what + ": NULL buffer of size 0 gives the length", std::to_string(give(nullptr, 0)),
         std::to_string(n));
  const int sizes[] = {1, n - 1, n, n + 1, n + 40};
  for (const int size : sizes) {
    if (size < 1) continue;
    constexpr int kGuards = 16;
    std::basic_string<Char> buffer(static_cast<std::size_t>(size + kGuards), kGuard<Char>);
    const int got = give(buffer.data(), size);
    const std::string at = what + " into " + std::to_string(size) + " units";
    Expect(at + ": the whole length", std::to_string(got), std::to_string(n));
    bool guards_whole = true;
    for (int k = size; k < size + kGuards; ++k) {
      guards_whole = guards_whole && buffer[static_cast<std::size_t>(k)] == kGuard<Char>;
    }
    Check(guards_whole, at + ": nothing written past the buffer");
    const std::size_t nul = buffer.find(Char{0});
    const bool terminated =
        nul != std::basic_string<Char>::npos && nul < static_cast<std::size_t>(size);
    Check(terminated, at + ": NUL-terminated inside the buffer");
    if (!terminated) continue;
    // What fits: everything when it all does, else as much as fits without
    // splitting a character (a UTF-8 character is at most 4 bytes, a
    // UTF-16 one 2 units).
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    const std::size_t want = room >= whole.size() ? whole.size() : room;
    const std::size_t least =
        want >= (sizeof(Char) == 1 ? 3u : 1u) ? want - (sizeof(Char) == 1 ? 3u : 1u) : 0u;
    const bool prefix = whole.compare(0, nul, buffer, 0, nul) == 0;
    Check(prefix && nul <= want && nul >= least && Starts(whole, nul),
          at + ": the longest whole-character prefix that fits");
    if (!(prefix && nul <= want && nul >= least && Starts(whole, nul))) {
      std::printf("  got %lu units: %s\n  of:  %s\n", static_cast<unsigned long>(nul),
                  Show(buffer.substr(0, nul)).c_str(), Show(whole).c_str());
    }
  }
}

void BufferChecks(const Kit& kit) {
  // An answer ending in characters of 2, 3 and 4 UTF-8 bytes (the last a
  // surrogate pair in UTF-16), so that some cuts fall inside one.
  const std::string line8 =
      "ReverseText '\xF0\x9F\x98\x80\xE2\x82\xAC\xC3\xA9"
      "ab'";
  const std::wstring line_w = Wide(line8);
  const std::string answer8 =
      "{\"routine\":\"ReverseText\",\"arguments\":{\"text\":\"\xF0\x9F\x98\x80\xE2\x82\xAC"
      "\xC3\xA9"
      "ab\"},\"result\":\"ba\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"}";
  const std::wstring answer_w = Wide(answer8);
  Expect("the test line's whole answer (UTF-8)", Utf8(CallWhole(kit, line_w)), answer8);

  BufferContract<char>("BrixCallUtf8", answer8,
                       [&](char* b, int size) { return kit.call_utf8(line8.c_str(), b, size); });
  BufferContract<char>("BrixLastAnswerUtf8", answer8,
                       [&](char* b, int size) { return kit.last_utf8(b, size); });
  BufferContract<wchar_t>("BrixCallW", answer_w, [&](wchar_t* b, int size) {
    return kit.call_w(line_w.c_str(), b, size);
  });
  BufferContract<wchar_t>("BrixLastAnswerW", answer_w,
                          [&](wchar_t* b, int size) { return kit.last_w(b, size); });

  const std::wstring list_w = Routines(kit);
  const std::string list8 = Utf8(list_w);
  Check(list8.rfind("[{\"name\":\"", 0) == 0 && list8.back() == ']',
        "BrixRoutinesW is a JSON array");
  BufferContract<wchar_t>("BrixRoutinesW", list_w,
                          [&](wchar_t* b, int size) { return kit.routines_w(b, size); });
  BufferContract<char>("BrixRoutinesUtf8", list8,
                       [&](char* b, int size) { return kit.routines_utf8(b, size); });

  wchar_t version_w[64] = {};
  kit.version_w(version_w, 64);
  const std::string version8 = Utf8(version_w);
  bool dotted = !version8.empty();
  for (const char c : version8) dotted = dotted && ((c >= '0' && c <= '9') || c == '.');
  Check(dotted, "BrixVersionW gives a version of digits and dots: " + version8);
  BufferContract<wchar_t>("BrixVersionW", std::wstring(version_w),
                          [&](wchar_t* b, int size) { return kit.version_w(b, size); });
  BufferContract<char>("BrixVersionUtf8", version8,
                       [&](char* b, int size) { return kit.version_utf8(b, size); });

  // A routine that reaches the client, with too small a buffer, fetched
  // whole afterwards: the run script checks the client got each text once.
  char small[1] = {'x'};
  const std::string sent8 =
      "{\"routine\":\"ChatSend\",\"arguments\":{\"text\":\"sent once, UTF-8\"},"
      "\"result\":null,\"client\":true}";
  Expect("ChatSend into 1 byte gives the whole length",
         std::to_string(kit.call_utf8("ChatSend 'sent once, UTF-8'", small, 1)),
         std::to_string(sent8.size()));
  Check(small[0] == '\0', "ChatSend into 1 byte writes only the NUL");
  std::string fetched(sent8.size() + 1, '\0');
  kit.last_utf8(fetched.data(), static_cast<int>(fetched.size()));
  Expect("BrixLastAnswerUtf8 gives ChatSend's answer whole", fetched.c_str(), sent8);

  const std::string sent_w =
      "{\"routine\":\"ChatSend\",\"arguments\":{\"text\":\"sent once, UTF-16\"},"
      "\"result\":null,\"client\":true}";
  Expect("ChatSend with no buffer gives the whole length",
         std::to_string(kit.call_w(L"ChatSend 'sent once, UTF-16'", nullptr, 0)),
         std::to_string(sent_w.size()));
  std::wstring fetched_w(sent_w.size() + 1, L'\0');
  kit.last_w(fetched_w.data(), static_cast<int>(fetched_w.size()));
  Expect("BrixLastAnswerW gives ChatSend's answer whole", Utf8(fetched_w.c_str()), sent_w);
}

// ---- Bad inputs ----------------------------------------------------------

void BadInputs(const Kit& kit) {
  struct Case {
    const char* what;
    bool wide;
    const char* line8;      // for BrixCallUtf8 (nullptr: NULL)
    const wchar_t* line_w;  // for BrixCallW (nullptr: NULL)
    const char* answer;
  };
  static const wchar_t kLoneHigh[] = {L'R', L'e', L'v', L'e', L'r',   L's', L'e', L'T',
                                      L'e', L'x', L't', L' ', 0xD800, L'a', 0};
  static const wchar_t kLoneLow[] = {L'G', L'e', L't', L'L', L'i', L'n', L'e', L' ', 0xDC00, 0};
  // clang-format off
  const Case cases[] = {
      {"a NULL line (W)", true, nullptr, nullptr, "{\"error\":\"no call given: the line is NULL\"}"},
      {"a NULL line (UTF-8)", false, nullptr, nullptr, "{\"error\":\"no call given: the line is NULL\"}"},
      {"an empty line (W)", true, nullptr, L"", "{\"error\":\"no routine given (BrixRoutines lists them all)\"}"},
      {"an empty line (UTF-8)", false, "", nullptr, "{\"error\":\"no routine given (BrixRoutines lists them all)\"}"},
      {"a line of spaces", false, "   ", nullptr, "{\"error\":\"no routine given (BrixRoutines lists them all)\"}"},
      {"invalid UTF-8", false, "ReverseText \xC3(", nullptr, "{\"error\":\"the call is not UTF-8 text (byte 13)\"}"},
      {"a lone high surrogate", true, nullptr, kLoneHigh, "{\"error\":\"the call is not UTF-16 text (a lone surrogate)\"}"},
      {"a lone low surrogate", true, nullptr, kLoneLow, "{\"error\":\"the call is not UTF-16 text (a lone surrogate)\"}"},
      {"an unknown routine", true, nullptr, L"NoSuchRoutine 1", "{\"error\":\"no routine named \\\"NoSuchRoutine\\\" (brixkit --list shows them all)\"}"},
      {"a malformed argument", false, "GetLine a x", nullptr, "{\"error\":\"lineNumber must be a Long, got \\\"x\\\"; GetLine takes (text:String lineNumber:Long) (a Long is a whole number of 32 bits)\"}"},
      {"an unclosed quote", false, "ReverseText 'abc", nullptr, nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string got;
    if (c.wide) {
      wchar_t answer[512];
      c.line_w == nullptr ? kit.call_w(nullptr, answer, 512) : kit.call_w(c.line_w, answer, 512);
      got = Utf8(answer);
    } else {
      char answer[512];
      kit.call_utf8(c.line8, answer, 512);
      got = answer;
    }
    if (c.answer != nullptr) {
      Expect(std::string(c.what) + " gives its error", got, c.answer);
    } else {
      Check(got.rfind("{\"error\":\"", 0) == 0 && got.size() > 12 &&
                got.substr(got.size() - 2) == "\"}",
            std::string(c.what) + " gives an error: " + got);
    }
    char last[512];
    kit.last_utf8(last, 512);
    Expect(std::string(c.what) + ": the last answer is that error", last, got);
  }
}

// ---- Threads ------------------------------------------------------------

constexpr char kScreenNameAnswer[] =
    "{\"routine\":\"GetScreenName\",\"arguments\":{},\"result\":\"BrixUser\",\"client\":true}";
constexpr char kReverseAnswer[] =
    "{\"routine\":\"ReverseText\",\"arguments\":{\"text\":\"abc\"},\"result\":\"cba\"}";

struct Caller {
  const Kit* kit;
  HANDLE start;
  bool wide;
  int rounds;
  int wrong = 0;
  std::string first_wrong;
};

// Calls and reads back its own last answer, again and again, while the
// other thread does the same with another routine.
DWORD WINAPI CallAgainAndAgain(void* argument) {
  Caller& caller = *static_cast<Caller*>(argument);
  ::WaitForSingleObject(caller.start, INFINITE);
  for (int k = 0; k < caller.rounds; ++k) {
    std::string answer;
    std::string last;
    const char* want = caller.wide ? kReverseAnswer : kScreenNameAnswer;
    if (caller.wide) {
      wchar_t buffer[256];
      caller.kit->call_w(L"ReverseText abc", buffer, 256);
      answer = Utf8(buffer);
      caller.kit->last_w(buffer, 256);
      last = Utf8(buffer);
    } else {
      char buffer[256];
      caller.kit->call_utf8("GetScreenName", buffer, 256);
      answer = buffer;
      caller.kit->last_utf8(buffer, 256);
      last = buffer;
    }
    if (answer != want || last != want) {
      if (caller.wrong++ == 0) caller.first_wrong = answer + " / last: " + last;
    }
  }
  return 0;
}

void TwoThreads(const Kit& kit) {
  HANDLE start = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  Caller callers[2] = {{&kit, start, true, 3000, 0, {}}, {&kit, start, false, 500, 0, {}}};
  HANDLE threads[2];
  for (int k = 0; k < 2; ++k) {
    threads[k] = ::CreateThread(nullptr, 0, CallAgainAndAgain, &callers[k], 0, nullptr);
  }
  ::SetEvent(start);
  const DWORD waited = ::WaitForMultipleObjects(2, threads, TRUE, 120000);
  Check(waited == WAIT_OBJECT_0, "both threads finish");
  for (HANDLE thread : threads) ::CloseHandle(thread);
  ::CloseHandle(start);
  for (const Caller& caller : callers) {
    const std::string what = std::string(caller.wide ? "the ReverseText" : "the GetScreenName") +
                             " thread's answers and last answers are its own";
    Expect(what, std::to_string(caller.wrong) + " wrong " + caller.first_wrong, "0 wrong ");
  }
}

// ---- A call inside a call ------------------------------------------------

const Kit* timer_kit = nullptr;
CallUtf8 thread_call = nullptr;
std::string inner_answer;
std::string inner_last;

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_TIMER) {
    ::KillTimer(window, w);
    wchar_t answer[512] = {};
    timer_kit->call_w(L"GetScreenName", answer, 512);
    inner_answer = Utf8(answer);
    timer_kit->last_w(answer, 512);
    inner_last = Utf8(answer);
    return 0;
  }
  return ::DefWindowProcW(window, message, w, l);
}

void CallInsideCall(const Kit& kit) {
  timer_kit = &kit;
  WNDCLASSW wc{};
  wc.lpfnWndProc = HostWindowProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"BrixkitHostWindow";
  ::RegisterClassW(&wc);
  HWND window = ::CreateWindowW(L"BrixkitHostWindow", L"host", 0, 0, 0, 10, 10, nullptr, nullptr,
                                wc.hInstance, nullptr);
  ::SetTimer(window, 1, 100, nullptr);
  // The room never opens: the call waits its whole second, running this
  // thread's messages, and the timer's comes in the meantime.
  wchar_t answer[512] = {};
  kit.call_w(L"--wait 1 WaitForChatRoom NoSuchRoom", answer, 512);
  Expect("a call from the window procedure during a wait gets an error", inner_answer,
         "{\"error\":\"a call is already running on this thread (this one came while it "
         "waited); nothing was run\"}");
  Expect("that error is its last answer then", inner_last, inner_answer);
  Expect("the waiting call still answers right", Utf8(answer),
         "{\"routine\":\"WaitForChatRoom\",\"arguments\":{\"roomName\":\"NoSuchRoom\"},"
         "\"result\":null,\"client\":true}");
  wchar_t last[512] = {};
  kit.last_w(last, 512);
  Expect("and is the thread's last answer after it", Utf8(last), Utf8(answer));
  char after[512] = {};
  kit.call_utf8("GetScreenName", after, 512);
  Expect("a call after it runs", after, kScreenNameAnswer);
  ::DestroyWindow(window);
  ::UnregisterClassW(L"BrixkitHostWindow", wc.hInstance);
}

// ---- Many calls ------------------------------------------------------------

struct Use {
  DWORD handles = 0;
  SIZE_T private_bytes = 0;
};

// Wine answers GetProcessHandleCount with 0 handles and PrivateUsage with
// 0 bytes, whatever the process holds. There the handles are counted one
// by one (every value a handle can have, up to far past the highest in
// use), and the private bytes are the committed private pages of the
// address space, which is what Windows counts.
DWORD CountHandles() {
  DWORD count = 0;
  DWORD flags = 0;
  for (ULONG_PTR value = 4; value < (1u << 20); value += 4) {
    if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
  }
  return count;
}

SIZE_T CommittedPrivateBytes() {
  SIZE_T sum = 0;
  MEMORY_BASIC_INFORMATION region{};
  const char* at = nullptr;
  while (::VirtualQuery(at, &region, sizeof(region)) == sizeof(region)) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) sum += region.RegionSize;
    const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    if (next <= at) break;
    at = next;
  }
  return sum;
}

Use Now() {
  Use use;
  ::GetProcessHandleCount(::GetCurrentProcess(), &use.handles);
  if (use.handles == 0) use.handles = CountHandles();
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof(counters);
  ::GetProcessMemoryInfo(::GetCurrentProcess(),
                         reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters));
  use.private_bytes = counters.PrivateUsage;
  if (use.private_bytes == 0) use.private_bytes = CommittedPrivateBytes();
  return use;
}

// After warm-up, growth within a few handles and 1 MiB: a leak of one
// handle per call, or of 16 bytes per call, shows far beyond it.
constexpr DWORD kHandleSlack = 4;
constexpr SIZE_T kPrivateSlack = 1 << 20;

void ExpectFlat(const std::string& what, const Use& before, const Use& after) {
  Check(before.handles > 0 && before.private_bytes > 0,
        what + ": the handle count and private bytes can be read");
  const bool handles = after.handles <= before.handles + kHandleSlack;
  const bool memory = after.private_bytes <= before.private_bytes + kPrivateSlack;
  Check(handles, what + ": the handle count stays flat (" + std::to_string(before.handles) +
                     " -> " + std::to_string(after.handles) + ")");
  Check(memory, what + ": private bytes stay flat (" + std::to_string(before.private_bytes) +
                    " -> " + std::to_string(after.private_bytes) + ")");
}

// Threads that each make one call with a long answer, then end: what each
// kept of its own (its last answer, 40 KB) goes with it.
DWORD WINAPI CallOnce(void* line) {
  char answer[16];
  thread_call(static_cast<const char*>(line), answer, sizeof(answer));
  return 0;
}

void ThreadsThatEnd(const Kit& kit) {
  thread_call = kit.call_utf8;
  const std::string line = "ReverseText " + std::string(20000, 'x');
  const auto run = [&](int threads) {
    for (int k = 0; k < threads; ++k) {
      HANDLE thread =
          ::CreateThread(nullptr, 0, CallOnce, const_cast<char*>(line.c_str()), 0, nullptr);
      ::WaitForSingleObject(thread, INFINITE);
      ::CloseHandle(thread);
    }
  };
  run(20);
  const Use warm = Now();
  run(200);
  ExpectFlat("200 threads that each made a call and ended", warm, Now());
}

// One call in four reaches the client (GetScreenName, ~0.7 ms under Wine);
// the others are a text routine, which still goes through the whole call:
// the line, a platform, the lock, the answer in both encodings.
void HundredThousandCalls(const Kit& kit) {
  constexpr int kCalls = 100000;
  constexpr int kWarmUp = 10000;
  Use warm;
  int wrong = 0;
  std::string first_wrong;
  for (int k = 0; k < kCalls; ++k) {
    if (k == kWarmUp) warm = Now();
    std::string answer;
    const char* want = kReverseAnswer;
    if (k % 4 == 0) {
      wchar_t buffer[256];
      kit.call_w(L"GetScreenName", buffer, 256);
      answer = Utf8(buffer);
      want = kScreenNameAnswer;
    } else {
      char buffer[256];
      kit.call_utf8("ReverseText abc", buffer, 256);
      answer = buffer;
    }
    if (answer != want && wrong++ == 0) first_wrong = answer;
  }
  Expect("100,000 calls all answer right", std::to_string(wrong) + " wrong " + first_wrong,
         "0 wrong ");
  ExpectFlat("100,000 calls", warm, Now());
}

// ---- Loading and unloading --------------------------------------------------

// The DLL loaded, called and freed 1,000 times. Every other time its old
// place is taken before it loads again, so it loads somewhere else: a
// window class it left registered would then point into freed memory, and
// its next call would fail or crash.
//
// Two costs of a load are not the DLL's own and are allowed for: Wine's
// winmm.dll, which brixkit.dll imports, leaks 12 handles each time it is
// loaded (a loop of LoadLibrary and FreeLibrary of winmm.dll alone shows
// it), so the host keeps it loaded; and the static GCC runtime inside any
// DLL leaves a little behind at each unload under Wine (the semaphores of
// its emulated TLS and of its guard on static initialisation, and about
// 75 KB from its exception support: a DLL of one function that can throw
// shows the same), allowed for as kPerLoad* below.
constexpr DWORD kPerLoadHandles = 3;
constexpr SIZE_T kPerLoadBytes = 96 << 10;

void LoadAndFree(Kit& kit) {
  ::LoadLibraryW(L"winmm.dll");
  ::FreeLibrary(kit.module);
  kit = Kit{};
  constexpr int kRounds = 1000;
  constexpr int kWarmUp = 100;
  Use warm;
  int wrong = 0;
  int moved = 0;
  std::string first_wrong;
  void* old_place = nullptr;
  for (int k = 0; k < kRounds; ++k) {
    if (k == kWarmUp) warm = Now();
    void* taken = nullptr;
    if (old_place != nullptr && k % 2 == 1) {
      taken = ::VirtualAlloc(old_place, 4096, MEM_RESERVE, PAGE_NOACCESS);
    }
    HMODULE module = ::LoadLibraryW(dll_path.c_str());
    if (module == nullptr) {
      if (wrong++ == 0) first_wrong = "LoadLibrary failed: " + std::to_string(::GetLastError());
      if (taken != nullptr) ::VirtualFree(taken, 0, MEM_RELEASE);
      continue;
    }
    if (taken != nullptr && static_cast<void*>(module) != old_place) ++moved;
    if (taken != nullptr) ::VirtualFree(taken, 0, MEM_RELEASE);
    old_place = module;
    CallW call = nullptr;
    Find(module, "BrixCallW", call);
    wchar_t buffer[512] = {};
    if (call != nullptr) call(L"AddRoomToListBox true", buffer, 512);
    const std::string answer = Utf8(buffer);
    const std::string want =
        "{\"routine\":\"AddRoomToListBox\",\"arguments\":{\"includeSelf\":true},\"result\":null,"
        "\"entries\":[\"Zed\",\"Quorv\"],\"client\":true}";
    if (answer != want && wrong++ == 0) first_wrong = answer;
    ::FreeLibrary(module);
  }
  Expect("1,000 loads, each with a call that makes a list box, all answer right",
         std::to_string(wrong) + " wrong " + first_wrong, "0 wrong ");
  Check(moved > 0,
        "the DLL loaded elsewhere when its place was taken (" + std::to_string(moved) + " times)");
  Check(::GetModuleHandleW(L"brixkit.dll") == nullptr,
        "after the last FreeLibrary the DLL is no longer loaded");
  const int loads = kRounds - kWarmUp;
  Use allowed = warm;
  allowed.handles += kPerLoadHandles * loads;
  allowed.private_bytes += kPerLoadBytes * loads;
  const Use after = Now();
  std::printf("1,000 loads: %lu -> %lu handles, %lu -> %lu private bytes over %d loads\n",
              static_cast<unsigned long>(warm.handles), static_cast<unsigned long>(after.handles),
              static_cast<unsigned long>(warm.private_bytes),
              static_cast<unsigned long>(after.private_bytes), loads);
  ExpectFlat("1,000 loads, less the runtime's cost of each", allowed, after);
  // And it still works, loaded once more.
  if (Load(kit)) {
    char answer[256] = {};
    kit.call_utf8("GetScreenName", answer, 256);
    Expect("a call after all that", answer, kScreenNameAnswer);
  }
}

int Checks(Kit& kit) {
  BufferChecks(kit);
  BadInputs(kit);
  TwoThreads(kit);
  CallInsideCall(kit);
  HundredThousandCalls(kit);
  ThreadsThatEnd(kit);
  LoadAndFree(kit);
  std::printf("library host: %d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: brixkit_host DLL lines|call IN OUT|checks\n");
    return 2;
  }
  dll_path = argv[1];
  Kit kit;
  if (!Load(kit)) return 1;
  const std::wstring mode = argv[2];
  if (mode == L"lines") return Lines(kit);
  if (mode == L"call" && argc == 5) {
    return CallEach(kit, Utf8(argv[3]).c_str(), Utf8(argv[4]).c_str());
  }
  if (mode == L"checks") return Checks(kit);
  std::fprintf(stderr, "brixkit_host: unknown mode\n");
  return 2;
}
