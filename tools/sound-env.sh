# Sourced by the Wine scripts beside tools/wine-env.sh: a private sound server for
# one group of Windows tests, so that what the programs play can be recorded and
# checked, here where there is no sound hardware.
#
#   halvane_sound_start  starts a PulseAudio server of this group's own, in a
#       runtime folder of its own, with a null sink (it plays into nothing) as the
#       default sink and that sink's monitor (what the sink plays) as the default
#       source. Recording the default source thus hears exactly what this group's
#       programs play, never another group's. Exports PULSE_SERVER,
#       PULSE_RUNTIME_PATH and PULSE_CLIENTCONFIG, which Wine's pulse driver (and
#       pactl, parec) go by; call it before halvane_wine_start, so that the
#       wineserver and every program inherit them. Waits until the server answers;
#       returns non-zero with the server's log on stderr when it does not. Safe to
#       call again: a server this shell started and that still answers is kept; a
#       server of an earlier run left in the same folder, and its socket, are
#       cleared away first.
#   halvane_sound_stop   ends the server halvane_sound_start started (nothing
#       else) and removes its folder.
#
#   HALVANE_SOUND_DIR  the runtime folder (default: one in /tmp named after
#       WINEPREFIX, so that each group's prefix has its own server)
#
# The prefix needs nothing for it: Wine tries its pulse driver first and takes it
# whenever a server answers (HKCU\Software\Wine\Drivers, Audio, can stay unset).
# Without this server the programs find no sound device at all here (there is no
# sound hardware for the ALSA driver Wine falls back on), and the tests that listen
# fail saying so.

halvane_sound_dir() {
  if [ -n "${HALVANE_SOUND_DIR:-}" ]; then echo "$HALVANE_SOUND_DIR"; return; fi
  # A socket's path must stay short (108 bytes), so the folder is named after a
  # checksum of the prefix, not after the prefix itself.
  local key
  key=$(printf '%s' "${WINEPREFIX:-${HALVANE_BUILD:-$PWD}}" | cksum | cut -d' ' -f1)
  echo "/tmp/halvane-sound-$key"
}

# True when pid is the server started for folder dir (and not a reused pid).
halvane_sound_is_server() {
  local pid=$1 dir=$2
  [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] &&
    tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | grep -qxF -- "--file=$dir/server.pa"
}

halvane_sound_answers() {
  PULSE_SERVER="unix:$1/native" PULSE_RUNTIME_PATH="$1" PULSE_CLIENTCONFIG="$1/client.conf" \
    pactl info </dev/null >/dev/null 2>&1
}

halvane_sound_export() {
  export PULSE_SERVER="unix:$1/native" PULSE_RUNTIME_PATH="$1" PULSE_CLIENTCONFIG="$1/client.conf"
}

halvane_sound_start() {
  local dir
  dir=$(halvane_sound_dir)
  if [ -n "${HALVANE_SOUND_PID:-}" ] && halvane_sound_is_server "$HALVANE_SOUND_PID" "$dir" &&
    halvane_sound_answers "$dir"; then
    halvane_sound_export "$dir"
    return 0
  fi
  if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
    echo "No sound server: pulseaudio and pactl are missing (tools/install-deps.sh installs them)" >&2
    return 1
  fi
  # What an earlier run left in this group's folder: its server (found by its pid
  # file) ends, and the folder with its socket goes.
  local old
  old=$(cat "$dir/pid" 2>/dev/null || true)
  if halvane_sound_is_server "$old" "$dir"; then
    kill "$old" 2>/dev/null || true
    local _
    for _ in $(seq 1 50); do halvane_sound_is_server "$old" "$dir" || break; sleep 0.1; done
    if halvane_sound_is_server "$old" "$dir"; then kill -9 "$old" 2>/dev/null || true; fi
  fi
  rm -rf "$dir"
  if ! mkdir -p "$dir/state" || ! chmod 700 "$dir"; then
    echo "Could not make the sound server's folder $dir" >&2
    return 1
  fi
  cat >"$dir/server.pa" <<EOF
load-module module-null-sink sink_name=halvane_null sink_properties=device.description=Halvane
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
set-default-sink halvane_null
set-default-source halvane_null.monitor
EOF
  # Clients never start a server of their own when this one is not there, and
  # keep their cookie here too, out of the user's home.
  printf 'autospawn = no\ncookie-file = %s/cookie\n' "$dir" >"$dir/client.conf"
  # The server's own state (and its cookie) stays in the folder, HOME and all: as
  # root it would otherwise write into root's home. Not a system-wide server: that
  # mode wants a user of its own to drop root for and serves the whole machine,
  # not one group. Without a display or a session bus it cannot start a bus
  # daemon that would outlive it.
  env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME="$dir/state" XDG_RUNTIME_DIR="$dir" \
    PULSE_RUNTIME_PATH="$dir" PULSE_STATE_PATH="$dir/state" PULSE_CONFIG_PATH="$dir/state" \
    pulseaudio --daemonize=no --system=no -n --file="$dir/server.pa" --exit-idle-time=-1 \
      --high-priority=no --realtime=no --use-pid-file=no --log-target=stderr --log-level=notice \
      </dev/null >"$dir/log" 2>&1 &
  HALVANE_SOUND_PID=$!
  HALVANE_SOUND_RUNDIR=$dir
  echo "$HALVANE_SOUND_PID" >"$dir/pid"
  local deadline=$((SECONDS + 15))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if halvane_sound_answers "$dir"; then
      halvane_sound_export "$dir"
      return 0
    fi
    kill -0 "$HALVANE_SOUND_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$HALVANE_SOUND_PID" 2>/dev/null; then
    echo "The sound server in $dir did not answer within 15 s; its log:" >&2
    kill "$HALVANE_SOUND_PID" 2>/dev/null || true
  else
    echo "The sound server in $dir ended at its start; its log:" >&2
  fi
  wait "$HALVANE_SOUND_PID" 2>/dev/null || true
  HALVANE_SOUND_PID=
  sed 's/^/  /' "$dir/log" >&2
  return 1
}

halvane_sound_stop() {
  if [ -n "${HALVANE_SOUND_PID:-}" ]; then
    local dir=$HALVANE_SOUND_RUNDIR
    if halvane_sound_is_server "$HALVANE_SOUND_PID" "$dir"; then kill "$HALVANE_SOUND_PID" 2>/dev/null || true; fi
    wait "$HALVANE_SOUND_PID" 2>/dev/null || true
    HALVANE_SOUND_PID=
    rm -rf "$dir"
  fi
  unset PULSE_SERVER PULSE_RUNTIME_PATH PULSE_CLIENTCONFIG
}
