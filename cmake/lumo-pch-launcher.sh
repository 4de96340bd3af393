#!/bin/sh
# Compiler launcher of the precompiled headers' own targets (cmake/LumoPch.cmake): removes the
# header's previous output before it is compiled again. The compile passes the header with
# -include, and ccache (and clang's driver) take a .gch or .pch lying beside it for a precompiled
# header in use: the old one would enter the new one's cache key, and the units that load it would
# miss the entries a fresh build folder (another clone, CI) made.
prev=
for arg in "$@"; do
  if [ "$prev" = "-o" ]; then
    case $arg in *.gch|*.pch) rm -f "$arg" ;; esac
  fi
  prev=$arg
done
exec "$@"
