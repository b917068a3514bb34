#!/usr/bin/env bash
# Runs a GoogleTest program for ctest: its output passes through, and a run whose cases all passed
# but some of which were skipped ends with status 77, which ctest shows as skipped (with the
# program's list of the skipped cases in its output), never as passed.
# Arguments: the program and its arguments.
set -u
OUTPUT=$(mktemp)
trap 'rm -f "$OUTPUT"' EXIT
"$@" 2>&1 | tee "$OUTPUT"
status=${PIPESTATUS[0]}
if [ "$status" -eq 0 ] && grep -q '^\[  SKIPPED \]' "$OUTPUT"; then
    exit 77
fi
exit "$status"
