#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need, if missing.
set -euo pipefail
PKGS=(build-essential cmake ninja-build pkg-config
      qt6-base-dev libgl-dev qt6-translations-l10n
      nlohmann-json3-dev libcli11-dev libpng-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev
      fonts-liberation2 fonts-urw-base35 fonts-dejavu-core
      ngspice poppler-utils xvfb xauth hyperfine locales shared-mime-info
      cups printer-driver-cups-pdf libcups2-dev
      openbox imagemagick
      clang libclang-rt-14-dev clang-format clang-tidy python3)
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
# The CLI tests run the tools under the Polish locale, as Polish users have it.
if ! locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO sed -i 's/^# *pl_PL.UTF-8 UTF-8/pl_PL.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^pl_PL.UTF-8 UTF-8' /etc/locale.gen || echo 'pl_PL.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen
fi
