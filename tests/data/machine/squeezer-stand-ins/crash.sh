#!/bin/sh
# Stand-in for squeezer: dies by a signal.
kill -KILL $$
