#!/bin/sh
# One Nu Html Checker for a whole ctest run: the JVM takes seconds to start and to warm up,
# which every test process paid again when each started its own.
#   vnu_server.sh start STATE   starts it on a free loopback port, writes "PORT PID" to STATE
#   vnu_server.sh stop STATE    stops the server STATE names
# Without the checker's jar, start writes no STATE: the tests then say it is not installed.
set -eu
JAR=${VORLAN_VNU_JAR:-/opt/vorlan-test-servers/vnu/node_modules/vnu-jar/build/dist/vnu.jar}
action=$1
state=$2

stop_server() {
  [ -f "$state" ] || return 0
  read -r _ pid <"$state" || true
  rm -f "$state"
  [ -n "${pid:-}" ] || return 0
  # A state file left by an interrupted run may name a number now used by another process.
  tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'nu.validator.servlet.Main' || return 0
  # Its CPU time (user+system): ctest counts only what it waits for; scripts/test adds it up
  # from VORLAN_TEST_CPU_LOG.
  if [ -n "${VORLAN_TEST_CPU_LOG:-}" ]; then
    ticks=0
    for p in $(ps -o pid= -g "$pid"); do
      t=$(awk '{ print $14 + $15 }' "/proc/$p/stat" 2>/dev/null || echo 0)
      ticks=$((ticks + ${t:-0}))
    done
    echo "vnu $(awk -v t="$ticks" -v h="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", t / h }')" >>"$VORLAN_TEST_CPU_LOG"
  fi
  # The server leads its own process group (setsid): end the group, the JVM with it.
  kill -TERM "-$pid" 2>/dev/null || return 0
  i=0
  while ps -o stat= -g "$pid" | grep -qv '^Z' && [ $i -lt 50 ]; do sleep 0.2; i=$((i + 1)); done
  kill -KILL "-$pid" 2>/dev/null || true
}

case "$action" in
  start)
    stop_server
    [ -f "$JAR" ] || { echo "vnu_server: no $JAR; the online markup tests will skip"; exit 0; }
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    # Detached and with its output in a file: ctest waits for the pipes of a test to close.
    # The time limit ends a server whose run was interrupted before the stop step.
    setsid timeout 3600 java -Dnu.validator.servlet.bind-address=127.0.0.1 -cp "$JAR" \
      nu.validator.servlet.Main "$port" </dev/null >"$state.log" 2>&1 &
    pid=$!
    i=0
    until python3 -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1)' "$port" 2>/dev/null; do
      if ! kill -0 "$pid" 2>/dev/null || [ $i -ge 600 ]; then
        echo "vnu_server: the checker did not answer on port $port"; cat "$state.log"; kill -KILL "-$pid" 2>/dev/null || true
        exit 1
      fi
      sleep 0.1
      i=$((i + 1))
    done
    echo "$port $pid" >"$state"
    echo "vnu_server: port $port, process $pid"
    ;;
  stop) stop_server ;;
  *) echo "usage: vnu_server.sh start|stop STATE" >&2; exit 2 ;;
esac
