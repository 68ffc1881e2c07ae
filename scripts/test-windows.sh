#!/usr/bin/env bash
# Cross-builds z3mq.exe and the Windows test programs with mingw-w64 and runs them under Wine;
# then runs z3mq.exe against the simulated printer of each family, which needs the simulator and
# the Linux client of the default build beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh windows
cmake --preset windows
cmake --build --preset windows
ctest --preset windows
cmake --preset default
cmake --build --preset default --target cli_windows_client_tests z3mq
ctest --preset default -L wine
