#!/usr/bin/env bash
# The widget gallery in a real X11 window under Xvfb: a screenshot shows each black knob at the
# frame of its parameter (set to 0, 0.5 and 1), and an xdotool drag on a knob changes its
# parameter.
#   GalleryWindowTest.sh <mivex-gallery> <work dir>
set -euo pipefail
gallery="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"

. "$(dirname "$0")/../support/WindowTestScript.sh"

xvfb_pid=""
gallery_pid=""
cleanup() {
    [ -n "$gallery_pid" ] && kill "$gallery_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

start_virtual_display "$work"

"$gallery" --documents "$work/documents" --param SequencerVolume=0 --param PulseVolume=0.5 --param NoiseVolume=1 \
    --layout "$work/layout.txt" --report "$work/report.txt" >"$work/gallery.log" 2>&1 &
gallery_pid=$!

# The layout is written once the window shows, the report every 100 ms from then on.
gallery_shows() { [ -s "$work/layout.txt" ] && [ -s "$work/report.txt" ]; }
wait_for 30 "the gallery window showing" gallery_shows || { cat "$work/gallery.log"; exit 1; }

# knobs_show SHOT TOLERANCE ID FRAME...: a screenshot (SHOT.png, its check in SHOT.txt) in which each
# knob ID shows its FRAME, give or take TOLERANCE frames.
best_frame() { awk -v id="$2" '$1 == "knob" && $2 == id { sub ("best=", "", $3); print $3 }' "$1"; }
knobs_show() {
    local shot="$1" tolerance="$2" id want got
    shift 2
    import -window root "$shot.png"
    "$gallery" --check-screenshot "$shot.png" --layout "$work/layout.txt" >"$shot.txt" || return 1
    while [ $# -gt 0 ]; do
        id="$1" want="$2"
        shift 2
        got="$(best_frame "$shot.txt" "$id")"
        [ -n "$got" ] && [ $((got - want)) -le "$tolerance" ] && [ $((want - got)) -le "$tolerance" ] || return 1
    done
}

# Painted when the screen shows every knob at the frame of its parameter.
if ! wait_for 30 "each knob showing the frame of its value" \
        knobs_show "$work/screenshot" 1 SequencerVolume 0 PulseVolume 64 NoiseVolume 128; then
    cat "$work/screenshot.txt"; exit 1
fi
for id in SequencerVolume PulseVolume NoiseVolume; do
    echo "ok: $id shows frame $(best_frame "$work/screenshot.txt" "$id")"
done

value_of() { awk -F= -v id="$1" '$1 == id { print $2 }' "$work/report.txt"; }
before="$(value_of SequencerVolume)"

# Drag the Sequencer Volume knob upwards from its centre; each move waits until the pointer is there.
read -r x y w h < <(awk '$1 == "knob" && $2 == "SequencerVolume" { print $3, $4, $5, $6 }' "$work/layout.txt")
cx=$((x + w / 2)); cy=$((y + h / 2))
xdotool mousemove --sync "$cx" "$cy"
xdotool mousedown 1
for step in $(seq 1 12); do
    xdotool mousemove --sync "$cx" $((cy - step * 8))
done
xdotool mouseup 1

raised() { awk -v a="$(value_of SequencerVolume)" -v b="$before" 'BEGIN { exit !(a > b + 0.05) }'; }
wait_for 10 "the drag changing Sequencer Volume (from $before)" raised || exit 1

# The dragged knob shows the frame of its new value (read again at each look: the report may
# have been written while the last moves were still on their way).
knob_shows_its_value() {
    after="$(value_of SequencerVolume)"
    expected=$(awk -v v="$after" 'BEGIN { printf "%d", v * 128 }')
    knobs_show "$work/screenshot-after" 2 SequencerVolume "$expected"
}
if ! wait_for 30 "the dragged knob showing the frame of its value" knob_shows_its_value; then
    echo "Sequencer Volume: $before -> $after, expected frame $expected"; cat "$work/screenshot-after.txt"; exit 1
fi
echo "Sequencer Volume: $before -> $after"
echo "ok: after the drag the knob shows frame $(best_frame "$work/screenshot-after.txt" SequencerVolume) (expected $expected)"
