#!/usr/bin/env bash
# Installs everything the build, the tests, the benchmarks and the tools need (Debian 12).
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends \
    build-essential cmake ninja-build ccache pkg-config git python3 \
    juce-modules-source juce-tools \
    libflac-dev libogg-dev libvorbis-dev libpng-dev libjpeg-dev zlib1g-dev libexpat1-dev \
    libasound2-dev libfreetype-dev libfontconfig1-dev libcurl4-gnutls-dev \
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev \
    libgl-dev libgtk-3-dev \
    googletest libgtest-dev libgmock-dev libbenchmark-dev \
    clang libclang-rt-14-dev \
    dpf-plugins-vst qtractor \
    sox xvfb xauth fonts-dejavu-core \
    fonts-open-sans xdotool x11-apps imagemagick
