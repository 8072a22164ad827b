#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail
packages=(
    cmake ninja-build g++ ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev libgl1-mesa-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev clang libclang-rt-14-dev clang-format
    nlohmann-json3-dev fonts-dejavu-core
    # The system keychain that holds the cloud account's credentials
    qtkeychain-qt6-dev
    # Fonts the build copies into the assets (tools/artwork/FontCopy.cpp)
    fonts-dseg fonts-comfortaa fonts-play fonts-b612 fonts-jetbrains-mono fonts-roboto-unhinted fonts-lato
    fonts-open-sans fonts-quicksand fonts-cantarell fonts-dosis fonts-league-spartan fonts-cabin fonts-oxygen
    fonts-beteckna fonts-jura fonts-hack fonts-liberation2
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
