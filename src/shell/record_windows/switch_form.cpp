/*
 * Runs a single window that serves as player chooser, skill chooser or rename box.
 * Scoring.AutoPlayLoop and then Records.SwitchFormMode decide which, and they are read again at
 * each step, so both must be set before the window is made and left alone while it is open. The
 * constructor makes the controls, Prepare lays them out for the offer, and Activate sets the
 * selection when the window is shown and after message boxes. A clicked option writes its choice
 * to the shared state at once; the buttons then close the window or manage names through the frame
 * laid over the list.
 */
#include "shell/record_windows/switch_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/app/app_state.h"
#include "foundation/app/ending.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/preferences_io.h"
#include "foundation/settings/safe_mode.h"
#include "platform/desktop/activation_on_show.h"
#include "platform/desktop/keyboard_use.h"
#include "platform/desktop/pointer_on_show.h"
#include "platform/desktop/window_title.h"
#include "records/player_list.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/round_end.h"
#include "rules/scoring/autoplay.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/dialog_form.h"
#include "shell/app/entry.h"
#include "shell/commands/about_box.h"
#include "shell/commands/commands_state.h"
#include "shell/record_windows/record_windows.h"
#include "shell/window/main_form.h"
#include "shell/window/pointer_moves.h"
#include "table/audio/audio_state.h"

namespace {

// Values of Records.SwitchFormMode. Prepare tests for 5, 99 and 1, and any other value gets the
// plain switch layout.
constexpr int kStartupChoice = 1;
constexpr int kSwitchOffer = 3;
constexpr int kSkillOffer = 5;
constexpr int kRenameOffer = 99;
const char* const kUnused = "(Unused)";
// The list frame's height as designed, in twips.
constexpr int kListFrameTwips = 3165;

// A static inside the function is made at its first use, so the setter may be called even during
// static initialisation. It starts empty, and ShowAutoPlayerSelector then shows the window.
AutoPlayerChooser& Chooser() {
  static AutoPlayerChooser chooser;
  return chooser;
}

}  // namespace

SwitchForm::SwitchForm(QWidget* parent) : QDialog(parent) {
  setObjectName("SwitchForm");
  setWindowTitle("Switch Form");
  // No close box: the window's own buttons are the only ways out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  QFont bold("DejaVu Sans", 8);
  bold.setBold(true);
  setFont(bold);
  QFont regular("DejaVu Sans", 8);
  regular.setBold(false);

  Frame1 = new QGroupBox("Select Skill Level", this);
  Frame1->setObjectName("Frame1");
  PlaceInTwips(Frame1, 180, 90, 3165, kListFrameTwips);
  group_ = new QButtonGroup(this);
  // The options do double duty as the six skills and as the list of players, in two columns of
  // six: option 8 stands at left 1800 and top 360 + 360 * 2 = 1080. The right column stays hidden
  // until GetPlayerNames fills it.
  for (int i = 0; i < 12; ++i) {
    auto* option = new QRadioButton(i < 6 ? SkillNames[i] : "Master", Frame1);
    option->setObjectName(QString("Option1_%1").arg(i));
    option->setFont(regular);
    const int left = i < 6 ? 450 : 1800;
    const int top = 360 + 360 * (i % 6);
    PlaceInTwips(option, left, top, 1290, 285);
    option->setVisible(i < 6);
    // The id is the slot's index, so the group's checked id can be used directly on Option1.
    group_->addButton(option, i);
    Option1[i] = option;
    // clicked is not raised by setChecked, so code that selects an option has to call
    // Option1_Click itself, as SetOptionName and Prepare do.
    connect(option, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  }
  auto button = [&](QWidget* in, const char* name, const QString& caption, int left, int top) {
    auto* b = new QPushButton(caption, in);
    b->setObjectName(name);
    b->setFont(regular);
    PlaceInTwips(b, left, top, 825, 375);
    return b;
  };
  cmdOK = button(Frame1, "cmdOK", "OK", 180, 2610);
  cmdOK->hide();
  cmdOK->setEnabled(false);
  cmdRemove = button(Frame1, "cmdRemove", "Remove", 1170, 2610);
  cmdRemove->hide();
  cmdCancel = button(Frame1, "cmdCancel", "Cancel", 2160, 2610);
  cmdCancel->hide();
  cmdAdd = button(this, "cmdAdd", "Add", 1350, 3420);
  cmdAdd->hide();
  chkFastAutoDisplay = new QCheckBox("Quickly", this);
  chkFastAutoDisplay->setObjectName("chkFastAutoDisplay");
  chkFastAutoDisplay->setFont(regular);
  PlaceInTwips(chkFastAutoDisplay, 270, 3330, 1000, 285);
  chkQuietAutoDisplay = new QCheckBox("Quietly", this);
  chkQuietAutoDisplay->setObjectName("chkQuietAutoDisplay");
  chkQuietAutoDisplay->setFont(regular);
  PlaceInTwips(chkQuietAutoDisplay, 1440, 3330, 1000, 285);

  Frame2 = new QGroupBox("Add New Player Name", this);
  Frame2->setObjectName("Frame2");
  PlaceInTwips(Frame2, 180, 2610, 3165, 1755);
  // The name frame lies over the lower part of the list while it is open.
  Frame2->setAutoFillBackground(true);
  Frame2->raise();
  Frame2->hide();
  Text1 = new QLineEdit(Frame2);
  Text1->setObjectName("Text1");
  Text1->setFont(regular);
  PlaceInTwips(Text1, 630, 450, 1905, 285);
  cmdAddOK = button(Frame2, "cmdAddOK", "OK", 600, 900);
  cmdAddOK->setEnabled(false);
  cmdAddCancel = button(Frame2, "cmdAddCancel", "Cancel", 1710, 900);
  Check1 = new QCheckBox(Frame2);
  Check1->setObjectName("Check1");
  Check1->setFont(regular);
  PlaceInTwips(Check1, 120, 1380, 3000, 285);

  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
  connect(cmdAddOK, &QPushButton::clicked, this, [this] { cmdAddOK_Click(); });
  connect(cmdAddCancel, &QPushButton::clicked, this, [this] { cmdAddCancel_Click(); });
  connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
  connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
  setFixedSize(width_ / 15, 4560 / 15);
  platform::KeepTitleWhole(this);

  // Form_Load: the rename layout; the spoken prompt.
  TrapVoid(Loc("Switch:Form_Load"), [&] {
    if (Renaming()) {
      Frame1->hide();
      Frame2->move(Frame2->x(), Frame1->y());
      SetHeight(2100);
    }
    helpTopic_ = Scoring.AutoPlayActive ? 1006 : Records.SwitchFormMode == kSkillOffer ? 2100 : 1012;
    QString prompt = "Select next player.";
    if (Scoring.AutoPlayLoop)
      prompt = "Select auto player skill.";
    else if (Records.SwitchFormMode == kSkillOffer)
      prompt = "Select opponent skill.";
    else if (Renaming())
      prompt = "Select your new name.";
    SpeakOut(0, prompt);
    NoteResultsWindowOpen(true);
  });
}

// AutoPlayLoop outranks the mode, so at most one of these three tests is true; when none is, the
// window is the plain switch offer.
bool SwitchForm::SkillOffer() const { return Scoring.AutoPlayLoop || Records.SwitchFormMode == kSkillOffer; }
bool SwitchForm::Renaming() const { return !Scoring.AutoPlayLoop && Records.SwitchFormMode == kRenameOffer; }
bool SwitchForm::StartupChoice() const { return !Scoring.AutoPlayLoop && Records.SwitchFormMode == kStartupChoice; }

void SwitchForm::SetHeight(int twips) { setFixedSize(width_ / 15, twips / 15); }

void SwitchForm::ClearOptions() {
  // An exclusive group does not let its checked button be unchecked, so the rule is lifted for the
  // loop.
  group_->setExclusive(false);
  for (QRadioButton* o : Option1) o->setChecked(false);
  group_->setExclusive(true);
}

// Gives -1 when no option is checked, which callers must test before indexing.
int SwitchForm::SelectedSlot() const { return group_->checkedId(); }

void SwitchForm::GetPlayerNames() {
  TrapVoid(Loc("Scoring:GetPlayerNames"), [&] {
    DeleteLeftoverWorkCopies();
    const QStringList files = ScoreboardFileNames();
    // May exceed the slots, since the loop below stops at kMaxPlayers; loops that use it have to
    // keep that second bound.
    listedFiles_ = static_cast<int>(files.size());
    int slot = 0;
    for (const QString& file : files) {
      if (slot == kMaxPlayers) break;
      Option1[slot]->setText(DisplayNameOf(file));
      Option1[slot]->setEnabled(true);
      Option1[slot]->setVisible(true);
      ++slot;
    }
    // The remaining slots are reset as well, so a name that a removal has shifted or dropped does
    // not linger.
    for (; slot < kMaxPlayers; ++slot) {
      Option1[slot]->setText(kUnused);
      Option1[slot]->setEnabled(false);
      Option1[slot]->setVisible(true);
    }
    CheckCommandButtons();
  });
}

void SwitchForm::CheckCommandButtons() {
  TrapVoid(Loc("Scoring:CheckCommandButtons"), [&] {
    cmdAdd->setEnabled(true);
    cmdRemove->setEnabled(true);
    // With fewer than two players nobody may be removed, so at least one is left. Otherwise Remove
    // goes off just while the current player is the checked one.
    if (listedFiles_ < 2) {
      cmdRemove->setEnabled(false);
    } else {
      for (int i = 0; i < listedFiles_ && i < kMaxPlayers; ++i)
        if (Option1[i]->text() == Records.PlayerName && Option1[i]->isChecked()) cmdRemove->setEnabled(false);
    }
    if (StartupChoice()) cmdCancel->setVisible(true);
  });
}

// Case is ignored, and the first match wins. A match has the full effect of a click, buttons and
// shared state included; with no match the selection stays as it was.
bool SwitchForm::SetOptionName(const QString& name) {
  return Trap<bool>(Loc("Switch:SetOptionName", name), false, [&] {
    for (int i = 0; i < kMaxPlayers; ++i) {
      if (Option1[i]->text().compare(name, Qt::CaseInsensitive) != 0) continue;
      Option1[i]->setChecked(true);
      Option1_Click(i);
      return true;
    }
    return false;
  });
}

// Must run before the window is shown, since showEvent relies on offerDefault_ and on the layout
// made here. The auto-player branch is tested first because its flag outranks the mode.
void SwitchForm::Prepare() {
  TrapVoid(Loc("Scoring:PrepareSwitchForm"), [&] {
    ClearOptions();
    if (SkillOffer()) {
      width_ = 2670;
      Frame1->resize(2175 / 15, Frame1->height());
      for (int i = 0; i < 6; ++i) Option1[i]->move(630 / 15, Option1[i]->y());
      cmdOK->show();
    }
    if (Scoring.AutoPlayLoop) {
      setWindowTitle("AutoPlayer");
      // The height as designed counts the caption bar, which the desktop
      // draws outside the window: inside, the window ends below its boxes.
      SetHeight(4120 - kCaptionAllowance * 15);
      cmdCancel->move(cmdRemove->x(), cmdCancel->y());
      cmdCancel->show();
      chkFastAutoDisplay->show();
      chkQuietAutoDisplay->show();
      chkQuietAutoDisplay->setEnabled(true);
      OfferDefault(cmdCancel);
    } else if (Records.SwitchFormMode == kSkillOffer) {
      setWindowTitle("Opponent Skill Level");
      chkFastAutoDisplay->hide();
      chkQuietAutoDisplay->hide();
      const int skill = Options.OpponentSkill;
      // A stored skill outside 0 to 5 leaves no option checked and OK disabled until the player
      // picks one.
      if (skill >= 0 && skill <= 5) {
        Option1[skill]->setChecked(true);
        Option1_Click(skill);
      }
      SetHeight(3795);
      cmdCancel->hide();
      cmdOK->move(675 / 15, cmdOK->y());
      OfferDefault(cmdOK);
    } else if (Renaming()) {
      Frame1->setTitle("Existing Names");
      setWindowTitle(QString(kAppName) + " - Change Player Name");
      GetPlayerNames();
      for (QRadioButton* o : Option1) o->setEnabled(false);
      cmdCancel->show();
      OfferDefault(cmdCancel);
      cmdRemove->hide();
      cmdAdd->setText("Rename");
      cmdAdd->show();
      chkFastAutoDisplay->hide();
      chkQuietAutoDisplay->hide();
      SetHeight(2100);
    } else {
      Frame1->setTitle("Select Player Name");
      GetPlayerNames();
      cmdOK->setText("Switch");
      cmdOK->show();
      if (StartupChoice()) {
        SetHeight(3800);
        setWindowTitle("Select Player");
        cmdCancel->hide();
        cmdRemove->hide();
        // cmdOK is placed inside Frame1 and cmdAdd in the window, so the frame's corner is added
        // to get the same spot. This has to come before the next line moves cmdOK away.
        cmdAdd->move(cmdOK->x() + Frame1->x(), cmdOK->y() + Frame1->y());
        cmdOK->move(cmdRemove->x(), cmdOK->y());
        cmdOK->setText("Select");
        // Add holds Return until a name is selected; Option1_Click then passes it to cmdOK.
        OfferDefault(cmdAdd);
      } else {
        SetHeight(4365);
        setWindowTitle("Switch Players");
        cmdCancel->show();
        cmdRemove->show();
        OfferDefault(cmdCancel);
      }
      cmdAdd->show();
      cmdRemove->setEnabled(false);
      chkFastAutoDisplay->hide();
      chkQuietAutoDisplay->hide();
    }
  });
}

void SwitchForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Activate();
  // The keyboard starts on the offer's choice, or in the rename's name box.
  platform::FocusFirstAsDrawn(this);
  // The start's choice comes up over the splash, which may still hold the
  // activation (or take it back), and takes the keyboard from another
  // program the player clicked in while the game loaded: Return must answer
  // the choice at once.
  if (StartupChoice()) platform::ActivateOnceFramed(this, offerDefault_, IntroWindow());
}

// Runs at each showing and is called again by hand after message boxes. Outside the skill offers
// it puts the selection back on the current player, and it resets Cancel's caption, so callers
// that want another state set it afterwards.
void SwitchForm::Activate() {
  TrapVoid(Loc("Switch:Form_Activate"), [&] {
    if (closing_) return;
    // The rename's pointer goes to its name frame, with the frame.
    if (Scoring.AutoPlayLoop || StartupChoice() || (!SkillOffer() && !Renaming()))
      PointerTo(cmdCancel);
    else if (SkillOffer())
      PointerTo(cmdOK);
    if (!SkillOffer()) {
      SetOptionName(Records.PlayerName);
      // Option1_Click enables Remove in the start-up choice, even for the current player, so it is
      // turned off again here.
      cmdRemove->setEnabled(false);
    }
    // The window is the player's even while the computer plays his side.
    App.ForcePointer = true;
    SetMousePointer(kPointerNormal);
    cmdCancel->setText("Cancel");
    if (Renaming()) {
      cmdAdd_Click();
    } else if (StartupChoice()) {
      cmdCancel->setText("Quit");
      cmdCancel->show();
      cmdOK->setEnabled(true);
    }
  });
}

void SwitchForm::PointerTo(QAbstractButton* button) {
  if (!Options.AutoDialog) return;
  // Once the window stands where the desktop framed it: a button's place on
  // the screen is known only then.
  platform::PointAtOnceShown(this, button);
}

void SwitchForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelp(helpTopic_);
    return;
  }
  QDialog::keyPressEvent(event);
}

bool SwitchForm::focusNextPrevChild(bool next) { return platform::FocusNextAsDrawn(this, next); }

void SwitchForm::Option1_Click(int index) {
  TrapVoid(Loc("Switch:Option1_Click", index), [&] {
    const bool current = Option1[index]->text().compare(Records.PlayerName, Qt::CaseInsensitive) == 0;
    // Switching to the player already in use is refused, so OK and Remove go off for him. The
    // skill offers are exempt, or a player named Champion would block the skill of that name.
    const bool allowed = StartupChoice() || SkillOffer() || !current;
    cmdOK->setEnabled(allowed);
    cmdRemove->setEnabled(allowed);
    if (StartupChoice()) OfferDefault(cmdOK);
    // The choice is stored at the click, not at OK. Cancelling resets the auto-player's skill to
    // -1, while a clicked opponent skill stays.
    if (Scoring.AutoPlayLoop)
      ChooseAutoPlayerSkill(index);
    else if (Records.SwitchFormMode == kSkillOffer)
      Options.OpponentSkill = static_cast<std::int16_t>(index);
    else
      Records.SelectedPlayerIndex = index;
  });
}

void SwitchForm::Close() {
  // Set before done, so that a later reject or Activate does not act a second time. The result is
  // Accepted even after Cancel: what tells the two apart is Records.SwitchCancelled.
  closing_ = true;
  NoteResultsWindowOpen(false);
  done(QDialog::Accepted);
}

void SwitchForm::cmdOK_Click() {
  TrapVoid(Loc("Switch:cmdOK_Click"), [&] {
    // A player offer takes only a slot that is chosen: never the slot
    // remembered from an earlier click.
    if (!SkillOffer() && SelectedSlot() < 0) {
      SoundBell();
      return;
    }
    // Hidden boxes count as unchecked, so offers that do not show them pass false for both.
    ChooseAutoPlayPace(chkFastAutoDisplay->isVisible() && chkFastAutoDisplay->isChecked(),
                       chkQuietAutoDisplay->isVisible() && chkQuietAutoDisplay->isChecked());
    CheckMousePosition();
    Close();
  });
}

// The order of the tests matters: an open name frame is closed before the start-up choice is
// looked at, so Escape works there even though that choice itself cannot be escaped.
void SwitchForm::reject() {
  // Escape or the driver's close: as Cancel where there is one, else as OK.
  if (closing_) {
    QDialog::reject();
    return;
  }
  if (Records.SwitchFormMode == kSkillOffer && !Scoring.AutoPlayLoop) {
    Close();
    return;
  }
  // With the name frame open, Escape is the frame's Cancel: the window's own
  // buttons are held while the frame is up.
  if (Frame2->isVisible()) {
    cmdAddCancel_Click();
    return;
  }
  if (StartupChoice()) return;  // only Select or Quit leave the start-up choice
  cmdCancel_Click();
}

void SwitchForm::cmdCancel_Click() {
  TrapVoid(Loc("Switch:cmdCancel_Click"), [&] {
    if (StartupChoice()) {
      Options.ExitMode = 0;
      NoteOrderlyEnd(true);
      EndProgram();
      if (App.ShutdownComplete) {
        Close();
        return;
      }
    }
    Records.SwitchCancelled = true;
    ChooseAutoPlayerSkill(-1);
    CheckMousePosition();
    Close();
  });
}

void SwitchForm::cmdAdd_Click() {
  TrapVoid(Loc("Switch:cmdAdd_Click"), [&] {
    if (!Renaming() && listedFiles_ >= kMaxPlayers) {
      SoundBell();
      ShowMessage("Remove a player before adding another.", 1, "OK", "", "", "", 1, "Player List Full");
      // The box's closing activates the window again.
      Activate();
      return;
    }
    Frame2->show();
    // The list's frame ends above the name frame, so that its bottom line
    // is not lost under it.
    if (!Renaming()) Frame1->resize(Frame1->width(), Frame2->y() - Frame1->y() - 2);
    if (Renaming()) Frame2->setTitle("Enter new name for \"" + Records.PlayerName + "\"");
    Text1->clear();
    if (!Renaming()) SetHeight(4695);
    // clear raises textChanged only when there was text, so the button is disabled here in any
    // case.
    cmdAddOK->setEnabled(false);
    cmdOK->setEnabled(false);
    // The buttons behind the frame are held until cmdAddOK_Click or cmdAddCancel_Click releases
    // them, and Return passes to the frame's OK.
    cmdAdd->setEnabled(false);
    cmdAddOK->setDefault(true);
    cmdRemove->setEnabled(false);
    cmdCancel->setEnabled(false);
    // Kept for cmdAddOK_Click, which writes it under the new player's name if the box is checked.
    // "@" is the fallback when no last player is stored.
    inheritSource_ = IniReadString(kAppName, "LastPlayer", "@");
    Check1->setText("Use " + inheritSource_.trimmed() + "'s preferences");
    Text1->setFocus();
    PointerTo(cmdAddCancel);
  });
}

void SwitchForm::Text1_Change() {
  cmdAddOK->setEnabled(!Text1->text().isEmpty());
  // Typing may have hidden the pointer: its shape is put up again.
  App.ForcePointer = true;
  SetMousePointer(App.CurrentPointerCode);
}

void SwitchForm::RefuseName(const QString& text, const QString& title) {
  SoundBell();
  ShowMessage(text, 3, "OK", "", "", "", 1, title);
  // Clearing the box also disables the frame's OK through Text1_Change. The frame stays open for
  // another try.
  Text1->clear();
  // The box's closing activates the window again.
  Activate();
}

void SwitchForm::cmdAddOK_Click() {
  TrapVoid(Loc("Switch:cmdAddOK_Click"), [&] {
    QString name;
    switch (CheckNewPlayerName(Text1->text(), &name)) {
      case NameCheck::TooLong:
        RefuseName("Too many characters, name ignored", kAppName);
        return;
      case NameCheck::Empty:
        RefuseName("No name specified", kAppName);
        return;
      case NameCheck::HasSpace:
        RefuseName("Please use letters and numbers only (no spaces)", "Invalid Player Name");
        return;
      case NameCheck::Invalid:
        RefuseName("Invalid characters", "");
        return;
      case NameCheck::InUse:
        RefuseName("Name already in use", kAppName);
        return;
      case NameCheck::Ok:
        break;
    }
    if (Renaming()) {
      // Nothing changes unless the scoreboard moved: a rename that fails
      // leaves the player as he was, with all his files.
      if (!MovePlayerFiles(Records.PlayerName, name)) {
        RefuseName("The player's files could not be renamed.", "Invalid Player Name");
        return;
      }
      // Must come before the assignment, while PlayerName still holds the old name; the save that
      // follows then runs under the new one.
      IniDelete(Records.PlayerName);
      Records.PlayerName = name;
      SaveOptions();
      IniWriteString(kAppName, "LastPlayer", Records.PlayerName, "@");
      Close();
      return;
    }
    if (!AddPlayerFile(name)) {
      RefuseName("Please use letters and numbers only (no spaces)", "Invalid Player Name");
      return;
    }
    if (Check1->isChecked()) IniWriteString(name, "InheritPending", inheritSource_, "");
    // Listing again can move names to other slots, so the new player is looked up by name and not
    // by position. ClearOptions drops the old check first, in case the name is not found.
    GetPlayerNames();
    CloseNameFrame();
    cmdOK->setEnabled(true);
    ClearOptions();
    const bool found = SetOptionName(name);
    CheckCommandButtons();
    if (found) cmdOK->setEnabled(true);
    cmdCancel->setEnabled(true);
    // The new player's file exists by now and cmdCancel_Click does not take it back, so the
    // caption no longer promises a cancel.
    cmdCancel->setText("Done");
    // The keyboard goes to the player just added.
    platform::FocusFirstAsDrawn(this);
  });
}

void SwitchForm::cmdAddCancel_Click() {
  TrapVoid(Loc("Switch:cmdAddCancel_Click"), [&] {
    if (Renaming()) {
      Records.SwitchCancelled = true;
      Close();
      return;
    }
    CloseNameFrame();
    cmdOK->setEnabled(true);
    // Outside the start-up choice nothing is left checked. cmdOK is enabled all the same, and
    // pressing it then rings the bell, because cmdOK_Click tests the slot.
    if (!StartupChoice()) ClearOptions();
    CheckCommandButtons();
    cmdCancel->setEnabled(true);
    cmdAdd->setEnabled(true);
    // The keyboard goes back to Add, which opened the frame.
    cmdAdd->setFocus(Qt::OtherFocusReason);
  });
}

void SwitchForm::OfferDefault(QPushButton* button) {
  // Remembered because the name frame borrows the default button; CloseNameFrame gives it back.
  offerDefault_ = button;
  button->setDefault(true);
}

void SwitchForm::CloseNameFrame() {
  Frame2->hide();
  Frame1->resize(Frame1->width(), kListFrameTwips / 15);
  // The same heights as in Prepare: 3800 / 15 = 253 pixels for the start-up choice, 4365 / 15 =
  // 291 otherwise. A rename does not come here, since it closes the window instead.
  SetHeight(StartupChoice() ? 3800 : 4365);
  if (offerDefault_) offerDefault_->setDefault(true);
}

void SwitchForm::cmdRemove_Click() {
  TrapVoid(Loc("Switch:cmdRemove_Click"), [&] {
    const int slot = SelectedSlot();
    if (slot < 0) return;
    // Copied now, since GetPlayerNames rewrites the slot's text.
    const QString name = Option1[slot]->text();
    if (ShowMessage("Are you sure that you want to remove " + name + "?", 2, "Yes", "No", "", "", 1,
                    "Delete Scoreboard") == 1) {
      RemovePlayerFiles(name);
      if (name != "Player") IniDelete(name);
      GetPlayerNames();
    }
    Activate();
    ClearOptions();
    SetOptionName(Records.PlayerName);
    cmdRemove->setEnabled(false);
    // Set after Activate, which writes "Cancel" there.
    cmdCancel->setText("Done");
    CheckCommandButtons();
  });
}

void ShowSwitchForm() {
  TrapVoid(Loc("Scoring:ShowSwitchForm"), [] {
    SwitchForm form(TheMainForm());
    form.Prepare();
    // The window moves the pointer itself, at each activation.
    RunRecordWindow(form, nullptr, RecordWindowPlace::OnScreen);
    NoteResultsWindowOpen(false);
  });
}

void ShowSkillWindow() {
  TrapVoid(Loc("Menus:ShowSkillWindow"), [] {
    Records.SwitchFormMode = kSkillOffer;
    ShowSwitchForm();
    SetMousePointer(kPointerNormal);
  });
}

void SetAutoPlayerChooser(AutoPlayerChooser chooser) { Chooser() = std::move(chooser); }

void ShowAutoPlayerSelector() {
  TrapVoid(Loc("Scoring:ShowAutoPlayerSelector"), [] {
    // A chooser that is set answers in place of the window. A skill outside 0 to 5 counts as no
    // choice: it is stored as -1 and the pace is left alone.
    if (Chooser()) {
      const AutoPlayerChoice choice = Chooser()();
      if (choice.skill < 0 || choice.skill > 5) {
        ChooseAutoPlayerSkill(-1);
        return;
      }
      ChooseAutoPlayerSkill(choice.skill);
      ChooseAutoPlayPace(choice.quickly, choice.quietly);
      return;
    }
    // The window offers the auto-player's skill while the loop flag is up.
    const bool loop = Scoring.AutoPlayLoop;
    // Mode and loop flag are both saved, since the window is steered by them, and put back before
    // the result is looked at.
    const int mode = Records.SwitchFormMode;
    NoteAutoPlayLoop(true);
    Records.SwitchFormMode = 0;
    // Cleared so that a cancel left from an earlier window is not taken for this one's.
    Records.SwitchCancelled = false;
    ShowSwitchForm();
    NoteAutoPlayLoop(loop);
    Records.SwitchFormMode = mode;
    if (Records.SwitchCancelled) ChooseAutoPlayerSkill(-1);
  });
}
