#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those
# that are missing. Safe to run again: with everything present it touches nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  # The linker of the build (LLVM's: much faster on the test programs).
  lld
  # The format check (scripts/check-format.sh).
  clang-format
  # The fuzz build (`make fuzz`): clang with libFuzzer and the sanitizers'
  # runtimes.
  clang libclang-rt-14-dev
  # Qt 5: Core, Gui, Widgets, Network, PrintSupport (qtbase), Multimedia, Svg,
  # Linguist tools for the .qm files, and Qt's own translations.
  qtbase5-dev qtmultimedia5-dev libqt5svg5-dev qttools5-dev qttools5-dev-tools
  qttranslations5-l10n
  # Qt's audio backends (PulseAudio, ALSA): the list of microphones to record.
  libqt5multimedia5-plugins
  # OpenCV 4 (core, imgproc, imgcodecs, photo) and OpenMP (comes with gcc).
  libopencv-dev
  # FFmpeg libraries.
  libavcodec-dev libavformat-dev libavfilter-dev libavutil-dev libswscale-dev
  libswresample-dev libavdevice-dev
  # Real cameras: their USB ids and plug notices come from udev.
  libudev-dev
  # PDF documents: PoDoFo, with libjpeg to read JPEG headers.
  libpodofo-dev libjpeg-dev
  # Picture files checked to the end of their data.
  libpng-dev
  # Barcodes, zipping, XML.
  libzxing-dev libquazip1-qt5-dev libtinyxml2-dev
  # Tests that need a real X display.
  xvfb xauth
  # The smoke test closes the program as a window manager would (Xlib); the
  # language-restart test clicks and scrolls in it as a user (XTest).
  libx11-dev libxtst-dev
  # Fonts the interface names: Arial-compatible metrics and a CJK UI font;
  # the Noto CJK fonts draw the Chinese and Japanese interfaces.
  fonts-liberation fonts-wqy-microhei fonts-noto-cjk
  # The OCR engine (Tesseract with Leptonica) and the recognition data of
  # every language the OCR dialog offers (Bashkir is read with the Cyrillic
  # script's data; both Portuguese choices with the one Portuguese).
  libtesseract-dev libleptonica-dev
  tesseract-ocr-eng tesseract-ocr-chi-sim tesseract-ocr-chi-tra tesseract-ocr-script-cyrl
  tesseract-ocr-cat tesseract-ocr-hrv tesseract-ocr-ces tesseract-ocr-dan tesseract-ocr-nld
  tesseract-ocr-fin tesseract-ocr-fra tesseract-ocr-deu tesseract-ocr-ell tesseract-ocr-ita
  tesseract-ocr-ind tesseract-ocr-lav tesseract-ocr-pol tesseract-ocr-rus tesseract-ocr-slk
  tesseract-ocr-spa tesseract-ocr-swe tesseract-ocr-tat tesseract-ocr-tur tesseract-ocr-ukr
  tesseract-ocr-jpn tesseract-ocr-kor tesseract-ocr-ben tesseract-ocr-vie tesseract-ocr-bul
  tesseract-ocr-est tesseract-ocr-hun tesseract-ocr-lit tesseract-ocr-nor tesseract-ocr-ron
  tesseract-ocr-slv tesseract-ocr-hye tesseract-ocr-por tesseract-ocr-tha tesseract-ocr-ara
  # The OCR and pipeline tests read the documents with real readers: two
  # PDF renderers (poppler, MuPDF), as they decode a JPEG's colours apart.
  poppler-utils mupdf-tools unzip libtiff-dev libtiff-tools
  # The page jobs' tests read the EXIF written with a reader of its own.
  libimage-exiftool-perl
  # TLS for the photo-translation service; its tests make a certificate.
  openssl
  # The Updater reads a folder's ACL (libacl); its tests give folders ACLs
  # (setfacl).
  libacl1-dev acl
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
