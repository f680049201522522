# Sourced after tools/wine-env.sh (it needs HALVANE_WINE and WINEPREFIX): puts back
# what a Windows test changes for the whole Wine prefix, so that a test program
# that was killed before it could restore it leaves nothing to the next group.
# Each test restores what it set itself; this is for the start of a group.
#
# halvane_reset_test_state resets, in the prefix of WINEPREFIX:
#   - the display scaling: the value LogPixels under HKCU\Control Panel\Desktop is
#     removed (Wine's default, 96 dots per inch);
#   - the screen-reader flag: the value On under
#     HKCU\Control Panel\Accessibility\Blind Access (where SystemParametersInfo keeps
#     SPI_SETSCREENREADER) is removed (off);
#   - the menu editor's per-user settings: the folder %APPDATA%\Halvane (its
#     Halvane Menu Editor.ini) is removed;
#   - the menu editor's recovery copies: the folder
#     %LOCALAPPDATA%\Halvane Menu Editor\Recovery is removed.
# Programs started afterwards read the reset values; it returns non-zero and says
# what failed when something could not be reset.

halvane_reset_test_state() {
  local failed=0 pair key value variable below appdata folder
  for pair in 'HKCU\Control Panel\Desktop=LogPixels' 'HKCU\Control Panel\Accessibility\Blind Access=On'; do
    key=${pair%%=*}
    value=${pair#*=}
    # Nothing to do when the value is not there.
    if "$HALVANE_WINE" reg query "$key" /v "$value" </dev/null >/dev/null 2>&1; then
      if ! "$HALVANE_WINE" reg delete "$key" /v "$value" /f </dev/null >/dev/null 2>&1; then
        echo "Could not reset $key\\$value in $WINEPREFIX" >&2
        failed=1
      fi
    fi
  done
  # The editor's per-user settings, and the recovery copies a killed editor left
  # (the next editor started would offer them).
  for pair in 'APPDATA=Halvane' 'LOCALAPPDATA=Halvane Menu Editor\Recovery'; do
    variable=${pair%%=*}
    below=${pair#*=}
    appdata=$("$HALVANE_WINE" cmd /c "echo %$variable%" </dev/null 2>/dev/null | tr -d '\r') || appdata=
    folder=
    if [ -n "$appdata" ] && [ "$appdata" != "%$variable%" ]; then
      folder=$("$HALVANE_WINE" winepath -u "$appdata\\$below" </dev/null 2>/dev/null | tr -d '\r') || folder=
    fi
    if [ -z "$folder" ]; then
      echo "Could not find %$variable% of $WINEPREFIX to remove $below" >&2
      failed=1
    elif [ -e "$folder" ] && ! rm -rf -- "$folder"; then
      echo "Could not remove $folder" >&2
      failed=1
    fi
  done
  return "$failed"
}
