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

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
gallery_pid=""
cleanup() {
    [ -n "$gallery_pid" ] && kill "$gallery_pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

"$gallery" --documents "$work/documents" --param SequencerVolume=0 --param PulseVolume=0.5 --param NoiseVolume=1 \
    --layout "$work/layout.txt" --report "$work/report.txt" >"$work/gallery.log" 2>&1 &
gallery_pid=$!

for _ in $(seq 300); do [ -s "$work/layout.txt" ] && [ -s "$work/report.txt" ] && break; sleep 0.1; done
[ -s "$work/layout.txt" ] || { echo "the gallery window did not show"; cat "$work/gallery.log"; exit 1; }
sleep 1   # a few refreshes: everything is painted

import -window root "$work/screenshot.png"
"$gallery" --check-screenshot "$work/screenshot.png" --layout "$work/layout.txt" >"$work/check.txt"

best_frame() { awk -v id="$1" '$1 == "knob" && $2 == id { sub ("best=", "", $3); print $3 }' "$work/check.txt"; }
expect_frame() {
    local id="$1" want="$2" got
    got="$(best_frame "$id")"
    if [ -z "$got" ] || [ $((got - want)) -gt 1 ] || [ $((want - got)) -gt 1 ]; then
        echo "FAIL: $id shows frame ${got:-none}, expected $want"; cat "$work/check.txt"; exit 1
    fi
    echo "ok: $id shows frame $got (expected $want)"
}
expect_frame SequencerVolume 0
expect_frame PulseVolume 64
expect_frame NoiseVolume 128

value_of() { awk -F= -v id="$1" '$1 == id { print $2 }' "$work/report.txt"; }
before="$(value_of SequencerVolume)"

# Drag the Sequencer Volume knob upwards from its centre.
read -r x y w h < <(awk '$1 == "knob" && $2 == "SequencerVolume" { print $3, $4, $5, $6 }' "$work/layout.txt")
cx=$((x + w / 2)); cy=$((y + h / 2))
xdotool mousemove "$cx" "$cy"
sleep 0.2
xdotool mousedown 1
for step in $(seq 1 12); do
    xdotool mousemove "$cx" $((cy - step * 8))
    sleep 0.05
done
xdotool mouseup 1

# The report is rewritten every 100 ms; give a loaded machine a few seconds.
after="$before"
for _ in $(seq 50); do
    sleep 0.1
    after="$(value_of SequencerVolume)"
    awk -v a="$after" -v b="$before" 'BEGIN { exit !(a > b + 0.05) }' && break
done
echo "Sequencer Volume: $before -> $after"
awk -v a="$after" -v b="$before" 'BEGIN { exit !(a > b + 0.05) }' || { echo "FAIL: the drag did not change Sequencer Volume"; exit 1; }

# The dragged knob now shows the frame of its new value.
expected=$(awk -v v="$after" 'BEGIN { printf "%d", v * 128 }')
got=-1
for _ in $(seq 10); do
    sleep 0.3
    import -window root "$work/screenshot-after.png"
    "$gallery" --check-screenshot "$work/screenshot-after.png" --layout "$work/layout.txt" >"$work/check-after.txt"
    got=$(awk '$1 == "knob" && $2 == "SequencerVolume" { sub ("best=", "", $3); print $3 }' "$work/check-after.txt")
    [ $((got - expected)) -le 2 ] && [ $((expected - got)) -le 2 ] && break
done
[ $((got - expected)) -le 2 ] && [ $((expected - got)) -le 2 ] || { echo "FAIL: after the drag the knob shows frame $got, expected $expected"; exit 1; }
echo "ok: after the drag the knob shows frame $got"
