#!/bin/sh
# tools/with-xvfb runs its command on a private X server and leaves no Wayland desktop in reach,
# whatever the caller's environment names. Usage: with_xvfb_test.sh <with-xvfb>
set -u
with_xvfb=$1
failed=0

seen=$(WAYLAND_DISPLAY=wayland-9 WAYLAND_SOCKET=5 XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=wayland \
    DISPLAY=:999 "$with_xvfb" sh -c \
    'echo "${WAYLAND_DISPLAY-none} ${WAYLAND_SOCKET-none} ${XDG_SESSION_TYPE-none} ${QT_QPA_PLATFORM-none} $DISPLAY"')
if [ "${seen% *}" != "none none none none" ] || [ "${seen##* }" = ":999" ]; then
    echo "FAIL: the command saw '$seen'"
    failed=1
fi

for bad in 1024 x768 1024x 10x20x30 big; do
    if WITH_XVFB_SCREEN=$bad "$with_xvfb" true 2>/dev/null; then
        echo "FAIL: WITH_XVFB_SCREEN=$bad was taken"
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "with-xvfb: all checks passed"
exit "$failed"
