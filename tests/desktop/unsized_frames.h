#pragma once
// A window manager caught in the middle of framing: it puts every window
// that asks to be shown into a frame of its own, and never gets round to
// giving the frame its size, nor to saying how wide the frame is. A busy
// desktop shows the game this moment for a while after each window is shown
// (Openbox makes the frame a pixel square, reparents the window into it and
// sizes it later); here the moment lasts.

#include <QString>
#include <atomic>
#include <thread>

struct xcb_connection_t;

class UnsizedFrames {
 public:
  // Takes the role of the window manager on the display; Ready() tells
  // whether it could (no other window manager runs there).
  explicit UnsizedFrames(const QString& display);
  ~UnsizedFrames();
  bool Ready() const { return ready_; }

 private:
  void Serve();

  xcb_connection_t* connection_ = nullptr;
  bool ready_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
