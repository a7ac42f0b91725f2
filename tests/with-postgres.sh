#!/usr/bin/env bash
# Runs a test program beside a throwaway PostgreSQL 15 cluster of its own:
# made by initdb in a temporary folder, reached through a Unix socket in that
# folder only (no TCP), stopped and removed when the program ends, however it
# ends. As root the server runs as the unprivileged user nobody, which owns
# the folder. The program finds it through VANDREL_TEST_POSTGRES, a libpq URI
# of the cluster's postgres database.
set -euo pipefail

bin=/usr/lib/postgresql/15/bin
[ -x "$bin/initdb" ] || { echo "PostgreSQL 15 is not installed (Debian package postgresql-15)" >&2; exit 1; }
work="$(mktemp -d)"
as=()
if [ "$(id -u)" = 0 ]; then
    chown nobody: "$work"
    as=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
fi
stop() {
    if [ -f "$work/data/postmaster.pid" ]; then
        "${as[@]}" "$bin/pg_ctl" -D "$work/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

cd "$work"
"${as[@]}" "$bin/initdb" -D "$work/data" -U vandrel -A trust -E UTF8 --no-sync >"$work/initdb.log" 2>&1 \
    || { cat "$work/initdb.log" >&2; exit 1; }
"${as[@]}" "$bin/pg_ctl" -D "$work/data" -l "$work/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$work' -c fsync=off -c full_page_writes=off" start \
    >/dev/null || { cat "$work/server.log" >&2; exit 1; }
cd - >/dev/null

export VANDREL_TEST_POSTGRES="postgresql:///postgres?host=$work&user=vandrel"
"$@"
