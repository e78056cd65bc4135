# shellcheck shell=bash
# Sourced by the measurements under Wine (windows-startup.sh,
# windows-keys.sh): Wine's loader and server, a scratch folder `work` that
# goes at exit with Wine and the virtual X server, and wine_session, which
# starts that X server and makes the Wine prefix where it has none.
# Needs `src`, the source tree's root (set by the script that sources it).
# shellcheck disable=SC2154
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

work=$(mktemp -d)
XVFB_PID=""
wine_session_end() {
  "$wineserver" -k 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$work"
}
trap wine_session_end EXIT

# shellcheck source=../tools/x11/session.sh
source "$src/tools/x11/session.sh"
wine_session() {  # PREFIX: a virtual X server, and Wine quiet in PREFIX under C.UTF-8
  xvfb_start "$work" 2048x1536
  export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
  [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot --init >/dev/null 2>&1
}
