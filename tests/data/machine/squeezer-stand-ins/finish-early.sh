#!/bin/sh
# Stand-in for squeezer: reports 100 % and "completed" well before it exits.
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
sleep 0.6
exit 0
