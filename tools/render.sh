#!/usr/bin/env bash
# Sets up, builds the three deliverables and renders a few bars through the built plug-in.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
echo "Render host not built yet."
