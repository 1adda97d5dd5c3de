# Sourced by the scripts that run the real program on a private X server.
# start_xvfb: starts Xvfb on a free display with a fresh private HOME and
# XDG_RUNTIME_DIR, exports them, and sets XVFB_PID and XVFB_HOME. The screen
# is XVFB_SCREEN (WIDTHxHEIGHT) when set, 1280x800 otherwise.
start_xvfb() {
  XVFB_HOME=$(mktemp -d); chmod 700 "$XVFB_HOME"
  local n tries
  for tries in $(seq 20); do
    # A display number nobody holds (no lock file, no socket left behind).
    n=$((100 + RANDOM % 800))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "${XVFB_SCREEN:-1280x800}x24" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        export DISPLAY=:$n XDG_RUNTIME_DIR=$XVFB_HOME HOME=$XVFB_HOME
        return 0
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break # lost the race for the number
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
  done
  echo "Xvfb did not start" >&2
  return 1
}

stop_xvfb() {
  kill "${XVFB_PID:-}" 2>/dev/null || true
  wait "${XVFB_PID:-}" 2>/dev/null || true
  rm -rf "${XVFB_HOME:-}"
}
