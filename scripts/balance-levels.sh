#!/usr/bin/env bash
# Balances the 200 levels and writes them, with the report, again:
#   1. the generator writes the levels into the build's resource tree;
#   2. the bot plays each level until its targets are met, with moves to spare, and sets the
#      moves that give the search player its intended share of wins (and the greedy player 60 %
#      of the first twenty levels) in tools/levelgen/balance.txt; twice, the second time from
#      the first's moves;
#   3. fresh plays at those moves set the star scores in balance.txt, and take a move or more
#      from a level whose search player still wins with too many to spare; plays at the final
#      moves then set the star scores again;
#   4. the generator writes the balanced levels into Resources/ and the build's tree, and
#      scripts/level-report.sh plays them once more for docs/levels.md.
#
# usage: scripts/balance-levels.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
balance=$root/tools/levelgen/balance.txt

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
ninja -C "$build" jellyrun-levelbot jellyrun-levelgen assets
resources=$build/Resources
generate() { "$build/tools/levelgen/jellyrun-levelgen" "$1" "$balance"; }
bot() { "$build/tools/levelbot/jellyrun-levelbot" --resources "$resources" "$@" >/dev/null; }

touch "$balance"
for round in 1 2; do
    generate "$resources"
    bot --measure --seed $((1000 + round)) --tune "$balance"
done
generate "$resources"
bot --seed 2000 --stars "$balance" --trim
generate "$resources"
bot --seed 2001 --stars "$balance"
generate "$root/Resources"
generate "$resources"
"$root/scripts/level-report.sh" "$build"
