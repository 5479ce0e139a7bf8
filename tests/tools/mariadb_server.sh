#!/bin/sh
# One MariaDB server for the database tests of a whole ctest run: each test process used to
# start its own (a data folder copied, the server started and waited for, then stopped).
#   mariadb_server.sh start STATE TEMPLATE   starts it on a free loopback port, writes
#                                            "PORT PID FOLDER" to STATE
#   mariadb_server.sh stop STATE             stops the server STATE names, removes its folder
# TEMPLATE is an initialised data folder, made here under a lock when missing. Without the
# server's programs, start writes no STATE: each test process then starts its own and says why
# it cannot.
set -eu
MARIADBD=${VORLAN_MARIADBD:-}
for c in /usr/sbin/mariadbd /usr/bin/mariadbd /usr/sbin/mysqld; do
  [ -n "$MARIADBD" ] || { [ -x "$c" ] && MARIADBD=$c; } || true
done
INSTALL_DB=
for c in /usr/bin/mariadb-install-db /usr/bin/mysql_install_db; do
  [ -n "$INSTALL_DB" ] || { [ -x "$c" ] && INSTALL_DB=$c; } || true
done
ADMIN=
for c in /usr/bin/mariadb-admin /usr/bin/mysqladmin; do
  [ -n "$ADMIN" ] || { [ -x "$c" ] && ADMIN=$c; } || true
done
# The same small InnoDB as the servers the test processes start themselves.
INNODB="--innodb-log-file-size=4M --innodb-buffer-pool-size=16M --innodb-doublewrite=0 --innodb-flush-log-at-trx-commit=0"
action=$1
state=$2

stop_server() {
  [ -f "$state" ] || return 0
  read -r _ pid dir <"$state" || true
  rm -f "$state"
  [ -n "${pid:-}" ] && [ -n "${dir:-}" ] || return 0
  # A state file left by an interrupted run may name a number now used by another process:
  # only a server on this run's folder is ended.
  if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q -- "--datadir=$dir/data"; then
    # Its CPU time (user+system, all its processes) for the run's figures: ctest counts only
    # what it waits for.
    ticks=0
    for p in $(ps -o pid= -g "$pid"); do
      t=$(awk '{ print $14 + $15 }' "/proc/$p/stat" 2>/dev/null || echo 0)
      ticks=$((ticks + ${t:-0}))
    done
    cpu=$(awk -v t="$ticks" -v h="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", t / h }')
    echo "mariadb_server: CPU $cpu s"
    # scripts/test adds it up from VORLAN_TEST_CPU_LOG.
    [ -z "${VORLAN_TEST_CPU_LOG:-}" ] || echo "mariadb $cpu" >>"$VORLAN_TEST_CPU_LOG"
    # The server leads its own process group (setsid): end the group.
    kill -TERM "-$pid" 2>/dev/null || true
    i=0
    while ps -o stat= -g "$pid" | grep -qv '^Z' && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
    kill -KILL "-$pid" 2>/dev/null || true
  fi
  case "$dir" in */vorlan-mariadb-*) rm -rf "$dir" ;; esac
}

case "$action" in
  start)
    template=$3
    stop_server
    if [ -z "$MARIADBD" ] || [ -z "$INSTALL_DB" ] || [ -z "$ADMIN" ]; then
      echo "mariadb_server: no mariadbd, mariadb-install-db or mariadb-admin; each test process reports it"
      exit 0
    fi
    # The template as the test processes make it (same folder, same lock).
    mkdir -p "$(dirname "$template")"
    (
      flock 9
      if [ ! -d "$template/mysql" ]; then
        rm -rf "$template"
        # shellcheck disable=SC2086
        "$INSTALL_DB" --no-defaults --user=root "--datadir=$template" --auth-root-authentication-method=normal \
          --skip-test-db --skip-name-resolve $INNODB >"$template.log" 2>&1 ||
          { echo "mariadb_server: mariadb-install-db failed"; cat "$template.log"; rm -rf "$template"; exit 1; }
      fi
    ) 9>"$template.lock"
    dir=$(mktemp -d "${TMPDIR:-/tmp}/vorlan-mariadb-XXXXXX")
    cp -R "$template" "$dir/data"
    mkdir -p "$dir/tmp"
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    # Detached and with its output in a file: ctest waits for the pipes of a test to close.
    # The time limit ends a server whose run was interrupted before the stop step.
    # shellcheck disable=SC2086
    setsid timeout 3600 "$MARIADBD" --no-defaults --user=root "--datadir=$dir/data" "--socket=$dir/sock" \
      "--port=$port" --bind-address=127.0.0.1 --skip-name-resolve --skip-log-bin "--pid-file=$dir/pid" \
      "--tmpdir=$dir/tmp" --max-connections=1000 $INNODB </dev/null >"$dir/server.log" 2>&1 &
    pid=$!
    i=0
    until "$ADMIN" --no-defaults -h127.0.0.1 "-P$port" -uroot --connect-timeout=1 ping >/dev/null 2>&1; do
      if ! kill -0 "$pid" 2>/dev/null || [ $i -ge 600 ]; then
        echo "mariadb_server: the server did not answer on port $port"; cat "$dir/server.log"
        kill -KILL "-$pid" 2>/dev/null || true
        rm -rf "$dir"
        exit 1
      fi
      sleep 0.05
      i=$((i + 1))
    done
    echo "$port $pid $dir" >"$state"
    echo "mariadb_server: port $port, process $pid, folder $dir"
    ;;
  stop) stop_server ;;
  *) echo "usage: mariadb_server.sh start STATE TEMPLATE | stop STATE" >&2; exit 2 ;;
esac
