#include "shell/app/message_dialog.h"

#include "foundation/app/message_box.h"
#include "shell/app/foundation_shell.h"

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "online/session_end.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/window_frame.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/dialog_form.h"
#include "shell/app/entry.h"
#include "shell/app/fonts.h"
#include "shell/commands/commands_state.h"
#include "shell/window/main_form.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <utility>

namespace {

MessageResponder& Responder() {
  static MessageResponder r;
  return r;
}

// The box's font: the master font at the status bar's size when dialogs
// follow the card size, else at the size found at start-up.
QFont DialogFont() {
  MainForm* main = TheMainForm();
  double size = App.DefaultFontSize;
  if (Options.DialogResize && main) size = main->picStatusBar->font().pointSizeF();
  if (size <= 0) size = GetSystemDefaultFontSize();
  if (size <= 0) size = 9;
  QString family = FreeFontFor(Options.MasterFontName);
  if (family.isEmpty()) family = FreeFontFor("MS Sans Serif");
  QFont font = QApplication::font();
  if (!family.isEmpty()) font.setFamily(family);
  font.setPointSizeF(size);
  font.setBold(false);
  font.setItalic(false);
  return font;
}

void PlaceDialog(Dialog* box, const DialogLayout& layout, bool tutorialStepBox) {
  MainForm* main = TheMainForm();
  const int height = layout.height;  // caption bar included, like the main window's frame
  // The box as laid out: a title wider than the text widens it beyond the
  // layout's width, and it is that box that is centred.
  const int width = std::max(box->width(), layout.width);
  if (!main || !main->isVisible()) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    box->move(area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2);
    return;
  }
  // A box of the start-up is centred on the window, not on a frame the
  // desktop is still putting round it.
  const QRect m = platform::OuterGeometry(main);
  int left = m.left() + (m.width() - width) / 2;
  int top = m.top() + 10 + (m.height() - height) / 2;
  if (tutorialStepBox) {
    if (Scoring.TutorialMode && Game.RoundPhase == 2) {
      // In the play the tutorial's notes keep clear of the table: top right corner.
      const int caption = main->geometry().top() - m.top();
      const QWidget* menu = main->menuWidget();
      top = m.top() + caption + (menu && menu->isVisible() ? menu->height() : 0);
      left = m.left() + m.width() - width;
    }
  } else if (App.DialogPlacement == 2) {
    top = m.top() + m.height() - height - main->picStatusBar->height();
  } else if (App.DialogPlacement == 1) {
    // Over the opponent's hand: its top in the window (below the menu and the
    // tool bar) and a quarter of a card down.
    int areaTop = 0;
    if (const QWidget* area = main->findChild<QWidget*>("OpponentArea"))
      areaTop = area->mapTo(main, QPoint(0, 0)).y();
    else if (const QWidget* menu = main->menuWidget(); menu && menu->isVisible())
      areaTop = menu->height();
    top = m.top() + areaTop + Layout.CardHeight / 4;
  }
  box->move(left, top);
}

// The window a box belongs to: a dialog open over the game (the preferences,
// the player window), else the game's window; none while the game's window
// is gone or closing.
QWidget* BoxOwner(MainForm* main) {
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
  return main && main->isEnabled() ? main : nullptr;
}

// A headless run answers the box as a spoken command would.
void RespondWithoutUser(Dialog* box, const QString& text, const QString& title) {
  box->Form_Activate();
  const int answer = Responder()(text, title);
  if (answer >= 1 && answer <= 4 && !App.MessageCaptions[answer - 1].isEmpty() && App.MessageResult == -998)
    App.MessageResult = answer;
  if (!box->Unloaded()) box->Unload();
}

}  // namespace

void game_shell::SetMessageResponder(MessageResponder responder) { Responder() = std::move(responder); }

int game_shell::ShowMessage(const QString& text, int icon, const QString& caption1, const QString& caption2,
                const QString& caption3, const QString& caption4, int defaultButton, const QString& title) {
  int result = 0;
  bool opened = false;
  // The caller's choice for Escape holds for this request alone, shown or not.
  const int escapeChoice = std::exchange(App.MessageEscapeButton, 0);
  TrapVoid(Loc("Message:ShowMessage", text, icon, caption1, caption2, caption3, caption4, defaultButton, title), [&] {
    // An end asked for by another program waits for nobody: the box takes
    // its default answer unseen (a box without a default answers 0, no).
    if (App.EndSignalled) {
      result = defaultButton;
      return;
    }
    // Once a session's end is told, nothing of its game is shown while the
    // steps of its round unwind: the box answers 0, as one that could not open.
    if (BoxOfEndedSession()) return;
    MainForm* main = TheMainForm();
    if (main && main->isMinimized()) RaiseMain();

    if (Scoring.TutorialMode && title != " Tutorial" && title != "Duravozo Overview") {
      result = defaultButton;
      return;
    }
    CloseSplash();

    // The labels show text as it is, so an ampersand needs no doubling here.
    const std::array<QString, 2> parts = SplitMessageText(text);
    const QFont font = DialogFont();

    if (App.MessageBoxOpen) return;  // 0: another box is up
    App.MessageBoxOpen = true;
    opened = true;
    const std::array<QString, 4> captions{caption1, caption2, caption3, caption4};
    App.MessageCaptions = captions;
    App.MessageTitle = title;
    App.MessageDefault = defaultButton;
    App.MessageResult = -998;

    QWidget* owner = BoxOwner(main);
    Dialog* box = LoadDialog(owner);
    // The box stays with its window, for the desktop too (it comes back with
    // it from the taskbar or the tray), and holds only that window and the
    // ones under it: the tray icon, a window of its own, still brings back a
    // game minimised together with its box.
    box->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    box->InUse = true;
    box->EscapeButton = EscapeButtonOf(captions, defaultButton, escapeChoice);
    box->setFont(font);
    const bool tutorialStep = icon == 0 && caption3 == "Next >>" && Scoring.TutorialMode;
    const DialogLayout layout =
        LayOutDialog(QFontMetrics(font), parts[0], parts[1], icon, captions, title == "Music Status", tutorialStep,
                     App.TwipsPerPixelX, App.TwipsPerPixelY);
    box->Apply(layout, parts, captions, icon, title);
    PlaceDialog(box, layout, icon == 0 && caption3 == "Next >>" && Scoring.TutorialUnderbar == 0);

    if (text.left(13) == "Are You Sure?") {
      App.MessageSpeakVoice = 0;
      App.MessageSpeakText = "Are You Sure?";
    }

    if (Scoring.TutorialUnderbar == 0) {
      for (int i = 0; i < 4; ++i) box->Command1[i]->setDefault(i + 1 == defaultButton);
      if (defaultButton >= 1 && defaultButton <= 4) box->Command1[defaultButton - 1]->setFocus();
      const bool topmost =
          title.contains("Abnormal Termination") || (!App.StartupComplete && !parts[0].contains("turn to start."));
      box->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
      if (Responder())
        RespondWithoutUser(box, text, title);
      else
        box->exec();
      if (!box->Unloaded() && !App.ShuttingDown) box->Unload();
    }

    if (App.MessageResult == -998) App.MessageResult = defaultButton;
    result = App.MessageResult;
    App.MessageBoxOpen = false;
    opened = false;
    box->InUse = false;
    if (box->Unloaded()) delete box;

    // A link that ended while the box was up is told about and torn down now.
    AfterMessageBox();
  });
  // A failure must not leave later requests refused.
  if (opened) App.MessageBoxOpen = false;
  return result;
}

void game_shell::CloseMessageBox() {
  if (Dialog* box = CurrentDialog(); box && !box->Unloaded()) box->Unload();
}

void game_shell::PressMessageButton(int button) {
  Dialog* box = CurrentDialog();
  if (!box || box->Unloaded() || button < 1 || button > 4) return;
  if (App.MessageCaptions[button - 1].isEmpty()) return;
  App.MessageResult = button;
  box->Unload();
}

QFont MessageBoxFont() { return DialogFont(); }
