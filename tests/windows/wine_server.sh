#!/usr/bin/env bash
# One Wine server for a whole run of the Windows tests, in the prefix
# WINEPREFIX names. Left to itself, the server ends a few seconds after the
# last Wine program has gone, and a program started at that moment connects
# to a server that is shutting down and dies ("wine client error:0: recvmsg:
# Connection reset by peer"); tests that run one after another, or one test
# with pauses between its parts, meet that moment now and then. So the test
# run starts the server before any test, persistent, makes the prefix before
# tests run side by side in it, and ends the server after the last test.
#   wine_server.sh start | stop
set -euo pipefail
: "${WINEPREFIX:?the Wine prefix of the tests}"
case "${1:-}" in
  start)
    # A server left by a run that was stopped half-way would not be
    # persistent; end it first (it is this prefix's, so this run's).
    wineserver -k 2>/dev/null || true
    wineserver -w
    # The server and the services Wine starts with it outlive this script:
    # none may hold its output open, or ctest would wait on it for ever.
    # The server starts in the prefix's folder, which must be there.
    mkdir -p "$WINEPREFIX"
    if ! wineserver -p </dev/null >/dev/null 2>&1; then
      echo "no persistent Wine server could be started for $WINEPREFIX" >&2
      exit 1
    fi
    # Makes the prefix the first time, or brings it up to date with Wine, so
    # that tests running side by side start in a prefix that is complete.
    if ! wine cmd /c exit </dev/null >/dev/null 2>&1; then
      echo "Wine could not run a program in $WINEPREFIX" >&2
      exit 1
    fi
    echo "Wine server started for $WINEPREFIX"
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    wineserver -w
    echo "Wine server ended for $WINEPREFIX"
    ;;
  *)
    echo "usage: wine_server.sh start | stop" >&2
    exit 2
    ;;
esac
