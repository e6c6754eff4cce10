#!/usr/bin/env bash
# Installs the build into fresh folders the way users do and checks where everything lands:
#   1. a user install (prefix: HOME) puts MIVEX.clap in ~/.clap and MIVEX.so in ~/.vst and the
#      demo banks into the empty samples folder;
#   2. installing again leaves banks that are already there alone;
#   3. a system-style prefix puts the plug-ins under <prefix>/lib/clap and <prefix>/lib/vst.
# Usage: install-test.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

home="$work/home"
mkdir -p "$home"
HOME="$home" cmake --install "$build" --prefix "$home" > "$work/user.log"
[ -f "$home/.clap/MIVEX.clap" ] || fail "no ~/.clap/MIVEX.clap"
[ -f "$home/.vst/MIVEX.so" ] || fail "no ~/.vst/MIVEX.so"
cmp -s "$home/.clap/MIVEX.clap" "$build/formats/clap/MIVEX.clap" || fail "~/.clap/MIVEX.clap is not the built one"

samples="$home/Documents/Zentavo/Samples/MIVEX"
for bank in Tavolin Circuit Dust; do
    [ -d "$samples/$bank" ] || fail "demo bank $bank not in $samples"
done
HOME="$home" "$build/tools/banks/mivex-demo-banks" --installed > /dev/null || fail "the samples folder does not hold the demo banks"

# A bank of the user's own stays as it is, and nothing is rewritten.
touch -d '2001-01-01' "$samples/Tavolin"/*
HOME="$home" cmake --install "$build" --prefix "$home" > "$work/again.log"
grep -q "already holds" "$work/again.log" || fail "a second install wrote the banks again"
[ -z "$(find "$samples/Tavolin" -newermt '2002-01-01' -type f)" ] || fail "a second install touched the banks"

system="$work/usr"
HOME="$home" cmake --install "$build" --prefix "$system" > "$work/system.log"
[ -f "$system/lib/clap/MIVEX.clap" ] || fail "no <prefix>/lib/clap/MIVEX.clap"
[ -f "$system/lib/vst/MIVEX.so" ] || fail "no <prefix>/lib/vst/MIVEX.so"

echo "install: user and system layouts as expected"
