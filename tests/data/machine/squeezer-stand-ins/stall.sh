#!/bin/sh
# Stand-in for squeezer: reports 42 % once, then stays silent for as many
# seconds as the input file says, and exits 0.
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
printf 42 > "$progress"
seconds=$(head -c 8 "$input")
exec sleep "${seconds:-1}"
