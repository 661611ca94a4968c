// brixkit.dll's functions over the simulated desktop: a call answers as a
// --batch line does, the buffer contract in both encodings, the last
// answer given again without running anything, bad input answered with an
// error, and no call inside a call.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "brix/version.h"
#include "cli/routine.h"
#include "kit_run.h"
#include "library/calls.h"
#include "mail_fixture.h"

namespace {

using testing_support::Kit;
using testing_support::MailFixture;
using Kind = testing_support::Received::Kind;

// The test's threads, numbered as they first call; a test ends one by hand.
std::atomic<std::uint32_t> next_thread{1};
thread_local std::uint32_t this_thread = 0;
std::set<std::uint32_t> ended;
std::uint32_t ThisThread() {
  if (this_thread == 0) this_thread = next_thread++;
  return this_thread;
}
bool Running(std::uint32_t thread) { return ended.count(thread) == 0; }

// The sim is installed for the whole test: a call runs as it is.
const brixkit::Caller RunHere{[](const std::function<std::string()>& call) { return call(); },
                              ThisThread, Running};

std::string CallUtf8(const std::string& line) {
  const int length = brixkit::CallUtf8(line.c_str(), nullptr, 0, RunHere);
  std::string whole(static_cast<std::size_t>(length) + 1, '\0');
  EXPECT_EQ(brixkit::LastAnswerUtf8(whole.data(), length + 1), length);
  whole.resize(static_cast<std::size_t>(length));
  return whole;
}

std::u16string CallUtf16(const std::u16string& line) {
  std::u16string buffer(4096, u'\0');
  const int length = brixkit::CallUtf16(line.c_str(), buffer.data(), 4096, RunHere);
  EXPECT_LT(length, 4096);
  buffer.resize(static_cast<std::size_t>(length));
  return buffer;
}

class BrixkitLibraryTest : public MailFixture {
 protected:
  void SetUp() override {
    MailFixture::SetUp();
    AsClient([](auto& c) { return c.account().SignOn(); });
    OpenRoom("Lobby", {"Zed", "BrixUser", "Quorv"});
  }
  int RoomLines() const { return static_cast<int>(Logged(Kind::kRoomLine).size()); }
};

TEST_F(BrixkitLibraryTest, ACallAnswersWhatItsBatchLineAnswers) {
  const std::string lines[] = {
      "GetScreenName",         "CountRoomMembers",          "addroomtolistbox true",
      "--wait 2 FindChatRoom", "GetLine $'one\\r\\ntwo' 2", "status",
      "NoSuchRoutine",         "GetLine text notanumber",   "GetScreenName 'unclosed",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const auto batch = Kit({"--batch"}, line + "\n");
    const std::string prefix = "{\"line\":1,";
    ASSERT_EQ(batch.out.rfind(prefix, 0), 0u) << batch.out;
    EXPECT_EQ(CallUtf8(line),
              "{" + batch.out.substr(prefix.size(), batch.out.size() - prefix.size() - 1));
  }
}

TEST_F(BrixkitLibraryTest, BothEncodingsCarryEveryCharacter) {
  // Beyond the first plane too: a pair of surrogates in, four bytes in UTF-8.
  EXPECT_EQ(CallUtf16(u"ReverseText 'h\u00e9\u03a9 \U0001F600'"),
            u"{\"routine\":\"ReverseText\",\"arguments\":{\"text\":\"h\u00e9\u03a9 "
            u"\U0001F600\"},\"result\":\"\U0001F600 \u03a9\u00e9h\"}");
  EXPECT_EQ(CallUtf8("ReverseText 'h\xc3\xa9'"),
            "{\"routine\":\"ReverseText\",\"arguments\":{\"text\":\"h\xc3\xa9\"},\"result\":"
            "\"\xc3\xa9h\"}");
}

TEST_F(BrixkitLibraryTest, BadInputGetsAnErrorAnswer) {
  const struct {
    const char* what;
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"empty", "", u""},
      {"blank", "   ", u"  # only a comment"},
      {"unknown routine", "Frobnicate", u"Frobnicate 1 2"},
      {"malformed argument", "GetCharacter abc x", u"GetCharacter abc x"},
      {"unclosed quote", "ReverseText 'abc", u"ReverseText \"abc"},
      {"invalid UTF-8 / a lone low surrogate", "ReverseText \xc3(",
       std::u16string(u"ReverseText ") + char16_t(0xDC00)},
      {"a cut sequence / a high surrogate at the end", "ReverseText \xe2\x82",
       std::u16string(u"ReverseText x") + char16_t(0xD800)},
      {"an overlong form / a high surrogate before a letter", "ReverseText \xc0\xaf",
       std::u16string(u"ReverseText ") + char16_t(0xD800) + u"a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CallUtf8(c.utf8).rfind("{\"error\":\"", 0), 0u) << CallUtf8(c.utf8);
    EXPECT_EQ(CallUtf16(c.utf16).rfind(u"{\"error\":\"", 0), 0u);
  }
  char buffer[256];
  EXPECT_GT(brixkit::CallUtf8(nullptr, buffer, 256, RunHere), 0);
  EXPECT_STREQ(buffer, "{\"error\":\"no call given: the line is NULL\"}");
  char16_t wide[256];
  EXPECT_GT(brixkit::CallUtf16(nullptr, wide, 256, RunHere), 0);
  EXPECT_EQ(std::u16string(wide), u"{\"error\":\"no call given: the line is NULL\"}");
  EXPECT_EQ(RoomLines(), 0);
}

// Sizes from 0 to past the answer's end (every one of a short answer), with a guard after the
// buffer that must never be written. A cut answer is the longest prefix of
// whole characters that fits with its NUL.
template <class Char>
void CheckBufferContract(const std::basic_string<Char>& whole,
                         const std::function<int(Char*, int)>& give) {
  const int length = static_cast<int>(whole.size());
  const std::size_t widest = sizeof(Char) == 1 ? 4 : 2;  // units of one character
  const auto inside_character = [&](std::size_t at) {
    const auto unit = static_cast<std::uint32_t>(whole[at]);
    return sizeof(Char) == 1 ? (unit & 0xC0) == 0x80 : unit >= 0xDC00 && unit <= 0xDFFF;
  };
  EXPECT_EQ(give(nullptr, 0), length);
  EXPECT_EQ(give(nullptr, 5), length);  // no buffer: nothing written, the length given
  std::vector<int> sizes;
  for (int size = 0; size <= length + 3; ++size) {
    if (size < 64 || size > length - 8 || size % 97 == 0) sizes.push_back(size);
  }
  for (const int size : sizes) {
    SCOPED_TRACE(size);
    std::vector<Char> buffer(static_cast<std::size_t>(size) + 8, Char('#'));
    ASSERT_EQ(give(buffer.data(), size), length);
    for (std::size_t k = static_cast<std::size_t>(size); k < buffer.size(); ++k) {
      ASSERT_EQ(buffer[k], Char('#')) << "written past the buffer at " << k;
    }
    if (size == 0) continue;
    const std::basic_string<Char> got(buffer.data());
    if (size > length) {
      ASSERT_EQ(got, whole);
      continue;
    }
    ASSERT_EQ(whole.compare(0, got.size(), got), 0);
    ASSERT_FALSE(inside_character(got.size())) << "cut inside a character at " << got.size();
    ASSERT_LT(static_cast<std::size_t>(size) - 1 - got.size(), widest) << "cut too short";
  }
}

TEST_F(BrixkitLibraryTest, ASmallBufferGetsAPrefixAndTheLastAnswerWholeWithoutASecondRun) {
  // A routine the client acts on: the line reaches the room once, however
  // many times its answer is fetched.
  const std::string line = "ChatSend 'caf\xc3\xa9 \xf0\x9f\x98\x80 ok'";
  char tiny[1] = {'#'};
  const int length = brixkit::CallUtf8(line.c_str(), tiny, 1, RunHere);
  EXPECT_EQ(tiny[0], '\0');
  EXPECT_EQ(RoomLines(), 1);
  std::string whole(static_cast<std::size_t>(length), '\0');
  brixkit::LastAnswerUtf8(whole.data(), length + 1);
  EXPECT_EQ(whole.rfind("{\"routine\":\"ChatSend\"", 0), 0u) << whole;

  CheckBufferContract<char>(whole, [](char* b, int n) { return brixkit::LastAnswerUtf8(b, n); });
  const std::u16string wide = brixkit::ToUtf16(whole);
  CheckBufferContract<char16_t>(wide,
                                [](char16_t* b, int n) { return brixkit::LastAnswerUtf16(b, n); });
  EXPECT_EQ(RoomLines(), 1);
}

TEST_F(BrixkitLibraryTest, TheListAndTheVersionKeepTheContract) {
  std::string routines(static_cast<std::size_t>(brixkit::RoutinesUtf8(nullptr, 0)) + 1, '\0');
  brixkit::RoutinesUtf8(routines.data(), static_cast<int>(routines.size()));
  routines.pop_back();
  for (const cli::Routine& routine : cli::AllRoutines()) {
    EXPECT_NE(routines.find("{\"name\":\"" + std::string(routine.name) + "\","), std::string::npos)
        << routine.name;
  }
  EXPECT_NE(routines.find("{\"name\":\"GetCharacter\",\"area\":\"Text\","), std::string::npos);
  EXPECT_NE(routines.find("\"arguments\":[{\"name\":\"text\",\"type\":\"String\""),
            std::string::npos);
  CheckBufferContract<char16_t>(brixkit::ToUtf16(routines),
                                [](char16_t* b, int n) { return brixkit::RoutinesUtf16(b, n); });

  char version[32];
  EXPECT_EQ(brixkit::VersionUtf8(version, 32),
            static_cast<int>(std::string(brix::kVersion).size()));
  EXPECT_STREQ(version, brix::kVersion);
  CheckBufferContract<char>(brix::kVersion,
                            [](char* b, int n) { return brixkit::VersionUtf8(b, n); });
}

TEST_F(BrixkitLibraryTest, ACallInsideACallIsRefusedAndTheOuterOneGoesOn) {
  std::string inner;
  const brixkit::Caller reentering{[&](const std::function<std::string()>& call) {
                                     // As a caller's window procedure would, run while the outer
                                     // call waits.
                                     inner = CallUtf8("ChatSend inner");
                                     return call();
                                   },
                                   ThisThread, Running};
  char answer[512];
  brixkit::CallUtf8("ChatSend outer", answer, 512, reentering);
  EXPECT_EQ(inner.rfind("{\"error\":\"a call is already running on this thread", 0), 0u) << inner;
  EXPECT_EQ(
      std::string(answer).rfind("{\"routine\":\"ChatSend\",\"arguments\":{\"text\":\"outer\"}", 0),
      0u)
      << answer;
  EXPECT_EQ(Logged(Kind::kRoomLine).size(), 1u);
  // And the thread is free again afterwards.
  EXPECT_NE(CallUtf8("ReverseText ab").find("\"result\":\"ba\""), std::string::npos);
}

TEST_F(BrixkitLibraryTest, EachThreadHasItsOwnLastAnswer) {
  CallUtf8("ReverseText ab");
  int other_length = -1;
  std::thread other([&] { other_length = brixkit::LastAnswerUtf8(nullptr, 0); });
  other.join();
  EXPECT_EQ(other_length, 0);
  EXPECT_GT(brixkit::LastAnswerUtf8(nullptr, 0), 0);
}

TEST_F(BrixkitLibraryTest, TheAnswersOfThreadsThatEndedAreLetGoWhenANewThreadCalls) {
  CallUtf8("ReverseText here");
  const std::size_t before = brixkit::KeptAnswers();
  std::vector<std::uint32_t> callers;
  for (int k = 0; k < 3; ++k) {
    // The text routines reach no window: safe from another thread.
    std::thread([&] {
      char answer[128];
      brixkit::CallUtf8("ReverseText there", answer, 128, RunHere);
      callers.push_back(ThisThread());
    }).join();
  }
  EXPECT_EQ(brixkit::KeptAnswers(), before + 3);
  ended.insert(callers.begin(), callers.end());
  std::thread([&] { brixkit::CallUtf8("ReverseText new", nullptr, 0, RunHere); }).join();
  EXPECT_EQ(brixkit::KeptAnswers(), before + 1);
  // This thread's own answer stays.
  EXPECT_NE(CallUtf8("ReverseText here").find("\"result\":\"ereh\""), std::string::npos);
}

TEST_F(BrixkitLibraryTest, ACallThatFailsWithoutAnAnswerLeavesTheThreadFreeForTheNext) {
  // Something no catch of the call's own knows (as when making its error
  // answer fails in turn): the entry point answers, and the thread may call
  // again.
  const brixkit::Caller failing{
      [](const std::function<std::string()>&) -> std::string { throw 42; }, ThisThread, Running};
  char answer[128];
  brixkit::CallUtf8("GetScreenName", answer, 128, failing);
  EXPECT_STREQ(answer, "{\"error\":\"out of memory\"}");
  EXPECT_NE(CallUtf8("ReverseText ab").find("\"result\":\"ba\""), std::string::npos);
}

TEST_F(BrixkitLibraryTest, AFailingCallAnswersWithAnError) {
  const brixkit::Caller failing{
      [](const std::function<std::string()>&) -> std::string { throw std::bad_alloc(); },
      ThisThread, Running};
  char answer[128];
  brixkit::CallUtf8("GetScreenName", answer, 128, failing);
  EXPECT_STREQ(answer, "{\"error\":\"the call ran out of memory\"}");
}

}  // namespace
