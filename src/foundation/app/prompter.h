#pragma once
// The message box, the rule prompts and the error reporter's boxes are drawn
// by the window above this layer; the game installs its prompter at start-up.
// Until then nothing is shown and every box takes its default answer.

#include <QString>
#include <functional>

class Prompter {
 public:
  using Responder = std::function<int(const QString& text, const QString& title)>;
  virtual ~Prompter() = default;
  virtual int ShowMessage(const QString& text, int icon, const QString& caption1, const QString& caption2,
                          const QString& caption3, const QString& caption4, int defaultButton,
                          const QString& title) = 0;
  virtual void SetMessageResponder(Responder responder) = 0;
  virtual void CloseMessageBox() = 0;
  virtual void PressMessageButton(int button) = 0;
  virtual void ErrorMessage(int code) = 0;
};

// The installed prompter, or a quiet one.
Prompter& Prompts();
// nullptr puts the quiet one back.
void InstallPrompter(Prompter* prompter);
