#!/bin/sh
# Stand-in for squeezer: prints its arguments one a line, says whether the
# progress file exists, creates the output file and succeeds.
for argument in "$@"; do
  printf '%s\n' "$argument"
done
input=
output=
progress=
while [ $# -gt 0 ]; do
  case "$1" in
    -i) input=$2; shift ;;
    -o) output=$2; shift ;;
    --progress-file) progress=$2; shift ;;
  esac
  shift
done
[ -f "$progress" ] && echo "progress file present"
: > "$output"
exit 0
