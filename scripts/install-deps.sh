#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need.
# Does nothing when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-pdf-dev libgl-dev
  qt6-qpa-plugins qt6-l10n-tools
  libzip-dev libqpdf-dev libcurl4-openssl-dev libpugixml-dev libsodium-dev libdeflate-dev
  libcpp-httplib-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core fonts-symbola
  libreoffice-writer-nogui poppler-utils qpdf unzip zip xvfb xauth
  # what the programs hand work to: lp (printing) and xdg-open (opening
  # documents, PDF files and addresses on the desktop)
  cups-client xdg-utils
)
# A clang build (CXX=clang++) needs the compiler, and its sanitizer run the
# compiler's run-time libraries.
if [[ "${CXX:-}" == *clang* ]]; then
  PACKAGES+=(clang)
  if [[ "${TB_SANITIZE:-0}" != 0 ]]; then PACKAGES+=(libclang-rt-14-dev); fi
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installerer: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The programs the system starts must be there, not just their packages.
for cmd in lp xdg-open soffice pdftotext; do
  if ! command -v "$cmd" >/dev/null 2>&1; then
    echo "Programmet $cmd mangler etter installasjonen." >&2
    exit 1
  fi
done
