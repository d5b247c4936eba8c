#pragma once
// The back end that Qt Multimedia decodes and plays media with. It is
// chosen once, before Qt Multimedia is first used: the FFmpeg back end when
// the install has it (it needs nothing beyond the Qt Multimedia package),
// else GStreamer when its playback plugins are installed (without them its
// pipeline cannot be built and the player crashes), else none.

#include <QString>

namespace platform {

// The back end in use: "ffmpeg", "gstreamer", or "" when none can play
// media (music is then refused with a plain reason; sound effects and speech
// do not need a back end). A back end named in QT_MEDIA_BACKEND is kept
// when it is installed and usable.
QString ChooseMediaBackend();

}  // namespace platform
