#!/usr/bin/env bash
# The layers of the code include only downward: the plug-in (src/) includes
# nothing of the simulator; in sim/ the simulated game, the host, the engine,
# the views and the faces come in that order, each including only its own
# folder and those before it, and the two faces (the command line and the
# page) never include each other. Run by ctest with the repository's root.
set -u
cd "$1" || exit 2

rank() {  # rank FOLDER: the layer's place, bottom first; faces share the top
  case "$1" in
    game) echo 1 ;; host) echo 2 ;; engine) echo 3 ;; views) echo 4 ;; cli | tuner) echo 5 ;; *) echo 0 ;;
  esac
}

status=0
while IFS= read -r file; do
  layer=${file#sim/}; layer=${layer%%/*}
  while IFS=: read -r line target; do
    to=${target%%/*}
    [ "$to" = "$target" ] && continue  # a bare name: a system or library header
    to_rank=$(rank "$to")
    [ "$to_rank" -eq 0 ] && continue  # the plug-in's own folders, below every layer
    if [ "$to_rank" -gt "$(rank "$layer")" ] || { [ "$to_rank" -eq 5 ] && [ "$to" != "$layer" ]; }; then
      echo "$file:$line: includes $target, above its layer ($layer)"
      status=1
    fi
  done < <(grep -n -o '^#include "[^"]*"' "$file" | sed 's/#include "\(.*\)"/\1/')
done < <(git ls-files 'sim/*.h' 'sim/*.cpp')

# The plug-in ships alone: nothing in src/ may reach the simulator.
if git grep -n -E '^#include "(game|host|engine|views|cli|tuner)/' -- 'src/*'; then
  echo "src/ includes the simulator"
  status=1
fi
[ $status -eq 0 ] && echo "every include runs down the layers"
exit $status
