#!/usr/bin/env bash
# The tools bench_documentexport measures the exports against, and the reader
# it checks the PDF with: Debian's img2pdf, ImageMagick and poppler-utils.
# Installs only what is missing.
set -euo pipefail
missing=()
for p in img2pdf imagemagick poppler-utils; do
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
