# brixkit for scripts: version, help, text and window routines, --json,
# --batch and status, against the client in another process.

kit --version
expect_status 0
expect "--version prints brixkit and a version" "$(grep -cE '^brixkit [0-9]+\.[0-9]+\.[0-9]+$' <<<"$out")" 1

kit help ChatSend
expect_status 0
expect "help names the routine and its argument" "$(head -n 1 <<<"$out")" "brixkit ChatSend text:String"
kit chatsend --help
expect "ROUTINE --help is the same help" "$(head -n 1 <<<"$out")" "brixkit ChatSend text:String"

kit --list
expect "--list groups the text routines, a line on each" \
  "$(grep -A200 '^Text:$' <<<"$out" | grep -cE '^  (DecorateOverlineStars|SwapText|MirrorText) +[a-z]')" 3

# No client at all: status says so with exit status 3.
stop_client
kit status
expect_status 3
expect "status without a client" "$out" "client: not running"
kit --json status
expect_status 3
expect "status --json without a client" "$out" '{"client":false}'

# A routine that needs the client does nothing, says so and ends with 3.
kit ChatSend hi
expect_status 3
expect "ChatSend without a client says it did nothing" "$err" \
  "brixkit: no client is running; ChatSend did nothing"
expect "... and prints nothing" "$out" ""
kit --json GetScreenName
expect_status 3
expect "--json without a client gives a null result" "$out" \
  '{"routine":"GetScreenName","arguments":{},"result":null,"client":false}'
printf '%s\n' "GetScreenName" "ReverseText ab" "status" >"$artifacts/no-client.txt"
kit --batch <"$artifacts/no-client.txt"
expect_status 3
expect "a batch marks each line that found no client, and ends with 3" "$lines" "$(printf '%s\n' \
  '{"line":1,"routine":"GetScreenName","arguments":{},"result":null,"client":false}' \
  '{"line":2,"routine":"ReverseText","arguments":{"text":"ab"},"result":"ba"}' \
  '{"line":3,"client":false}')"
printf 'ReverseText ab\r\n\x1a\r\nReverseText cd\r\n' >"$artifacts/ctrl-z.txt"
kit --batch <"$artifacts/ctrl-z.txt"
expect_status 0
expect "a line of Ctrl+Z ends a batch" "$lines" \
  '{"line":1,"routine":"ReverseText","arguments":{"text":"ab"},"result":"ba"}'

# Help the Windows way.
kit --help
help_text=$out
for ask in "/?" -h; do
  kit "$ask"
  expect_status 0
  expect "brixkit $ask gives the help" "$out" "$help_text"
done
kit help help
expect "brixkit help help gives the help" "$out" "$help_text"
kit ReverseText "/?"
expect "ROUTINE /? gives the routine's help" "$(head -n 1 <<<"$out")" "brixkit ReverseText text:String"

kit DecorateOverlineStars "¯¯¯¯¯¯¯"
expect_status 0
expect "a decoration prints the text it gives back" "$out" "\`**¯\`**¯¯"
kit --json GetLine $'say "hi"\r\nnext' 1
expect "--json escapes quotes and gives typed arguments" "$out" \
  '{"routine":"GetLine","arguments":{"text":"say \"hi\"\r\nnext","lineNumber":1},"result":"say \"hi\""}'

client --room "Lobby" --member Zed --mail "Zed|Hello"
kit status
expect_status 0
expect "status tells the client, the user, the room and the mailbox" "$lines" \
  "$(printf 'client: running\nsigned on: BrixUser\nchat room: Lobby\nmailbox: open (Incoming/Saved Mail)')"

kit --json GetScreenName
expect "--json gives one object" "$out" \
  '{"routine":"GetScreenName","arguments":{},"result":"BrixUser","client":true}'

kit FindChatRoom
room=$out
kit GetCaption "$room"
expect "GetCaption takes the handle as brixkit printed it" "$out" "Lobby"
kit GetCaption "${room#0x}"
expect "... and without its 0x" "$out" "Lobby"
kit --json GetCaption "${room#0x}"
expect "--json gives a handle as a hex string" "$out" \
  "{\"routine\":\"GetCaption\",\"arguments\":{\"window\":\"$room\"},\"result\":\"Lobby\"}"
kit ShowWin 0xnothex
expect_status 2
expect "a malformed handle is named with the routine's arguments" "$err" \
  'brixkit: window must be a Handle, got "0xnothex"; ShowWin takes (window:Handle) (a window handle in hex, as brixkit prints one: 0x1a2b or 1a2b)'

kit SendChatLines $'first line\r\nabc\r\nthird line'
expect_status 0
expect_logged "SendChatLines sends the first line" ROOM $'\tLobby\t6669727374206C696E65\t'
expect_logged "... and the third, the short one skipped" ROOM $'\tLobby\t7468697264206C696E65\t'
expect "... and nothing else" "$(grep -c '^ROOM' "$log")" 2

batch_in="$artifacts/batch.txt"
printf '%s\n' "# a comment" "GetScreenName" "" "ChatSend 'from a batch'" "GetLine a x" \
  "countroommembers" "status" >"$batch_in"
kit --batch <"$batch_in"
expect_status 2
expect "a batch answers every line in order, an error on its own line" "$lines" "$(printf '%s\n' \
  '{"line":2,"routine":"GetScreenName","arguments":{},"result":"BrixUser","client":true}' \
  '{"line":4,"routine":"ChatSend","arguments":{"text":"from a batch"},"result":null,"client":true}' \
  '{"line":5,"error":"lineNumber must be a Long, got \"x\"; GetLine takes (text:String lineNumber:Long) (a Long is a whole number of 32 bits)"}' \
  '{"line":6,"routine":"CountRoomMembers","arguments":{},"result":1,"client":true}' \
  '{"line":7,"client":true,"screenName":"BrixUser","chatRoom":"Lobby","mailbox":true}')"
expect_logged "the batch's line reached the room" ROOM $'\tLobby\t66726F6D2061206261746368\t'

# Each call of a batch gets list boxes of its own, on a window class made once.
printf '%s\n' "AddRoomToListBox true" "ADDROOMTOCOMBOBOX false" >"$batch_in"
kit --batch <"$batch_in"
expect_status 0
expect "a batch lends every call a list of its own" "$lines" "$(printf '%s\n' \
  '{"line":1,"routine":"AddRoomToListBox","arguments":{"includeSelf":true},"result":null,"entries":["Zed"],"client":true}' \
  '{"line":2,"routine":"AddRoomToComboBox","arguments":{"includeSelf":false},"result":null,"entries":["Zed"],"client":true}')"

# One routine at a time per client: while one brixkit waits for a window
# that never comes, holding the client's turn, another that would type
# into the room waits its own bound for the turn, then does nothing.
client --room Lobby --ignore-im-links yes
timeout -s KILL 60 wine "$kit_exe" --wait 8 InstantMessage Zed hi >"$artifacts/holder.out" 2>&1 &
holder=$!
sleep 3
kit ChatSend "held up"
expect_status 2
expect "a second brixkit is told the client was busy" "$err" \
  "brixkit: ChatSend did nothing: another program drove the client for 2 s, its bound"
expect "...and typed nothing" "$(logged ROOM && echo typed)" ""
kit GetScreenName
expect "reading needs no turn" "$out" "BrixUser"
wait "$holder" || true
kit ChatSend "after"
expect_status 0
expect_logged "once the first is done the second goes on" ROOM $'\tLobby\t6166746572\t'

# A client that has stopped answering: every window utility that takes a
# handle ends within its sends' bounds (ShowWindow itself would wait for
# the hung client for ever).
client --room Lobby --member Zed --hang-after 3
kit FindChatRoom
room=$out
sleep 4
for routine in ShowWin HideWin CloseWin "SetText x" ClickWin PressSpace GetText GetCaption \
  GetListText; do
  read -r -a words <<<"$routine"
  start=$(date +%s)
  kit "${words[0]}" "$room" "${words[@]:1}"
  took=$(( $(date +%s) - start ))
  expect "${words[0]} ends against a hung client (${took} s)" "$status:$(( took < 20 ))" "0:1"
done
