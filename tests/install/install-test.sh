#!/usr/bin/env bash
# Installs the build into fresh folders the way users do and checks where everything lands:
#   1. a user install (prefix: HOME) puts MIVEX.clap in ~/.clap and MIVEX.so in ~/.vst and the
#      demo banks into the empty samples folder;
#   2. installing again leaves banks that are already there alone;
#   3. a system-style prefix puts the plug-ins under <prefix>/lib/clap and <prefix>/lib/vst;
#   4. the build as configured (default prefix), installed by another user (another HOME, as
#      under sudo or from a fresh account), puts both plug-ins into that user's ~/.clap and
#      ~/.vst; without a HOME it fails and says why;
#   5. a DESTDIR (packaging) stages a system install below it and writes no banks.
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

# The prefix the build was configured with: "$HOME" unless the configuring user chose another.
configured="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")"
if [ "$configured" = '$HOME' ]; then
    other="$work/other-user"
    mkdir -p "$other"
    HOME="$other" cmake --install "$build" > "$work/other.log"
    [ -f "$other/.clap/MIVEX.clap" ] || fail "another user's install put no MIVEX.clap into their ~/.clap: $(cat "$work/other.log")"
    [ -f "$other/.vst/MIVEX.so" ] || fail "another user's install put no MIVEX.so into their ~/.vst: $(cat "$work/other.log")"
    cmp -s "$other/.clap/MIVEX.clap" "$build/formats/clap/MIVEX.clap" || fail "their ~/.clap/MIVEX.clap is not the built one"
    grep -q "Installing: .*/lib/" "$work/other.log" && fail "another user's install wrote below a prefix: $(cat "$work/other.log")"

    if env -u HOME cmake --install "$build" > "$work/nohome.log" 2>&1; then
        fail "a user install without HOME succeeded: $(cat "$work/nohome.log")"
    fi
    grep -q "but HOME is not" "$work/nohome.log" || fail "a user install without HOME did not say why: $(cat "$work/nohome.log")"
elif [ -n "${HOME:-}" ] && [ "$configured" = "$HOME" ]; then
    # Installed as anyone else, this would write below the configuring user's home.
    fail "the build's prefix is the configuring user's home ($configured), not the installing user's"
else
    echo "the build's prefix is $configured: the default user install is not checked"
fi

staged="$work/package"
fresh="$work/packager"
mkdir -p "$fresh"
HOME="$fresh" DESTDIR="$staged" cmake --install "$build" --prefix /usr > "$work/package.log"
[ -f "$staged/usr/lib/clap/MIVEX.clap" ] || fail "no DESTDIR/usr/lib/clap/MIVEX.clap"
[ -f "$staged/usr/lib/vst/MIVEX.so" ] || fail "no DESTDIR/usr/lib/vst/MIVEX.so"
[ -z "$(ls -A "$fresh")" ] || fail "a DESTDIR install wrote into the home: $(ls -A "$fresh")"

echo "install: user, other user's, system and packaging layouts as expected"
