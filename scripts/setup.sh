#!/usr/bin/env bash
# Installs the Debian packages that zeitgleichung needs, by purpose:
#   bash scripts/setup.sh            building and running (the run command)
#   bash scripts/setup.sh test       the same, the test tools (among them openpyxl and LibreOffice
#                                    Calc, which read the workbooks back), the packaging tools and
#                                    the Windows and web builds' tools
#   bash scripts/setup.sh package    the same as run, and the Debian packaging tools
#   bash scripts/setup.sh icons      the same as run, and the SVG renderer for the icons
#   bash scripts/setup.sh windows    the same as test, and the Windows build's tools (scripts/windows.sh)
#   bash scripts/setup.sh web        the same as run, and the web build's tools (scripts/web.sh)
# Does nothing when all of them are present; runs as root or through sudo. Prints one
# line per step; apt's and dpkg's own output goes to build/setup.log, shown on failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Building and running: one package a line.
RUN_PACKAGES=(
  g++
  cmake
  make
  pkg-config
  libsdl2-dev
  libx11-dev
  libfreetype-dev
  libfontconfig-dev
  libpng-dev
  liberfa-dev
  libxlsxwriter-dev
  fonts-liberation2
  python3
  gettext
)

# Testing, on top of the run packages: one package a line.
TEST_PACKAGES=(
  libgtest-dev
  googletest
  libbenchmark-dev
  xvfb
  xdotool
  imagemagick
  x11-xkb-utils
  clang
  clang-format
  libclang-rt-14-dev
  desktop-file-utils
  appstream
  man-db
  python3
  python3-openpyxl
  libreoffice-calc-nogui
  # Calibri's metrics, the workbook's font, as a desktop LibreOffice has them (column
  # widths, and so the analemma's size, are counted in its digits).
  fonts-crosextra-carlito
  # The workbook printed to PDF, looked at page by page.
  poppler-utils
)

# Building the Debian package (dpkg-shlibdeps computes its dependencies, dpkg-buildflags
# gives Debian's hardening flags) and checking it (lintian; diffoscope-minimal shows where
# two builds differ).
PACKAGE_PACKAGES=(
  dpkg-dev
  file
  gzip
  lintian
  diffoscope-minimal
)

# The Windows build (scripts/windows.sh): the cross compiler, Wine for its tests, zip,
# ninja; apt-get source unpacks with dpkg-source (dpkg-dev); the -dev packages whose
# versions name the source packages built for Windows are in the run set.
WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix
  wine
  wine64
  zip
  xz-utils
  ninja-build
  dpkg-dev
)

# The web build (scripts/web.sh): emscripten and node to build it, ninja, apt-get source's
# dpkg-source (dpkg-dev) and Python for the one-file page, fonttools for its fonts; Chromium
# for its test.
WEB_PACKAGES=(
  emscripten
  nodejs
  ninja-build
  dpkg-dev
  python3
  python3-fonttools
  chromium
)
# npm for the browser test's puppeteer-core: Debian's package, unless the installed node
# brings its own (a node from elsewhere conflicts with Debian's npm package).
command -v npm >/dev/null 2>&1 || WEB_PACKAGES+=(npm)

# Rendering the icon's PNG sizes from its SVG (scripts/icons.sh).
ICON_PACKAGES=(
  librsvg2-bin
)

PACKAGES=("${RUN_PACKAGES[@]}")
case "${1:-run}" in
  run) ;;
  test) PACKAGES+=("${TEST_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${WEB_PACKAGES[@]}") ;;
  windows) PACKAGES+=("${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}") ;;
  web) PACKAGES+=("${WEB_PACKAGES[@]}") ;;
  package) PACKAGES+=("${PACKAGE_PACKAGES[@]}") ;;
  icons) PACKAGES+=("${ICON_PACKAGES[@]}") ;;
  *) echo "usage: bash scripts/setup.sh [run|test|package|icons|windows|web]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: the packages ${missing[*]} are missing and this is neither root nor is sudo available." >&2
  echo "setup: install them as root: apt-get install ${missing[*]}" >&2
  exit 1
fi

mkdir -p "$root/build"
log="$root/build/setup.log"
: >"$log"

# Runs one step with its output in the log; on failure shows the log's end and stops.
step() {
  local title="$1"
  shift
  printf 'setup: %s ... ' "$title"
  if "$@" >>"$log" 2>&1; then
    echo "ok"
  else
    echo "failed"
    echo "setup: the last lines of $log:" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}

export DEBIAN_FRONTEND=noninteractive
# Another apt or dpkg at work (an unattended upgrade, a second setup) holds a lock: wait
# for it up to five minutes. DPkg::Lock::Timeout makes apt wait for dpkg's lock; the
# package lists' and the download folder's locks are taken without waiting, so a step
# that failed on one of those is tried again until the five minutes are over.
APT=("${SUDO[@]}" env LC_ALL=C apt-get -o DPkg::Lock::Timeout=300 -q -y)
LOCK_WAIT=300
apt_waiting() {
  local deadline=$((SECONDS + LOCK_WAIT)) out rc
  while :; do
    rc=0
    out="$("${APT[@]}" "$@" 2>&1)" || rc=$?
    printf '%s\n' "$out"
    [ "$rc" -eq 0 ] && return 0
    if ! grep -q 'Could not get lock\|Unable to lock' <<<"$out" || [ "$SECONDS" -ge "$deadline" ]; then
      return "$rc"
    fi
    echo "setup: another apt holds a lock; trying again in 5 s"
    sleep 5
  done
}
step "package lists" apt_waiting update
step "installing ${missing[*]}" apt_waiting install --no-install-recommends "${missing[@]}"
