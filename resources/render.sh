#!/usr/bin/env bash
# Renders the icons, pictures and animations of resources/ from pictures.py and
# rewrites pictures.qrc.  Needs rsvg-convert (librsvg2-bin), ImageMagick and
# python3; the rendered files are committed, so a normal build needs none of them.
#   resources/render.sh              all pictures
#   resources/render.sh NAME...      only the pictures whose resource path contains NAME
set -euo pipefail
cd "$(dirname "$0")"
for tool in rsvg-convert convert python3; do
  command -v "$tool" >/dev/null || { echo "render.sh: $tool is missing (apt-get install librsvg2-bin imagemagick python3)" >&2; exit 1; }
done
if [ $# -gt 0 ]; then
  python3 pictures.py . --only "$@"
else
  python3 pictures.py .
fi
