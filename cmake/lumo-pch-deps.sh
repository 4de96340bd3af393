#!/bin/sh
# Compiler launcher of clang's units that load a precompiled header, and of the headers themselves
# (cmake/LumoPch.cmake): runs the compile, then names this build's files in its dependency file.
#
# A header taken from the compiler cache holds the paths of the clone that made it (its
# cmake_pch.hxx and the files it includes, embedded whole so that it serves every clone), and clang
# lists those paths among a unit's dependencies; so does a unit's own entry in the cache. Once that
# clone is gone, ninja takes each such missing file as changed and compiles every unit that loads
# the header again on every call. The two kinds of file a header is made from are mapped to their
# places here: CMakeFiles/<header's target>.dir/cmake_pch.hxx in this build folder (the compile's
# working folder) and cmake/LumoBuildPaths.h in this tree.
depfile=
prev=
for arg in "$@"; do
  [ "$prev" = "-MF" ] && depfile=$arg
  prev=$arg
done
"$@" || exit $?
[ -n "$depfile" ] && [ -f "$depfile" ] || exit 0
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(pwd)
# Only when a path is not this build's: most units' files name it already.
if grep -q -e 'cmake_pch\.hxx' -e 'cmake/LumoBuildPaths\.h' "$depfile"; then
  escape() { printf '%s' "$1" | sed 's/[|&\\]/\\&/g'; }
  build=$(escape "$build_dir")
  source=$(escape "$source_dir")
  sed -i -E \
    -e "s|[^ ]*/(CMakeFiles/lumo_pch_[A-Za-z0-9_]+\.dir/cmake_pch\.hxx)|$build/\1|g" \
    -e "s|[^ ]*/cmake/LumoBuildPaths\.h|$source/cmake/LumoBuildPaths.h|g" "$depfile"
fi
