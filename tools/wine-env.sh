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
#   HALVANE_XVFB_FIRST  the highest display number to try for Xvfb (default 99)

halvane_wine_bin() {
  if [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64; else command -v wine64 || command -v wine; fi
}
halvane_wineserver_bin() {
  if [ -x /usr/lib/wine/wineserver ]; then echo /usr/lib/wine/wineserver; else command -v wineserver; fi
}

export WINEPREFIX="${HALVANE_WINEPREFIX:-$HALVANE_BUILD/wineprefix}"
export WINEDEBUG=-all
# No Mono or Gecko installers: nothing here may reach for the network.
export WINEDLLOVERRIDES="mscoree=;mshtml="
export WINEARCH=win64
HALVANE_WINE=$(halvane_wine_bin)
HALVANE_WINESERVER=$(halvane_wineserver_bin)
export HALVANE_WINE HALVANE_WINESERVER

halvane_start_display() {
  if [ -n "${DISPLAY:-}" ] && [ "${HALVANE_XVFB:-0}" != 1 ]; then return 0; fi
  local n first=${HALVANE_XVFB_FIRST:-99}
  for n in $(seq "$first" -1 $((first - 7))); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
      HALVANE_XVFB_PID=$!
      export DISPLAY=":$n"
      local i
      for i in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
      return 0
    fi
  done
  echo "No free X display number for Xvfb" >&2
  return 1
}

halvane_wine_start() {
  halvane_start_display || return 1
  mkdir -p "$WINEPREFIX"
  # A server that already runs for the prefix (another group, an earlier script)
  # refuses to start a second one; that one serves as well.
  "$HALVANE_WINESERVER" -p </dev/null >/dev/null 2>&1 || true
  if [ ! -f "$WINEPREFIX/.halvane-ready-3" ]; then
    "$HALVANE_WINE" wineboot -i </dev/null >/dev/null 2>&1
    # Wine would draw every face in Liberation Sans; map the faces menus use to the
    # free fonts with the same metrics or look.
    local key='HKCU\Software\Wine\Fonts\Replacements'
    local pair face sub
    for pair in "Arial=Liberation Sans" "Times New Roman=Liberation Serif" "Courier New=Liberation Mono" \
                "Verdana=DejaVu Sans" "Tahoma=DejaVu Sans" "Trebuchet MS=DejaVu Sans" "Arial Black=DejaVu Sans"; do
      face=${pair%%=*}; sub=${pair#*=}
      "$HALVANE_WINE" reg add "$key" /v "$face" /t REG_SZ /d "$sub" /f </dev/null >/dev/null 2>&1 ||
        echo "Could not set the font replacement for $face in $WINEPREFIX" >&2
    done
    # Every Windows opens text files in Notepad and web pages in the browser; Wine's
    # prefix has the programs' classes but leaves the extensions without them.
    # (Folders open through the shell's own Folder class, which the prefix has.)
    local ext
    for pair in ".txt=txtfile" ".htm=htmlfile" ".html=htmlfile"; do
      ext=${pair%%=*}
      "$HALVANE_WINE" reg add "HKCR\\$ext" /ve /t REG_SZ /d "${pair#*=}" /f </dev/null >/dev/null 2>&1 ||
        echo "Could not associate $ext files with ${pair#*=} in $WINEPREFIX" >&2
    done
    touch "$WINEPREFIX/.halvane-ready-3"
  fi
  local ekey='HKCU\Software\Wine\Explorer'
  if [ -n "${HALVANE_WINE_DESKTOP:-}" ]; then
    "$HALVANE_WINE" reg add "$ekey" /v Desktop /t REG_SZ /d Default /f </dev/null >/dev/null 2>&1 &&
      "$HALVANE_WINE" reg add "$ekey\Desktops" /v Default /t REG_SZ /d "$HALVANE_WINE_DESKTOP" /f </dev/null >/dev/null 2>&1 ||
      echo "Could not set the shared Wine desktop in $WINEPREFIX; windows get desktops of their own" >&2
  else
    # No shared desktop: the value may well not be there.
    "$HALVANE_WINE" reg delete "$ekey" /v Desktop /f </dev/null >/dev/null 2>&1 || true
  fi
  # Starts the prefix's services (RpcSs among them) if they are not running; without
  # them the first COM call of every program waits ten seconds.
  if ! "$HALVANE_WINE" wineboot </dev/null >/dev/null 2>&1; then
    echo "wineboot failed in $WINEPREFIX: Wine cannot run programs there" >&2
    return 1
  fi
  # The shared desktop is kept open for the whole session. Left to itself, its
  # process ends with the last window and every program starts it again; one
  # starting while the last one is still going away waits seconds for it, and a
  # run of tests can crawl that way.
  if [ -n "${HALVANE_WINE_DESKTOP:-}" ] && [ -z "${HALVANE_DESKTOP_PID:-}" ]; then
    "$HALVANE_WINE" explorer "/desktop=Default,$HALVANE_WINE_DESKTOP" </dev/null >/dev/null 2>&1 &
    HALVANE_DESKTOP_PID=$!
    sleep 1
  fi
}

halvane_wine_stop() {
  "$HALVANE_WINESERVER" -k </dev/null >/dev/null 2>&1 || true
  if [ -n "${HALVANE_DESKTOP_PID:-}" ]; then wait "$HALVANE_DESKTOP_PID" 2>/dev/null || true; fi
  HALVANE_DESKTOP_PID=
  if [ -n "${HALVANE_XVFB_PID:-}" ]; then kill "$HALVANE_XVFB_PID" 2>/dev/null || true; wait "$HALVANE_XVFB_PID" 2>/dev/null || true; fi
  HALVANE_XVFB_PID=
}
