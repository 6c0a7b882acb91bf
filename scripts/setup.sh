#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the application need.
# Runs apt-get update only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config lld
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev libxkbcommon-dev
  qt6-charts-dev qt6-pdf-dev qt6-multimedia-dev qt6-svg-dev qt6-l10n-tools
  # The camera: Qt Multimedia reads V4L2 cameras through these GStreamer elements.
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # Contact photos are stored as TIFF pictures.
  qt6-image-formats-plugins
  qt6-qpa-plugins
  qtkeychain-qt6-dev libsecret-1-0
  rapidjson-dev libminizip-dev zlib1g-dev
  libspdlog-dev libfmt-dev
  libavahi-client-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The sanitizer build and the fuzz targets (scripts/sanitize.sh); llvm names the stack frames.
  clang libclang-rt-14-dev llvm
  # The checks of the desktop entry and the AppStream metadata.
  desktop-file-utils appstream
  # tools/include_by_folder.py, which checks that headers are included by their folder.
  python3
  xvfb xauth fonts-dejavu-core dbus-x11 poppler-utils
  tzdata zip unzip
  # Services some tests run against, on loopback or in a private session only.
  avahi-daemon avahi-utils dbus gnome-keyring
  # Event reminders reach a test notification service on a private session bus (dbus-run-session).
  dbus-daemon
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
