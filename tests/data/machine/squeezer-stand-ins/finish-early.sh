#!/bin/sh
# Stand-in for squeezer: reports 100 % and "completed", then holds until the
# file named in its input exists (for at most 30 s) and exits 0, so a test
# decides when the run ends after the early report.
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
printf 100 > "$progress"
echo "Compression completed"
release=$(cat "$input")
polls=0
while [ ! -e "$release" ] && [ $polls -lt 3000 ]; do
  sleep 0.01
  polls=$((polls + 1))
done
exit 0
