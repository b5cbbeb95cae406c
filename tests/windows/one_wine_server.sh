# Sourced by the Windows tool's scripts after cli_expect.sh (which makes
# $scratch): Debian's Wine ends its server the moment the last Wine program
# has gone, and a program that starts in that moment meets a server shutting
# down and dies ("wine client error:0: recvmsg: Connection reset by peer").
# The programs of a script start one after another, so all of them run under
# one server that stays: the test run's (wine_server.sh, which ctest starts
# first) or, when the script runs on its own, one started here and ended when
# it ends, after tmux (its socket: $socket) and every program in its terminals.
socket=$scratch/tmux.socket
own_server=false
mkdir -p "${WINEPREFIX:-$HOME/.wine}"
if wineserver -p </dev/null >/dev/null 2>&1; then
  own_server=true
  # The services Wine starts beside its server live as long as it does:
  # started here, none of them holds open the output of a run read below.
  wine cmd /c exit </dev/null >/dev/null 2>&1
fi
end_test() {
  tmux -S "$socket" kill-server 2>/dev/null
  if $own_server; then
    wineserver -k 2>/dev/null
    wineserver -w
  fi
  rm -rf "$scratch"
}
trap end_test EXIT
