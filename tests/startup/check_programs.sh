#!/bin/sh
# check_programs.sh PROGRAM...: each program needs the C library alone, and
# the dynamic loader that is there anyway (readelf -d: the C++ library and
# the compiler's runtime are linked in, the cycles take no maths library,
# terminfo and the modules are loaded when they are needed), and no
# initialiser of the program's own code runs before main (nm: those of the
# C++ library come from its .cc sources, the program's from .cpp ones, or
# are named after the first function of theirs).
status=0
for program in "$@"; do
  needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  if [ -z "$needed" ]; then
    echo "$program: no shared libraries read"
    status=1
  fi
  for library in $needed; do
    case "$library" in
      libc.so.6 | ld-linux-x86-64.so.2) ;;
      *)
        echo "$program needs $library"
        status=1
        ;;
    esac
  done
  symbols=$(nm "$program" 2>/dev/null)
  if ! echo "$symbols" | grep -q ' T main$'; then
    echo "$program: no symbols to read the initialisers from"
    status=1
  fi
  own=$(echo "$symbols" | awk '$3 ~ /^_GLOBAL__sub_I_/ && $3 !~ /\.cc$/ { print $3 }')
  if [ -n "$own" ]; then
    echo "$program runs before main: $own"
    status=1
  fi
done
exit $status
