#!/bin/sh
# Runs a command on a session bus and an X server of its own, with a runtime folder of its own:
# the accessibility bus that the session bus starts keeps its socket there, so that runs side by
# side never meet on one bus. Usage: private_session.sh <dbus-run-session> <with-xvfb> command...
set -eu
runner=$1
xvfb=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT INT TERM
status=0
XDG_RUNTIME_DIR=$dir "$runner" -- "$xvfb" "$@" || status=$?
exit "$status"
