#!/usr/bin/env bash
# Installs the Debian packages the client, its tests and its tools need; installs nothing when all are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang libclang-rt-14-dev lld
  qtbase5-dev qtbase5-private-dev qtwebengine5-dev libqt5webchannel5-dev qtmultimedia5-dev
  libqt5svg5-dev libqt5texttospeech5-dev qttools5-dev qttranslations5-l10n
  libsqlcipher-dev libqwt-qt5-dev libprotobuf-dev protobuf-compiler libjsoncpp-dev
  libqrencode-dev libssl-dev zlib1g-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
  libxlsxwriter-dev libquazip1-qt5-dev libbenchmark-dev
  fonts-noto-cjk xvfb xauth ffmpeg python3 iproute2
  python3-aiosmtpd python3-cryptography
  dbus-daemon
)
# Only the running client needs Qt Multimedia's playback back end (the alarm sound preview); the tests keep it
# out so that no media framework loads under the leak checker.
if [ "${1:-}" = "--run" ]; then
  PACKAGES+=(libqt5multimedia5-plugins gstreamer1.0-plugins-good)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
