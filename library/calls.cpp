#include "library/calls.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <new>

#include "brix/version.h"
#include "cli/brixkit.h"
#include "cli/help.h"
#include "cli/shell_text.h"
#ifdef _WIN32
#include "platform/win32/thread_own.h"
#endif

namespace brixkit {
namespace {

// Whether a call runs on this thread. Plain thread_local: GCC gives a mingw
// DLL emulated TLS, which works in a DLL loaded with LoadLibrary on Windows
// XP too (the loader's own static TLS does not; the import check holds the
// DLL to that).
thread_local bool calling = false;

// This thread's last answer, in UTF-8. In the DLL not a thread_local
// string: one with a destructor would keep the DLL loaded (thread_own.h).
std::string& LastAnswer() {
#ifdef _WIN32
  return platform::win32::ThisThreads().text;
#else
  thread_local std::string answer;
  return answer;
#endif
}

std::string ErrorAnswer(const std::string& problem) {
  return "{\"error\":" + cli::JsonString(problem) + "}";
}

// One call on this thread, made with `run`; its answer becomes the thread's
// last.
const std::string& Answer(std::string_view line, const Runner& run) {
  if (calling) {
    LastAnswer() = ErrorAnswer(
        "a call is already running on this thread (this one came while it waited); "
        "nothing was run");
    return LastAnswer();
  }
  calling = true;
  std::string answer;
  try {
    answer = run([line] {
      const cli::LineAnswer got = cli::AnswerLine(line, "the call");
      if (got.end == cli::LineEnd::kBlank) {
        return ErrorAnswer("no routine given (BrixRoutines lists them all)");
      }
      return "{" + got.members + "}";
    });
  } catch (const std::bad_alloc&) {
    answer = ErrorAnswer("the call ran out of memory");
  } catch (const std::exception& failure) {
    answer = ErrorAnswer(std::string("the call failed: ") + failure.what());
  }
  calling = false;
  LastAnswer() = std::move(answer);
  return LastAnswer();
}

template <class Char>
int Length(std::basic_string_view<Char> text) {
  return text.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(text.size());
}

// Where a cut at `at` units would split a character, the start of that
// character instead.
std::size_t CharacterStart(std::string_view text, std::size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}
std::size_t CharacterStart(std::u16string_view text, std::size_t at) {
  if (at > 0 && at < text.size() && text[at] >= 0xDC00 && text[at] <= 0xDFFF &&
      text[at - 1] >= 0xD800 && text[at - 1] <= 0xDBFF) {
    --at;
  }
  return at;
}

template <class Char>
int GiveText(std::basic_string_view<Char> text, Char* buffer, int size) {
  if (buffer != nullptr && size > 0) {
    std::size_t fits = static_cast<std::size_t>(size) - 1;
    if (fits >= text.size()) {
      fits = text.size();
    } else {
      fits = CharacterStart(text, fits);
    }
    text.copy(buffer, fits);
    buffer[fits] = Char{0};
  }
  return Length(text);
}

}  // namespace

int Give(std::string_view text, char* buffer, int size) { return GiveText(text, buffer, size); }
int Give(std::u16string_view text, char16_t* buffer, int size) {
  return GiveText(text, buffer, size);
}

bool ToUtf8(std::u16string_view text, std::string& out) {
  out.clear();
  for (std::size_t k = 0; k < text.size(); ++k) {
    char32_t c = text[k];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (k + 1 >= text.size() || text[k + 1] < 0xDC00 || text[k + 1] > 0xDFFF) return false;
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++k] - 0xDC00);
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return true;
}

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  for (std::size_t k = 0; k < utf8.size();) {
    const std::size_t length = std::max<std::size_t>(cli::Utf8Sequence(utf8, k), 1);
    const auto byte = [&](std::size_t j) { return static_cast<unsigned char>(utf8[k + j]); };
    char32_t c = byte(0);
    if (length == 2) c = ((c & 0x1F) << 6) | (byte(1) & 0x3F);
    if (length == 3) c = ((c & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    if (length == 4) {
      c = ((c & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
          (byte(3) & 0x3F);
    }
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    k += length;
  }
  return out;
}

namespace {

// What an entry point gives when even its answer could not be made (no
// memory for it): a fixed text, which needs none.
int Failed(char* answer, int answer_size) {
  return Give(std::string_view("{\"error\":\"out of memory\"}"), answer, answer_size);
}
int Failed(char16_t* answer, int answer_size) {
  return Give(std::u16string_view(u"{\"error\":\"out of memory\"}"), answer, answer_size);
}

// Nothing crosses into the calling program as an exception: it may be C,
// or another language's runtime, with no way to catch one.
template <class Char, class Body>
int Guarded(Char* answer, int answer_size, Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return Failed(answer, answer_size);
  }
}

}  // namespace

int CallUtf8(const char* line, char* answer, int answer_size, const Runner& run) {
  return Guarded(answer, answer_size, [&] {
    if (line == nullptr) {
      LastAnswer() = ErrorAnswer("no call given: the line is NULL");
      return Give(LastAnswer(), answer, answer_size);
    }
    return Give(Answer(line, run), answer, answer_size);
  });
}

int CallUtf16(const char16_t* line, char16_t* answer, int answer_size, const Runner& run) {
  return Guarded(answer, answer_size, [&] {
    std::string utf8;
    if (line == nullptr) {
      LastAnswer() = ErrorAnswer("no call given: the line is NULL");
    } else if (!ToUtf8(line, utf8)) {
      LastAnswer() = ErrorAnswer("the call is not UTF-16 text (a lone surrogate)");
    } else {
      Answer(utf8, run);
    }
    return Give(ToUtf16(LastAnswer()), answer, answer_size);
  });
}

int LastAnswerUtf8(char* answer, int answer_size) {
  return Guarded(answer, answer_size, [&] { return Give(LastAnswer(), answer, answer_size); });
}
int LastAnswerUtf16(char16_t* answer, int answer_size) {
  return Guarded(answer, answer_size,
                 [&] { return Give(ToUtf16(LastAnswer()), answer, answer_size); });
}

int RoutinesUtf8(char* answer, int answer_size) {
  return Guarded(answer, answer_size,
                 [&] { return Give(cli::RoutinesJson(), answer, answer_size); });
}
int RoutinesUtf16(char16_t* answer, int answer_size) {
  return Guarded(answer, answer_size,
                 [&] { return Give(ToUtf16(cli::RoutinesJson()), answer, answer_size); });
}

int VersionUtf8(char* answer, int answer_size) {
  return Give(std::string_view(brix::kVersion), answer, answer_size);
}
int VersionUtf16(char16_t* answer, int answer_size) {
  return Guarded(answer, answer_size,
                 [&] { return Give(ToUtf16(brix::kVersion), answer, answer_size); });
}

}  // namespace brixkit
