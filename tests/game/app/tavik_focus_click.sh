#!/usr/bin/env bash
# The program on an X server (Xvfb) with a window manager (openbox): while another window has
# the focus, one click on the main menu's Play gives the game the focus and starts the story.
# Skipped (status 77) only without the X tools; scripts/setup installs them.
# Arguments: the program and the generated data folder it runs in.
set -u
. "$(dirname "$0")/headless_game.sh"
. "$(dirname "$0")/x_display.sh"
need_tools Xvfb openbox xdotool xmessage xwd

# The game's own size: full screen, a point of the game is that point of the screen.
start_x 1024x768
start_wm

# A player who has not begun the story: Play leads to its title comic.
mkdir -p "$WORK/data/Tavik"
printf '%s\n' active_user Ann start_user_info Ann curent_level empty \
    start_unlocked_zones end_unlocked_zones start_disabled_zones end_disabled_zones \
    start_enabled_zones end_enabled_zones start_locked_zones end_locked_zones \
    start_added_objects end_added_objects start_deleted_objects end_deleted_objects \
    start_flags end_flags start_items end_items start_cpc_info empty 6000 end_cpc_info \
    end_user_info | iconv -f UTF-8 -t UTF-16LE >"$WORK/data/Tavik/save.dat"

# The Play button: its left part beside the label, and its centre.
PLAY_EDGE_X=225
PLAY_X=299
PLAY_Y=545

# play_drawn: the screen shows the Play button's green at its left part (read from the
# screen's dump: 32-bit pixels, blue first, after the header and the colour table).
play_drawn() {
    xwd -root -silent >"$WORK/screen.xwd" 2>/dev/null || return 1
    local header colours line blue green red
    read -r header < <(od -An -tu4 --endian=big -N4 "$WORK/screen.xwd")
    read -r line < <(od -An -tu4 --endian=big -j48 -N4 "$WORK/screen.xwd")
    read -r colours < <(od -An -tu4 --endian=big -j76 -N4 "$WORK/screen.xwd")
    read -r blue green red _ < <(od -An -tu1 -N4 \
        -j$((header + colours * 12 + PLAY_Y * line + PLAY_EDGE_X * 4)) "$WORK/screen.xwd")
    [ "${green:-0}" -gt 150 ] && [ "${red:-255}" -lt 150 ] && [ "${blue:-255}" -lt 150 ]
}

# other_has_focus: the window manager made the other window the active one.
other_has_focus() {
    local active
    active=$(xdotool getactivewindow 2>/dev/null) &&
        xdotool search --class Xmessage 2>/dev/null | grep -qx "$active"
}

start_game focus "$DATA"
wait_for logged "Level switch  = data/levels/mainmenu.xml" "$WORK/focus.log" || fail "no main menu"
wait_for play_drawn || fail "the main menu's Play button was not drawn"
xmessage -geometry +700+100 "another window" 2>"$WORK/other.log" &
HELPERS+=("$!")
wait_for other_has_focus || fail "the other window did not get the focus"
xdotool mousemove "$PLAY_X" "$PLAY_Y" click 1
wait_for logged "Level switch  = data/comics/title_comics/page_1.xml" "$WORK/focus.log" ||
    fail "one click on Play while another window had the focus did not start the story"
end_promptly "the story started"
echo ok
