#!/usr/bin/env bash
# Start-up, memory and idle of the game against a bare Qt main window.
#
# Both programs start alternately on one virtual X display (Xvfb), RUNS times
# each. For each start: the time from exec until the main window is mapped
# (by its exact title, so that a box shown instead does not count), and for
# the game also until its first window (the splash) is mapped; the processor
# time (all threads) spent until the main window was mapped; the resident
# and the anonymous (heap) memory once the game shows its first Deal button
# (the bare window: as long after its mapping); and, for the game, the share
# of one core it uses and its threads' wake-ups while it waits at the Deal
# button. The game runs with a fresh
# HOME set up as after a first run (no first-run box, no tip of the day) and,
# where PulseAudio is installed, a sound server of its own (a null sink), so
# that sound and speech are as on a desktop.
#
# Usage: [SOUND=0] [IDLE_SECONDS=10] bench/startup_memory.sh [build folder] [runs]
# The build folder must hold the game and the benchmark programs:
#   cmake -S . -B build -DDURAVOZO_BUILD_BENCH=ON && cmake --build build
# Run it on a quiet machine; the medians are printed with the ratios.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}")
runs=${2:-7}
idle_seconds=${IDLE_SECONDS:-10}
game=$build/bin/duravozo
bare=$build/bin/bare_window
timer=$build/bin/map_timer
# The game refuses to start without its forum server beside it.
for program in "$game" "$build/bin/online/moothall" "$bare" "$timer"; do
  [ -x "$program" ] || { echo "missing $program: build the game, moothall and the benchmarks (-DDURAVOZO_BUILD_BENCH=ON)" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own.
for display in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
unset QT_QPA_PLATFORM

# A sound server of our own, where PulseAudio is installed (SOUND=0: none,
# and the desktop's is not used either).
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
if [ "${SOUND:-1}" = 0 ]; then
  export PULSE_SERVER=unix:$work/no-sound-server
  sound="none (SOUND=0)"
elif command -v pulseaudio >/dev/null && command -v pactl >/dev/null; then
  mkdir -p "$work/pulse"
  HOME=$work/pulse XDG_RUNTIME_DIR=$work/pulse pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false \
    --use-pid-file=no --log-target=stderr --log-level=error \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" \
    -L "module-null-sink sink_name=speakers" 2>"$work/pulse.log" &
  pids+=($!)
  export PULSE_SERVER=unix:$work/pulse/native
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
  sound="a PulseAudio null sink"
else
  sound="none (PulseAudio is not installed)"
fi

# A HOME where the game has run before: no first-run box, no tip of the day.
fresh_home() {
  local home
  home=$(mktemp -d "$work/home.XXXX")
  mkdir -p "$home/.config/Larkmoor Games" "$home/run"
  chmod 700 "$home/run"
  cat >"$home/.config/Larkmoor Games/registry.txt" <<'REG'
[Software\Larkmoor Games\Duravozo]
"FirstRun"="0"
"LastPlayer"="Player"

[Software\Larkmoor Games\Duravozo\Player]
"Resolution"="768"
"ShowTipOfTheDay"="0"
REG
  echo "$home"
}

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
anon_kb() { awk '/^Anonymous:/ {print $2}' "/proc/$1/smaps_rollup"; }
# CPU time of all the program's threads, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%.0f\n", n}'; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches:/ {n += $2} END {print n}'; }

end_program() {
  kill -TERM "$1" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
  kill -KILL "$1" 2>/dev/null || true
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

: >"$work/game_ms"; : >"$work/game_kb"; : >"$work/bare_ms"; : >"$work/bare_kb"; : >"$work/splash_ms"
: >"$work/game_cpu"; : >"$work/bare_cpu"; : >"$work/game_anon"; : >"$work/bare_anon"
: >"$work/idle"; : >"$work/wakeups"
for run in $(seq "$runs"); do
  # The game: exec to mapped, then its first Deal button.
  home=$(fresh_home)
  read -r ms pid first cpu < <(HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_RUNTIME_DIR=$home/run "$timer" "Duravozo by Larkmoor Games" 30000 "$game")
  [ -n "${ms:-}" ] || { echo "the game's main window was not shown" >&2; exit 1; }
  echo "$ms" >>"$work/game_ms"; echo "$first" >>"$work/splash_ms"; echo "$cpu" >>"$work/game_cpu"
  for _ in $(seq 300); do
    grep -q '"RunState"="2"' "$home/.config/Larkmoor Games/registry.txt" 2>/dev/null && break
    sleep 0.05
  done
  # The greeting is spoken and the table settles.
  sleep 2
  rss_kb "$pid" >>"$work/game_kb"; anon_kb "$pid" >>"$work/game_anon"
  spent=$(cpu_ns "$pid"); woken=$(switches "$pid")
  sleep "$idle_seconds"
  echo "$(( $(cpu_ns "$pid") - spent )) $idle_seconds" | awk '{printf "%.3f\n", 100 * $1 / 1e9 / $2}' >>"$work/idle"
  echo "$(( $(switches "$pid") - woken )) $idle_seconds" | awk '{printf "%.1f\n", $1 / $2}' >>"$work/wakeups"
  end_program "$pid"

  # The bare window: exec to mapped, then as long as the game took to its Deal button.
  read -r ms pid first cpu < <("$timer" "Bare Qt main window" 30000 "$bare")
  echo "$ms" >>"$work/bare_ms"; echo "$cpu" >>"$work/bare_cpu"
  sleep 2
  rss_kb "$pid" >>"$work/bare_kb"; anon_kb "$pid" >>"$work/bare_anon"
  end_program "$pid"
  printf 'run %d: game %s ms (cpu %s ms) %s kB, bare %s ms (cpu %s ms) %s kB\n' "$run" "$(tail -1 "$work/game_ms")" \
    "$(tail -1 "$work/game_cpu")" "$(tail -1 "$work/game_kb")" "$(tail -1 "$work/bare_ms")" \
    "$(tail -1 "$work/bare_cpu")" "$(tail -1 "$work/bare_kb")"
done

game_ms=$(median <"$work/game_ms"); bare_ms=$(median <"$work/bare_ms")
game_kb=$(median <"$work/game_kb"); bare_kb=$(median <"$work/bare_kb")
idle=$(median <"$work/idle"); wakeups=$(median <"$work/wakeups"); splash_ms=$(median <"$work/splash_ms")
game_cpu=$(median <"$work/game_cpu"); bare_cpu=$(median <"$work/bare_cpu")
game_anon=$(median <"$work/game_anon"); bare_anon=$(median <"$work/bare_anon")
echo "sound server: $sound; $runs runs each, medians"
printf 'start-up (exec to window mapped): game %.0f ms, bare window %.0f ms, ratio %.2f (goal <= 2)\n' \
  "$game_ms" "$bare_ms" "$(echo "$game_ms $bare_ms" | awk '{print $1 / $2}')"
printf 'first window of the game (its splash): %.0f ms, ratio %.2f to the bare window\n' \
  "$splash_ms" "$(echo "$splash_ms $bare_ms" | awk '{print $1 / $2}')"
printf 'processor time up to the main window: game %.0f ms, bare window %.0f ms, ratio %.2f (goal <= 2)\n' \
  "$game_cpu" "$bare_cpu" "$(echo "$game_cpu $bare_cpu" | awk '{print $1 / $2}')"
printf 'anonymous memory at the first Deal button: game %.1f MB (goal <= 8), bare window %.1f MB\n' \
  "$(echo "$game_anon" | awk '{print $1 / 1024}')" "$(echo "$bare_anon" | awk '{print $1 / 1024}')"
printf 'resident memory at the first Deal button: game %.1f MB, bare window %.1f MB, ratio %.2f (goal <= 1.5)\n' \
  "$(echo "$game_kb" | awk '{print $1 / 1024}')" "$(echo "$bare_kb" | awk '{print $1 / 1024}')" \
  "$(echo "$game_kb $bare_kb" | awk '{print $1 / $2}')"
printf 'idle at the Deal button over %s s: %.2f %% of a core (goal 0), %.1f thread wake-ups a second (goal 0)\n' \
  "$idle_seconds" "$idle" "$wakeups"
