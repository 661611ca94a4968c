#!/usr/bin/env bash
# The README's first command in its mode that ends by itself: one round of
# scripts/run-demo --once, whose room must get the load, Start's, the minute
# tick's, Stop's and Exit's lines, in order.
#
#   tests/e2e/demo_round.sh NAME [run-demo options...]
#
# The demo's output is kept in build/demo/once-NAME.out.
set -euo pipefail
cd "$(dirname "$0")/../.."

name=$1
shift
out="build/demo/once-$name.out"
mkdir -p build/demo
scripts/run-demo --once "$@" | tee "$out"
banner=".·´\`°·• Brix Quorvallianz 2k Idler"
reason=".·´\`°·• Reason: Were you goin?"
status=".·´\`°·• Status: Idle'n"
expected=(
  "$banner" ".·´\`°·• By Zed" ".·´\`°·• Now Loaded"
  "$banner" "$status" "$reason"
  "$banner" "$status" "$reason"
  ".·´\`°·• Brix Idler" ".·´\`°·• By Zed" ".·´\`°·• Status: Idle'n Stopped"
  "$banner" ".·´\`°·• By Zed" ".·´\`°·• Now Unloaded"
  "°•>> Vyn³°°° • Idler Bot <<•°" "°•>> UnLøaÐeÐ <<•°"
)
mapfile -t got < <(sed -n 's/^\[Lobby\] //p' "$out")
if [ "${got[*]}" != "${expected[*]}" ] || [ ${#got[@]} -ne ${#expected[@]} ]; then
  echo "the demo's round ($name) did not give the lines it should:" >&2
  diff <(printf '%s\n' "${expected[@]}") <(printf '%s\n' "${got[@]}") >&2 || true
  exit 1
fi
echo "the demo's round ($name): all ${#expected[@]} lines in order"
