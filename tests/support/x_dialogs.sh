# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end tests after x_session.sh: waiting for the program's windows, menus
# and dialogs to come and go, and real input to them (the Документ menu, message boxes, the
# folder dialog, a dialog's buttons). They use window, menu and program_pid of start_program and
# set focused and message.

focused=""
message=""

# --- Waits. The program is slow under the sanitizers: every wait is for something to happen,
# with a generous limit.

# Prints the id of a visible window, other than the main window, whose name matches PATTERN
# (an extended regular expression), waiting up to SECONDS for it. With --fixed-size, only a
# window that cannot be resized: a message box, not the progress dialog of the same title.
wait_for_window() {  # wait_for_window [--fixed-size] PATTERN SECONDS
  local fixed=""
  [ "$1" = --fixed-size ] && fixed=yes && shift
  local w hints smallest deadline=$((SECONDS + $2))
  while [ "$SECONDS" -le "$deadline" ]; do
    for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      [ "$w" != "$window" ] || continue
      if [ -n "$fixed" ]; then
        hints=$(xprop -id "$w" WM_NORMAL_HINTS 2>/dev/null)
        smallest=$(sed -n 's/.*minimum size: //p' <<<"$hints")
        [ -n "$smallest" ] && [ "$smallest" = "$(sed -n 's/.*maximum size: //p' <<<"$hints")" ] ||
          continue
      fi
      echo "$w"
      return 0
    done
    kill -0 "$program_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Prints the id of the program's open drop-down menu, other than the menu EXCEPT (a submenu's
# parent), waiting up to SECONDS (10) for it: a window of the program that the window manager must
# leave alone (its window type says "menu" only the first time it opens).
wait_for_menu() {  # wait_for_menu [EXCEPT [SECONDS]]
  local w
  for _ in $(seq $((${2:-10} * 10))); do
    for w in $(xdotool search --onlyvisible --class '^listoran$' 2>/dev/null); do
      [ "$w" != "${1:-}" ] || continue
      if xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
        echo "$w"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# The darkest grey, from 0 (black) to 100 (white), in the strip of window W that is WIDTH pixels
# wide from X and 12 high, Y pixels from the corner GRAVITY names (SouthWest: Y up to the strip's
# bottom edge; NorthWest: Y down to its top edge): where a control's text stands, drawn black
# while it is enabled or shows a choice, grey while it is disabled or shows what it waits for.
darkest_grey() {  # darkest_grey W GRAVITY X Y WIDTH
  import -window "$1" -gravity "$2" -crop "$5x12+$3+$4" +repage -colorspace Gray \
    -format '%[fx:round(100*minima)]' info: 2>/dev/null
}

# Waits up to 30 seconds for the text in a strip (see darkest_grey) of window W to be drawn
# black, the program having painted whatever the input before has changed; fails with WHAT.
wait_for_black_strip() {  # wait_for_black_strip W GRAVITY X Y WIDTH WHAT
  local grey=""
  # Twice: the input's repaint may wait for the program's next round of events.
  wait_until_taken "$1" "$6"
  for _ in $(seq 300); do
    wait_until_taken "$1" "$6"
    grey=$(darkest_grey "$1" "$2" "$3" "$4" "$5")
    [ -n "$grey" ] && [ "$grey" -lt 25 ] && return 0
    sleep 0.1
  done
  fail "$6 within 30 seconds (the darkest grey of its text is ${grey:-unknown} of 100)."
}

# The same for a strip 12 pixels high whose top is DY pixels above the window's bottom.
wait_for_black_text() {  # wait_for_black_text W X DY WIDTH WHAT
  wait_for_black_strip "$1" SouthWest "$2" "$(($3 - 12))" "$4" "$5"
}

# Waits for the print dialog W to have its printers and the chosen printer's papers from the
# print server: its «Проверить принтер…», which waits for them, is enabled then.
wait_for_printers_and_papers() {  # wait_for_printers_and_papers W WHAT
  wait_for_black_text "$1" 20 58 120 "$2 did not get its printers and papers"
}

# Waits for the print dialog W, with «На обеих сторонах (дуплекс)» kept checked from the time
# before (which hides «Проверить принтер…»), to have the chosen printer's papers and its word
# that it prints both sides: the duplex box, disabled until then, is drawn black.
wait_for_duplex_printer() {  # wait_for_duplex_printer W WHAT
  wait_for_black_strip "$1" NorthWest 30 182 150 "$2 did not get the duplex printer's papers"
}

# Waits for the printer test's chooser W to list the printers: its printer box shows one instead
# of its grey «Поиск принтеров…».
wait_for_printers() {  # wait_for_printers W WHAT
  wait_for_black_text "$1" 80 58 120 "$2 did not list the printers"
}

# Sets focused to a window whose name matches PATTERN once it has come up and has the keyboard:
# keys pressed before then would go to the window under it.
wait_for_focus() {  # wait_for_focus [--fixed-size] PATTERN WHAT
  local fixed=()
  [ "$1" = --fixed-size ] && fixed=(--fixed-size) && shift
  focused=$(wait_for_window "${fixed[@]}" "$1" 60) || fail "no $2 came up."
  for _ in $(seq 200); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$focused" ] && return 0
    sleep 0.1
  done
  fail "the $2 did not get the keyboard within 20 seconds."
}

# Waits up to 20 seconds for window W to be closed.
wait_until_closed() {  # wait_until_closed W WHAT
  for _ in $(seq 200); do
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
    sleep 0.1
  done
  fail "$2 is still open 20 seconds later."
}

# Waits up to 30 seconds for the main window's title to be TITLE.
expect_title() {  # expect_title TITLE
  local title=""
  for _ in $(seq 300); do
    title=$(window_title "$window")
    [ "$title" = "$1" ] && break
    sleep 0.1
  done
  [ "$title" = "$1" ] || fail "the main window is titled '$title'; expected '$1'."
  echo "ok: the main window is titled '$title'"
}

# Waits up to 5 seconds for the clipboard to hold EXPECTED, and fails with what it held.
expect_clipboard() {  # expect_clipboard EXPECTED WHAT
  for _ in $(seq 50); do
    read_clipboard
    [ "$clip" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2 is '$clip'; expected '$1'."
}

# Asks window W to close as a window manager's close box does (the X session has no window
# manager), with the close request tool that the test was given, and waits for it to go. Not
# `xdotool windowclose`: that destroys the window behind the program's back, which no window
# manager does, and a modal window destroyed so leaves the program waiting for it, the main
# window blocked.
close_window() {  # close_window CLOSE_TOOL W WHAT
  "$1" "$2" || fail "the close request to $3 could not be sent."
  wait_until_closed "$2" "$3, asked to close,"
}

# --- Real input on the main window and its menu.

# Waits up to 30 seconds for the main window to take clicks again after work that kept them away
# (the window's background work swallows them until it has ended): a click opens the Документ
# menu then, which Esc closes again. A click swallowed has done nothing, so it is tried again.
wait_until_window_takes_clicks() {  # wait_until_window_takes_clicks WHAT
  local popup
  for _ in $(seq 30); do
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended after $1."
    xdotool mousemove --window "$window" 155 $((menu / 2)) click 1 ||
      fail "xdotool could not open the Документ menu."
    if popup=$(wait_for_menu '' 1); then
      xdotool key Escape || fail "xdotool could not press Esc in the Документ menu."
      wait_until_closed "$popup" "the Документ menu, Esc pressed,"
      return 0
    fi
  done
  fail "the main window took no click within 30 seconds of $1."
}

# "Документ", the third menu of the menu bar (after "Выход" and "Справка"), then its command
# number N, counted with Down from a menu opened by a click, which has none chosen yet.
document_command() {  # document_command N WHAT
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended before: $2."
  xdotool mousemove --window "$window" 155 $((menu / 2)) click 1 ||
    fail "xdotool could not open the Документ menu."
  local popup
  popup=$(wait_for_menu) || fail "the Документ menu did not open for: $2."
  local keys=()
  for _ in $(seq "$1"); do keys+=(Down); done
  xdotool key "${keys[@]}" Return || fail "xdotool could not choose: $2."
  wait_until_closed "$popup" "the Документ menu"
}

# The Документ menu's «Переплёт» submenu, after the print commands, then its edge number N
# (1 «Слева», 2 «Справа», 3 «Сверху»), each chosen with the keyboard; a submenu opened with
# Right has its first item chosen.
binding_command() {  # binding_command N WHAT
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended before: $2."
  xdotool mousemove --window "$window" 155 $((menu / 2)) click 1 ||
    fail "xdotool could not open the Документ menu."
  local popup
  popup=$(wait_for_menu) || fail "the Документ menu did not open for: $2."
  # Open, save, the preview, the two print commands (disabled ones are passed over) and
  # «Проверить принтер…», then the submenu.
  xdotool key Down Down Down Down Down Down Down Right || fail "xdotool could not open «Переплёт»."
  wait_for_menu "$popup" >/dev/null || fail "the submenu «Переплёт» did not open for: $2."
  local keys=()
  for _ in $(seq $(($1 - 1))); do keys+=(Down); done
  xdotool key "${keys[@]}" Return || fail "xdotool could not choose: $2."
  wait_until_closed "$popup" "the Документ menu"
}

# A page field's text, copied out of it with Ctrl+A, Ctrl+C; its text part is left of the arrows.
expect_field() {  # expect_field X Y EXPECTED WHAT
  click $(($1 + 30)) $(($2 + 13)) "the $4 field"
  xdotool key ctrl+a ctrl+c || fail "xdotool could not copy the $4 field's text."
  expect_clipboard "$3" "the $4 field"
  echo "ok: the $4 field holds $3"
}

# The message box that follows a command, titled "Листоран" like the error report and the
# progress dialog: what the command left behind tells the message from the error report, and a
# failure's screenshot shows which one is open.
wait_for_message() {  # wait_for_message WHAT
  wait_for_focus --fixed-size '^Листоран$' "message after $1"
  message=$focused
}

close_message() {  # close_message WHAT
  xdotool key Return || fail "xdotool could not press Return in the message after $1."
  wait_until_closed "$message" "the message after $1"
}

# «Сохранить листы в PDF…», and FOLDER typed into its folder dialog. The trailing slash keeps the
# file name completion quiet: the folder has nothing to offer.
save_sheets_into() {  # save_sheets_into FOLDER WHAT
  document_command 2 "Сохранить листы в PDF… ($2)"
  wait_for_focus '^Папка для листов$' "folder dialog for $2"
  local dialog=$focused
  xdotool key ctrl+a || fail "xdotool could not press Ctrl+A in the folder dialog."
  xdotool type --delay 20 "$1/" || fail "xdotool could not type the folder."
  xdotool key Return || fail "xdotool could not press Return in the folder dialog."
  wait_until_closed "$dialog" "the folder dialog for $2"
}


# --- Real clicks on a dialog's buttons, which are no windows of their own: a point given from
# the dialog's bottom-right corner, where its buttons stand.

# A left click DX pixels left of and DY pixels above the bottom-right corner of window W.
click_from_corner() {  # click_from_corner W DX DY WHAT
  local size width height
  size=$(xwininfo -id "$1" 2>/dev/null) || fail "the window for $4 is gone."
  width=$(sed -n 's/^ *Width: *\([0-9]*\)$/\1/p' <<<"$size")
  height=$(sed -n 's/^ *Height: *\([0-9]*\)$/\1/p' <<<"$size")
  xdotool mousemove --window "$1" $((width - $2)) $((height - $3)) click 1 ||
    fail "xdotool could not click $4."
}

# A left click DX pixels right of and DY pixels below the top-left corner of window W: a control
# of a form whose rows do not move when the dialog widens for a long printer or paper name.
click_from_origin() {  # click_from_origin W DX DY WHAT
  xwininfo -id "$1" >/dev/null 2>&1 || fail "the window for $4 is gone."
  xdotool mousemove --window "$1" "$2" "$3" click 1 || fail "xdotool could not click $4."
}

# A left click DX pixels right of the left edge and DY pixels above the bottom of window W: a
# control of a dialog's last rows, which move down when a line above them grows.
click_from_bottom_left() {  # click_from_bottom_left W DX DY WHAT
  local size height
  size=$(xwininfo -id "$1" 2>/dev/null) || fail "the window for $4 is gone."
  height=$(sed -n 's/^ *Height: *\([0-9]*\)$/\1/p' <<<"$size")
  xdotool mousemove --window "$1" "$2" $((height - $3)) click 1 || fail "xdotool could not click $4."
}

# The buttons at the bottom right of a message box, a question or the progress dialog: the last
# one (OK, «Нет», «Отмена») and the one before it («Да»).
click_last_button() { click_from_corner "$1" 50 23 "$2"; }
click_button_before_last() { click_from_corner "$1" 135 23 "$2"; }
# The print dialog's «Печать» and «Отмена».
click_print_button() { click_from_corner "$1" 138 24 "$2"; }
click_print_cancel() { click_from_corner "$1" 51 24 "$2"; }
# Its «Поворачивать оборотные стороны на 180°», the mark of the box in the third row.
click_turn_backs_box() { click_from_origin "$1" 15 76 "$2"; }
# Its «Поля» field (fifth row), «Переплёт» box (sixth row) and the mark of «На обеих сторонах
# (дуплекс)» below them, when the dialog gives no reason for the binding between.
click_margin_box() { click_from_origin "$1" 150 130 "$2"; }
click_binding_box() { click_from_origin "$1" 190 160 "$2"; }
click_duplex_box() { click_from_origin "$1" 15 188 "$2"; }

# Its «Проверить принтер…» and «Забыть», at the left of the row above «Печать».
click_test_printer_button() { click_from_bottom_left "$1" 80 52 "$2"; }
click_forget_printer_button() { click_from_bottom_left "$1" 210 52 "$2"; }

# The printer test's windows: the chooser's «Проверить» and «Отмена» are those of a message box;
# the move's «Напечатать обороты», before its «Отмена» (a move without a question has its «OK»
# where «Отмена» is); the question's answer N (1 «А» to the same edge, 2 «А» to the opposite
# one, 3 and 4 the same for «Б», 5 a letter over the "1"), a picture button in a row.
click_continue_button() { click_from_corner "$1" 184 25 "$2"; }
click_test_answer() {  # click_test_answer W N WHAT
  click_from_origin "$1" $((70 + ($2 - 1) * 128)) 170 "$3"
}

# Item N (from 1) of the list that a click on a combo box opened, of COUNT items, clicked: the
# list is a window of its own over the dialog.
click_list_item() {  # click_list_item N COUNT WHAT
  local popup size height
  popup=$(wait_for_menu) || fail "no list opened for $3."
  size=$(xwininfo -id "$popup" 2>/dev/null) || fail "the list for $3 is gone."
  height=$(sed -n 's/^ *Height: *\([0-9]*\)$/\1/p' <<<"$size")
  xdotool mousemove --window "$popup" 20 $(((2 * $1 - 1) * height / (2 * $2))) click 1 ||
    fail "xdotool could not click $3."
  wait_until_closed "$popup" "the list for $3"
}
