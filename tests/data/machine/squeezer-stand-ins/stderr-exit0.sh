#!/bin/sh
# Stand-in for squeezer: a note on standard error, then success.
echo "squeezer: note on stderr" >&2
exit 0
