#include "library/calls.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <memory>
#include <new>
#include <vector>

#include "brix/version.h"
#include "cli/brixkit.h"
#include "cli/help.h"
#include "cli/shell_text.h"

namespace brixkit {
namespace {

// Each thread's last answer, in UTF-8. The answers are kept here, not in a
// thread_local string: a thread_local object with a destructor has mingw's
// runtime run it when the thread ends, which keeps the DLL loaded after the
// program's last FreeLibrary and, if the thread ends after all, jumps into
// code that is gone. Only plain values are thread_local (GCC gives a mingw
// DLL emulated TLS, which works in a DLL loaded with LoadLibrary on Windows
// XP too; the import check holds the DLL to that). The answers of threads
// that have ended are let go when a new thread first calls, and all of them
// when the DLL is unloaded.
struct Slot {
  std::uint32_t thread = 0;
  std::string answer;
};

class Slots {
 public:
  Slot& Add(const Caller& caller) {
    const Hold hold(busy_);
    std::erase_if(slots_,
                  [&](const std::unique_ptr<Slot>& slot) { return !caller.running(slot->thread); });
    slots_.push_back(std::make_unique<Slot>());
    slots_.back()->thread = caller.thread();
    return *slots_.back();
  }
  std::size_t Count() {
    const Hold hold(busy_);
    return slots_.size();
  }

 private:
  // Held only while a slot is added or counted, for a few microseconds: a
  // spin is enough, and needs no lock object of the system's.
  class Hold {
   public:
    explicit Hold(std::atomic_flag& flag) : flag_(flag) {
      while (flag_.test_and_set(std::memory_order_acquire)) {
      }
    }
    ~Hold() { flag_.clear(std::memory_order_release); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    std::atomic_flag& flag_;
  };

  std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
  std::vector<std::unique_ptr<Slot>> slots_;
};

Slots& AllSlots() {
  static Slots slots;
  return slots;
}

thread_local Slot* mine = nullptr;
thread_local bool calling = false;

// Marks this thread as calling for one scope. Every way out frees it again,
// an exception too (one thrown while its error answer is made, say): a
// thread is never left refused for good.
class Calling {
 public:
  Calling() { calling = true; }
  ~Calling() { calling = false; }
  Calling(const Calling&) = delete;
  Calling& operator=(const Calling&) = delete;
};

// This thread's last answer, to be set.
std::string& LastAnswer(const Caller& caller) {
  if (mine == nullptr) mine = &AllSlots().Add(caller);
  return mine->answer;
}

// This thread's last answer, to be read: "" before its first call.
std::string_view LastAnswer() { return mine != nullptr ? std::string_view(mine->answer) : ""; }

std::string ErrorAnswer(const std::string& problem) {
  return "{\"error\":" + cli::JsonString(problem) + "}";
}

// One call on this thread, made with `caller`; its answer becomes the
// thread's last.
const std::string& Answer(std::string_view line, const Caller& caller) {
  std::string& last_answer = LastAnswer(caller);
  if (calling) {
    last_answer = ErrorAnswer(
        "a call is already running on this thread (this one came while it waited); "
        "nothing was run");
    return last_answer;
  }
  std::string answer;
  {
    const Calling mark;
    try {
      answer = caller.run([line] {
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
  }
  last_answer = std::move(answer);
  return last_answer;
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

int CallUtf8(const char* line, char* answer, int answer_size, const Caller& caller) {
  return Guarded(answer, answer_size, [&] {
    if (line == nullptr) {
      std::string& last_answer = LastAnswer(caller);
      last_answer = ErrorAnswer("no call given: the line is NULL");
      return Give(last_answer, answer, answer_size);
    }
    return Give(Answer(line, caller), answer, answer_size);
  });
}

int CallUtf16(const char16_t* line, char16_t* answer, int answer_size, const Caller& caller) {
  return Guarded(answer, answer_size, [&] {
    std::string utf8;
    if (line == nullptr) {
      LastAnswer(caller) = ErrorAnswer("no call given: the line is NULL");
    } else if (!ToUtf8(line, utf8)) {
      LastAnswer(caller) = ErrorAnswer("the call is not UTF-16 text (a lone surrogate)");
    } else {
      Answer(utf8, caller);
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

std::size_t KeptAnswers() { return AllSlots().Count(); }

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
