#pragma once
// The end of the program, the pointer's shape and the linked programs' windows
// belong to the window above this layer; the game installs its program
// control at start-up. Until then these do nothing.

#include <QString>

class QUrl;
class QWidget;

class ProgramControl {
 public:
  virtual ~ProgramControl() = default;
  virtual void EndProgram() = 0;
  virtual void CloseAccess() = 0;
  virtual void SetPlayerNameForEnd(const QString& name) = 0;
  virtual void SetMousePointer(int code) = 0;
  virtual void ResetMousePointer() = 0;
  virtual QWidget* LinkedProgActive() = 0;
  // Opens a document or address with the desktop's program for it.
  virtual bool OpenDocument(const QUrl& url) = 0;
  // Shows a text file in the game's own viewer; false when there is none.
  virtual bool ShowTextFile(const QString& file) = 0;
  // A program the game started has ended (the forum's state follows it).
  virtual void ShelledProcessEnded() = 0;
  virtual void WaitforLinkedProgram() = 0;
};

// The installed program control, or a quiet one.
ProgramControl& Control();
// nullptr puts the quiet one back.
void InstallProgramControl(ProgramControl* control);
