#!/usr/bin/env bash
# Start-up, memory and idle of the game against a bare Qt main window.
#
# The game with a sound server, the game without one and a bare Qt main
# window start in turn on one virtual X display (Xvfb), RUNS times each. For
# each start: the time from exec until the main window is mapped (by its
# exact title, so that a box shown instead does not count), and for the game
# also until its first window (the splash) is mapped; the processor time (all
# threads) spent until the main window was mapped. With the sound server the
# speakers are recorded meanwhile, and the time from the start sound's last
# sample to the main window is measured too (the start sound is the first
# sound of the start; the game shows its window once it has played out). For
# the start with sound: the resident and the anonymous (heap) memory once the
# game shows its first Deal button (the bare window: as long after its
# mapping), and the share of one core the game uses and its threads'
# wake-ups while it waits at that button. The game runs with a fresh HOME set
# up as after a first run (no first-run box, no tip of the day).
#
# The sound server is PulseAudio with a null sink as the speakers. It is
# loaded without rewinds, as the test's sound server is: with them, an idle
# null sink renders two seconds of silence ahead and takes a new stream's
# first sound only at its next wake-up, up to two seconds later, which no
# sound card does.
#
# Usage: [IDLE_SECONDS=10] bench/startup_memory.sh [build folder] [runs]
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
entry_sound=$build/share/duravozo/Sounds/lkenter.wav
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

# A sound server of our own, where PulseAudio is installed; the start without
# sound is pointed at a server that is not there (the desktop's is never used).
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
no_server=unix:$work/no-sound-server
sound_server=
if command -v pulseaudio >/dev/null && command -v pactl >/dev/null && command -v parec >/dev/null &&
  command -v sox >/dev/null; then
  mkdir -p "$work/pulse"
  HOME=$work/pulse XDG_RUNTIME_DIR=$work/pulse pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false \
    --use-pid-file=no --log-target=stderr --log-level=error \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" \
    -L "module-null-sink sink_name=speakers norewinds=1" 2>"$work/pulse.log" &
  pids+=($!)
  sound_server=unix:$work/pulse/native
  for _ in $(seq 100); do PULSE_SERVER=$sound_server pactl info >/dev/null 2>&1 && break; sleep 0.05; done
else
  echo "PulseAudio (pulseaudio, pactl, parec) or sox is not installed: the game starts without sound only" >&2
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

# The seconds from the start sound's start to its first and its last
# audible sample. In the recording of the speakers its last sample is where
# its first is heard, plus the time from its first to its last.
read -r sound_first sound_last < <(sox "$entry_sound" -t dat - 2>/dev/null |
  awk 'NR > 2 {v = ($2 < 0 ? -$2 : $2); if (v > 0.01) {if (first == "") first = $1; last = $1}} END {print first + 0, last + 0}')

# Starts the game on the sound server given ("" for none) and waits for its
# first Deal button; prints the times and leaves the process id in $game_pid.
start_game() {
  local home
  home=$(fresh_home)
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run \
    PULSE_SERVER=${1:-$no_server} "$timer" "Duravozo by Larkmoor Games" 30000 "$game" >"$work/started"
  read -r game_ms game_pid game_first game_cpu game_at <"$work/started"
  [ -n "${game_ms:-}" ] || { echo "the game's main window was not shown" >&2; exit 1; }
  for _ in $(seq 300); do
    grep -q '"RunState"="2"' "$home/.config/Larkmoor Games/registry.txt" 2>/dev/null && break
    sleep 0.05
  done
}

for file in game_ms splash_ms game_cpu game_kb game_anon quiet_ms quiet_splash_ms bare_ms bare_cpu bare_kb bare_anon \
  idle wakeups after_sound_ms; do : >"$work/$file"; done
for run in $(seq "$runs"); do
  # The game with sound: its speakers recorded from before its start.
  after=""
  if [ -n "$sound_server" ]; then
    rm -f "$work/speakers.raw"
    PULSE_SERVER=$sound_server parec --device=speakers.monitor --raw --format=s16le --rate=22050 --channels=1 \
      --latency-msec=10 "$work/speakers.raw" &
    recorder=$!
    # The recording's time: once it is under way, the samples so far and the clock.
    for _ in $(seq 200); do [ -s "$work/speakers.raw" ] && break; sleep 0.01; done
    recording_at=$(date +%s.%N)
    recorded=$(stat -c %s "$work/speakers.raw")
    start_game "$sound_server"
    echo "$game_ms" >>"$work/game_ms"; echo "$game_first" >>"$work/splash_ms"; echo "$game_cpu" >>"$work/game_cpu"
    # The greeting is spoken and the table settles.
    sleep 2
    kill "$recorder" 2>/dev/null || true
    wait "$recorder" 2>/dev/null || true
    heard_first=$(sox -t raw -r 22050 -e signed -b 16 -c 1 "$work/speakers.raw" -t dat - 2>/dev/null |
      awk 'NR > 2 && first == "" {v = ($2 < 0 ? -$2 : $2); if (v > 0.01) first = $1} END {print first}')
    if [ -n "${heard_first:-}" ]; then
      after=$(echo "$recording_at $recorded $heard_first $sound_first $sound_last $game_at $game_ms" |
        awk '{printf "%.0f", ($6 + $7 / 1000 - ($1 + $3 - $2 / 2 / 22050 - $4 + $5)) * 1000}')
      echo "$after" >>"$work/after_sound_ms"
    fi
  else
    start_game ""
    echo "$game_ms" >>"$work/game_ms"; echo "$game_first" >>"$work/splash_ms"; echo "$game_cpu" >>"$work/game_cpu"
    sleep 2
  fi
  rss_kb "$game_pid" >>"$work/game_kb"; anon_kb "$game_pid" >>"$work/game_anon"
  spent=$(cpu_ns "$game_pid"); woken=$(switches "$game_pid")
  sleep "$idle_seconds"
  echo "$(( $(cpu_ns "$game_pid") - spent )) $idle_seconds" | awk '{printf "%.3f\n", 100 * $1 / 1e9 / $2}' >>"$work/idle"
  echo "$(( $(switches "$game_pid") - woken )) $idle_seconds" | awk '{printf "%.1f\n", $1 / $2}' >>"$work/wakeups"
  end_program "$game_pid"
  with_sound=$game_ms

  # The game without a sound server.
  quiet=""; quiet_splash=""
  if [ -n "$sound_server" ]; then
    start_game ""
    quiet=$game_ms
    quiet_splash=$game_first
    echo "$quiet" >>"$work/quiet_ms"; echo "$quiet_splash" >>"$work/quiet_splash_ms"
    end_program "$game_pid"
  fi

  # The bare window: exec to mapped, then as long as the game took to its Deal button.
  read -r ms pid first cpu _ < <("$timer" "Bare Qt main window" 30000 "$bare")
  echo "$ms" >>"$work/bare_ms"; echo "$cpu" >>"$work/bare_cpu"
  sleep 2
  rss_kb "$pid" >>"$work/bare_kb"; anon_kb "$pid" >>"$work/bare_anon"
  end_program "$pid"
  printf 'run %d: game %s ms with sound (window %s ms after the start sound, splash %s ms),' "$run" "$with_sound" \
    "${after:-?}" "$(tail -n 1 "$work/splash_ms")"
  printf ' %s ms without (splash %s ms); bare %s ms\n' "${quiet:-?}" "${quiet_splash:-?}" "$ms"
done

game_ms=$(median <"$work/game_ms"); bare_ms=$(median <"$work/bare_ms")
game_kb=$(median <"$work/game_kb"); bare_kb=$(median <"$work/bare_kb")
idle=$(median <"$work/idle"); wakeups=$(median <"$work/wakeups"); splash_ms=$(median <"$work/splash_ms")
game_cpu=$(median <"$work/game_cpu"); bare_cpu=$(median <"$work/bare_cpu")
game_anon=$(median <"$work/game_anon"); bare_anon=$(median <"$work/bare_anon")
echo "$runs runs each, medians"
if [ -n "$sound_server" ]; then
  printf 'start-up (exec to window mapped): game with sound %.0f ms, without sound %.0f ms, bare window %.0f ms\n' \
    "$game_ms" "$(median <"$work/quiet_ms")" "$bare_ms"
  if [ -s "$work/after_sound_ms" ]; then
    printf "the game's window after the start sound's last sample: %.0f ms (goal <= 200)\n" \
      "$(median <"$work/after_sound_ms")"
  fi
else
  printf 'start-up (exec to window mapped): game without sound %.0f ms, bare window %.0f ms\n' "$game_ms" "$bare_ms"
fi
printf 'ratio of the game to the bare window: %.2f (goal <= 2)\n' "$(echo "$game_ms $bare_ms" | awk '{print $1 / $2}')"
printf 'first window of the game (its splash): %.0f ms, ratio %.2f to the bare window\n' \
  "$splash_ms" "$(echo "$splash_ms $bare_ms" | awk '{print $1 / $2}')"
if [ -s "$work/quiet_splash_ms" ]; then
  printf 'its splash with sound %.0f ms, without sound %.0f ms\n' "$splash_ms" "$(median <"$work/quiet_splash_ms")"
fi
printf 'processor time up to the main window: game %.0f ms, bare window %.0f ms, ratio %.2f (goal <= 2)\n' \
  "$game_cpu" "$bare_cpu" "$(echo "$game_cpu $bare_cpu" | awk '{print $1 / $2}')"
printf 'anonymous memory at the first Deal button: game %.1f MB (goal <= 8), bare window %.1f MB\n' \
  "$(echo "$game_anon" | awk '{print $1 / 1024}')" "$(echo "$bare_anon" | awk '{print $1 / 1024}')"
printf 'resident memory at the first Deal button: game %.1f MB, bare window %.1f MB, ratio %.2f (goal <= 1.5)\n' \
  "$(echo "$game_kb" | awk '{print $1 / 1024}')" "$(echo "$bare_kb" | awk '{print $1 / 1024}')" \
  "$(echo "$game_kb $bare_kb" | awk '{print $1 / $2}')"
printf 'idle at the Deal button over %s s: %.2f %% of a core (goal 0), %.1f thread wake-ups a second (goal 0)\n' \
  "$idle_seconds" "$idle" "$wakeups"
