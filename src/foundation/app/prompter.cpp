#include "foundation/app/prompter.h"

namespace {

class QuietPrompter : public Prompter {
 public:
  int ShowMessage(const QString&, int, const QString&, const QString&, const QString&, const QString&,
                  int defaultButton, const QString&) override {
    return defaultButton;
  }
  void SetMessageResponder(Responder) override {}
  void CloseMessageBox() override {}
  void PressMessageButton(int) override {}
  void ErrorMessage(int) override {}
};

QuietPrompter gQuiet;
Prompter* gPrompter = &gQuiet;

}  // namespace

Prompter& Prompts() { return *gPrompter; }

void InstallPrompter(Prompter* prompter) { gPrompter = prompter ? prompter : &gQuiet; }
