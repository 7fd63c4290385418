#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package installed on this machine the way a user installs it, used once, and purged:
# apt-get installs it with what it depends on; the window, started the way its desktop entry
# starts it and from another folder, shows «О программе» and «Об авторе» from the installed help
# texts and ends from its menu; the installed listoran-layout lists a booklet; after the purge
# none of the package's files is left.
#
# Usage: installed_package.sh PACKAGE.deb
# Exit code 77 (skipped) without root, when the package is installed already (the test would
# replace it and then remove it), or when no X server can be started.
set -uo pipefail

deb=${1:?usage: installed_package.sh PACKAGE.deb}
title='Листоран'

work=$(mktemp -d)
program_pid=""
window=""
installed=""
failure_shot="$(dirname "$deb")/installed_package_failure.png"

source "$(dirname "$0")/../support/x_session.sh"

apt_get() {  # apt_get ARGS...: quietly, waiting for another apt or dpkg to finish first
  DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300 "$@" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; return 1; }
}

# On any way out before the purge below, the machine is left without the package.
remove_package() {
  [ -n "$installed" ] && apt_get purge "$package"
}
trap 'remove_package; cleanup' EXIT

[ "$(id -u)" -eq 0 ] || skip "installing the package needs root."
[ -f "$deb" ] || fail "there is no package $deb."
deb=$(realpath "$deb")
package=$(dpkg-deb --field "$deb" Package) || fail "dpkg-deb cannot read $deb."
state=$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)
case "$state" in
  "" | not-installed | config-files) ;;
  *) skip "$package is installed on this machine already; the test would replace and remove it." ;;
esac

# --- Installing.

installed=yes
apt_get install --no-install-recommends "$deb" || fail "apt-get cannot install $deb."
echo "ok: apt-get installed $deb"
mapfile -t files < <(dpkg -L "$package")
regular=()
for f in "${files[@]}"; do
  [ -f "$f" ] && [ ! -L "$f" ] && regular+=("$f")
done
packaged() { printf '%s\n' "${files[@]}" | grep -qxF "$1"; }

# --- The window, started as the desktop entry starts it: Exec= (no file given, so its field
# codes drop out) in the folder Path= names.

desktop=$(printf '%s\n' "${files[@]}" | grep '^/usr/share/applications/.*\.desktop$')
[ "$(wc -l <<<"$desktop")" -eq 1 ] && [ -f "$desktop" ] || fail "not one desktop entry in the package: '$desktop'."
entry() { sed -n '/^\[Desktop Entry\]/,/^\[/s/^'"$1"'=//p' "$desktop" | head -n 1; }
exec_line=$(entry Exec)
path=$(entry Path)
read -r -a command <<<"$(sed 's/%[fFuUick]//g; s/%%/%/g' <<<"$exec_line")"
[ ${#command[@]} -gt 0 ] || fail "the desktop entry has no Exec= line."
program=$(command -v "${command[0]}") || fail "Exec=$exec_line: ${command[0]} is not on PATH."
packaged "$program" || fail "Exec=$exec_line starts $program, which the package did not install."
[ -n "$path" ] && [ -d "$path" ] || fail "the desktop entry's Path= '$path' is not a folder."

start_x_session "$program"
# Starts the program as the desktop entry does, in the entry's folder; a file given here takes
# the place of the entry's %f, as "Open with" does.
start_from_entry() {
  local -a arguments=("${command[@]:1}")
  if [ $# -gt 0 ]; then
    read -r -a arguments <<<"$(sed "s|%f|$1|; s/%[FuUick]//g; s/%%/%/g" <<<"$exec_line")"
    arguments=("${arguments[@]:1}")
  fi
  (cd "$path" && exec "$program" "${arguments[@]}") >>"$work/program.log" 2>&1 &
  program_pid=$!
  cleanup_pids+=("$program_pid")
}
start_from_entry

# Waits up to 10 seconds for a visible window titled $1 and sets `window` to it.
wait_for_window() {  # wait_for_window TITLE
  window=""
  for _ in $(seq 10); do
    window=$(timeout 1 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its window '$1' appeared."
  done
  return 1
}

wait_for_window "$title" || fail "no window titled '$title' within 10 seconds of Exec=$exec_line."
main_window=$window
echo "ok: Exec=$exec_line in Path=$path shows the window"
sleep 0.5  # the first paint

# Справка → its command number $3 (1: «О программе», 2: «Об авторе»), from the keyboard: Alt
# enters the menu bar at «Выход», Right moves to «Справка», Down opens it on its first command,
# each further Down moves on, Return runs it. The window must show the installed help text $2.
show_help() {  # show_help TITLE FILE NUMBER WHERE
  local keys=(alt Right) shown="" expected
  for _ in $(seq "$3"); do keys+=(Down); done
  keys+=(Return)
  xdotool windowfocus --sync "$main_window" || fail "xdotool cannot focus the window."
  for key in "${keys[@]}"; do
    xdotool key "$key" || fail "xdotool cannot press $key."
    sleep 0.3
  done
  wait_for_window "$1" || fail "«$1» opened no window titled '$1' ($4)."
  xdotool key ctrl+a ctrl+c || fail "xdotool cannot press Ctrl+A, Ctrl+C."
  expected=$(cat "$2")
  for _ in $(seq 20); do
    shown=$(timeout 2 xclip -o -selection clipboard 2>/dev/null)
    [ "$shown" = "$expected" ] && break
    sleep 0.1
  done
  [ "$shown" = "$expected" ] ||
    fail "«$1» shows '${shown:0:60}...', not $2 ('${expected:0:60}...') ($4)."
  echo "ok: «$1» shows $2 ($4)"
}

# The information window closes only with its close box or Alt+F4, which need a window manager
# that this X server lacks: each run that opens one ends by being stopped.
stop_program() {
  kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
}

show_help 'О программе' "$path/Help1.txt" 1 "started from the desktop entry"
stop_program

# Started from a terminal, the program runs in the user's folder, which has no help texts:
# it finds the installed ones.
elsewhere="$work/elsewhere"
mkdir "$elsewhere" || fail "cannot make $elsewhere."
for help in 'О программе:Help1.txt:1' 'Об авторе:Help2.txt:2'; do
  IFS=: read -r help_title help_file help_number <<<"$help"
  (cd "$elsewhere" && exec "$program") >>"$work/program.log" 2>&1 &
  program_pid=$!
  cleanup_pids+=("$program_pid")
  wait_for_window "$title" || fail "no window titled '$title' when started in $elsewhere."
  main_window=$window
  sleep 0.5  # the first paint
  show_help "$help_title" "$path/$help_file" "$help_number" "started in another folder"
  stop_program
done

# A run that opens a PDF document as "Open with" does is ended with «Выход». The document's
# name in the title shows that the installed program found its document module and read the
# file with it.
# A sound PDF of one page, its cross-reference table counted here: one without it opens too, but
# with a warning that it was repaired. Anything more in the page's dictionary comes after it.
write_leaflet() {  # write_leaflet FILE [PAGE KEYS]
  local pdf="%PDF-1.4"$'\n' offsets=() number=1 object xref offset
  for object in '<< /Type /Catalog /Pages 2 0 R >>' '<< /Type /Pages /Kids [3 0 R] /Count 1 >>' \
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] ${2:-}>>"; do
    offsets+=("${#pdf}")
    pdf+="$number 0 obj $object endobj"$'\n'
    number=$((number + 1))
  done
  xref=${#pdf}
  pdf+="xref"$'\n'"0 $number"$'\n'"0000000000 65535 f "$'\n'
  for offset in "${offsets[@]}"; do pdf+="$(printf '%010d 00000 n ' "$offset")"$'\n'; done
  pdf+="trailer << /Size $number /Root 1 0 R >>"$'\n'"startxref"$'\n'"$xref"$'\n'"%%EOF"$'\n'
  printf '%s' "$pdf" >"$1"
}
write_leaflet "$work/leaflet.pdf"
start_from_entry "$work/leaflet.pdf"
wait_for_window "leaflet.pdf — $title" ||
  fail "no window titled 'leaflet.pdf — $title' when started with a PDF document."
main_window=$window
echo "ok: Exec=$exec_line with a PDF document opens it"
sleep 0.5  # the first paint
xdotool windowfocus --sync "$main_window" || fail "xdotool cannot focus the window again."
for key in alt Return; do
  xdotool key "$key" || fail "xdotool cannot press $key."
  sleep 0.3
done
expect_clean_exit '«Выход» in its menu'

# --- The command-line program.

layout=$(command -v listoran-layout) || fail "listoran-layout is not on PATH."
packaged "$layout" || fail "$layout is not the packaged listoran-layout."
printed=$("$layout" -n 4 -2 1 16 2>&1) || fail "$layout -n 4 -2 1 16 failed: $printed"
[ "$printed" = $'front: 16,1,14,3,12,5,10,7\nback: 8,9,6,11,4,13,2,15' ] ||
  fail "$layout -n 4 -2 1 16 printed '$printed'."
echo "ok: $layout lists the 16-page booklet"
# Printing comes from the packaged module, loaded only then: with no print server to reach, the
# message is the print system's, not a missing or broken module's.
printed=$(CUPS_SERVER=127.0.0.1:9 "$layout" --impose "$work/leaflet.pdf" --print office 2>&1)
status=$?
[ $status -eq 4 ] && grep -q 'служба печати' <<<"$printed" ||
  fail "$layout --print without a print server gave status $status: $printed"
echo "ok: $layout loads its printing module when it prints"
# Memory that runs short is said as that, not as a damaged file: a leaflet whose page holds a
# million numbers, which take some 270 MB to read, within 100 MB of address space.
(LC_ALL=C write_leaflet "$work/heavy.pdf" "/Heavy [$(yes 0 | head -n 1000000 | tr '\n' ' ')] ")
printed=$(cd "$work" && ulimit -v 102400 && "$layout" --impose heavy.pdf -n 4 -2 2>&1)
status=$?
[ $status -eq 5 ] && [ "$printed" = 'listoran-layout: не хватило памяти, чтобы прочитать «heavy.pdf»' ] ||
  fail "$layout --impose within 100 MB gave status $status: $printed"
echo "ok: $layout says that memory ran short"

# --- Purging: every file the package installed goes; shared folders such as
# /usr/share/man/man1 stay.

apt_get purge "$package" || fail "apt-get cannot purge $package."
installed=""
state=$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)
[ -z "$state" ] || [ "$state" = not-installed ] || fail "after the purge dpkg still knows $package as '$state'."
left=()
for f in "${regular[@]}"; do
  [ -e "$f" ] && left+=("$f")
done
[ ${#left[@]} -eq 0 ] || fail "the purge left ${#left[@]} of the package's files: ${left[*]}"
echo "ok: the purge removed all ${#regular[@]} files of $package"
echo "PASS: the installed package"
