#!/usr/bin/env bash
# Puts the files the machine keeps under /home/root into a target root.
set -euo pipefail
ROOT="$1"
SRC="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$ROOT/home/root"
cp "$SRC/resources/device/logo.png" "$ROOT/home/root/logo.png"
