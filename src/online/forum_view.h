#pragma once
// What the forum client asks of the screen. The online layer draws nothing:
// the online window and the shell's boxes implement this and install it;
// until they do (and in headless runs) the quiet one below takes the calls.

#include <QString>

enum class ForumPointer { Normal, Busy };

class ForumView {
 public:
  virtual ~ForumView() = default;
  // Lines go to the online window's log only while the window is open.
  virtual bool LogOpen() { return false; }
  virtual void ClearLog() {}
  virtual void WriteLog(const QString& /*line*/) {}
  // A box with the one button "OK"; an empty title asks for the plain system box.
  virtual void ShowBox(const QString& /*text*/, const QString& /*title*/) {}
  virtual void SetPointer(ForumPointer /*pointer*/) {}
  // A fetch has begun: the window's choosing buttons are not to be used until
  // the list is shown.
  virtual void FetchStarted() {}
  // The host list has been fetched and is to be shown (HostListLines) with
  // the buttons for choosing or hosting.
  virtual void ShowHostList() {}
};

// The installed view (the quiet one when none is).
ForumView& TheForumView();
// Installs a view; nullptr puts the quiet one back. The caller keeps ownership.
void SetForumView(ForumView* view);
