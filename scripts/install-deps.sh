#!/usr/bin/env bash
# Installs, on Debian 12, what building, running and testing the panel needs.
# Runs apt-get only when something is missing. Packages given as arguments are
# installed too (for on-demand builds such as fuzz/run.sh).
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qtbase5-dev qttools5-dev qttools5-dev-tools libqt5svg5-dev
  xvfb xauth xdotool
  fonts-dejavu-core fonts-dejavu-extra fonts-wqy-microhei fonts-vlgothic fonts-lohit-deva fonts-gfs-didot
  python3
)
PACKAGES+=("$@")
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
