#!/bin/sh
# Compiler launcher of the precompiled headers' own targets (cmake/LumoPch.cmake).
#
# It removes the header's previous output before it is compiled again. The compile passes the header
# with -include, and ccache (and clang's driver) take a .gch or .pch lying beside it for a precompiled
# header in use: the old one would enter the new one's cache key, and the units that load it would
# miss the entries a fresh build folder (another clone, CI) made.
#
# With ccache, a clang header (.pch) is made from one empty unit outside the build folder, the same
# file in every build that shares the cache, instead of CMake's cmake_pch.hxx.cxx. When a unit that
# loads the header misses ccache's direct mode, ccache preprocesses it, and clang then includes the
# unit the header was made from, by the absolute path the header holds. A header taken from the
# cache holds the path of the folder that made it: once that folder is gone, every unit would fail
# to preprocess and be compiled uncached in every later clone. The unit lives in the cache's folder,
# as long as the entries that name it.
prev=
pch=
for arg in "$@"; do
  if [ "$prev" = "-o" ]; then
    case $arg in
      *.pch) pch=1; rm -f "$arg" ;;
      *.gch) rm -f "$arg" ;;
    esac
  fi
  prev=$arg
done

unit=
if [ -n "$pch" ] && [ "$(basename "$1")" = ccache ]; then
  dir=${CCACHE_DIR:-$("$1" --get-config cache_dir 2>/dev/null)}
  if [ -n "$dir" ]; then
    unit="$dir/lumo-pch-unit.cxx"
    text="// The unit every precompiled header of clang is made from (cmake/lumo-pch-launcher.sh)."
    if [ "$(cat "$unit" 2>/dev/null)" != "$text" ]; then
      # Written whole under a name of its own, then renamed: a compile reading it never sees a part.
      mkdir -p "$dir" 2>/dev/null &&
        printf '%s\n' "$text" >"$unit.$$" 2>/dev/null &&
        mv -f "$unit.$$" "$unit" 2>/dev/null || { rm -f "$unit.$$"; unit=; }
    fi
  fi
fi
if [ -z "$unit" ]; then
  exec "$@"
fi

# The same command with CMake's unit replaced.
count=$#
for arg in "$@"; do
  case $arg in
    */cmake_pch.hxx.cxx) arg=$unit ;;
  esac
  set -- "$@" "$arg"
done
shift "$count"
exec "$@"
