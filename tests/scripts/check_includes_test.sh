#!/usr/bin/env bash
# The include check names every planted bad include of a small tree and nothing else, fails on it,
# and passes on a tree that keeps the rules.
#     check_includes_test.sh PYTHON SOURCE_DIR
set -uo pipefail
python=$1
source_dir=$2
check="$source_dir/scripts/check-includes.py"
fixtures="$source_dir/tests/fixtures/layers"

found=$("$python" "$check" "$fixtures/planted")
status=$?
if [ "$status" -ne 1 ]; then
    echo "the check answered $status on the planted tree, not 1"
    exit 1
fi
if ! diff <(echo "$found") "$fixtures/planted-faults.txt"; then
    echo "the check named other faults than the planted ones (above: < found, > planted)"
    exit 1
fi
if ! "$python" "$check" "$fixtures/clean"; then
    echo "the check failed a tree that keeps the rules"
    exit 1
fi
echo "the planted faults are found, the clean tree passes"
