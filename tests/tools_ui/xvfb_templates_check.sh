#!/bin/sh
# The templates and zen coding in the real program under Xvfb: after Ctrl+J the bound key
# inserts its template (and is not typed itself); Alt+E expands "ul>li*3" and
# "div.a#b>p{x" (the editor closes the brace) at the caret. The document is saved and
# compared. Usage: xvfb_templates_check.sh BUILD_DIR [DISPLAY_NUMBER]
set -eu
BUILD=$(cd "$1" && pwd)
NUM=${2:-83}
export DISPLAY=":$NUM"
WORK=$(mktemp -d)
XVFB_PID=""
APP_PID=""
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
if ! xdpyinfo >/dev/null 2>&1; then
    Xvfb "$DISPLAY" -screen 0 1400x900x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    XVFB_PID=$!
    sleep 1
fi
mkdir -p "$WORK/home" "$WORK/run"
chmod 700 "$WORK/run"
HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" VORLAN_REGISTRY="$WORK/registry.db" QTWEBENGINE_DISABLE_SANDBOX=1 \
    "$BUILD/src/program/vorlan" >"$WORK/vorlan.log" 2>&1 &
APP_PID=$!
sleep 7
xdotool key Return   # the first start: the proposed user data folder
sleep 5
xdotool key Escape   # the welcome screen
sleep 1
DATA="$WORK/home/.local/share/ORBEL.SOFTWARE/VorlanEditor"
TEMPLATE="$DATA/Templates/Code/Akapit32z32klasa.mcd"
[ -f "$TEMPLATE" ] || { echo "FAIL: the shipped template was not copied"; exit 1; }
printf '[general]\r\nhotkeyscount=1\r\n\r\n[macro_hotkey_1]\r\npath=%s\r\nmacroname=x\r\nhotkey=75\r\n\r\n' "$TEMPLATE" \
    >"$DATA/Templates/mchotkeys.mch"
W=$(xdotool search --onlyvisible --name "Vorlan V6" | head -1)
xdotool windowmove "$W" 0 0 windowsize "$W" 1400 900
sleep 1
xdotool windowfocus --sync "$W"
xdotool mousemove 640 300 click 1
xdotool key ctrl+n
sleep 1
xdotool mousemove 640 200 click 1
xdotool type --delay 30 "abc "
xdotool key ctrl+j
sleep 0.3
xdotool key k
sleep 0.5
xdotool key End Return
xdotool type --delay 30 "ul>li*3"
xdotool key alt+e
sleep 1.5
xdotool key ctrl+End Return
xdotool type --delay 30 "div.a#b>p{x"
xdotool key alt+e
sleep 1.5
xdotool key ctrl+s
sleep 2
xdotool type --delay 20 "$WORK/out.html"
xdotool key Return
sleep 2
[ -f "$WORK/out.html" ] || { echo "FAIL: the document was not saved"; exit 1; }
tr -d '\r' <"$WORK/out.html" >"$WORK/got.txt"
printf '%s\n' 'abc <p class="tresc"></p>' '<ul>' '    <li></li>' '    <li></li>' '    <li></li>' '</ul>' \
    '<div class="a" id="b">' '    <p>x</p>' >"$WORK/want.txt"
printf '</div>' >>"$WORK/want.txt"
if ! diff "$WORK/want.txt" "$WORK/got.txt"; then
    echo "FAIL: the document differs"
    exit 1
fi
echo "PASS"
