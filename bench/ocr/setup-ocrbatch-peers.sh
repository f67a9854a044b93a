#!/usr/bin/env bash
# The tool bench_ocrbatch measures OCR batches against: Debian's tesseract
# command line with its English data.
set -euo pipefail
. "$(dirname "$0")/../support/install-missing.sh"
install_missing tesseract-ocr tesseract-ocr-eng
