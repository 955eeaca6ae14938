#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Korvane Scope developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The tests with a time bound, run after run, while two busy loops take the two
# cores (CI's machine is a shared 2-core one). Each run repeats every test 10
# times (ctest --repeat until-fail:10); then the slow ones (the end-to-end test
# and the long stalls) run once a run. Give it a build of its own (a clone built
# apart) so that nothing built beside it changes the programs under it, and
# leave the machine alone meanwhile.
#   tools/load_check.sh BUILD_DIR [RUNS] [OUT_DIR]
set -uo pipefail
build=${1:?usage: tools/load_check.sh BUILD_DIR [RUNS] [OUT_DIR]}
runs=${2:-10}
out=${3:-load-check}
mkdir -p "$out"
timed='^(SerialBoardTest|BoardSimulator|Capture|ScopeOnSimulator|ScopeWindowTest|ScopeWindowExtras|CycleTest|ActionsTest|PortBoxesTest|Recording|AnalysisWindowTest|DeviceHolder)'
slow='^(e2e|StalledBoard)'
yes >/dev/null &
busy1=$!
yes >/dev/null &
busy2=$!
trap 'kill $busy1 $busy2' EXIT
# kind, the tests it takes, and how often each runs within a run
for kind in "timed $timed 10" "slow $slow 1"; do
    read -r name tests repeat <<<"$kind"
    for run in $(seq 1 "$runs"); do
        start=$(date +%s)
        QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" -R "$tests" --repeat "until-fail:$repeat" --timeout 300 \
            --output-on-failure >"$out/$name$run.log" 2>&1
        echo "$name run $run: exit $?, $(($(date +%s) - start)) s, $(grep -E 'tests passed' "$out/$name$run.log")" |
            tee -a "$out/summary"
    done
done
