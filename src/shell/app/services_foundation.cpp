/*
 * Connects the foundation layer, and the table's card size code, to the running game. Each class
 * implements one interface and passes its calls on to game_shell, to global functions or to the
 * shared state in Records, Audio and Game. The classes keep no data, so an answer shows the state
 * at the moment of the call. InstallFoundationServices hands one object of each to its layer, and
 * has to run before code there relies on these services.
 */
#include <QGuiApplication>
#include <QScreen>

#include "foundation/app/error_shell.h"
#include "foundation/app/pacer.h"
#include "foundation/app/program_control.h"
#include "foundation/app/prompter.h"
#include "foundation/settings/settings_host.h"
#include "online/online_state.h"
#include "platform/desktop/mail.h"
#include "platform/desktop/system_box.h"
#include "platform/desktop/window_frame.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/app/fonts.h"
#include "shell/app/foundation_shell.h"
#include "shell/app/layer_services.h"
#include "shell/app/startup.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/help.h"
#include "shell/window/main_form.h"
#include "table/audio/audio_state.h"
#include "table/cards/card_size.h"
#include "table/cards/card_size_shell.h"

namespace {

// The game_shell:: in front of each call matters: without it the name would find the method
// itself, which would call itself without end.
class GamePacer : public Pacer {
 public:
  void ForceWait(int ms) override { game_shell::ForceWait(ms); }
  void WaitAMoment(int ms) override { game_shell::WaitAMoment(ms); }
  void WaitForSilence() override { game_shell::WaitForSilence(); }
  void ClearMustWait() override { game_shell::ClearMustWait(); }
  void TrapDoubleClick() override { game_shell::TrapDoubleClick(); }
};

class GamePrompter : public Prompter {
 public:
  int ShowMessage(const QString& text, int icon, const QString& caption1, const QString& caption2,
                  const QString& caption3, const QString& caption4, int defaultButton, const QString& title) override {
    return game_shell::ShowMessage(text, icon, caption1, caption2, caption3, caption4, defaultButton, title);
  }
  // The responder arrives by value and is moved on, which spares a copy of whatever it has
  // captured.
  void SetMessageResponder(Responder responder) override { game_shell::SetMessageResponder(std::move(responder)); }
  void CloseMessageBox() override { game_shell::CloseMessageBox(); }
  void PressMessageButton(int button) override { game_shell::PressMessageButton(button); }
  void ErrorMessage(int code) override { game_shell::ErrorMessage(code); }
};

class GameControl : public ProgramControl {
 public:
  void EndProgram() override { game_shell::EndProgram(); }
  void CloseAccess() override { game_shell::CloseAccess(); }
  void SetPlayerNameForEnd(const QString& name) override { game_shell::SetPlayerNameForEnd(name); }
  void SetMousePointer(int code) override { game_shell::SetMousePointer(code); }
  void ResetMousePointer() override { game_shell::ResetMousePointer(); }
  QWidget* LinkedProgActive() override { return game_shell::LinkedProgActive(); }
  bool OpenDocument(const QUrl& url) override { return game_shell::OpenDocument(url); }
  // This one goes to the global function; the leading :: keeps it from calling itself.
  bool ShowTextFile(const QString& file) override { return ::ShowTextFile(file); }
  void ShelledProcessEnded() override { game_shell::ShelledProcessEnded(); }
  void WaitforLinkedProgram() override { game_shell::WaitforLinkedProgram(); }
};

// What the error handling needs from the screen. The critical box goes straight to the platform
// layer and not through the game's own message box.
class GameErrorShell : public ErrorShell {
 public:
  void CloseSplash() override { ::CloseSplash(); }
  void CriticalBox(const QString& text, const QString& title) override {
    platform::SystemBox(text, title, platform::BoxIcon::Critical);
  }
  void SetClipboardText(const QString& text) override { platform::SetClipboardText(text); }
  void ShowEmailer(int mode) override { game_shell::ShowEmailer(mode); }
  bool ScreenSize(int* width, int* height) override {
    // Qt has no primary screen when no display is connected. The caller then gets false, and width
    // and height keep what they held.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return false;
    const QSize size = screen->size();
    *width = size.width();
    *height = size.height();
    return true;
  }
  // Once the player goes on after an error, a restart under way is ended.
  void AfterContinuedError() override { EndRestart(); }
};

// Lets the settings read and change what belongs to other parts of the game. The player's name and
// the speech defaults are not stored here but taken from Records and Audio at each call, so a
// change there is seen at once.
class GameSettingsHost : public SettingsHost {
 public:
  QString PlayerName() override { return Records.PlayerName; }
  void SetPlayerName(const QString& name) override { Records.PlayerName = name; }
  double SysColors() override { return GetSysColors(); }
  short DefaultWindowSize() override { return ::DefaultWindowSize(); }
  bool LegalFontName(const QString& name) override { return ::LegalFontName(name); }
  QString FindAMidi() override { return ::FindAMidi(); }
  int DefaultSpeechSpeed() override { return Audio.DefaultSpeechSpeed; }
  int DefaultSpeechPitch() override { return Audio.DefaultSpeechPitch; }
  int DefaultSpeechVolume() override { return Audio.DefaultSpeechVolume; }
  // Compared at each call, so the answer changes as soon as the round moves on.
  bool InShowPhase() override { return Game.RoundPhase == 3; }
  void Logit(const QString& text) override { ::Logit(text); }
  void CloseSplash() override { ::CloseSplash(); }
  void SoundBell() override { ::SoundBell(); }
  // The two sizes are saved together, the window's first, so that one call from the settings
  // covers both.
  void SaveWindowAndCardSize() override {
    SaveWindowSize(640);
    SaveCardSize();
  }
  void WriteSpeechRegistry() override { ::WriteSpeechRegistry(); }
  void OnlineOptionsSave() override { ::OnlineOptionsSave(); }
  void ReadOptions() override { game_shell::ReadOptions(); }
};

// The table's card and window size reach the main window and the
// preferences window through this one.
class GameCardSizeShell : public CardSizeShell {
 public:
  // The height taken up above the table: with a tool bar offset of 40 and a menu bar offset of 20
  // the answer is 60.
  double WindowOffsets() override { return ToolBarTopOffset() + MenuBarOffset(); }
  bool MainWindowExists() override { return TheMainForm() != nullptr; }
  // The position is that of the window with its frame. Without a main window the answer is false
  // and x is left alone, so the caller must test the answer before using x.
  bool MainWindowX(int* x) override {
    MainForm* form = TheMainForm();
    if (!form) return false;
    *x = platform::OuterGeometry(form).x();
    return true;
  }
  void SetSplashText(const QString& text) override { ::SetSplashText(text); }
  void CheckCardSizes(const QString& prefix) override { game_shell::CheckCardSizes(prefix); }
};

}  // namespace

// The objects are static because the layers receive only their addresses: they are built on the
// first call and last until the program ends. A second call would install the same objects again.
void InstallFoundationServices() {
  static GamePacer pacer;
  static GamePrompter prompter;
  static GameControl control;
  static GameErrorShell errorShell;
  InstallPacer(&pacer);
  InstallPrompter(&prompter);
  InstallProgramControl(&control);
  InstallErrorShell(&errorShell);
  static GameSettingsHost settingsHost;
  InstallSettingsHost(&settingsHost);
  static GameCardSizeShell cardSizeShell;
  InstallCardSizeShell(&cardSizeShell);
}
