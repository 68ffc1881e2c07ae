#!/usr/bin/env bash
# Builds the release artifacts of the checked-out commit twice, from two copies in different
# folders, and checks that they are byte for byte the same: the Debian package (as
# scripts/package.sh makes it), z3mq.exe, z3mq-setting-tool.exe and the installer (unsigned: a
# signature is made afresh each time). When they differ, diffoscope says where, into the log it
# names. Builds run without the compiler cache, so that a cached object cannot hide a difference.
# Usage: check-reproducible.sh [WORK_DIR]   (default: a new temporary folder, removed when equal)
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
scripts/deps.sh windows
version=$(sed -n 's/^project(z3mq VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
work=${1:-$(mktemp -d /tmp/z3mq-reproducible.XXXXXX)}
mkdir -p "$work"

# Folders of different names and depths, so that a path that leaks into a binary shows.
trees=("$work/first/z3mq" "$work/second-build/nested/z3mq-$version")
artifacts=("dist/z3mq_${version}_$(dpkg --print-architecture).deb"
  build/windows/src/cli/z3mq.exe
  build/windows/src/win32gui/z3mq-setting-tool.exe
  "build/windows/z3mq-$version-setup.exe")
for tree in "${trees[@]}"; do
  echo "== building in $tree (at $((SECONDS - start)) s)"
  rm -rf "$tree"
  mkdir -p "$tree"
  git archive HEAD | tar -x -C "$tree"
  # git archive gives every file the commit's time; a checkout gives the time it was made, so the
  # second tree's files get a time of their own (in the past: build tools take a file from the
  # future for one always out of date), which must not show either.
  [ "$tree" = "${trees[0]}" ] ||
    find "$tree" -exec touch -h -d "@$((SOURCE_DATE_EPOCH - 86400))" {} +
  (
    cd "$tree"
    nice scripts/package.sh >"$tree.package.log" 2>&1 ||
      { tail -n 30 "$tree.package.log"; exit 1; }
    cmake --preset windows -DZ3MQ_BUILD_TESTS=OFF >"$tree.windows.log" 2>&1
    nice cmake --build --preset windows --target z3mq z3mq-setting-tool windows_installer \
      >>"$tree.windows.log" 2>&1 || { tail -n 30 "$tree.windows.log"; exit 1; }
  )
done

differ=0
for artifact in "${artifacts[@]}"; do
  one=${trees[0]}/$artifact other=${trees[1]}/$artifact
  if cmp -s "$one" "$other"; then
    echo "same: $artifact ($(sha256sum <"$one" | cut -c1-16))"
  else
    differ=1
    report="$work/$(basename "$artifact").diffoscope.txt"
    echo "DIFFERENT: $artifact (diffoscope: $report)"
    if command -v diffoscope >/dev/null; then
      diffoscope --text "$report" --max-report-size 2000000 "$one" "$other" >/dev/null || true
      head -n 40 "$report"
    else
      echo "(install diffoscope to see where)"
    fi
  fi
done
echo "reproducibility check took $((SECONDS - start)) s"
if [ "$differ" -ne 0 ]; then
  echo "artifacts differ; both trees kept in $work" >&2
  exit 1
fi
[ -n "${1:-}" ] || rm -rf "$work"
echo "reproducible: ${artifacts[*]##*/}"
