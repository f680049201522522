# Sourced by the build scripts: prepares the Wine prefix inside the build folder and
# starts what the Windows programs need to run here (an X display, a persistent
# wineserver). Safe to source again; call halvane_wine_stop to end what it started.
#   HALVANE_BUILD  the build folder (required)
#   HALVANE_XVFB   1: always run on our own virtual display, even when DISPLAY is set
#   HALVANE_WINE_DESKTOP  WxH: Windows programs share one Wine desktop window of that
#                  size (tests use it: with no window manager on Xvfb, every window
#                  brought to the front would otherwise wait seconds for one)
#   HALVANE_WINEPREFIX  another prefix than the build folder's (a group of tests
#                  running beside another group)
#   HALVANE_WINE_TEMPLATE  a ready prefix (made by halvane_wine_template) that a new
#                  prefix is copied from instead of being booted from nothing
#   HALVANE_XVFB_FIRST  the highest display number to try for Xvfb (default 99)
#   HALVANE_TEST_TIME_SCALE  how much longer than usual every wait may take (default 1)
#   HALVANE_WINEDEBUG  Wine's debug channels (default -all); warn+heap fills freed
#                  memory, so that a program touching memory it has freed crashes
#
# A prefix booted for the first time is only marked ready once every step of its
# making has been checked; a half-made one is removed and made again, once. What
# failed is printed with Wine's own output, from the log beside the prefix.

# On a display of our own the programs get a sound server of their own too, which
# the tests record; on the user's display they play through the user's sound.
# shellcheck source=sound-env.sh
. "$(dirname "${BASH_SOURCE[0]}")/sound-env.sh"

halvane_wine_bin() {
  if [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64; else command -v wine64 || command -v wine; fi
}
halvane_wineserver_bin() {
  if [ -x /usr/lib/wine/wineserver ]; then echo /usr/lib/wine/wineserver; else command -v wineserver; fi
}

export WINEPREFIX="${HALVANE_WINEPREFIX:-$HALVANE_BUILD/wineprefix}"
export WINEDEBUG=${HALVANE_WINEDEBUG:--all}
# No Mono or Gecko installers: nothing here may reach for the network.
export WINEDLLOVERRIDES="mscoree=;mshtml="
export WINEARCH=win64
HALVANE_WINE=$(halvane_wine_bin)
HALVANE_WINESERVER=$(halvane_wineserver_bin)
export HALVANE_WINE HALVANE_WINESERVER

# Bump when the prefix's making changes: older prefixes are then made again.
halvane_prefix_stamp=.halvane-ready-5

# Seconds a step may take, scaled for slow machines.
halvane_seconds() {
  local scale=${HALVANE_TEST_TIME_SCALE:-1}
  awk -v s="$1" -v k="$scale" 'BEGIN { v = s * k; if (v < 1) v = 1; printf "%d\n", v }'
}

halvane_display_alive() {  # display number
  DISPLAY=":$1" xdpyinfo >/dev/null 2>&1
}

# A lock file whose Xvfb has gone (a killed run) would keep its number taken for good.
halvane_clear_stale_display() {  # display number
  local lock="/tmp/.X$1-lock" pid
  [ -e "$lock" ] || return 0
  pid=$(tr -dc '0-9' <"$lock" 2>/dev/null || true)
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then return 0; fi
  rm -f "$lock" "/tmp/.X11-unix/X$1"
}

halvane_start_display() {
  if [ -n "${DISPLAY:-}" ] && [ "${HALVANE_XVFB:-0}" != 1 ]; then return 0; fi
  if [ -n "${HALVANE_XVFB_PID:-}" ] && kill -0 "$HALVANE_XVFB_PID" 2>/dev/null; then return 0; fi
  local n first=${HALVANE_XVFB_FIRST:-99} limit log i
  limit=$(halvane_seconds 15)
  log=$(mktemp)
  for n in $(seq "$first" -1 $((first - 7))); do
    halvane_clear_stale_display "$n"
    if [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; then continue; fi
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >"$log" 2>&1 &
    HALVANE_XVFB_PID=$!
    # Ready when it answers; another script may have taken the number first, and
    # then this server ends at once.
    for i in $(seq 1 $((limit * 10))); do
      if halvane_display_alive "$n"; then
        export DISPLAY=":$n"
        rm -f "$log"
        return 0
      fi
      kill -0 "$HALVANE_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$HALVANE_XVFB_PID" 2>/dev/null || true
    wait "$HALVANE_XVFB_PID" 2>/dev/null || true
    HALVANE_XVFB_PID=
  done
  echo "Xvfb could not be started on any display from :$first down to :$((first - 7)):" >&2
  sed 's/^/  /' "$log" >&2
  rm -f "$log"
  return 1
}

# The registry settings every prefix of ours has, as a file for reg import.
halvane_prefix_settings() {
  printf 'REGEDIT4\r\n\r\n'
  # Wine would draw every face in Liberation Sans; map the faces menus use to the
  # free fonts with the same metrics or look.
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  local pair
  for pair in "Arial=Liberation Sans" "Times New Roman=Liberation Serif" "Courier New=Liberation Mono" \
              "Verdana=DejaVu Sans" "Tahoma=DejaVu Sans" "Trebuchet MS=DejaVu Sans" "Arial Black=DejaVu Sans"; do
    printf '"%s"="%s"\r\n' "${pair%%=*}" "${pair#*=}"
  done
  # Every Windows opens text files in Notepad and web pages in the browser; Wine's
  # prefix has the programs' classes but leaves the extensions without them.
  # (Folders open through the shell's own Folder class, which the prefix has.)
  for pair in ".txt=txtfile" ".htm=htmlfile" ".html=htmlfile"; do
    printf '\r\n[HKEY_CLASSES_ROOT\\%s]\r\n@="%s"\r\n' "${pair%%=*}" "${pair#*=}"
  done
  # The shared desktop is in the prefix from its first boot. Set only when a run
  # starts, the first run in a new prefix started its programs beside a desktop of
  # the X display's own, and every file dialog of that run took seconds longer
  # (a group of tests took four times as long).
  if [ -n "${HALVANE_WINE_DESKTOP:-}" ]; then
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n"Desktop"="Default"\r\n'
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"Default"="%s"\r\n' "$HALVANE_WINE_DESKTOP"
  fi
}

# Runs a Wine command with a time limit, its output going to the prefix's log.
halvane_wine_logged() {  # seconds, command...
  local seconds
  seconds=$(halvane_seconds "$1")
  shift
  echo "\$ wine $* (limit ${seconds}s)" >>"$HALVANE_WINE_LOG"
  local rc=0
  timeout -k 10 "$seconds" "$HALVANE_WINE" "$@" </dev/null >>"$HALVANE_WINE_LOG" 2>&1 || rc=$?
  [ "$rc" -eq 124 ] && echo "(timed out after ${seconds}s)" >>"$HALVANE_WINE_LOG"
  echo "(exit status $rc)" >>"$HALVANE_WINE_LOG"
  return "$rc"
}

# Boots a prefix from nothing and gives it our settings; false, with the reason
# in the log, when any step fails. Leaves no wineserver running for it.
halvane_boot_prefix() {
  local settings
  mkdir -p "$WINEPREFIX" || return 1
  if ! halvane_wine_logged 600 wineboot -i; then
    echo "The first boot (wineboot -i) failed" >>"$HALVANE_WINE_LOG"; return 1
  fi
  # (The registry reaches its files only when the server writes it out; ask the
  # server instead.)
  if [ ! -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; then
    echo "The first boot ended without making the prefix's system folder" >>"$HALVANE_WINE_LOG"
    return 1
  fi
  if ! halvane_wine_logged 120 reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion' /v CurrentVersion; then
    echo "The first boot ended without making the prefix's registry" >>"$HALVANE_WINE_LOG"
    return 1
  fi
  settings="$WINEPREFIX/drive_c/halvane-settings.reg"
  halvane_prefix_settings >"$settings"
  if ! halvane_wine_logged 120 reg import 'C:\halvane-settings.reg'; then
    echo "Importing the prefix's settings failed" >>"$HALVANE_WINE_LOG"; return 1
  fi
  rm -f "$settings"
  if ! halvane_wine_logged 120 reg query 'HKCU\Software\Wine\Fonts\Replacements' /v Arial; then
    echo "The imported settings are not in the registry" >>"$HALVANE_WINE_LOG"; return 1
  fi
  # Until the server ends, the registry lives in its memory only: wait for it to
  # write it out, so that the stamp never stands beside a registry without it.
  timeout -k 10 "$(halvane_seconds 120)" "$HALVANE_WINESERVER" -k </dev/null >>"$HALVANE_WINE_LOG" 2>&1 || true
  timeout -k 10 "$(halvane_seconds 120)" "$HALVANE_WINESERVER" -w </dev/null >>"$HALVANE_WINE_LOG" 2>&1 || true
  touch "$WINEPREFIX/$halvane_prefix_stamp"
}

# Makes $WINEPREFIX ready if it is not: copied from the template when there is
# one, else booted; a failed boot is cleaned away and tried once more.
halvane_prepare_prefix() {
  [ -f "$WINEPREFIX/$halvane_prefix_stamp" ] && return 0
  HALVANE_WINE_LOG="${WINEPREFIX%/}.log"
  : >"$HALVANE_WINE_LOG"
  "$HALVANE_WINESERVER" -k </dev/null >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  local template=${HALVANE_WINE_TEMPLATE:-}
  if [ -n "$template" ] && [ -f "$template/$halvane_prefix_stamp" ]; then
    if cp -a "$template" "$WINEPREFIX" 2>>"$HALVANE_WINE_LOG"; then return 0; fi
    echo "Copying the ready prefix $template failed; booting one instead" >>"$HALVANE_WINE_LOG"
    rm -rf "$WINEPREFIX"
  fi
  local attempt
  for attempt in 1 2; do
    if [ "$attempt" = 2 ]; then
      echo "--- the first boot failed; the half-made prefix is removed and booted again" >>"$HALVANE_WINE_LOG"
      "$HALVANE_WINESERVER" -k </dev/null >/dev/null 2>&1 || true
      rm -rf "$WINEPREFIX"
    fi
    halvane_boot_prefix && return 0
  done
  echo "Wine could not make a prefix in $WINEPREFIX; what Wine said ($HALVANE_WINE_LOG):" >&2
  tail -n 40 "$HALVANE_WINE_LOG" | sed 's/^/  /' >&2
  "$HALVANE_WINESERVER" -k </dev/null >/dev/null 2>&1 || true
  return 1
}

# Makes a ready prefix at the given folder (no display needed), to be copied by
# others through HALVANE_WINE_TEMPLATE.
halvane_wine_template() {  # folder
  local WINEPREFIX=$1 HALVANE_WINE_TEMPLATE= HALVANE_XVFB=1 HALVANE_XVFB_FIRST=119 DISPLAY=${DISPLAY:-}
  local HALVANE_XVFB_PID= HALVANE_DESKTOP_PID= rc=0
  export WINEPREFIX DISPLAY
  [ -f "$WINEPREFIX/$halvane_prefix_stamp" ] && return 0
  halvane_start_display || return 1
  halvane_prepare_prefix || rc=$?
  halvane_wine_stop
  return "$rc"
}

halvane_wine_start() {
  halvane_start_display || return 1
  if [ -n "${HALVANE_XVFB_PID:-}" ] && ! halvane_sound_start; then halvane_wine_stop; return 1; fi
  if ! halvane_prepare_prefix; then halvane_wine_stop; return 1; fi
  HALVANE_WINE_LOG="${WINEPREFIX%/}.log"
  echo "--- start $(date '+%H:%M:%S') on $DISPLAY" >>"$HALVANE_WINE_LOG"
  # A server that already runs for the prefix (another group, an earlier script)
  # refuses to start a second one; that one serves as well.
  "$HALVANE_WINESERVER" -p </dev/null >/dev/null 2>&1 || true
  local ekey='HKCU\Software\Wine\Explorer'
  if [ -n "${HALVANE_WINE_DESKTOP:-}" ]; then
    if ! halvane_wine_logged 120 reg add "$ekey" /v Desktop /t REG_SZ /d Default /f ||
       ! halvane_wine_logged 120 reg add "$ekey\Desktops" /v Default /t REG_SZ /d "$HALVANE_WINE_DESKTOP" /f; then
      echo "Could not set the shared Wine desktop in $WINEPREFIX; windows get desktops of their own" >&2
    fi
  else
    # No shared desktop: the value may well not be there.
    halvane_wine_logged 120 reg delete "$ekey" /v Desktop /f || true
  fi
  # Starts the prefix's services (RpcSs among them) if they are not running; without
  # them the first COM call of every program waits ten seconds.
  if ! halvane_wine_logged 300 wineboot; then
    echo "Wine could not start the services of $WINEPREFIX (wineboot); what Wine said ($HALVANE_WINE_LOG):" >&2
    tail -n 20 "$HALVANE_WINE_LOG" | sed 's/^/  /' >&2
    halvane_wine_stop
    return 1
  fi
  # The shared desktop is kept open for the whole session. Left to itself, its
  # process ends with the last window and every program starts it again; one
  # starting while the last one is still going away waits seconds for it, and a
  # run of tests can crawl that way.
  if [ -n "${HALVANE_WINE_DESKTOP:-}" ] && [ -z "${HALVANE_DESKTOP_PID:-}" ]; then
    "$HALVANE_WINE" explorer "/desktop=Default,$HALVANE_WINE_DESKTOP" </dev/null >/dev/null 2>&1 &
    HALVANE_DESKTOP_PID=$!
    # Ready when its window is on the display.
    local i
    for i in $(seq 1 $(($(halvane_seconds 20) * 10))); do
      xdotool search --name "Default - Wine desktop" >/dev/null 2>&1 && break
      kill -0 "$HALVANE_DESKTOP_PID" 2>/dev/null || break
      sleep 0.1
    done
  fi
}

halvane_wine_stop() {
  "$HALVANE_WINESERVER" -k </dev/null >/dev/null 2>&1 || true
  if [ -n "${HALVANE_DESKTOP_PID:-}" ]; then wait "$HALVANE_DESKTOP_PID" 2>/dev/null || true; fi
  HALVANE_DESKTOP_PID=
  if [ -n "${HALVANE_XVFB_PID:-}" ]; then kill "$HALVANE_XVFB_PID" 2>/dev/null || true; wait "$HALVANE_XVFB_PID" 2>/dev/null || true; fi
  HALVANE_XVFB_PID=
  halvane_sound_stop
}
