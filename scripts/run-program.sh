#!/usr/bin/env bash
# Starts the program found in the given program folder.
set -euo pipefail
dir=${1:?program folder}
if [ ! -x "$dir/WBParvex" ]; then
  echo "The program is not built yet; the program folder holds:"; ls "$dir"; exit 0
fi
cd "$dir"
exec ./WBParvex
