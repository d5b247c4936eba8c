/*
 * Holds the ProgramControl that lower layers reach through Control. It starts with a quiet one
 * that does nothing and answers nullptr or false, so callers need no null test.
 */
#include "app/program_control.h"

namespace {

class QuietControl : public ProgramControl {
 public:
  void EndProgram() override {}
  void CloseAccess() override {}
  void SetPlayerNameForEnd(const QString&) override {}
  void SetMousePointer(int) override {}
  void ResetMousePointer() override {}
  QWidget* LinkedProgActive() override { return nullptr; }
  bool OpenDocument(const QUrl&) override { return false; }
  bool ShowTextFile(const QString&) override { return false; }
  void ShelledProcessEnded() override {}
  void WaitforLinkedProgram() override {}
};

QuietControl gQuiet;
ProgramControl* gControl = &gQuiet;

}  // namespace

ProgramControl& Control() { return *gControl; }

// The control is not owned and must stay alive while installed.
void InstallProgramControl(ProgramControl* control) { gControl = control ? control : &gQuiet; }
