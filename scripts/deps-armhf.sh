#!/bin/sh
# Installs what the 32-bit ARM (armhf) cross build and its test run need
# (Debian): the cross compiler, qemu-user, and the armhf builds of the
# project's libraries. Idempotent. Prints nothing when all is there.
#
# armhf libbacktrace (pulled in by libutils) needs 7z.so from p7zip-full, whose
# armhf build cannot be installed beside the host's: it is unpacked aside into
# $LUMO_ARMHF_ASIDE (default /opt/lumo-armhf), where cmake/armhf-linux.cmake
# names it to the linker and to the emulator.
set -eu
ASIDE=${LUMO_ARMHF_ASIDE:-/opt/lumo-armhf}
HOST_PKGS="g++-arm-linux-gnueabihf qemu-user cmake ninja-build python3"
ARM_PKGS="android-libutils-dev:armhf
  android-liblog-dev:armhf android-libcutils-dev:armhf libiniparser-dev:armhf
  libgtest-dev:armhf libgmock-dev:armhf libbenchmark-dev:armhf"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

if ! dpkg --print-foreign-architectures | grep -qx armhf; then
  $SUDO dpkg --add-architecture armhf
  $SUDO apt-get update -q
fi
missing=""
for p in $HOST_PKGS $ARM_PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  $SUDO apt-get update -q
  # shellcheck disable=SC2086  # package names are words
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
fi

if [ ! -f "$ASIDE/usr/lib/p7zip/7z.so" ]; then
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/lumo-p7zip.XXXXXX")
  chmod 0777 "$tmp"  # apt fetches as its own user
  (cd "$tmp" && apt-get download -q p7zip-full:armhf)
  $SUDO mkdir -p "$ASIDE"
  $SUDO dpkg-deb -x "$tmp"/p7zip-full_*_armhf.deb "$ASIDE"
  rm -rf "$tmp"
fi
