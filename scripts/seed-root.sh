#!/usr/bin/env bash
# Puts under a target root the device data that the board carries beside the
# program: the languages (info_lang.txt and the compiled translations) in
# /home/root/languages/ and the logo. Usage: scripts/seed-root.sh ROOT
# (run after the build; scripts/run.sh calls it).
#
# Translations: resources/translations/<name>.ts are compiled by the build into
# build/languages/<name>.qm. After adding or changing user texts, refresh the
# translation sources with the one command
#     scripts/update-translations.sh
# (lupdate over core/ stores/ link/ remote/ ui/ forms/), translate the new
# entries, and rebuild.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 ROOT" >&2; exit 2; }
mkdir -p "$1"
ROOT="$(cd "$1" && pwd)"
cd "$(dirname "$0")/.."
BUILD="${BUILD_DIR:-build}"

mkdir -p "$ROOT/home/root/languages"
cp "$BUILD"/languages/*.qm "$BUILD"/languages/info_lang.txt "$ROOT/home/root/languages/"

# Logo of the splash and screen-saver screens (/home/root/logo.png).
cp resources/device/logo.png "$ROOT/home/root/logo.png"
