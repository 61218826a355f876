#!/bin/sh
# Installs what the build and the tests need (Debian). Idempotent.
set -eu
PKGS="cmake ninja-build g++ clang clang-14 libclang-rt-14-dev pkg-config python3 \
  android-libutils-dev android-liblog-dev android-libcutils-dev libiniparser-dev \
  libgtest-dev libgmock-dev googletest libbenchmark-dev"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $missing
fi
