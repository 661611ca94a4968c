# Menus and toolbar popups, the member profile, mail preferences and the
# parental-controls probe, across processes. After every pick the real
# pointer (on the X display) must be back where it was.

kit --list
expect "--list names every menu and popup routine" \
  "$(grep -cE '^  (RunMenuByPosition|RunMenuByCaption|PickToolbarMenuItem|PickIcon3Down4|PickIcon3Down5|PickIcon3UpRight|PickIcon3Down2|GetMemberProfile|SetMailPreferences|CheckParentalControls) ' <<<"$out")" 10

# The pointer as "x,y", in $pointer_at (not a command substitution, so that
# a lost X server ends the run with its own line).
read_pointer() {
  xdo getmouselocation >"$artifacts/pointer.out"
  pointer_at=$(sed -E 's/^x:([0-9]+) y:([0-9]+).*/\1,\2/' "$artifacts/pointer.out")
}
place_pointer() { xdo mousemove "$1" "$2"; }

client --profile 'Zed=Hobbies: chess\r\nLocation: Quorvale' --long-profile 'Big=65536'

# Menus of another process cannot be read under Wine (the in-process check
# program covers these routines); here they must only come back.
kit RunMenuByCaption "copy"
expect_status 0
kit RunMenuByPosition 0 0
expect_status 0

place_pointer 400 300
for member in "PickIcon3Down4|&Sent Mail" "PickIcon3Down5|&Address Book" \
              "PickIcon3UpRight|&Stationery" "PickIcon3Down2|&Write Mail"; do
  routine=${member%%|*}
  entry=${member#*|}
  kit "$routine"
  expect_status 0
  expect_logged "$routine picks $entry" PICK $'\t'"$entry"$'($|\t)'
  read_pointer
  expect "after $routine the pointer is back" "$pointer_at" "400,300"
done

place_pointer 123 456
kit PickToolbarMenuItem 10 "Up,Up,Escape"
expect_status 0
read_pointer
expect "a popup dismissed with Escape leaves the pointer where it was" "$pointer_at" "123,456"

kit --wait 2 PickToolbarMenuItem 1 "Down,Enter"
expect_status 0
read_pointer
expect "a button without a popup costs the bound and the pointer stays" "$pointer_at" "123,456"

kit GetMemberProfile zed
expect_status 0
# Its own CR LF as it was, and the CR LF that ends brixkit's line.
expect "GetMemberProfile reads the profile view, its CR LF kept" "$(xxd -p "$artifacts/kit.out")" \
  "$(printf 'Hobbies: chess\r\nLocation: Quorvale\r\n' | xxd -p)"
expect_logged "the client was asked for zed's profile" 'PROFILE\?' $'\tzed\t'
sleep 0.5
expect_logged "the Member Profile window was closed" CLOSED $'\tMember Profile$'
expect_logged "the request window was closed" CLOSED $'\tGet a Member\'s Profile$'
read_pointer
expect "after GetMemberProfile the pointer is back" "$pointer_at" "123,456"

kit GetMemberProfile "Nobody Here"
expect "a name without a profile gives the marker" "$out" "< No Profile >"

kit GetMemberProfile Big
expect "a 64 KB profile comes back whole, with its CR LF" "$(wc -c <"$artifacts/kit.out")" 65538

client --mail-checkboxes 1011111
place_pointer 200 200
kit SetMailPreferences
expect_status 0
expect_logged "Mail Preferences saved with boxes 1 and 6 clear, 2 set" MAIL-PREFS $'\t0111101$'
sleep 0.5
expect_logged "Preferences was closed" CLOSED $'\tPreferences$'
read_pointer
expect "after SetMailPreferences the pointer is back" "$pointer_at" "200,200"

client
kit CheckParentalControls
expect "CheckParentalControls finds \"Set Parental Controls\"" "$out" "true"
sleep 0.5
expect_logged "the dialog was closed" CLOSED $'\tParental Controls dialog$'
expect_logged "the Parental Controls window was closed" CLOSED $'\tParental Controls$'

client --parental-answer 'Set Parental\r\nControls'
kit CheckParentalControls
expect "the answer split over two lines is not a match" "$out" "false"

client --parental-text-delay 2
kit CheckParentalControls
expect "an answer slow to appear is waited for" "$out" "true"

stop_client
# Wine tears down the killed client's windows after the kill returns, and
# may then put the X pointer back where Windows last recorded it (the middle
# of the screen): once that has settled, the calls without a client must
# leave the pointer wherever it then stands.
sleep 1
place_pointer 321 123
sleep 0.5
read_pointer
pointer_before=$pointer_at
kit --wait 2 PickIcon3Down4
expect_status 3
expect "without a client PickIcon3Down4 says it did nothing" "$err" \
  "brixkit: no client is running; PickIcon3Down4 did nothing"
kit --wait 2 GetMemberProfile Zed
expect_status 3
expect "without a client GetMemberProfile prints nothing" "$out" ""
kit --wait 2 SetMailPreferences
expect_status 3
kit --wait 2 CheckParentalControls
expect_status 3
expect "without a client CheckParentalControls prints nothing" "$out" ""
read_pointer
expect "without a client the pointer stays" "$pointer_at" "$pointer_before"
