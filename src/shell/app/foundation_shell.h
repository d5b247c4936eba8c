#pragma once
// The game's own bodies of the foundation's waits, prompts, pointers and
// program control; shell/app/services_foundation.cpp installs them behind the
// foundation's interfaces.

#include <QString>

#include "foundation/app/message_box.h"

class QUrl;
class QWidget;

namespace game_shell {

void ForceWait(int ms);
void WaitAMoment(int ms);
void WaitForSilence();
void ClearMustWait();
void TrapDoubleClick();

void SetPlayerNameForEnd(const QString& name);
void CloseAccess();
void EndProgram();

QWidget* LinkedProgActive();
void WaitforLinkedProgram();
bool OpenDocument(const QUrl& url);
void ShelledProcessEnded();

void SetMousePointer(int code);
void ResetMousePointer();

int ShowMessage(const QString& text, int icon, const QString& caption1, const QString& caption2,
                const QString& caption3, const QString& caption4, int defaultButton, const QString& title);
void SetMessageResponder(MessageResponder responder);
void CloseMessageBox();
void PressMessageButton(int button);
void ErrorMessage(int code);

void ShowEmailer(int mode);

void ReadOptions();
void CheckCardSizes(const QString& prefix);

}  // namespace game_shell
