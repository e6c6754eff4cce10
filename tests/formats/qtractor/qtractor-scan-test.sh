#!/usr/bin/env bash
# Qtractor's own plug-in scanner (Debian's qtractor, installed by tools/setup.sh) on both
# deliverables: each is listed as MIVEX with the GUI flag, which is what makes Qtractor offer
# the plug-in's editor. The scanner reads "TYPE:FILE" lines and answers one line per plug-in,
#   TYPE|NAME|AUDIO IN:OUT|MIDI IN:OUT|PARAMS IN:OUT|FLAGS|FILE|INDEX|ID
# Usage: qtractor-scan-test.sh SCANNER MIVEX.clap MIVEX.so
set -euo pipefail
scanner="$1" clap="$2" vst="$3"

fail() { echo "FAIL: $*"; exit 1; }

[ -x "$scanner" ] || fail "no Qtractor scanner at $scanner (tools/setup.sh installs qtractor)"

# The scanner makes an instance of each plug-in: its documents folder lives under this HOME.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

output="$(printf 'CLAP:%s\nVST:%s\n' "$clap" "$vst" | HOME="$home" timeout 120 "$scanner")" \
    || fail "the scanner failed: $output"
echo "$output"

check() {
    local type="$1" file="$2" line
    line="$(awk -F'|' -v t="$type" -v f="$file" '$1 == t && $7 == f' <<< "$output")"
    [ -n "$line" ] || fail "$file is not listed as $type"
    [ "$(cut -d'|' -f2 <<< "$line")" = MIVEX ] || fail "$file is not listed as MIVEX: $line"
    tr ',' '\n' <<< "$(cut -d'|' -f6 <<< "$line")" | grep -qx GUI || fail "$file is listed without an editor: $line"
}

check CLAP "$clap"
check VST "$vst"
echo "qtractor scan: both deliverables offer their editor"
