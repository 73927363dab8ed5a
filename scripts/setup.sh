#!/usr/bin/env bash
# Installs what building and testing Melvora needs on Debian 12; does nothing when all is there.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins gstreamer1.0-plugins-good libgl1-mesa-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev libtag1-dev
    xvfb xauth openbox x11-utils
    dbus mpv mpv-mpris
    qt6-translations-l10n
    python3 python3-mutagen clang-format
    clang libclang-rt-14-dev
    exfat-fuse fuse3 exfatprogs e2fsprogs mount
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
