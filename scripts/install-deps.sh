#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git python3
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-websockets-dev qt6-httpserver-dev qt6-svg-dev qt6-shadertools-dev qt6-shader-baker
  qt6-qpa-plugins qt6-wayland
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml-workerscript
  qml6-module-qtquick-shapes qml6-module-qtqml-models qml6-module-qtqml qml6-module-qt-labs-qmlmodels
  libgl1-mesa-dri libegl-mesa0 mesa-vulkan-drivers libvulkan1
  nlohmann-json3-dev libsimdjson-dev libvterm-dev libmd4c-dev libopenh264-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev lld
  fonts-dejavu-core xvfb xauth xdotool x11-apps netpbm dbus at-spi2-core python3-pyatspi
  nodejs npm chromium
  libturbojpeg0-dev python3-pil libjpeg-turbo-progs
  python3-websockets
  tmux vttest zsh xterm
  gh jq
  xdg-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# node/npm may come from outside Debian on some machines; a working npm is enough.
if command -v npm >/dev/null 2>&1 && command -v node >/dev/null 2>&1; then
  filtered=()
  for p in "${missing[@]}"; do
    [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p")
  done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "quorline-code: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
