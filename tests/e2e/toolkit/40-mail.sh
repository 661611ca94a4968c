# The mail toolkit against the client's mailboxes, compose windows and its
# "Error" window: what brixkit printed, what the client logged, and what the
# mailbox holds afterwards.

hex() { printf '%s' "$1" | iconv -f UTF-8 -t CP1252 | od -An -tx1 | tr -d ' \n' | tr a-f A-F; }

wait_logged() {  # KIND PATTERN: waits up to 5 s for the client to log it
  for _ in $(seq 50); do
    logged "$1" "$2" && return 0
    sleep 0.1
  done
  return 1
}

expect_arrives() {  # WHAT KIND PATTERN
  wait_logged "$2" "$3" || true
  expect_logged "$1" "$2" "$3"
}

kit --list
expect "--list names every mail routine" \
  "$(grep -cE '^  (CountMail|GetMailSender|GetMailSubject|FindTabbedMailbox|CountMailTab[123]|GetMailSenderTab1|GetMailSubjectTab1|OpenMail|OpenMailTab[123]|DeleteMail|DeleteMailTab1|ListMailSubjects|ListMailSubjectsTab[123]|DeleteDuplicateMail|DeleteDuplicateMailTab1|DeleteMailFromSender|KeepMailFromSender|SendMail|FindSendWindow|ForwardMail|CountMailErrors|GetMailErrorName|CloseMailWindows|IsScreenNameAlive)( |$)' <<<"$out")" 30

# Texts outside ASCII come through a scenario file (UTF-8).
mail_scenario="$artifacts/mail-scenario.txt"
cat >"$mail_scenario" <<'SCENARIO'
room = Lobby
mail = Zed|Hello
mail = Quorv|€uro ·•
mail-entry = 05/18/99\tZed\tHello
mail-entry = no tab
tab-mail = 1:Zed|one
tab-mail = 1:quorv|two
tab-mail = 1:ZED|three
tab-mail = 2:Mo|page two
unreachable = Nobody
SCENARIO
client --scenario "$(winpath "$mail_scenario")"

kit CountMail
expect "CountMail counts the plain mailbox" "$out" "4"
kit GetMailSender 1
expect "GetMailSender reads between the first two TABs" "$out" "Quorv"
kit GetMailSubject 1
expect "GetMailSubject reads after the second TAB, across processes in the code page" "$out" "€uro ·•"
kit GetMailSubject 3
expect "an entry without TABs is all subject" "$out" "no tab"
kit GetMailSender 3
expect "...and has no sender" "$out" ""
kit GetMailSubject 4
expect "an index equal to the count reads nothing" "$out" ""
kit GetMailSubject -1
expect "index -1 reads nothing" "$out" ""
kit GetMailSubject 2147483647
expect "index 2^31-1 reads nothing" "$out" ""

kit ListMailSubjects
expect "ListMailSubjects prints numbered subjects" "$out" $'1)   Hello\n2)   €uro ·•\n3)   Hello\n4)   no tab'

kit FindTabbedMailbox
expect "FindTabbedMailbox finds the tabbed mailbox" "$(grep -cE '^0x[0-9a-f]+$' <<<"$out")" 1
kit CountMailTab1
expect "CountMailTab1" "$out" "3"
kit CountMailTab2
expect "CountMailTab2" "$out" "1"
kit CountMailTab3
expect "CountMailTab3 of a two-page mailbox" "$out" "0"
kit GetMailSenderTab1 1
expect "GetMailSenderTab1" "$out" "quorv"
kit GetMailSubjectTab1 2
expect "GetMailSubjectTab1" "$out" "three"
kit ListMailSubjectsTab2
expect "ListMailSubjectsTab2" "$out" "1)   page two"
kit ListMailSubjectsTab3
expect "ListMailSubjectsTab3 of a missing page prints nothing" "$out" ""

kit OpenMail 1
expect_arrives "OpenMail opens the entry it selected" MAIL-OPENED \
  $'\tplain\t'"$(hex $'05/17/99\tQuorv\t€uro ·•')"$'\t'
wait_logged OPENED $'\tQuorv\t' || true
kit FindMessageWindow
expect "the client shows the mail in a message window" "$(grep -cE '^0x[0-9a-f]+$' <<<"$out")" 1

kit ForwardMail "Mo" "see below" true
expect_status 0
expect_logged "ForwardMail signs the subject and sends the forward window" MAIL-FORWARDED \
  $'\tMo\t'"$(hex $'Nyxa - €uro ·•\tsee below')"$'\t'
kit FindMessageWindow
expect "...and closes the message once the forward has gone" "$out" "0"

kit OpenMailTab2 0
expect_arrives "OpenMailTab2 opens from page two" MAIL-OPENED $'\ttab2\t'"$(hex $'05/17/99\tMo\tpage two')"
wait_logged OPENED $'\tMo\t' || true
kit CloseMailWindows
kit FindMessageWindow
expect "CloseMailWindows closes the message windows" "$out" "0"

kit DeleteDuplicateMail true
expect_status 0
expect_logged "DeleteDuplicateMail deletes the later copy" MAIL-DELETED \
  $'\tplain\t'"$(hex $'05/18/99\tZed\tHello')"
expect "...and only that one" "$(grep -c '^MAIL-DELETED' "$log")" 1
kit ListMailSubjects
expect "...and the mailbox holds one of each" "$out" $'1)   Hello\n2)   €uro ·•\n3)   no tab'
kit DeleteMail 1
kit ListMailSubjects
expect "DeleteMail deletes the entry it selected" "$out" $'1)   Hello\n2)   no tab'

kit DeleteMailFromSender zed
kit CountMailTab1
expect "DeleteMailFromSender deletes the sender's mail whatever its letter case" "$out" "1"
kit GetMailSenderTab1 0
expect "...and keeps the rest" "$out" "quorv"
kit KeepMailFromSender Mo
kit CountMailTab1
expect "KeepMailFromSender deletes every other sender's mail" "$out" "0"
kit CountMailTab2
expect "...on page one only" "$out" "1"
kit DeleteMailTab1 0
expect_status 0

kit SendMail "Quorv, Zed" "Hi there" "Body é€"
expect_arrives "SendMail sends what it typed" MAIL-SENT \
  $'\tQuorv, Zed\t'"$(hex $'Hi there\tBody é€')"$'\t'

kit SendMail "*, Nobody" "x" "y"
expect_arrives "recipients the client cannot reach are refused" MAIL-REFUSED $'\t\\*, Nobody\t'
wait_logged OPENED $'\tError\t' || true
kit CountMailErrors
expect "CountMailErrors counts the refused recipients" "$out" "2"
kit GetMailErrorName 1
expect "GetMailErrorName 1" "$out" "*"
kit GetMailErrorName 2
expect "GetMailErrorName 2" "$out" "Nobody"
kit GetMailErrorName 3
expect "GetMailErrorName past the last" "$out" ""
kit FindSendWindow
expect "a Write Mail window is no forward window" "$out" "0"

# The probe, on a client with an earlier "Error" window, the refused mail
# still open in its "Write Mail" window, and a mail the user is writing in
# another: neither is filled, sent or closed by SendMail or the probe. The
# user sends the draft later, as written.
client --room Lobby --unreachable "Nobody" --draft "Zed|my subject|my words" --drafts-sent-after 14
kit SendMail "*" "x" "y"
expect_arrives "SendMail sends from the window its press opened" MAIL-REFUSED $'\t\\*\t'"$(hex $'x\ty')"
wait_logged OPENED $'\tError\t' || true
kit IsScreenNameAlive Quorv
expect "IsScreenNameAlive of a name the client reaches" "$out" "true"
expect_arrives "...and the probe's mail was thrown away" MAIL-DISCARDED $'\t\\*, Quorv\t'"$(hex $'You alive?\t=)')"
kit IsScreenNameAlive "no body"
expect "IsScreenNameAlive of a refused name, spaced otherwise" "$out" "false"
kit CountMailErrors
expect "the probes closed their own Error windows, not the earlier one" "$out" "1"
expect "the probes threw away only their own mail" "$(grep -c '^MAIL-DISCARDED' "$log")" 2
for _ in $(seq 150); do logged MAIL-SENT $'\tZed\t' && break; sleep 0.1; done
expect_logged "the user's draft went as the user wrote it" MAIL-SENT \
  $'\tZed\t'"$(hex $'my subject\tmy words')"$'\t'

# Names the client refuses are compared whole: "Zed" is not refused by
# "Zedd", nor "Val" by "not a valid address".
client --room Lobby --unreachable "Zedd"
for name_alive in "Zed:true" "Val:true" "Sent:true" "Zedd:false" "z e d d:false"; do
  kit IsScreenNameAlive "${name_alive%%:*}"
  expect "IsScreenNameAlive ${name_alive%%:*}" "$out" "${name_alive##*:}"
done

# An earlier "Error" window that the user keeps in front of the new ones.
client --room Lobby --unreachable "Nobody" --keep-in-front "Error" --message "Hello=Hi there"
kit SendMail "*" "x" "y"
wait_logged OPENED $'\tError\t' || true
start=$(date +%s)
kit --wait 10 IsScreenNameAlive Quorv
expect "the probe finds its answer behind the earlier Error window" "$out" "true"
expect "...without waiting out its bound" "$(( $(date +%s) - start < 8 ))" "1"
kit CountMailErrors
expect "...and closes only its own" "$out" "1"
start=$(date +%s)
kit --wait 10 ForwardMail "Nobody" "b" false
expect "ForwardMail stops at its answer behind the earlier Error window" "$(( $(date +%s) - start < 8 ))" "1"
expect "...having sent once" "$(grep -c $'^MAIL-REFUSED\t.*\tNobody\t' "$log")" 1

# A forward window the user is writing when ForwardMail starts: ForwardMail
# fills and sends only the one its own press opened, and the user's draft
# goes later as the user wrote it.
client --room Lobby --message "Hello=Hi there" --forward-draft "Mo|Old|half written" --drafts-sent-after 12
kit --wait 10 ForwardMail "Quorv" "see below" false
expect_status 0
expect_arrives "ForwardMail sends its own forward window" MAIL-FORWARDED \
  $'\tQuorv\t'"$(hex $'Fwd: Hello\tsee below')"$'\t'
for _ in $(seq 150); do logged MAIL-FORWARDED $'\tMo\t' && break; sleep 0.1; done
expect_logged "...and the user's draft went as the user wrote it" MAIL-FORWARDED \
  $'\tMo\t'"$(hex $'Fwd: Old\thalf written')"$'\t'
expect "...two forwards in all" "$(grep -c '^MAIL-FORWARDED' "$log")" 2

# Page 2 of the tabbed mailbox is showing, one of its mails selected: no
# page-1 routine deletes anything.
tab_scenario="$artifacts/tab-scenario.txt"
cat >"$tab_scenario" <<'SCENARIO'
tab-mail = 1:Zed|one
tab-mail = 1:Zed|one
tab-mail = 1:Mo|two
tab-mail = 2:Quorv|page two
tab-mail = 2:Zed|page two
tab-shown = 2
SCENARIO
client --scenario "$(winpath "$tab_scenario")"
kit OpenMailTab2 0
wait_logged OPENED $'\tQuorv\t' || true
kit DeleteMailTab1 0
kit DeleteMailFromSender Zed
kit KeepMailFromSender Quorv
kit DeleteDuplicateMailTab1 false
expect "with page 2 showing, page-1 routines delete nothing" "$(grep -c '^MAIL-DELETED' "$log")" 0
kit CountMailTab1
expect "...page 1 holds all its mail" "$out" "3"
kit CountMailTab2
expect "...and so does page 2" "$out" "2"

# A client that stops answering when asked for entry 3 of a long list: each
# routine that reads the list ends within its bound, keeping what it read.
hang_scenario="$artifacts/hang-scenario.txt"
{
  for n in $(seq 0 49); do
    echo "mail = Zed|subject $n"
    for page in 1 2 3; do echo "tab-mail = $page:Zed|subject $n"; done
  done
  echo "hang-at-entry = 3"
} >"$hang_scenario"
for routine in "GetMailSender 3" "GetMailSubject 3" "GetMailSenderTab1 3" "GetMailSubjectTab1 3" \
  ListMailSubjects ListMailSubjectsTab1 ListMailSubjectsTab2 ListMailSubjectsTab3 \
  "DeleteDuplicateMail false" "DeleteDuplicateMailTab1 false" \
  "DeleteMailFromSender Nobody" "KeepMailFromSender Zed"; do
  client --scenario "$(winpath "$hang_scenario")"
  start=$(date +%s)
  status=0
  # shellcheck disable=SC2086
  timeout -s KILL 60 wine "$kit_exe" --wait 3 $routine >"$artifacts/kit.out" 2>"$artifacts/kit.err" ||
    status=$?
  took=$(( $(date +%s) - start ))
  expect "$routine ends against a client hung at entry 3 (${took} s)" "$status:$(( took < 12 ))" "0:1"
  case $routine in
    ListMailSubjects*)
      expect "...keeping the entries before it" "$(tr -d '\r' <"$artifacts/kit.out")" \
        $'1)   subject 0\n2)   subject 1\n3)   subject 2' ;;
  esac
done

# A client that builds its compose window in two goes, and is slow to send.
client --room Lobby --compose-buttons-at-first 11 --compose-rest-delay 1 --mail-send-delay 1.5
kit SendMail "Zed" "staged" "b"
expect_status 0
expect_arrives "a compose window built in two goes is sent once it is complete" MAIL-SENT \
  $'\tZed\t'"$(hex $'staged\tb')"

# Two brixkit processes send mail at the same moment: each mail goes out
# whole and to its own recipient, and no compose window is left open.
client --room Lobby
wine "$kit_exe" SendMail "Zed" "from one" "body one" >"$artifacts/kit-one.out" 2>&1 &
one=$!
wine "$kit_exe" SendMail "Quorv" "from two" "body two" >"$artifacts/kit-two.out" 2>&1 &
two=$!
one_status=0
two_status=0
wait "$one" || one_status=$?
wait "$two" || two_status=$?
expect "both SendMail processes end well" "$one_status:$two_status" "0:0"
expect_arrives "Zed's mail went out whole" MAIL-SENT $'\tZed\t'"$(hex $'from one\tbody one')"$'\t'
expect_arrives "Quorv's mail went out whole" MAIL-SENT $'\tQuorv\t'"$(hex $'from two\tbody two')"$'\t'
expect "two mails went out, no more" "$(grep -c '^MAIL-SENT' "$log")" 2
expect "two compose windows opened, both sent: none left open" \
  "$(grep -cE $'^OPENED\t.*\tWrite Mail\r?$' "$log")" 2

# No client at all.
stop_client
start=$(date +%s)
kit --wait 30 IsScreenNameAlive Zed
expect_status 3
expect "IsScreenNameAlive without a client says it did nothing" "$err" \
  "brixkit: no client is running; IsScreenNameAlive did nothing"
expect "...returns without waiting out its bound" "$(( $(date +%s) - start < 20 ))" "1"
kit CountMail
expect_status 3
expect "CountMail without a client prints nothing" "$out" ""
