#!/bin/sh
# A test program kept loaded for a ctest run, its tests forked from it (tests/common/test_zygote.h).
#   test_zygote.sh start PROGRAM   starts PROGRAM serving on PROGRAM.zygote
#   test_zygote.sh stop PROGRAM    stops it
# When it cannot start, the tests start the program themselves (tests/common/test_launch.c).
set -eu
action=$1
program=$2
socket=$program.zygote
state=$program.zygote.pid

stop_server() {
  [ -f "$state" ] || return 0
  read -r pid <"$state" || true
  rm -f "$state" "$socket"
  [ -n "${pid:-}" ] || return 0
  # A state file left by an interrupted run may name a number now used by another process.
  tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q -- "--vorlan-test-zygote=$socket" || return 0
  # Its CPU time and that of the tests it ran (user+system): ctest counts only what it waits for.
  # scripts/test adds it up from VORLAN_TEST_CPU_LOG.
  zygote=$(ps -o pid= --ppid "$pid" | head -1 | tr -d ' ')
  cpu=$(awk -v h="$(getconf CLK_TCK)" '{ printf "%.1f", ($14 + $15 + $16 + $17) / h }' "/proc/${zygote:-0}/stat" 2>/dev/null || true)
  if [ -n "$cpu" ]; then
    echo "test_zygote: CPU $cpu s"
    [ -z "${VORLAN_TEST_CPU_LOG:-}" ] || echo "$program $cpu" >>"$VORLAN_TEST_CPU_LOG"
  fi
  # The server leads its own process group (setsid): end the group.
  kill -TERM "-$pid" 2>/dev/null || true
}

case "$action" in
  start)
    stop_server
    rm -f "$socket"
    # Detached and with its output in a file: ctest waits for the pipes of a test to close.
    # The time limit ends a server whose run was interrupted before the stop step.
    # LD_BIND_NOW: the program's own calls are bound once here, not again in every forked test.
    LD_BIND_NOW=1 setsid timeout 7200 "$program" "--vorlan-test-zygote=$socket" </dev/null >"$socket.log" 2>&1 &
    pid=$!
    echo "$pid" >"$state"
    i=0
    until grep -q '^test zygote: serving' "$socket.log" 2>/dev/null; do
      if ! kill -0 "$pid" 2>/dev/null || [ $i -ge 600 ]; then
        # Not fatal: each test then starts the program itself.
        echo "test_zygote: $program did not start serving; its tests start it themselves"
        cat "$socket.log"
        stop_server
        exit 0
      fi
      sleep 0.02
      i=$((i + 1))
    done
    echo "test_zygote: $program serving, process $pid"
    ;;
  stop) stop_server ;;
  *) echo "usage: test_zygote.sh start|stop PROGRAM" >&2; exit 2 ;;
esac
