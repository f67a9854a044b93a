#!/usr/bin/env bash
# The tools bench_documentexport measures the exports against, and the reader
# it checks the PDF with: Debian's img2pdf, ImageMagick and poppler-utils.
set -euo pipefail
. "$(dirname "$0")/../support/install-missing.sh"
install_missing img2pdf imagemagick poppler-utils
