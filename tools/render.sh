#!/usr/bin/env bash
# Sets up, builds the three deliverables, the demo-bank tool and the render host (nothing else:
# tools/test.sh builds the tests, benchmarks and other tools), installs the demo sample banks
# when the plug-in's samples folder holds none, and renders four bars at 120 bpm through the built
# CLAP plug-in (build/formats/clap/MIVEX.clap) into out/mivex-render.wav, printing its peak
# and RMS. Any further arguments go to the render host (see build/tools/render/mivex-render --help).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh mivex_clap mivex_plugin_VST mivex_aax mivex-demo-banks mivex-render
# The project's own demo banks go into the plug-in's samples folder when it holds no bank yet.
build/tools/banks/mivex-demo-banks
build/tools/render/mivex-render --out out/mivex-render.wav "$@"
