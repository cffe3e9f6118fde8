#!/usr/bin/env bash
# Installs what Jelly Run needs to build, play and test, from Debian's packages.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config clang clang-format clang-tidy
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libgles-dev libegl-dev libgl1-mesa-dri
    libtinyxml2-dev libjansson-dev libcurl4-openssl-dev libsqlite3-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libpq-dev postgresql tiled
    fonts-dejavu-core fonts-wqy-microhei default-jdk-headless xvfb xdotool sqlite3 python3
)
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${packages[@]}"
