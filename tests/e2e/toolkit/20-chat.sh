# The chat and account toolkit across processes: the screen name, the roster
# read out of the client's memory with ReadProcessMemory, the room wait, the
# message window, IM conversations and a member's window.

now() { date +%s.%N; }
took_less() {  # START SECONDS: true when less than SECONDS have passed since START
  awk -v s="$1" -v e="$(now)" -v b="$2" 'BEGIN { exit !(e - s < b) }'
}

# --- the screen name
client --room Lobby
kit GetScreenName
expect "GetScreenName reads the welcome window" "$out" "BrixUser"
client --screen-name "Zoë Quorv" --room Lobby
kit getscreenname
expect "a name with Windows-1252 letters, routine named in any case" "$out" "Zoë Quorv"
client --signed-on no --room Lobby
kit GetScreenName
expect_status 0
expect "nobody signed on: an empty line" "$lines" "(empty)"
client --welcome-caption "Welcome, Sam" --room Lobby
kit GetScreenName
expect "a caption without its \"!\" still names the user" "$out" "Sam"

# --- the roster, read from the client's memory
client --room Lobby --member Zed --member BrixUser --member ABCDEFGHIJKLMNOP --member "Zoë" \
  --broken-member unreadable --broken-member garbage --broken-member zero
kit CountRoomMembers
expect "CountRoomMembers counts every entry" "$out" "7"
kit AddRoomToListBox false
expect "the list without the user: names, 16 characters whole, broken entries empty" "$lines" \
  "$(printf 'Zed\nABCDEFGHIJKLMNOP\nZoë\n(empty)\n(empty)\n(empty)')"
kit AddRoomToListBox true
expect "the list with the user, in member-list order" "$(head -n 2 <<<"$lines")" \
  "$(printf 'Zed\nBrixUser')"
kit AddRoomToComboBox false
expect "the combo box gets the same names" "$(head -n 3 <<<"$lines")" \
  "$(printf 'Zed\nABCDEFGHIJKLMNOP\nZoë')"
client --room Lobby --member Zed --member Quorv --member Sam --member-leaves Quorv
kit AddRoomToListBox true
expect "a member who leaves while the list is read leaves an empty name, and the list ends sooner" \
  "$lines" "$(printf 'Zed\n(empty)')"
client --room Lobby --member Zed --member BrixUser --member Quorv --roster-claims 2147483647
kit CountRoomMembers
expect "a list claiming 2147483647 entries is counted at its word" "$out" "2147483647"
started=$(now)
kit AddRoomToListBox false
expect "but only the entries it holds are read" "$lines" "$(printf 'Zed\nQuorv')"
kit AddRoomToComboBox true
expect "the same for the combo box" "$lines" "$(printf 'Zed\nBrixUser\nQuorv')"
kit ClickMemberCheckboxByName Nobody
expect_status 0
took_less "$started" 20 && fast=1 || fast=0
check "$fast" "and the three routines end in seconds"
client --room Lobby
kit CountRoomMembers
expect "a room with no members counts 0" "$out" "0"
kit AddRoomToListBox true
expect "and lists nothing" "$out" ""

# --- waiting for a room
client --room Lobby --room-enter-delay 1
kit EnterRoom2 "Town Square"
started=$(now)
kit --wait 8 WaitForChatRoom "townsquare"
took_less "$started" 5 && fast=1 || fast=0
check "$fast" "WaitForChatRoom returns once the room has opened"
expect_logged "the client opened the room" OPENED $'\tTown Square\t'
client --room Lobby --refuse-room "Private=You may not enter that room."
kit FindChatRoom
lobby=$out
kit EnterRoom61 "Private"
started=$(now)
kit --wait 8 WaitForChatRoom "Private"
took_less "$started" 5 && fast=1 || fast=0
check "$fast" "a refusal box is pressed away at once, not waited out"
kit FindChatRoom
expect "the front room is still the Lobby" "$out" "$lobby"
expect "the refused room did not open" "$(logged OPENED $'\tPrivate\t.*\tPrivate$' && echo yes || echo no)" "no"

# --- a received message
client --room Lobby
kit FindMessageWindow
expect "rooms and the welcome window are no messages" "$out" "0"
client --room Lobby --message "Hello=Hi there, long time"
kit FindMessageWindow
expect "a received message is found" "$(grep -cE '^0x[0-9a-f]+$' <<<"$out")" "1"

# --- IM conversations
client --room Lobby --im-from "Zed=are you there?"
kit FindImWindow
expect "FindImWindow finds the conversation" "$(grep -cE '^0x[0-9a-f]+$' <<<"$out")" "1"
kit GetImSender
expect "GetImSender: after the colon and its space" "$out" "Zed"
kit GetImText
# The text's own CR and the line end's LF make the CR LF every line ends with.
expect "GetImText: the whole conversation" "$(xxd -p "$artifacts/kit.out")" \
  "$(printf 'Zed:\t are you there?\r\n' | xxd -p)"
kit GetLastImMessage
expect "GetLastImMessage: the last message alone" "$out" "are you there?"
kit SendImReply "back in 5 · é"
expect_status 0
expect_logged "the reply went out from the conversation window" IM-REPLY \
  $'\tZed\t6261636B20696E203520B720E9\t'
kit GetLastImMessage
expect "and the conversation shows it last" "$out" "back in 5 · é"
client --room Lobby --im-from "Zed=hi" --im-caption-lead "   "
kit FindImWindow
expect "three characters before \"Instant Message\": no IM window" "$out" "0"
client --room Lobby --im-from "Zed=hi" --conversation-buttons 6
kit SendImReply "hello"
expect "a window with six buttons gets no press" "$(logged IM-REPLY && echo sent || echo none)" "none"

# --- a member's window
client --room Lobby --member Zed --member Quorv
kit ClickMemberCheckbox 1
expect_status 0
expect_logged "the member's window opened for Quorv" MEMBER-WINDOW $'\tQuorv\t'
expect "a clear box is pressed twice and ends clear" \
  "$(grep -E '^CHECKBOX' "$log" | cut -f5 | tr -d '\r' | paste -sd,)" "ticked,clear"
client --room Lobby --member Zed --member Quorv --checkbox-starts ticked
kit ClickMemberCheckboxByName "zED"
expect_logged "by name, ignoring case" MEMBER-WINDOW $'\tZed\t'
expect "a ticked box is pressed once" "$(grep -E '^CHECKBOX' "$log" | cut -f5 | tr -d '\r' | paste -sd,)" "clear"
kit ClickMemberCheckboxByName "BrixUser"
kit ClickMemberCheckbox 2
expect "the user's own name and a position past the list open nothing" \
  "$(grep -c '^MEMBER-WINDOW' "$log")" "1"
kit ClickMemberCheckbox "one"
expect_status 2
expect "a Long that is no number is a usage error" \
  "$err" 'brixkit: index must be a Long, got "one"; ClickMemberCheckbox takes (index:Long) (a Long is a whole number of 32 bits)'
kit AddRoomToListBox maybe
expect_status 2
