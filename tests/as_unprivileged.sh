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
# Names that only root can give to other users, for the cases of shared
# folders (sticky and writable by all, as /tmp); the test finds them in
# PELNARO_SHARED_FOLDERS. Every link leads into "victim" (nobody's), where
# the test puts the files a planted link would have us overwrite.
#   tmp/   root's, 1777: "planted" and "dangling", links of daemon's; "by-owner", root's link
#   mine/  nobody's, 1777: "planted", daemon's link; "foreign.txt" and "quorl_result.txt", daemon's (0666)
#   open/  root's, 0777, not sticky: "planted", daemon's link
shared="$copy/shared"
mkdir -m 755 "$shared" "$shared/victim"
mkdir -m 1777 "$shared/tmp" "$shared/mine"
mkdir -m 777 "$shared/open"
chown nobody:nogroup "$shared/victim" "$shared/mine"
for folder in tmp mine open; do
    ln -s ../victim/file "$shared/$folder/planted"
done
ln -s ../victim/new "$shared/tmp/dangling"
ln -s ../victim/file "$shared/tmp/by-owner"
chown -h daemon:daemon "$shared/tmp/planted" "$shared/tmp/dangling" "$shared/mine/planted" "$shared/open/planted"
for file in foreign.txt quorl_result.txt; do
    printf "daemon's own\n" >"$shared/mine/$file"
    chown daemon:daemon "$shared/mine/$file"
    chmod 666 "$shared/mine/$file"
done
status=0
cd "$copy"
HOME=/tmp setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env -- env \
    QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" LANG="${LANG:-C.UTF-8}" LC_ALL="${LC_ALL:-C.UTF-8}" \
    PELNARO_SHARED_FOLDERS="$shared" ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="$lsan_options" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    "$copy/$(basename "$program")" "$@" || status=$?
exit "$status"
