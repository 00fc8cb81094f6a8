#!/usr/bin/env bash
# Checks what `make package` built in the given folder: the desktop entry,
# the metainfo and the manual pages are validated, lintian must find no
# error in the .deb, which is then installed with dpkg, its programs run
# from /usr/bin (orvanta-cw on a short keyed signal) and removed again; the portable .tar.gz is unpacked and run
# from its own folder. Needs root or sudo for dpkg; leaves nothing installed.
set -euo pipefail

build=${1:?usage: check-package.sh BUILD_FOLDER}
samples=$(realpath "$(dirname "$0")/../samples/beacons.txt")
cd "$build"
deb=$(ls orvanta_*.deb)
tgz=$(ls orvanta-*.tar.gz)
work=$(mktemp -d)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

installed=no
cleanup() {
  if [ "$installed" = yes ]; then
    "${sudo_cmd[@]}" dpkg --purge orvanta >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# 5 s of "VVV TEST" keyed at 20 WPM on a 700 Hz tone, as signed 16-bit
# samples at 8000 Hz (perl: Debian's perl-base is always installed).
keyed_samples() {
  perl -e '
    my %code = (V => "...-", T => "-", E => ".", S => "...");
    my ($rate, $dot, $hz) = (8000, 0.06, 700);
    my @s = (0) x ($rate / 2);
    sub key { my ($on, $units) = @_;
      push @s, $on ? int(12000 * sin(6.2831853 * $hz * @s / $rate)) : 0
        for 1 .. $units * $dot * $rate }
    for my $c (split //, "VVV TEST") {
      if ($c eq " ") { key(0, 4); next }
      for my $e (split //, $code{$c}) { key(1, $e eq "." ? 1 : 3); key(0, 1) }
      key(0, 2);
    }
    key(0, 50);
    print pack("s<*", @s);'
}

step() { printf '== %s\n' "$*"; }
fail() {
  printf 'FAILED: %s\n' "$*" >&2
  exit 1
}

step "contents of $deb"
dpkg-deb -x "$deb" "$work/deb"
dpkg-deb -f "$deb" Depends
desktop-file-validate "$work"/deb/usr/share/applications/*.desktop
appstreamcli validate --no-net "$work"/deb/usr/share/metainfo/*.metainfo.xml
for page in "$work"/deb/usr/share/man/man1/*.1.gz; do
  # man reports a troff problem on standard error and still succeeds.
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  echo "$(basename "$page"): no warnings"
done

step "lintian"
lintian --fail-on error "$deb"

if dpkg-query -W -f='${Status}' orvanta 2>/dev/null | grep -q 'install ok installed'; then
  fail "orvanta is installed already; remove it first (dpkg -r orvanta)"
fi
step "dpkg -i $deb"
installed=yes
"${sudo_cmd[@]}" dpkg -i "$deb"

step "installed programs"
[ "$(command -v orvanta)" = /usr/bin/orvanta ] || fail "orvanta is not /usr/bin/orvanta"
/usr/bin/orvanta-decode --version
/usr/bin/orvanta-cw --version
/usr/bin/orvanta --version
/usr/bin/orvanta --help | head -n 1
status=0
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM /usr/bin/orvanta 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "orvanta without a display ended with $status, not 1"
echo "without a display: $message"
status=0
message=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:nonexistent /usr/bin/orvanta 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "orvanta with DISPLAY=:nonexistent ended with $status, not 1"
[ "$(printf '%s\n' "$message" | wc -l)" -eq 1 ] || fail "more than one line: $message"
echo "with DISPLAY=:nonexistent: $message"
status=0
/usr/bin/orvanta --bogus >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "orvanta --bogus ended with $status, not 2"
[ "$(/usr/bin/orvanta-decode "$samples" | wc -l)" -gt 1 ] || fail "no frame decoded"
cw_text=$(keyed_samples | /usr/bin/orvanta-cw --raw 8000)
[ "$cw_text" = "VVV TEST" ] || fail "orvanta-cw decoded '$cw_text' from VVV TEST"
echo "orvanta-cw --raw on VVV TEST: $cw_text"
man -w orvanta orvanta-decode orvanta-cw
# bash-completion loads the file by the command's name, as on first use.
completion=$(bash -c 'source /usr/share/bash-completion/bash_completion &&
  __load_completion orvanta-decode &&
  COMP_WORDS=(orvanta-decode --format "") COMP_CWORD=2 &&
  COMP_LINE="orvanta-decode --format " COMP_POINT=${#COMP_LINE} &&
  _orvanta_decode orvanta-decode "" --format && echo "${COMPREPLY[*]}"')
[ "$completion" = "csv jsonl" ] || fail "completion of --format gave '$completion'"
echo "orvanta-decode --format <TAB>: $completion"
# After an option that takes a number nothing is offered, not the files here.
completion=$(cd "$work" && bash -c 'source /usr/share/bash-completion/bash_completion &&
  __load_completion orvanta-cw &&
  COMP_WORDS=(orvanta-cw --wpm "") COMP_CWORD=2 &&
  COMP_LINE="orvanta-cw --wpm " COMP_POINT=${#COMP_LINE} &&
  _orvanta_cw orvanta-cw "" --wpm && echo "${COMPREPLY[*]}"')
[ -z "$completion" ] || fail "completion after --wpm gave '$completion'"
echo "orvanta-cw --wpm <TAB>: nothing"

step "dpkg -r orvanta"
"${sudo_cmd[@]}" dpkg -r orvanta
installed=no
[ ! -e /usr/bin/orvanta ] && [ ! -e /usr/share/applications/org.orvanta.Orvanta.desktop ] ||
  fail "files left after dpkg -r"
"${sudo_cmd[@]}" dpkg --purge orvanta >/dev/null 2>&1
dpkg-query -W orvanta >/dev/null 2>&1 && fail "orvanta still known to dpkg after purge"

step "portable $tgz"
tar -xzf "$tgz" -C "$work"
folder="$work/${tgz%.tar.gz}"
"$folder/bin/orvanta-decode" --version
"$folder/bin/orvanta-cw" --version
"$folder/bin/orvanta" --help | head -n 1
[ -f "$folder/share/applications/org.orvanta.Orvanta.desktop" ] || fail "no desktop entry in $tgz"

step "packages are good"
