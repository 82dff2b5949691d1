#!/bin/sh
# Stand-in for squeezer: fails without a word.
exit 1
