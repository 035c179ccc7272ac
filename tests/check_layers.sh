#!/bin/sh
# The folders' layers, as includes show them: each folder uses only the folders
# below it (platform <- scan <- report <- run <- {cli, app}); below the front
# ends only QtCore is used; only platform/ includes system headers; every
# TquorlForm member is defined in app/.
# Usage: check_layers.sh SOURCE_DIR QTCORE_INCLUDE_DIR
set -u
source_dir=$1
qtcore=$2
status=0

fail() {
    echo "$1"
    status=1
}

allowed() {
    case $1 in
        platform) echo "platform" ;;
        scan) echo "platform scan" ;;
        report) echo "platform scan report" ;;
        run) echo "platform scan report run" ;;
        cli) echo "platform scan report run cli" ;;
        app) echo "platform scan report run app" ;;
    esac
}

cd "$source_dir" || exit 1
for folder in platform scan report run cli app; do
    uses=$(allowed "$folder")
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [ -e "$file" ] || continue
        for used in $(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z]*\)/.*|\1|p' "$file" | sort -u); do
            case " $uses " in
                *" $used "*) ;;
                *) fail "$file: $folder/ may not include $used/" ;;
            esac
        done
        case $folder in
            cli | app) ;;
            *)
                for header in $(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*<\(Q[A-Za-z]*\)>.*|\1|p' "$file"); do
                    [ -e "$qtcore/$header" ] || fail "$file: $folder/ may use only QtCore, not <$header>"
                done
                ;;
        esac
        if [ "$folder" != platform ]; then
            grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd|fcntl|dirent|poll|pwd|grp|termios|signal)\.h>|^[[:space:]]*#[[:space:]]*include[[:space:]]*<(sys|linux)/' "$file" |
                while IFS= read -r line; do echo "$file:$line: a system header outside platform/"; done | grep . && status=1
        fi
        if [ "$folder" != app ] && grep -q -E '^[A-Za-z].*\bTquorlForm::' "$file"; then
            fail "$file: a TquorlForm member outside app/"
        fi
    done
done
for file in main.cpp; do
    grep -q '"app/' "$file" || fail "$file: chooses no window"
done
[ $status -eq 0 ] && echo "layers hold"
exit $status
