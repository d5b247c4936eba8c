#include "shell/app/dialog_form.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/pointers.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/settings_state.h"
#include "online/online_state.h"
#include "platform/desktop/pointer_on_show.h"
#include "platform/desktop/window_title.h"
#include "records/records_state.h"
#include "rules/engine/busy_flags.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_end.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/app/sleep.h"
#include "shell/commands/commands_state.h"
#include "shell/preferences/file_selector.h"
#include "shell/record_windows/scoreboard_form.h"
#include "shell/window/main_form.h"
#include "table/audio/audio_state.h"
#include "table/audio/speech_listen.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"

namespace {

QPointer<Dialog> gLoaded;

// Whole pixels, a half going to the even neighbour.
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

QStringList Lines(const QString& text) {
  QString plain = text;
  plain.replace("\r\n", "\n");
  return plain.split('\n');
}

// The label shows lines broken at CR LF or LF alone.
QString ShownText(const QString& text) {
  QString plain = text;
  plain.replace("\r\n", "\n");
  return plain;
}

}  // namespace

Dialog* CurrentDialog() { return gLoaded.data(); }

Dialog* LoadDialog(QWidget* parent) {
  if (gLoaded && gLoaded->Unloaded()) {
    // A window its ShowMessage call still holds is that call's to delete.
    if (gLoaded->InUse)
      gLoaded = nullptr;
    else
      delete gLoaded.data();
  }
  if (!gLoaded) gLoaded = new Dialog(parent);
  if (gLoaded->parentWidget() != parent) gLoaded->setParent(parent, gLoaded->windowFlags());
  return gLoaded.data();
}

int EscapeButtonOf(const std::array<QString, 4>& captions, int defaultButton, int chosen) {
  const auto shown = [&](int button) { return button >= 1 && button <= 4 && !captions[button - 1].isEmpty(); };
  if (shown(chosen)) return chosen;
  for (const char* wayOut : {"Cancel", "No", "No Thanks", "Skip", "Withdraw"})
    for (int button = 1; button <= 4; ++button)
      if (captions[button - 1] == wayOut) return button;
  return shown(defaultButton) ? defaultButton : 0;
}

int TextWidth(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : Lines(text)) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

int TextHeight(const QFontMetrics& metrics, const QString& text) {
  return static_cast<int>(Lines(text).size()) * metrics.lineSpacing();
}

std::array<QString, 2> SplitMessageText(const QString& text) {
  constexpr int kLimit = 1024;
  if (text.size() <= kLimit) return {text, QString()};
  const int feed = text.lastIndexOf('\n', kLimit - 1);
  // Without a line feed to split at, the text is cut at the limit.
  if (feed < 0) return {text.left(kLimit), text.mid(kLimit)};
  const int end = (feed > 0 && text[feed - 1] == '\r') ? feed - 1 : feed;
  return {text.left(end), text.mid(feed + 1)};
}

DialogLayout LayOutDialog(const QFontMetrics& metrics, const QString& part1, const QString& part2, int icon,
                          const std::array<QString, 4>& captions, bool musicStatus, bool tutorialStep,
                          int twipsPerPixelX, int twipsPerPixelY) {
  DialogLayout L;
  double height = TextHeight(metrics, part1) + 4;
  double width = TextWidth(metrics, part1) + 4;
  if (musicStatus) width += metrics.horizontalAdvance("100");
  L.H = RoundEven(height);
  L.W = RoundEven(width);
  int top = 24;
  L.label[0] = QRect(0, 0, L.W, L.H);
  if (!part2.isEmpty()) {
    top = 5;
    const int secondWidth = TextWidth(metrics, part2) + 4;
    L.label[1] = QRect(0, top + L.H - 4, secondWidth, TextHeight(metrics, part2) + 4);
    L.secondLabel = true;
    L.H = RoundEven(L.H + TextHeight(metrics, part2) - 16);
    L.W = std::max(L.W, secondWidth);
  }
  L.label[0].moveTop(top);

  L.slotsInUse = 0;
  for (const QString& caption : captions)
    if (!caption.isEmpty()) ++L.slotsInUse;
  if (captions[0].isEmpty()) ++L.slotsInUse;
  // A caption wider than a slot's button ("Withdraw") widens its button, and
  // the slots after it move right by as much; others keep their places.
  int widened = 0;
  for (int i = 0; i < 4; ++i) {
    L.showButton[i] = !captions[i].isEmpty();
    const int width = std::max(kButtonWidth, metrics.horizontalAdvance(captions[i]) + kButtonTextRoom);
    L.button[i] = QRect(kSlotLeft[i] + widened, top + 24 + L.H, width, kButtonHeight);
    widened += width - kButtonWidth;
  }

  L.showIcon = icon > 0;
  const int labelLeft = L.showIcon ? kIconTextLeft : kIconLeft;
  L.label[0].moveLeft(labelLeft);

  const int needed = RoundEven(double(L.W) + labelLeft + kIconLeft + 20);
  const int extent = L.button[std::clamp(L.slotsInUse, 1, 4) - 1].right() + 1 + kSlotLeft[0];
  if (extent < needed) {
    L.width = needed;
    const int shift = RoundEven((needed - extent) / 2.0);
    for (QRect& button : L.button) button.translate(shift, 0);
  } else {
    L.width = extent;
    if (musicStatus)
      L.label[0].setWidth(2 * L.width * twipsPerPixelX);  // the live status line never wraps
    else
      L.label[0].translate(RoundEven((extent - needed) / 2.0), 0);
  }
  L.label[1].moveLeft(L.label[0].left());

  L.icon = QRect(kIconLeft, RoundEven((L.H - kIconSize) / 2.0 + top), kIconSize, kIconSize);
  L.height = RoundEven(L.H + top + 1300.0 / twipsPerPixelY);

  if (tutorialStep) {
    const int d = top / 2;
    const int buttonsUp = RoundEven(2.5 * d);
    L.icon.translate(0, -d);
    L.label[0].translate(0, -d);
    for (QRect& button : L.button) button.translate(0, -buttonsUp);
    L.height -= buttonsUp;
  }
  L.clientHeight = L.height - kCaptionAllowance;
  return L;
}

Dialog::Dialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), labelBack_(kDialogLabelBackColor) {
  setObjectName("Dialog");
  setModal(true);
  setSizeGripEnabled(false);
  // The box's own colour: the desktop's 3-D light, with its window text colour.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ToQColor(static_cast<std::int32_t>(0x80000016)));
  palette.setColor(QPalette::WindowText, ToQColor(static_cast<std::int32_t>(0x80000008)));
  setPalette(palette);
  setAutoFillBackground(true);

  for (int i = 0; i < 2; ++i) {
    Label1[i] = new QLabel(this);
    Label1[i]->setObjectName(QString("Label1_%1").arg(i));
    // Text from outside (peer names, chat, file names) must never be read as markup.
    Label1[i]->setTextFormat(Qt::PlainText);
    Label1[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1[i]->setWordWrap(false);
    Label1[i]->setMargin(2);
    Label1[i]->setAutoFillBackground(false);
  }
  Image2 = new QLabel(this);
  Image2->setObjectName("Image2");
  Image2->setPixmap(QPixmap(":/pictures/boxicon.png"));
  Image2->setScaledContents(true);
  for (int i = 0; i < 4; ++i) {
    Command1[i] = new QPushButton(this);
    Command1[i]->setObjectName(QString("Command1_%1").arg(i));
    // Return presses the button that has the focus, which Tab moves in the
    // order the buttons are drawn; the program's style draws the focus on it.
    Command1[i]->setAutoDefault(true);
    Command1[i]->installEventFilter(this);
    connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
}

void Dialog::Apply(const DialogLayout& layout, const std::array<QString, 2>& parts,
                   const std::array<QString, 4>& captions, int icon, const QString& title) {
  platform::SetTitle(this, title);
  for (int i = 0; i < 2; ++i) {
    Label1[i]->setFont(font());
    Label1[i]->setText(ShownText(parts[i]));
    Label1[i]->setGeometry(layout.label[i]);
  }
  Label1[1]->setVisible(layout.secondLabel);
  Image2->setGeometry(layout.icon);
  Image2->setVisible(icon > 0);
  for (int i = 0; i < 4; ++i) {
    Command1[i]->setText(captions[i]);
    Command1[i]->setGeometry(layout.button[i]);
    Command1[i]->setVisible(layout.showButton[i]);
    Command1[i]->setEnabled(true);
  }
  // The controls were just placed afresh: no earlier widening is in them.
  platform::ForgetTitleFit(this);
  platform::FitTitle(this, layout.width, layout.clientHeight);
}

void Dialog::PointAtDefaultButton() {
  const int slot = App.MessageDefault - 1;
  if (slot < 0 || slot > 3) return;
  // Where the desktop frames the box, its buttons stand where they are drawn
  // only once it has: the pointer waits for that, as in every window.
  platform::PointAtOnceShown(this, Command1[slot]);
}

void Dialog::Form_Activate() {
  static bool active = false;  // a pass of the event pump below may activate the window again
  if (active) return;
  bool musicStatus = false;
  {
    active = true;
    struct Leave {
      ~Leave() { active = false; }
    } leave;
    TrapVoid(Loc("Dialog:Form_Activate"), [&] {
      if (Online.OnlineGame && !Online.LinkLost) Online.EventCatcherOn = true;
      // The box takes the spoken words before anything below lets events
      // run: a box answered meanwhile (by a key pressed while it waits to
      // speak) then gives them back as it closes, and no word said while it
      // is up goes to the table.
      TakeSpokenWords();
      if (!Layout.AwaitingStart) ClearButtonHilite();

      // A label in another colour than the box's stands out with a border.
      QLabel* label = Label1[0];
      const bool sameColour = labelBack_ == Options.DialogBackColor;
      label->setFrameShape(sameColour ? QFrame::NoFrame : QFrame::Box);
      label->setAutoFillBackground(!sameColour);
      labelBack_ = Options.DialogBackColor;
      QPalette palette = label->palette();
      palette.setColor(QPalette::Window, ToQColor(labelBack_));
      label->setPalette(palette);

      if (App.MessageDefault >= 1 && (Scoring.TutorialMode || Options.AutoDialog)) PointAtDefaultButton();
      GoDoEvents();

      activationPointer_ = App.CurrentPointerCode;
      App.ForcePointer = true;
      SetMousePointer(kPointerNormal);
      App.ForcePointer = false;
      repaint();

      const QString confirm = "Are You Sure?";
      if (App.MessageSpeakText == confirm)
        SpeakOut(App.MessageSpeakVoice, GetRandomText(11 + App.ConfirmPhraseOffset));
      else
        SpeakOut(App.MessageSpeakVoice, App.MessageSpeakText);
      if (!App.MessageSpeakText2.isEmpty()) {
        SpeakOut(
            0, App.MessageSpeakText2 == confirm ? GetRandomText(11 + App.ConfirmPhraseOffset) : App.MessageSpeakText2);
        App.MessageSpeakText2.clear();
      }
      App.MessageSpeakText.clear();
      musicStatus = windowTitle() == "Music Status";
    });
  }
  if (musicStatus) RunMusicStatus();
}

void Dialog::TakeSpokenWords() {
  // A box closed already takes nothing; one made active again (as a desktop
  // may do) keeps what it took.
  if (unloaded_ || wordsKept_) return;
  // The end-of-round window's words are kept while the box covers it.
  wordsKept_ = true;
  App.ButtonWordsSaved = Audio.RoundWordsActive;
  if (Audio.RoundWordsActive) {
    App.SavedButtonWords = Audio.DialogSpeechWords;
    Audio.RoundWordsActive = false;
  }
  ResetSpeechActions();
  for (int i = 0; i < 4; ++i) {
    QPushButton* button = Command1[i];
    Audio.DialogSpeechWords[i] = (button->isEnabled() && !button->isHidden()) ? button->text() : QString();
  }
  Audio.ButtonWordsActive = true;
  // The next utterance is heard with the box's words.
  ListenAfresh();
}

void Dialog::RunMusicStatus() {
  TrapVoid(Loc("Dialog:Form_Activate"), [&] {
    const QString text = Label1[0]->text();
    const int mode = text.indexOf("Mode: ");
    const int file = text.indexOf("File:     ", std::max(mode, 0));
    if (mode < 0 || file < 0) throw ProgramError(5, "Invalid procedure call or argument");
    const QString modePart = text.mid(mode, file - mode);
    QString lastFile;
    QPointer<Dialog> self(this);
    for (;;) {
      const int minutes = Audio.MusicLength / 60000;
      const int seconds = Audio.MusicLength / 1000 - 60 * minutes;
      if (!self || !isVisible()) return;
      WaitAMoment(500);
      if (!self || !isVisible()) return;
      const QString state = MusicIsPaused() ? "Paused: " : "Playing: ";
      if (!Audio.CurrentMusicFile.isEmpty()) {
        const int percent =
            Audio.MusicLength > 0 ? int(std::llround(double(MusicPlayed()) * 100.0) / Audio.MusicLength) : 0;
        lastFile = Audio.CurrentMusicFile;
        Label1[0]->setText(ShownText("Folder: " + FilePath(lastFile) + "\n\n" + modePart +
                                     "File:      " + PathFile(lastFile) + "\n\n" + state + QString::number(percent) +
                                     "% of " + QString::number(minutes) + " min " + QString::number(seconds) + " sec"));
        GoDoEvents();
      } else {
        // A file the music device could not play says why, in the device's words.
        const QString end = Audio.MusicProblem.isEmpty() ? state + " Finished" : "Not playing: " + Audio.MusicProblem;
        Label1[0]->setText(ShownText("Folder: " + FilePath(lastFile) + "\n\n" + modePart +
                                     "File:      " + PathFile(lastFile) + "\n\n" + end));
        Command1[1]->setEnabled(false);
      }
    }
  });
}

void Dialog::Command1_MouseDown(int slot, Qt::KeyboardModifiers modifiers) {
  TrapVoid(Loc("Dialog:Command1_MouseDown", slot, 1, int(modifiers), 0, 0), [&] {
    App.ShiftClick = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ShiftModifier;
  });
}

void Dialog::Command1_Click(int slot) {
  TrapVoid(Loc("Dialog:Command1_Click", slot), [&] {
    const QString caption = Command1[slot]->text();
    const QString title = windowTitle();

    if (caption == "Results" || caption == "Scores") {
      NoteStepUnderWay(true);
      Records.ScoreboardMode = (caption == "Results" && Game.GameNumber > 1) ? 1 : 2;
      SetMousePointer(kPointerWait);
      NoteResultsWindowOpen(true);
      ShowScoreboard();
      NoteResultsWindowOpen(false);
      ClearMustWait();
      if (Options.AutoDialog) PointAtDefaultButton();
      return;
    }
    if (title == "Music Status" && slot <= 2) {
      if (slot == 0) {
        SwitchMusic(Options.MusicPlayMethod > 2 ? 3 : 2);
        Command1[1]->setText("Pause");
      } else if (slot == 1) {
        if (Command1[1]->text() == "Pause") {
          PauseMusic();
          Command1[1]->setText("Resume");
        } else {
          ResumeMusic();
          Command1[1]->setText("Pause");
        }
      } else {
        QString chosen =
            GetFileSpec("Music", "Music Files (*.mid; *.mp3; *.wma) | *.mid;*.mp3;*.wma", Audio.CurrentMusicFile);
        if (chosen.isEmpty()) chosen = Audio.CurrentMusicFile;
        if (Options.AutoSave && !Settings.HoldAutoSave && !Settings.ReadingOptions)
          IniWriteString(Records.PlayerName, "Music", chosen, Options.Music);
        Options.Music = chosen;
        Command1[1]->setText("Pause");
      }
      return;
    }
    if (caption == "Help" && title == " Tutorial") {
      ShowHelp(4321);
      return;
    }
    if (caption == "Help" && title.contains("Install Files")) {
      ShowHelp(4805);
      return;
    }
    if (title == " Tutorial") {
      if (slot == 2 && App.ShiftClick) RunTutorialAhead();
      App.ShiftClick = false;
    }
    App.MessageResult = slot + 1;
    Unload();
    GoDoEvents();
    SetMousePointer(activationPointer_);
    if (!Game.ResultsWindowOpen) CheckMousePosition();
  });
}

bool Dialog::Unload() {
  if (App.ShuttingDown) return false;
  Form_Unload();
  unloaded_ = true;
  closing_ = true;
  done(0);
  hide();
  closing_ = false;
  return true;
}

void Dialog::Form_Unload() {
  // Each step runs even when the one before it failed.
  try {
    // The words the box took go back to the end-of-round window it covered,
    // or to the table; a box that took none leaves them as they are.
    if (std::exchange(wordsKept_, false)) {
      if (App.ButtonWordsSaved) {
        Audio.RoundWordsActive = true;
        Audio.DialogSpeechWords = App.SavedButtonWords;
        Audio.ButtonWordsActive = true;
      } else {
        Audio.RoundWordsActive = false;
        Audio.ButtonWordsActive = false;
      }
      App.ButtonWordsSaved = false;
      // The next utterance is heard with the words given back.
      ListenAfresh();
    }
  } catch (...) {
  }
  try {
    ShutSpeechUp();
  } catch (...) {
  }
  Online.EventCatcherOn = false;
}

void Dialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) {
    activatedSinceShow_ = true;
    Form_Activate();
  }
  if (event->type() == QEvent::WindowStateChange && !unloaded_) KeepWithMainWindow();
}

void Dialog::KeepWithMainWindow() {
  TrapVoid(Loc("Dialog:KeepWithMainWindow"), [this] {
    MainForm* main = TheMainForm();
    // Before the game's window is first shown, a box of the start-up stands alone.
    if (!main || !App.StartupComplete) return;
    // The desktop lets the player minimise a box: the game goes with it (to
    // the taskbar or the tray, as the player chose for the game), and a box
    // brought back on its own brings the game back.
    // Where neither a taskbar nor a tray would show the way back, the box
    // and the game stay on the screen (the window manager may have taken the
    // game along already).
    if (isMinimized() && EffectiveMinState() < 0) {
      QTimer::singleShot(0, this, [this] {
        MainForm* main = TheMainForm();
        if (unloaded_ || !main) return;
        if (main->isMinimized()) main->showNormal();
        if (isMinimized()) showNormal();
        raise();
        activateWindow();
      });
      return;
    }
    const bool mainAway = main->isMinimized() || main->isHidden();
    if (isMinimized() && !mainAway) {
      main->showMinimized();
    } else if (!isMinimized() && mainAway) {
      RestoreFromTray();
    }
  });
}

void BringBoxBack() {
  TrapVoid(Loc("Dialog:BringBoxBack"), [] {
    Dialog* box = CurrentDialog();
    if (!box || box->Unloaded() || !box->isVisible()) return;
    if (box->isMinimized()) box->showNormal();
    box->raise();
    box->activateWindow();
  });
}

void Dialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  activatedSinceShow_ = false;
  // Where the desktop does not activate a new window (headless runs), the
  // box still does what it does when it becomes active.
  QTimer::singleShot(0, this, [this] {
    if (!activatedSinceShow_ && isVisible()) {
      activatedSinceShow_ = true;
      Form_Activate();
    }
  });
}

bool Dialog::Shows(int button) const {
  return button >= 1 && button <= 4 && !Command1[button - 1]->isHidden() && !App.MessageCaptions[button - 1].isEmpty();
}

void Dialog::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  event->ignore();
  // The desktop's close (the title bar's button, Alt+F4) is a way out on
  // every desktop: it answers as Escape does, the box's way out, or its
  // default where it has none; never the default's action where the box
  // offers a way out.
  TrapVoid(Loc("Dialog:Form_QueryUnload"), [this] { reject(); });
}

// Escape presses the box's way out (EscapeButtonOf), as a click on it would.
// A box without one is answered only by its buttons or by the program, and
// while the program shuts down no box closes.
void Dialog::reject() {
  if (App.ShuttingDown || !Shows(EscapeButton) || !Command1[EscapeButton - 1]->isEnabled()) return;
  Command1[EscapeButton - 1]->click();
}

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i < 4; ++i)
      if (watched == Command1[i]) Command1_MouseDown(i, static_cast<QMouseEvent*>(event)->modifiers());
  }
  return QDialog::eventFilter(watched, event);
}
