#!/bin/sh
# Runs a test without root rights, so that permission bits take effect: as
# the user nobody when started as root, as it is otherwise. The test program
# is copied to a temporary folder first, and runs with that folder as its
# current one, since the build folder may lie where nobody cannot reach it.
set -eu
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
program="$1"
shift
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp "$program" "$copy/"
chmod 755 "$copy" "$copy/$(basename "$program")"
# The leak checker's suppressions file, likewise.
lsan_options="${LSAN_OPTIONS:-}"
suppressions=$(printf '%s\n' "$lsan_options" | sed -n 's/.*suppressions=\([^:]*\).*/\1/p')
if [ -n "$suppressions" ] && [ -f "$suppressions" ]; then
    cp "$suppressions" "$copy/lsan.supp"
    chmod 644 "$copy/lsan.supp"
    lsan_options=$(printf '%s\n' "$lsan_options" | sed "s|suppressions=[^:]*|suppressions=$copy/lsan.supp|")
fi
status=0
cd "$copy"
HOME=/tmp setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env -- env \
    QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" LANG="${LANG:-C.UTF-8}" LC_ALL="${LC_ALL:-C.UTF-8}" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="$lsan_options" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    "$copy/$(basename "$program")" "$@" || status=$?
exit "$status"
