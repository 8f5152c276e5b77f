#!/usr/bin/env bash
# The Debian package, made by CPack from the install rules of a built tree:
#   scripts/package.sh [BUILD_DIR]           (default build/release) writes
#                                            BUILD_DIR/package/ampernik_<version>_<arch>.deb
#   scripts/package.sh --check [BUILD_DIR]   and checks it: lintian and appstreamcli find no
#       error; then, as root (or with sudo), installs it with apt-get, solves an installed
#       example with the installed ampernik-cli and writes its report, starts the installed
#       ampernik to its first paint, asks xdg-mime which program opens circuit files, purges
#       the package and checks that nothing of it is left.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = --check ]; then check=1; shift; fi
build=${1:-build/release}
[ -f "$build/CMakeCache.txt" ] || { echo "no configured build in $build" >&2; exit 1; }
build=$(cd "$build" && pwd)

out=$(cmake --build "$build" --target package 2>&1) || { echo "$out" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
# The sources the build was made from.
src=$(sed -n 's/^Ampernik_SOURCE_DIR:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/package/ampernik_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "CPack wrote no $deb" >&2; exit 1; }
echo "$deb"
[ "$check" = 1 ] || exit 0

fail() { echo "package check: $*" >&2; exit 1; }
work=$(mktemp -d)
chmod 755 "$work"
pids=()
installed=0
SUDO=""
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ "$installed" = 1 ]; then
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq ampernik >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

[ "$(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version)" = "ampernik $version" ] ||
  fail "the package is not ampernik $version"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "no Qt among the dependencies"

echo "-- lintian"
# Every tag is shown (as root lintian also says that it would rather not run as root).
rc=0
tags=$(lintian --fail-on error --display-info "$deb" 2>&1) || rc=$?
grep -v 'root privileges' <<<"$tags" || true
[ "$rc" = 0 ] || fail "lintian reports errors"

echo "-- appstreamcli validate"
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
metainfo=$(find "$work/unpacked/usr/share/metainfo" -name '*.metainfo.xml')
appstreamcli validate --no-net "$metainfo" || fail "the AppStream metadata is not valid"
desktop-file-validate "$work/unpacked/usr/share/applications/ampernik.desktop" ||
  fail "the desktop entry is not valid"

if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then
    SUDO=sudo
  else
    echo "-- not root and no sudo: the package is not installed and used"
    exit 0
  fi
fi

# What the file system holds before, to compare with what it holds after the purge. The
# caches the desktop's tools rebuild may appear on the first install of such a file; what they
# say is checked after the purge.
snapshot() {
  find /usr /etc /opt -xdev 2>/dev/null |
    grep -v -e '/__pycache__' -e '/mimeinfo\.cache$' -e '/icon-theme\.cache$' | LC_ALL=C sort
}
if dpkg-query -W ampernik >/dev/null 2>&1; then
  echo "-- an ampernik package is installed already: purged first"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq ampernik >/dev/null
fi
snapshot >"$work/before"

echo "-- apt-get install ./$(basename "$deb")"
cp "$deb" "$work/"
installed=1
(cd "$work" && $SUDO env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "./$(basename "$deb")" >/dev/null)
[ "$(dpkg-query -W -f='${Status} ${Version}' ampernik)" = "install ok installed $version" ] ||
  fail "dpkg does not list ampernik $version as installed"
dpkg-query -L ampernik >"$work/files"

# The installed programs, run from a folder of their own: nothing of the build tree or of the
# current directory can stand in for what the package holds.
mkdir "$work/run" "$work/home"
cd "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local"
unset XDG_DATA_DIRS XDG_CONFIG_DIRS XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION
examples=/usr/share/doc/ampernik/examples
# The programs fall back on the data folder of the sources they were built from; hidden
# behind an empty folder, it cannot make up for a file the package lacks or a program that
# looks in the wrong place (as root, in a mount namespace of its own).
mkdir "$work/empty"
installed_run() {
  if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    unshare -m sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh \
      "$work/empty" "$src/data" "$@"
  else
    "$@"
  fi
}

echo "-- versions"
[ "$(command -v ampernik) $(command -v ampernik-cli)" = "/usr/bin/ampernik /usr/bin/ampernik-cli" ] ||
  fail "the programs are not on the PATH from /usr/bin"
[ "$(ampernik-cli --version)" = "ampernik-cli $version" ] || fail "ampernik-cli --version"
[ "$(env -u DISPLAY QT_QPA_PLATFORM=xcb ampernik --version)" = "ampernik $version" ] ||
  fail "ampernik --version"

echo "-- ampernik-cli solve $examples/rlc_ac.uel"
"$build/ampernik-cli" solve "$src/examples/rlc_ac.uel" >expected.json
installed_run /usr/bin/ampernik-cli solve "$examples/rlc_ac.uel" >solved.json
grep -q '"branches"' solved.json || fail "solve printed no branches"
cmp -s solved.json expected.json || fail "the installed ampernik-cli solves differently"

echo "-- ampernik-cli report $examples/mostek.uel"
# The report program is found in /usr/libexec and the board picture in /usr/share/ampernik:
# the page is the very one the build tree's programs make from the sources.
"$build/ampernik-cli" --lang en report "$src/examples/mostek.uel" --out expected.png >/dev/null
installed_run /usr/bin/ampernik-cli --lang en report "$examples/mostek.uel" --out report.png >/dev/null
cmp -s report.png expected.png || fail "the installed report differs from the build tree's"

echo "-- ampernik to its first paint"
first_paint() {
  AMPERNIK_EXIT_AFTER_FIRST_PAINT=1 installed_run timeout 60 /usr/bin/ampernik --lang en \
    "$examples/mostek.uel" 2>paint.err || fail "ampernik ($1) did not reach its first paint: $(cat paint.err)"
  ! grep -q 'ampernik' paint.err || fail "ampernik ($1) complained: $(cat paint.err)"
}
QT_QPA_PLATFORM=offscreen first_paint offscreen
if command -v Xvfb >/dev/null; then
  for n in $(seq 90 120); do [ -e "/tmp/.X11-unix/X$n" ] || break; done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  DISPLAY=":$n" QT_QPA_PLATFORM=xcb first_paint "xcb on Xvfb"
fi

echo "-- the desktop"
[ "$(xdg-mime query default application/x-ampernik-circuit)" = ampernik.desktop ] ||
  fail "xdg-mime does not name ampernik.desktop for application/x-ampernik-circuit"
grep -qx 'application/x-ampernik-circuit:\*\.uel' <(cut -d: -f2- /usr/share/mime/globs2) ||
  fail "the MIME database does not map *.uel to the circuit type"
[ "$(man -w ampernik-cli)" = /usr/share/man/man1/ampernik-cli.1.gz ] || fail "man ampernik-cli"
[ "$(man -w ampernik)" = /usr/share/man/man1/ampernik.1.gz ] || fail "man ampernik"

echo "-- apt-get purge ampernik"
cd /
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq ampernik >/dev/null
installed=0
! dpkg-query -W ampernik >/dev/null 2>&1 || fail "dpkg still knows ampernik"
while read -r f; do
  if [ -e "$f" ] && [ ! -d "$f" ]; then fail "$f is left"; fi
done <"$work/files"
snapshot >"$work/after"
diff "$work/before" "$work/after" || fail "the purge left the file system changed (above)"
! grep -rq ampernik /usr/share/mime/globs2 /usr/share/applications/mimeinfo.cache 2>/dev/null ||
  fail "the MIME database or the desktop's MIME cache still names the program"
[ -z "$(xdg-mime query default application/x-ampernik-circuit)" ] ||
  fail "xdg-mime still names a program for application/x-ampernik-circuit"
echo "-- installed, used and removed without a trace"
