#!/bin/sh
# Runs a test without root rights, so that permission bits take effect: as
# the user nobody when started as root, as it is otherwise.
set -eu
if [ "$(id -u)" -eq 0 ]; then
    export HOME=/tmp
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env -- env \
        QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" LANG="${LANG:-C.UTF-8}" LC_ALL="${LC_ALL:-C.UTF-8}" \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$@"
fi
exec "$@"
