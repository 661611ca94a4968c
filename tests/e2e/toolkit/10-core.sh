# brixkit itself, and the driving core's routines, against the client.

kit --list
expect_status 0
expect "--list names the core and chat routines" \
  "$(grep -cE '^  (ChatSend|GetScreenName|AddRoomToListBox) ' <<<"$out")" 3

kit NoSuchRoutine
expect_status 2
expect "an unknown routine is named on one line" \
  "$err" 'brixkit: no routine named "NoSuchRoutine" (brixkit --list shows them all)'

client --room "Lobby" --member Zed
kit chatsend "too" "many"
expect_status 2
expect "a wrong number of arguments says what the routine takes" \
  "$err" "brixkit: ChatSend takes (text:String), got 2 arguments"

kit FindChatRoom
expect_status 0
expect "FindChatRoom prints a handle in hex" "$(grep -cE '^0x[0-9a-f]+$' <<<"$out")" 1

kit ChatSend ".·´\`°·• é€"
expect_status 0
expect_logged "ChatSend's line reaches the room as Windows-1252 bytes" ROOM $'\tLobby\t2EB7B460B0B79520E980\t'

# The user opens their own IM to Zed the moment brixkit's keyword arrives,
# with their words in it, and sends it a second later: brixkit fills and
# sends only the window its keyword opened, and the user's keeps its words.
client --room Lobby --user-im-at-link "my own words" --user-im-sent-after 1
kit InstantMessage Zed "from brixkit"
expect_status 0
sleep 2
expect "brixkit's IM went out once, and the user's later as they wrote it" \
  "$(tr -d '\r' <"$log" | grep -E '^IM	' | cut -f3,5)" $'Zed\tfrom brixkit\nZed\tmy own words'
