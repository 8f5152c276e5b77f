#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need, if missing.
#   scripts/deps.sh       the desktop program, its build and its tests
#   scripts/deps.sh web   the browser edition's build and tests only (scripts/web.sh)
set -euo pipefail
if [ "${1:-}" = web ]; then
  # emcmake and Node.js for the WebAssembly core, npm for the page's bundler and the browser
  # tests, Debian's Chromium for them, the fonts the page ships, Boost's headers for the exact
  # fractions.
  PKGS=(cmake ninja-build emscripten node-acorn chromium chromium-driver fonts-liberation2
        libboost-dev)
  # Debian's Node.js and npm, unless a Node.js of another origin is already there (its npm
  # comes with it, and Debian's npm would not go with it).
  command -v node >/dev/null || PKGS+=(nodejs)
  command -v npm >/dev/null || PKGS+=(npm)
  missing=()
  for p in "${PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    echo "Installing: ${missing[*]}"
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  fi
  exit 0
fi
PKGS=(build-essential cmake ninja-build pkg-config
      qt6-base-dev libgl-dev qt6-translations-l10n qt6-l10n-tools qt6-tools-dev
      nlohmann-json3-dev libcli11-dev libpng-dev libgmp-dev libboost-dev libeigen3-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev
      fonts-liberation2 fonts-urw-base35 fonts-dejavu-core
      texlive-latex-base texlive-pictures lmodern
      ngspice poppler-utils xvfb xauth hyperfine locales shared-mime-info
      cups printer-driver-cups-pdf libcups2-dev
      openbox imagemagick valgrind
      clang libclang-rt-14-dev clang-format clang-tidy clazy python3
      dpkg-dev file lintian appstream desktop-file-utils xdg-utils man-db)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
# The CLI tests run the tools under the Polish locale, as Polish users have it, and under an
# English one for the language choice.
need_gen=0
for loc in pl_PL en_US; do
  if ! locale -a 2>/dev/null | grep -qi "^${loc}\.utf-\?8$"; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO sed -i "s/^# *${loc}.UTF-8 UTF-8/${loc}.UTF-8 UTF-8/" /etc/locale.gen
    grep -q "^${loc}.UTF-8 UTF-8" /etc/locale.gen || echo "${loc}.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    need_gen=1
  fi
done
if [ "$need_gen" = 1 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO locale-gen
fi
