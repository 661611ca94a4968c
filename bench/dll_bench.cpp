// Benchmark under Wine: brixkit.dll called as a program in another language
// calls it (LoadLibrary, GetProcAddress by plain name), beside the same
// routine called directly from C++ over a Win32Platform and beside one
// brixkit.exe process a call, against the substitute client in another
// process; then the parts of a DLL call timed one by one, to show where the
// DLL's own cost goes. Prints figures; asserts nothing about speed, only
// that every way gave the right answer (exit status 1 when one did not).
//
//   dll_bench.exe DLL BRIXKIT_EXE [CALLS] [PROCESSES]
//
// CALLS (default 300) GetScreenName calls a round each way, a tenth as many
// AddRoomToListBox; PROCESSES (default 20) brixkit.exe processes each. The
// machine is shared: each in-process figure is the best of seven rounds,
// the ways taking turns, so a burst of another program's work shows as a
// spread between rounds rather than as one way's cost.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/dll_bench_parts.h"
#include "brix/brixkit.h"

namespace {

// The header's functions as a host declares them.
using CallW = int(BRIXKIT_CALL*)(const wchar_t*, wchar_t*, int);
using CallUtf8 = int(BRIXKIT_CALL*)(const char*, char*, int);

double Seconds() {
  LARGE_INTEGER now;
  LARGE_INTEGER frequency;
  ::QueryPerformanceCounter(&now);
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

constexpr int kAnswerSize = 64 * 1024;

// Seconds per call of `line` through the DLL; `answer` is the last answer,
// empty when one did not fit.
template <class Char, class Call>
double ThroughDll(Call call, const Char* line, int calls, std::basic_string<Char>& answer) {
  std::vector<Char> buffer(kAnswerSize);
  call(line, buffer.data(), kAnswerSize);  // warm up
  int length = 0;
  const double start = Seconds();
  for (int k = 0; k < calls; ++k) length = call(line, buffer.data(), kAnswerSize);
  const double per_call = (Seconds() - start) / calls;
  answer = length < kAnswerSize
               ? std::basic_string<Char>(buffer.data(), static_cast<size_t>(length))
               : std::basic_string<Char>();
  return per_call;
}

// Seconds per brixkit.exe process running `arguments`, started and waited
// for as a host would (its output read from a pipe); `output` is the last
// one's, `status` its exit status.
double ThroughProcesses(const std::wstring& exe, const std::wstring& arguments, int calls,
                        std::string& output, DWORD& status) {
  const double start = Seconds();
  for (int k = 0; k < calls; ++k) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (!::CreatePipe(&read_end, &write_end, &inherited, 0)) return -1;
    ::SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = write_end;
    startup.hStdError = write_end;
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + exe + L"\" " + arguments;
    const BOOL started = ::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE,
                                          CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    ::CloseHandle(write_end);
    output.clear();
    if (started) {
      char chunk[512];
      DWORD got = 0;
      while (::ReadFile(read_end, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        output.append(chunk, got);
      }
      ::WaitForSingleObject(process.hProcess, 30000);
      status = 1;
      ::GetExitCodeProcess(process.hProcess, &status);
      ::CloseHandle(process.hThread);
      ::CloseHandle(process.hProcess);
    }
    ::CloseHandle(read_end);
    if (!started) return -1;
  }
  return (Seconds() - start) / calls;
}

// The entries of an answer of a routine that fills a list: the strings of
// its "entries" array (member names hold no quote).
int EntriesIn(const std::wstring& answer) {
  const size_t at = answer.find(L"\"entries\":[");
  if (at == std::wstring::npos) return -1;
  const size_t end = answer.find(L']', at);
  int quotes = 0;
  for (size_t k = at + 11; k < end; ++k) quotes += answer[k] == L'"' ? 1 : 0;
  return quotes / 2;
}

bool Has(const std::wstring& text, const wchar_t* part) {
  return text.find(part) != std::wstring::npos;
}

double Us(double seconds) { return seconds * 1e6; }

// Seconds per event made and closed, as each Win32Platform once did when it
// was made, and now does only when it first waits.
double EventMadeAndClosed(int calls) {
  const double start = Seconds();
  for (int k = 0; k < calls; ++k) ::CloseHandle(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  return (Seconds() - start) / calls;
}

constexpr int kRounds = 7;

// The best of the rounds of each way, the ways taking turns in each round.
std::vector<double> BestOfRounds(const std::vector<std::function<double()>>& ways) {
  std::vector<double> best(ways.size(), 1e30);
  for (int round = 0; round < kRounds; ++round) {
    for (size_t k = 0; k < ways.size(); ++k) best[k] = std::min(best[k], ways[k]());
  }
  return best;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: dll_bench DLL BRIXKIT_EXE [CALLS] [PROCESSES]\n");
    return 2;
  }
  const std::wstring kit = argv[2];
  const int calls = argc > 3 ? std::max(10, _wtoi(argv[3])) : 300;
  const int room_calls = std::max(2, calls / 10);
  const int processes = argc > 4 ? std::max(1, _wtoi(argv[4])) : 20;

  HMODULE dll = ::LoadLibraryW(argv[1]);
  if (dll == nullptr) {
    std::printf("FAILED: LoadLibrary gave error %lu\n", ::GetLastError());
    return 1;
  }
  const auto call_w =
      reinterpret_cast<CallW>(reinterpret_cast<void*>(::GetProcAddress(dll, "BrixCallW")));
  const auto call_utf8 =
      reinterpret_cast<CallUtf8>(reinterpret_cast<void*>(::GetProcAddress(dll, "BrixCallUtf8")));
  if (call_w == nullptr || call_utf8 == nullptr) {
    std::printf("FAILED: brixkit.dll lacks BrixCallW or BrixCallUtf8\n");
    return 1;
  }
  bool right = true;
  const auto check = [&right](bool ok, const char* what) {
    if (!ok) std::printf("FAILED: %s\n", what);
    right = right && ok;
  };

  // GetScreenName, each way.
  std::wstring answer;
  std::string utf8_answer;
  std::string name;
  std::string rebuilt_answer;
  const std::vector<double> name_ways = BestOfRounds({
      [&] { return ThroughDll(call_w, L"GetScreenName", calls, answer); },
      [&] { return ThroughDll(call_utf8, "GetScreenName", calls, utf8_answer); },
      [&] { return bench::CallRebuilt("GetScreenName", calls, rebuilt_answer); },
      [&] { return bench::ScreenNameAlone(calls, name); },
  });
  check(Has(answer, L"\"result\":\"BrixUser\""), "BrixCallW GetScreenName gave no BrixUser");
  check(utf8_answer.find("\"result\":\"BrixUser\"") != std::string::npos,
        "BrixCallUtf8 GetScreenName gave no BrixUser");
  check(rebuilt_answer.find("\"result\":\"BrixUser\"") != std::string::npos,
        "the call rebuilt gave no BrixUser");
  check(name == "BrixUser", "GetScreenName called directly gave no BrixUser");
  std::string output;
  DWORD status = 1;
  const double process_name = ThroughProcesses(kit, L"GetScreenName", processes, output, status);
  check(process_name > 0 && status == 0 && output.rfind("BrixUser", 0) == 0,
        "brixkit.exe GetScreenName did not print BrixUser");
  const double dll_name = name_ways[0];
  const double alone_name = name_ways[3];
  std::printf("GetScreenName, best of %d rounds of %d calls (%d processes):\n", kRounds, calls,
              processes);
  std::printf("  through brixkit.dll, BrixCallW          %8.1f us a call\n", Us(dll_name));
  std::printf("  through brixkit.dll, BrixCallUtf8       %8.1f us\n", Us(name_ways[1]));
  std::printf("  the DLL's call rebuilt in C++           %8.1f us\n", Us(name_ways[2]));
  std::printf("  the routine alone, called from C++      %8.1f us\n", Us(alone_name));
  std::printf("  the DLL's own cost (BrixCallW - alone)  %8.1f us\n", Us(dll_name - alone_name));
  std::printf(
      "  one brixkit.exe process a call          %8.1f ms: the DLL is %.0f times faster"
      " (goal: at least 100)\n",
      process_name * 1000, process_name / dll_name);

  // AddRoomToListBox, each way: the DLL's call lends the routine a list box
  // of its own and gives the entries back in its answer.
  int members = 0;
  const std::vector<double> room_ways = BestOfRounds({
      [&] { return ThroughDll(call_w, L"AddRoomToListBox false", room_calls, answer); },
      [&] { return bench::CallRebuilt("AddRoomToListBox false", room_calls, rebuilt_answer); },
      [&] { return bench::RoomAlone(room_calls, members); },
  });
  check(members > 0 && EntriesIn(answer) == members,
        "AddRoomToListBox through the DLL and alone gave different counts");
  const double process_room =
      ThroughProcesses(kit, L"AddRoomToListBox false", processes, output, status);
  check(process_room > 0 && status == 0, "brixkit.exe AddRoomToListBox failed");
  const double dll_room = room_ways[0];
  const double alone_room = room_ways[2];
  std::printf("AddRoomToListBox, %d members, best of %d rounds of %d calls (%d processes):\n",
              members, kRounds, room_calls, processes);
  std::printf("  through brixkit.dll, BrixCallW          %8.1f us a call\n", Us(dll_room));
  std::printf("  the DLL's call rebuilt in C++           %8.1f us\n", Us(room_ways[1]));
  std::printf("  the routine alone, into our list box    %8.1f us\n", Us(alone_room));
  std::printf("  the DLL's own cost (BrixCallW - alone)  %8.1f us\n", Us(dll_room - alone_room));
  std::printf("  one brixkit.exe process a call          %8.1f ms: the DLL is %.0f times faster\n",
              process_room * 1000, process_room / dll_room);

  // Where the DLL's own cost goes: each part of a call on its own.
  const std::vector<double> parts = BestOfRounds({
      [&] { return bench::LockTakenAndLeft(calls); },
      [&] { return bench::PlatformMadeAndGone(calls); },
      [&] { return bench::FrameFound(calls); },
      [&] { return bench::ListBoxLent(room_calls); },
      [&] { return EventMadeAndClosed(calls); },
  });
  std::printf("The parts of a DLL call, best of %d rounds of %d:\n", kRounds, calls);
  std::printf("  the lock that keeps calls one at a time %8.2f us\n", Us(parts[0]));
  std::printf("  a Win32Platform made, installed, gone   %8.2f us\n", Us(parts[1]));
  std::printf(
      "  an event made and closed                %8.2f us (what a platform cost when it"
      " made its event at once)\n",
      Us(parts[4]));
  std::printf("  one look for the client's frame         %8.2f us (a line makes two)\n",
              Us(parts[2]));
  std::printf("  a platform with a list box lent, gone   %8.1f us (AddRoomToListBox's call)\n",
              Us(parts[3]));

  ::FreeLibrary(dll);
  return right ? 0 : 1;
}
