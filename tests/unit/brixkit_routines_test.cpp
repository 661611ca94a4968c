// Every family of look-alike brixkit routines, each name run through
// RunBrixkit against the simulated client, with the effect of that very
// routine checked: its page, its popup entry, its room link, its addressee.
// A name wired to a sibling of its family (CountMailTab3 running
// CountMailTab2) gives the sibling's answer and fails its row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/brixkit.h"
#include "mail_fixture.h"

namespace {

using testing_support::MailFixture;
using testing_support::Received;
using Kind = Received::Kind;
using Lines = std::vector<std::string>;

class BrixkitRoutinesTest : public MailFixture {
 protected:
  // What the client logged of `kind` since entry `from` of its log.
  Lines LoggedSince(std::size_t from, Kind kind) const {
    Lines out;
    const auto& log = client->Log();
    for (std::size_t k = from; k < log.size(); ++k) {
      if (log[k].kind == kind) out.push_back(log[k].to + " | " + log[k].text);
    }
    return out;
  }
};

TEST_F(BrixkitRoutinesTest, EachNameRunsItsOwnRoutineOfItsFamily) {
  // Every page and mailbox holds something no other does: a count, a
  // sender, a subject.
  OpenPlain({"d\tPlainA\tplain zero", "d\tPlainB\tplain one"});
  OpenTabbed({{"d\tT1a\tone a", "d\tT1b\tone b", "d\tT1c\tone c"},
              {"d\tT2a\ttwo a"},
              {"d\tT3a\tthree a", "d\tT3b\tthree b"}});
  AsClient([](auto& c) { return c.account().SignOn(); });
  OpenRoom("Lobby", {"Zed", "BrixUser", "Quorv"});

  const struct {
    std::vector<std::string> call;
    std::string out;  // what it prints
    Kind kind;        // what the client logs of it...
    Lines logged;     // ...exactly this
  } rows[] = {
      // The mailbox readers: each its own mailbox or page.
      {{"CountMail"}, "2\n", Kind::kMailOpened, {}},
      {{"CountMailTab1"}, "3\n", Kind::kMailOpened, {}},
      {{"CountMailTab2"}, "1\n", Kind::kMailOpened, {}},
      {{"CountMailTab3"}, "2\n", Kind::kMailOpened, {}},
      {{"GetMailSender", "1"}, "PlainB\n", Kind::kMailOpened, {}},
      {{"GetMailSubject", "1"}, "plain one\n", Kind::kMailOpened, {}},
      {{"GetMailSenderTab1", "2"}, "T1c\n", Kind::kMailOpened, {}},
      {{"GetMailSubjectTab1", "2"}, "one c\n", Kind::kMailOpened, {}},
      {{"ListMailSubjects"}, "1)   plain zero\n2)   plain one\n", Kind::kMailOpened, {}},
      {{"ListMailSubjectsTab1"}, "1)   one a\n2)   one b\n3)   one c\n", Kind::kMailOpened, {}},
      {{"ListMailSubjectsTab2"}, "1)   two a\n", Kind::kMailOpened, {}},
      {{"ListMailSubjectsTab3"}, "1)   three a\n2)   three b\n", Kind::kMailOpened, {}},
      // Opening: each its own list.
      {{"OpenMail", "1"}, "", Kind::kMailOpened, {"plain | d\tPlainB\tplain one"}},
      {{"OpenMailTab1", "1"}, "", Kind::kMailOpened, {"tab1 | d\tT1b\tone b"}},
      {{"OpenMailTab2", "0"}, "", Kind::kMailOpened, {"tab2 | d\tT2a\ttwo a"}},
      {{"OpenMailTab3", "1"}, "", Kind::kMailOpened, {"tab3 | d\tT3b\tthree b"}},
      // The toolbar's third popup: each its own entry.
      {{"PickIcon3Down4"}, "", Kind::kPopupPick, {"Mail | &Sent Mail"}},
      {{"PickIcon3Down5"}, "", Kind::kPopupPick, {"Mail | &Address Book"}},
      {{"PickIcon3UpRight"}, "", Kind::kPopupPick, {"Mail &Extras | &Stationery"}},
      {{"PickIcon3Down2"}, "", Kind::kPopupPick, {"Mail | &Write Mail\tCtrl+M"}},
      // The roster: with and without the user.
      {{"AddRoomToListBox", "false"}, "Zed\nQuorv\n", Kind::kMailOpened, {}},
      {{"AddRoomToListBox", "true"}, "Zed\nBrixUser\nQuorv\n", Kind::kMailOpened, {}},
      {{"AddRoomToComboBox", "false"}, "Zed\nQuorv\n", Kind::kMailOpened, {}},
      // Room links: each its own prefix (a space is typed after every
      // keyword), after which the rooms they open stand in front.
      {{"EnterRoom2", "Den"}, "", Kind::kKeyword, {" | aol://2719:2-2-Den "}},
      {{"EnterRoom21", "Den"}, "", Kind::kKeyword, {" | aol://2719:21-2-Den "}},
      {{"EnterRoom61", "Den"}, "", Kind::kKeyword, {" | aol://2719:61-2-Den "}},
      // The Instant Message switches: each its own addressee.
      {{"TurnImsOn"}, "", Kind::kInstantMessage, {"$IM_ON | =)"}},
      {{"TurnImsOff"}, "", Kind::kInstantMessage, {"$IM_OFF | =)"}},
      {{"TurnImsOnFor", "Zed"}, "", Kind::kInstantMessage, {"$IM_ON, Zed | =)"}},
      {{"TurnImsOffFor", "Zed"}, "", Kind::kInstantMessage, {"$IM_OFF, Zed | =)"}},
      // Deleting, last: each its own list.
      {{"DeleteMail", "0"}, "", Kind::kMailDeleted, {"plain | d\tPlainA\tplain zero"}},
      {{"DeleteMailTab1", "0"}, "", Kind::kMailDeleted, {"tab1 | d\tT1a\tone a"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.call.front());
    const std::size_t from = client->Log().size();
    std::string out;
    std::string err;
    EXPECT_EQ(cli::RunBrixkit(row.call, out, err), 0) << err;
    sim.RunFor(1);
    EXPECT_EQ(out, row.out);
    EXPECT_EQ(LoggedSince(from, row.kind), row.logged);
  }
}

}  // namespace
