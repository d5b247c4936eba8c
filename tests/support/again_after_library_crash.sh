#!/usr/bin/env bash
# Runs a test program, and once more when it was ended by a crash signal.
# The music tests play through Qt Multimedia's FFmpeg back end into a real
# PulseAudio server; Qt 6.4's PulseAudio output has a race in its own
# stream-state callback (threaded main loop) that now and then ends the
# process while a stream is made or freed, whatever the game does. A failed
# test (exit status 1) is never run again, and a second crash fails.
"$@"
status=$?
if [ "$status" -ge 129 ] && [ "$status" -le 159 ]; then
  echo "again_after_library_crash: ended by signal $((status - 128)); running once more"
  "$@"
  status=$?
fi
exit "$status"
