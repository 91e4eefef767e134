#!/bin/sh
# Starts the Velmora reader in its own data folder.
#
# The reader keeps its progress file in the working directory. A desktop launch starts in the
# home folder, where the file would be left lying about, so this launcher moves to
# $XDG_DATA_HOME/velmora (~/.local/share/velmora by default) first. The program itself is
# lib/velmora/velmora-reader under the same prefix as this launcher (/usr/lib/velmora); run it
# directly to keep the progress in the current folder instead.
#
# With --book or --dir the program is started in the current folder: those options name
# folders relative to it, and each puts the progress file somewhere else already.
set -e

prefix=$(dirname "$(dirname "$(readlink -f "$0")")")

for argument in "$@"; do
    case $argument in
    --book | --book=* | -book | -book=* | --dir | --dir=* | -dir | -dir=*)
        exec "$prefix/lib/velmora/velmora-reader" "$@"
        ;;
    esac
done

data_home=${XDG_DATA_HOME:-}
case $data_home in
/*) ;;
*) data_home=$HOME/.local/share ;; # unset, empty or relative: the XDG default
esac

mkdir -p "$data_home/velmora"
cd "$data_home/velmora"
exec "$prefix/lib/velmora/velmora-reader" "$@"
