#!/usr/bin/env bash
# Re-reads every user text of the program (tr() in the sources, texts of the
# forms) into the translation sources resources/translations/*.ts, keeping the
# translations already made; new texts come in unfinished, to be translated with
# linguist or by editing the file. The build compiles them (lrelease). English is
# the source language: in inglese_en.ts only the source texts that are not English
# get a translation; the English ones stay unfinished and show their source.
set -euo pipefail
cd "$(dirname "$0")/.."
dirs=()
for d in core stores link remote ui forms; do [ -d "$d" ] && dirs+=("$d"); done
for ts in resources/translations/*.ts; do
  # Suggestions by similar texts or numbers are often wrong: not offered.
  lupdate -silent -locations none -disable-heuristic similartext -disable-heuristic number "${dirs[@]}" -ts "$ts"
done
