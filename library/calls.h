// What brixkit.dll's functions do, away from Windows: the call line read
// and answered by brixkit's own batch-line code, the buffer contract, each
// thread's last answer, and the guard against a call inside a call. The
// DLL's entry points (brixkit_dll.cpp) only add how a call reaches Windows;
// the unit tests give it the simulated desktop instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brixkit {

// How calls reach the platform, and what is known of the calling program's
// threads.
struct Caller {
  // Runs `call` on a platform installed for it. The DLL gives each call a
  // platform of its own, one call in the process at a time.
  std::function<std::string(const std::function<std::string()>& call)> run;
  // The calling thread's id, and whether a thread that called before still
  // runs: a thread's last answer is let go once the thread has ended.
  std::uint32_t (*thread)();
  bool (*running)(std::uint32_t thread);
};

int CallUtf8(const char* line, char* answer, int answer_size, const Caller& caller);
int CallUtf16(const char16_t* line, char16_t* answer, int answer_size, const Caller& caller);
int LastAnswerUtf8(char* answer, int answer_size);
int LastAnswerUtf16(char16_t* answer, int answer_size);
int RoutinesUtf8(char* answer, int answer_size);
int RoutinesUtf16(char16_t* answer, int answer_size);
int VersionUtf8(char* answer, int answer_size);
int VersionUtf16(char16_t* answer, int answer_size);

// How many threads' last answers are kept (for tests).
std::size_t KeptAnswers();

// The buffer contract: writes as much of `text` as fits in `size` units with
// a NUL after it, never cutting a character, and gives the whole length.
int Give(std::string_view text, char* buffer, int size);
int Give(std::u16string_view text, char16_t* buffer, int size);

// UTF-16 and UTF-8 each way. From UTF-16, an unpaired surrogate gives false.
bool ToUtf8(std::u16string_view text, std::string& out);
std::u16string ToUtf16(std::string_view utf8);  // of valid UTF-8

}  // namespace brixkit
