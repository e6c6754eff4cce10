#!/usr/bin/env bash
# A session in the real editor window of a deliverable under Xvfb, driven with xdotool: a step is
# painted, a knob turned and the echo module dragged behind the phaser; the host sees the knob's
# gesture and value, and the screen shows the new step and the new effect order. Then the top bar's
# Save button opens the file chooser (JUCE's own dialog, a window of its own when no desktop chooser
# is installed), a name is typed into it, and the preset file holds the painted step.
#   WindowSessionTest.sh <mivex-window-host> <deliverable> <work dir>
set -euo pipefail
host="$1"
plugin="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work/home"
export HOME="$work/home"   # the plug-in's documents live under HOME on Linux
export XDG_DATA_HOME="$HOME/.local/share"   # and its trash there

. "$(dirname "$0")/../support/WindowTestScript.sh"
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
start_virtual_display "$work"

# Window points (the editor opens at 100 %): pulse step 2's upper half, the Pulse XFade knob,
# the middle of the module strip's slots 0 and 2, the Save button. In the 600 x 500 save dialog: its
# file name field.
cat >"$work/script.txt" <<SCRIPT
open
pump 1000
pixel 99 142
pixel 109 470
pixel 569 470
param 10
xdotool mousemove --window %WINDOW 99 150 click 1
pump 300
xdotool mousemove --window %WINDOW 499 376 mousedown 1
pump 100
xdotool mousemove --window %WINDOW 499 360
pump 100
xdotool mousemove --window %WINDOW 499 330
pump 100
xdotool mouseup 1
pump 300
xdotool mousemove --window %WINDOW 240 470 mousedown 1
pump 100
xdotool mousemove --window %WINDOW 400 470
pump 100
xdotool mousemove --window %WINDOW 700 470
pump 100
xdotool mousemove --window %WINDOW 1000 470
pump 100
xdotool mouseup 1
pump 800
events
shot $work/after.png
pixel 99 142
pixel 109 470
pixel 569 470
param 10
xdotool mousemove --window %WINDOW 594 21 click 1
pump 300
xdotool search --sync --name ^Save.the.preset\$ windowfocus --sync %1 mousemove --window %1 310 437 click 1 key ctrl+a type Session.zvp
pump 300
# Return goes to the focused dialog through XTEST: sent to the window itself, its key release
# would reach a window the dialog has already closed.
xdotool key Return
pump 1000
SCRIPT

"$host" "$plugin" --script "$work/script.txt" >"$work/output.txt" 2>&1 || { cat "$work/output.txt"; exit 1; }

pixels() { awk -v x="$1" -v y="$2" '$1 == "pixel" && $2 == x && $3 == y { print $4 }' "$work/output.txt"; }
red() { echo $((16#${1:0:2})); }
green() { echo $((16#${1:2:2})); }
blue() { echo $((16#${1:4:2})); }
fail() { echo "FAIL: $*"; cat "$work/output.txt"; exit 1; }

# An orange step thumb: much more red than blue.
is_orange() { [ "$(red "$1")" -gt 180 ] && [ $(( $(red "$1") - $(blue "$1") )) -gt 100 ]; }
# The echo module's dark grey face, against the olive octave, blue phaser and light spring faces.
is_echo_face() { [ "$(red "$1")" -lt 100 ] && [ "$(green "$1")" -lt 100 ] && [ "$(blue "$1")" -lt 100 ] \
    && [ $(( $(red "$1") - $(blue "$1") )) -lt 20 ] && [ $(( $(blue "$1") - $(red "$1") )) -lt 20 ]; }

read -r step_before step_after <<< "$(pixels 99 142 | tr '\n' ' ')"
is_orange "$step_before" && fail "step 2 is on before it was painted ($step_before)"
is_orange "$step_after" || fail "step 2 is not on after painting ($step_after)"
echo "ok: step 2 painted ($step_before -> $step_after)"

read -r slot0_before slot0_after <<< "$(pixels 109 470 | tr '\n' ' ')"
read -r slot2_before slot2_after <<< "$(pixels 569 470 | tr '\n' ' ')"
is_echo_face "$slot0_before" || fail "the echo module is not first at the start ($slot0_before)"
is_echo_face "$slot0_after" && fail "the echo module is still first ($slot0_after)"
is_echo_face "$slot2_after" || fail "the echo module is not in slot 2 after the drag ($slot2_after)"
echo "ok: echo moved from slot 0 to slot 2"

grep -q "gesture_begin" "$work/output.txt" || fail "no gesture reached the host"
grep -q "gesture_end" "$work/output.txt" || fail "the gesture did not end"
read -r xfade_before xfade_after <<< "$(awk '$1 == "param" && $2 == 10 { print $3 }' "$work/output.txt" | tr '\n' ' ')"
awk -v a="$xfade_before" -v b="$xfade_after" 'BEGIN { exit !(b > a + 0.05) }' || fail "Pulse XFade did not move ($xfade_before -> $xfade_after)"
echo "ok: Pulse XFade turned ($xfade_before -> $xfade_after)"

# The dialog saved into the user's presets folder; the current pattern's pulse lane (lane 0) holds
# the built-in pattern 1 with step 2 painted.
preset="$HOME/Documents/Zentavo/Presets/MIVEX/User/Session.zvp"
[ -f "$preset" ] || fail "no preset was saved from the dialog ($(find "$HOME" -name '*.zvp' | tr '\n' ' '))"
current=$(grep -o ' Pattern="[0-9]*"' "$preset" | grep -o '[0-9][0-9]*')
[ -n "$current" ] || fail "the preset names no pattern"
pulse_lane=$(awk -v index_="$((current - 1))" '
    $0 ~ "<Pattern index=\"" index_ "\">" { inside = 1; next }
    inside && /<Lane index="0">/ { sub(/.*<Lane index="0">/, ""); sub(/ *<\/Lane>.*/, ""); print; exit }
    /<\/Pattern>/ { inside = 0 }' "$preset")
[ "$pulse_lane" = "1 1 0 0 1 0 0 0 1 0 0 0 1 0 0 0" ] || fail "the saved pulse lane is '$pulse_lane'"
echo "ok: the preset saved from the dialog holds the painted step ($preset)"
