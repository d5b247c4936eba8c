// The preferences window's pages with controls of their own: built once per
// window, filled from Config at every SyncControls, and each control handing
// the player's change to its handler.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/settings/option_set.h"
#include "platform/desktop/palette16.h"
#include "platform/desktop/taskbar.h"
#include "shell/app/colours.h"
#include "shell/preferences/audio_pages.h"
#include "shell/preferences/card_pages.h"
#include "shell/preferences/colors_page.h"
#include "shell/preferences/config_form.h"
#include "shell/preferences/config_page_widgets.h"
#include "shell/preferences/config_pages.h"
#include "shell/preferences/config_state.h"
#include "shell/preferences/player_pages.h"
#include "shell/preferences/screen_page.h"

namespace {

// The parent owns the button and deletes it along with itself. The object name, not the caption,
// is the stable handle for findChild, since captions repeat ("Browse..." appears on several pages)
// and some are changed later.
QPushButton* MakeButton(const QString& caption, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

// The list starts empty. Its items and selection come from Config through Fill at the next sync,
// so nothing should be added to it while the pages are built.
QComboBox* MakeList(const QString& name, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  return list;
}

// A list under its label.
QComboBox* LabelledList(QVBoxLayout* into, const QString& label, const QString& name, QWidget* parent) {
  // Label and list get their parent explicitly because the layout may not belong to a widget yet:
  // the Card Back page fills a loose column here and places it in its grid afterwards.
  into->addWidget(new QLabel(label, parent));
  QComboBox* list = MakeList(name, parent);
  into->addWidget(list);
  return list;
}

// A list shows Config's items and selection.
void Fill(QComboBox* combo, const ListControl& list) {
  // The items on show are read back and compared first. A sync follows nearly every change by the
  // player, and without the comparison each one would empty and refill lists whose items are the
  // same.
  QStringList shown;
  for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
  if (shown != list.Items) {
    combo->clear();
    combo->addItems(list.Items);
  }
  // The selection is set even when the items were left alone, because a handler may have changed
  // just the index. It must also come after the refill, since clear() drops the selection. An
  // index of -1 shows no selection.
  combo->setCurrentIndex(list.ListIndex);
}

// Text that is already right is left alone, because setText moves the cursor to the end. A player
// typing a digit into the middle of the port number would otherwise lose the place at the sync
// that follows the keystroke.
void SetText(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);
}

// The new row belongs to the column it is added to, so the caller just fills it and has nothing to
// delete.
QHBoxLayout* Row(QVBoxLayout* into) {
  auto* row = new QHBoxLayout;
  into->addLayout(row);
  return row;
}

// A read-only box for a file's path and a row of three buttons under it.
QLineEdit* FileBox(QGroupBox* frame, const QString& name, std::array<QPushButton*, 3>& buttons,
                   const std::array<std::pair<const char*, const char*>, 3>& captions) {
  // The frame must already carry a QVBoxLayout. With another kind of layout, or none, the cast
  // gives null and the calls below have nothing to work on.
  QVBoxLayout* layout = qobject_cast<QVBoxLayout*>(frame->layout());
  auto* box = new QLineEdit(frame);
  box->setObjectName(name);
  box->setReadOnly(true);
  layout->addWidget(box);
  QHBoxLayout* row = Row(layout);
  // In each pair the first string is the caption and the second the object name. Buttons are
  // handed back by position, so the caller must unpack them in the order in which it listed the
  // captions.
  for (int i = 0; i < 3; ++i) {
    buttons[i] = MakeButton(captions[i].first, captions[i].second, frame);
    row->addWidget(buttons[i]);
  }
  return box;
}

// The label's own palette is copied and one role changed, so its other colours stay as they were.
void DarkRed(QLabel* label) {
  QPalette dark = label->palette();
  dark.setColor(QPalette::WindowText, platform::Colour(platform::Colour16::DarkRed));
  label->setPalette(dark);
}

// Draws the colour sample as a picture of fixed size, 120 by 36 pixels, with the caption centred
// in the text colour. With an empty caption the result is the plain back colour and no painter is
// opened.
QPixmap Swatch(std::int32_t back, std::int32_t text, const QString& caption) {
  QPixmap swatch(120, 36);
  swatch.fill(ToQColor(back));
  if (!caption.isEmpty()) {
    // The painter lives inside this block, so it has finished with the pixmap before the pixmap is
    // returned.
    QPainter p(&swatch);
    p.setPen(ToQColor(text));
    p.drawText(swatch.rect(), Qt::AlignCenter, caption);
  }
  return swatch;
}

}  // namespace

// The member pointer says which of Config's lists belongs to the combo box. The handler takes no
// index, so the pick has to be in Config before it is called; the sync comes last, so that it
// shows whatever the handler changed, in other controls too.
void ConfigForm::OnPick(QComboBox* combo, ListControl ConfigState::*list, void (*click)()) {
  connect(combo, &QComboBox::activated, this, [this, list, click](int index) {
    (Config.*list).ListIndex = index;
    click();
    SyncControls();
  });
}

// For buttons, radio buttons and check boxes alike. The signal is clicked, not toggled: setChecked
// during a sync does not emit clicked, so showing Config cannot start the handler again.
void ConfigForm::OnClick(QAbstractButton* button, std::function<void()> click) {
  connect(button, &QAbstractButton::clicked, this, [this, click] {
    click();
    SyncControls();
  });
}

// The option boxes must exist before this runs, because several pages look them up with Box() and
// move them into new rows. It must also be finished before the first SyncOwnPages, which uses the
// controls without testing for null.
void ConfigForm::BuildOwnPages() {
  BuildScreenPage();
  BuildColorsPage();
  BuildCardPages();
  BuildAudioPages();
  BuildPlayerPages();
}

void ConfigForm::BuildScreenPage() {
  PageWidgets& w = *widgets_;
  QGroupBox* window = Frame(kPageScreen, "Main Window", 1);
  auto* row = new QHBoxLayout;
  w.Label15 = new QLabel("Font:", window);
  w.Label15->setObjectName("Label15");
  w.cboFont = MakeList("cboFont", window);
  // The cap keeps a long font name from widening the whole column.
  w.cboFont->setMaximumWidth(170);
  row->addWidget(w.Label15);
  row->addWidget(w.cboFont, 1);
  // Index 1 puts the font row directly below the first item of the frame, ahead of the rest.
  FrameLayout(window)->insertLayout(1, row);
  OnPick(w.cboFont, &ConfigState::cboFont, cboFont_Click);

  // "Browse..." beside each picture effect's box.
  QGroupBox* appearance = Frame(kPageScreen, "Appearance");
  QVBoxLayout* layout = FrameLayout(appearance);
  // One entry ties an option box to its button: the button's object name, the PageWidgets member
  // that keeps the pointer, and the handler for a click.
  struct Browse {
    int box;
    const char* name;
    QPushButton* PageWidgets::*button;
    void (*define)();
  };
  const Browse browses[] = {{kBoxTableEffect, "Command6", &PageWidgets::Command6, MainEffectDefine},
                            {kBoxMatEffect, "Command7", &PageWidgets::Command7, TableEffectDefine},
                            {kBoxPegBoardEffect, "Command4", &PageWidgets::Command4, PegBoardEffectDefine}};
  for (const Browse& b : browses) {
    QCheckBox* box = Box(b.box);
    // The position must be read before the box is removed, since indexOf no longer finds it
    // afterwards. A box at position 2 comes out, and the row holding it and its button goes back
    // in at 2, so the frame keeps its order. Removing it from the layout does not delete the box.
    const int at = layout->indexOf(box);
    auto* line = new QHBoxLayout;
    layout->removeWidget(box);
    line->addWidget(box, 1);
    QPushButton* button = MakeButton("Browse...", b.name, appearance);
    line->addWidget(button);
    layout->insertLayout(at, line);
    w.*b.button = button;
    auto* define = b.define;
    OnClick(button, define);
  }
}

void ConfigForm::BuildColorsPage() {
  PageWidgets& w = *widgets_;
  const int page = kPageColors;
  QGroupBox* target = Frame(page, "Target");
  // The order is part of the meaning: the position is the number passed to optColor_Click and
  // compared with Config.ColorTarget. "Peg Board", for example, is target 6, counting from 0, so a
  // caption cannot be moved by itself.
  const char* captions[kColorTargets] = {"Table",           "Mat",
                                         "Error Messages",  "Scoresheet",
                                         "Scoreboard Wins", "Scoreboard Losses",
                                         "Peg Board",       "Dialog Background",
                                         "Card Highlight",  "Player Peg",
                                         "Opponent Peg"};
  for (int i = 0; i < kColorTargets; ++i) {
    auto* button = new QRadioButton(captions[i], target);
    button->setObjectName(QString("optColor(%1)").arg(i));
    FrameLayout(target)->addWidget(button);
    w.optColor[i] = button;
    OnClick(button, [i] { optColor_Click(i); });
  }
  QGroupBox* colour = Frame(page, "Color", 1);
  QVBoxLayout* c = FrameLayout(colour);
  // The label stays empty here; the sync gives it the swatch picture.
  w.Label3 = new QLabel(colour);
  w.Label3->setObjectName("Label3");
  w.Label3->setAlignment(Qt::AlignCenter);
  w.Label3->setFrameShape(QFrame::Box);
  c->addWidget(w.Label3, 0, Qt::AlignHCenter);
  QHBoxLayout* which = Row(c);
  // 0 is Back and 1 is Text. Radio buttons exclude one another among children of the same parent,
  // so this pair, with the "Color" frame as parent, does not disturb the choice in "Target".
  for (int i : {0, 1}) {
    auto* button = new QRadioButton(i == 0 ? "Back" : "Text", colour);
    button->setObjectName(QString("Option1(%1)").arg(i));
    w.Option1[i] = button;
    which->addWidget(button);
    OnClick(button, [i] { Option1_Click(i); });
  }
  w.Command2 = MakeButton("New Color", "Command2", colour);
  // "Black" is just the starting caption: each sync takes both the caption and the visibility of
  // this button from Config.
  w.Command1 = MakeButton("Black", "Command1", colour);
  w.Preview = MakeButton("Preview", "Preview", colour);
  QHBoxLayout* buttons = Row(c);
  buttons->addWidget(w.Command2);
  buttons->addWidget(w.Command1);
  c->addWidget(w.Preview);
  w.Label2 = new QLabel(colour);
  w.Label2->setObjectName("Label2");
  w.Label2->setWordWrap(true);
  // Height is reserved so that the frame does not shrink and shift its buttons when the note is
  // short or empty.
  w.Label2->setMinimumHeight(48);
  DarkRed(w.Label2);
  c->addWidget(w.Label2);
  QGroupBox* reset = Frame(page, "Reset", 1);
  w.Command8 = MakeButton("Start Over", "Command8", reset);
  w.Command10 = MakeButton("Defaults", "Command10", reset);
  QHBoxLayout* resets = Row(FrameLayout(reset));
  resets->addWidget(w.Command8);
  resets->addWidget(w.Command10);
  const std::pair<QPushButton*, void (*)()> clicks[] = {{w.Command2, Command2_Click},
                                                        {w.Command1, Command1_Click},
                                                        {w.Preview, Preview_Click},
                                                        {w.Command8, Command8_Click},
                                                        {w.Command10, Command10_Click}};
  for (auto [button, click] : clicks) {
    OnClick(button, click);
  }
}

void ConfigForm::BuildCardPages() {
  PageWidgets& w = *widgets_;
  QGroupBox* style = Frame(kPageCards, "Card Style", 1);
  QVBoxLayout* s = FrameLayout(style);
  w.cboCardDesign = LabelledList(s, "Deck Design: ", "cboCardDesign", style);
  w.cboCardLang = LabelledList(s, "Index Notation:", "cboCardLang", style);
  OnPick(w.cboCardDesign, &ConfigState::cboCardDesign, cboCardDesign_Click);
  OnPick(w.cboCardLang, &ConfigState::cboCardLang, cboCardLang_Click);

  QGroupBox* selection = Frame(kPageCardBacks, "Selection");
  QVBoxLayout* sel = FrameLayout(selection);
  // The grid has the predefined back in column 0, the two lists in column 1 and the custom back in
  // column 2, which is why the loop places its items at i * 2. Rows run from the choice through
  // the preview and "Browse..." to the frame option.
  auto* grid = new QGridLayout;
  for (int i : {0, 1}) {
    auto* button = new QRadioButton(i == 0 ? "Predefined" : "Custom", selection);
    button->setObjectName(QString("optCardBack(%1)").arg(i));
    w.optCardBack[i] = button;
    auto* preview = new QLabel(selection);
    preview->setObjectName(QString("CardBack(%1)").arg(i));
    // The fixed size keeps the space taken while there is no picture to show.
    preview->setFixedSize(71, 96);
    w.CardBack[i] = preview;
    grid->addWidget(button, 0, i * 2);
    grid->addWidget(preview, 1, i * 2);
    OnClick(button, [i] { optCardBack_Click(i); });
  }
  auto* lists = new QVBoxLayout;
  w.cboCardBack = LabelledList(lists, "Deck Design:", "cboCardBack", selection);
  w.Combo1 = LabelledList(lists, "Card Back:", "Combo1", selection);
  // The stretch takes up the spare height, so the lists stay together at the top of their cell.
  lists->addStretch(1);
  grid->addLayout(lists, 1, 1);
  w.Command13 = MakeButton("Browse...", "Command13", selection);
  grid->addWidget(w.Command13, 2, 2);
  // Position 0 puts the grid above the option boxes that the frame already holds.
  sel->insertLayout(0, grid);
  // "With frame" under the custom back, the link below everything.
  sel->removeWidget(Box(kBoxCardFrame));
  // The box was taken out of the column just before, because a widget can stand in one layout at a
  // time.
  grid->addWidget(Box(kBoxCardFrame), 3, 2);
  OnPick(w.cboCardBack, &ConfigState::cboCardBack, cboCardBack_Click);
  OnPick(w.Combo1, &ConfigState::Combo1, Combo1_Click);
  OnClick(w.Command13, Command13_Click);
}

void ConfigForm::BuildAudioPages() {
  PageWidgets& w = *widgets_;
  // Sound.
  QGroupBox* sound = Frame(kPageSound, "Sound File Selection");
  QVBoxLayout* sl = FrameLayout(sound);
  std::array<QPushButton*, 3> soundButtons{};
  w.txtSoundFileName = FileBox(sound, "txtSoundFileName", soundButtons,
                               {{{"Browse...", "Command14"}, {"Test", "Command15"}, {"Clear", "Command16"}}});
  w.Command14 = soundButtons[0];
  w.Command15 = soundButtons[1];
  w.Command16 = soundButtons[2];
  auto* events = new QGridLayout;
  // The position is the event number used by optSound_Click and Config.optSound, so the order must
  // match the sound event constants.
  const char* captions[kSoundEvents] = {"Start Up",  "Shuffle",  "Place Card", "Exit",    "Lose Round", "Win Round",
                                        "Lose Game", "Win Game", "Knock",      "Welcome", "Goodbye"};
  // Counts the buttons placed, not the events, so the hidden one leaves no gap. Columns hold five:
  // with shown at 7 the button goes to row 7 % 5 = 2 and column 7 / 5 = 1, counting from 0.
  int shown = 0;
  for (int i = 0; i < kSoundEvents; ++i) {
    auto* button = new QRadioButton(captions[i], sound);
    button->setObjectName(QString("optSound(%1)").arg(i));
    w.optSound[i] = button;
    // The knock button is made and stored although it is hidden, because the sync goes through the
    // whole array by event number and needs a button at each index.
    if (i == kSoundKnock) {
      button->hide();
    } else {
      events->addWidget(button, shown % 5, shown / 5);
      ++shown;
    }
    OnClick(button, [i] { optSound_Click(i); });
  }
  sl->addLayout(events);
  w.Label18 = new QLabel("(Welcome and Goodbye are ignored when Speech is enabled)", sound);
  DarkRed(w.Label18);
  sl->addWidget(w.Label18);
  const std::pair<QPushButton*, void (*)()> soundClicks[] = {
      {w.Command14, Command14_Click}, {w.Command15, Command15_Click}, {w.Command16, Command16_Click}};
  for (auto [button, click] : soundClicks) {
    OnClick(button, click);
  }

  // Music.
  QGroupBox* music = Frame(kPageMusic, "Current Music File Selection");
  std::array<QPushButton*, 3> musicButtons{};
  // The order differs from the Sound page: here it is Test, Clear, Browse, and the three
  // assignments below follow it.
  w.txtMusicFileName = FileBox(music, "txtMusicFileName", musicButtons,
                               {{{"Test", "Command19"}, {"Clear", "Command17"}, {"Browse...", "Command18"}}});
  w.Command19 = musicButtons[0];
  w.Command17 = musicButtons[1];
  w.Command18 = musicButtons[2];
  QGroupBox* method = Frame(kPageMusic, "Play Method");
  // The position is the play method's number, passed to optMusic_Click and compared with
  // Config.optMusic.
  const char* methods[4] = {"Single File Play", "Repeat File Play", "Cycle through directory",
                            "Random within directory"};
  for (int i = 0; i < 4; ++i) {
    auto* button = new QRadioButton(methods[i], method);
    button->setObjectName(QString("optMusic(%1)").arg(i));
    FrameLayout(method)->addWidget(button);
    w.optMusic[i] = button;
    OnClick(button, [i] { optMusic_Click(i); });
  }
  const std::pair<QPushButton*, void (*)()> musicClicks[] = {
      {w.Command19, Command19_Click}, {w.Command17, Command17_Click}, {w.Command18, Command18_Click}};
  for (auto [button, click] : musicClicks) {
    OnClick(button, click);
  }

  // Microphone: the personal files beside their boxes.
  QGroupBox* advanced = Frame(kPageMicrophone, "Advanced Options");
  QVBoxLayout* al = FrameLayout(advanced);
  // Like the picture effects on the Screen page, but with two buttons to a box: members, object
  // names and handlers for editing and for resetting the file.
  struct FileButtons {
    int box;
    QPushButton* PageWidgets::*edit;
    QPushButton* PageWidgets::*reset;
    const char* editName;
    const char* resetName;
    void (*onEdit)();
    void (*onReset)();
  };
  const FileButtons files[] = {{kBoxSRCustGram, &PageWidgets::optGramEdit, &PageWidgets::optGramReset, "optGramEdit",
                                "optGramReset", SpeechGramEdit, SpeechGramReset},
                               {kBoxSRCustTrain, &PageWidgets::optTrainEdit, &PageWidgets::optTrainReset,
                                "optTrainEdit", "optTrainReset", SpeechTrainEdit, SpeechTrainReset}};
  for (const FileButtons& f : files) {
    QCheckBox* box = Box(f.box);
    const int at = al->indexOf(box);
    al->removeWidget(box);
    auto* line = new QHBoxLayout;
    line->addWidget(box, 1);
    QPushButton* edit = MakeButton("Edit", f.editName, advanced);
    QPushButton* reset = MakeButton("Reset", f.resetName, advanced);
    line->addWidget(edit);
    line->addWidget(reset);
    al->insertLayout(at, line);
    w.*f.edit = edit;
    w.*f.reset = reset;
    // Connected directly and not through OnClick, so no sync follows these two buttons: a change
    // to Config made in their handlers would not show until the next one.
    connect(edit, &QPushButton::clicked, this, f.onEdit);
    connect(reset, &QPushButton::clicked, this, f.onReset);
  }
}

void ConfigForm::BuildPlayerPages() {
  PageWidgets& w = *widgets_;
  // Opponent: the skill list at the top of the page.
  QGroupBox* skill = new QGroupBox("Skill Level", Panel_[kPageOpponent]);
  auto* sk = new QVBoxLayout(skill);
  w.cboSkill = MakeList("cboSkill", skill);
  sk->addWidget(w.cboSkill);
  PageFrameColumn(Panel_[kPageOpponent], 0)->insertWidget(0, skill);
  // OnPick does not fit here because this handler takes the index itself. The window does not
  // write Config.cboSkill.ListIndex, so the sync shows whatever index Config holds once the
  // handler is done.
  connect(w.cboSkill, &QComboBox::activated, this, [this](int index) {
    cboSkill_Click(index);
    SyncControls();
  });

  // Animation: the speed list with its note above "Constant travel time".
  QGroupBox* speed = Frame(kPageAnimation, "Card && Peg Board Animation Speed", 1);
  w.cboAnimateSpeed = MakeList("cboAnimateSpeed", speed);
  auto* note = new QLabel("(Dealing operations are performed at 4x speed)", speed);
  note->setObjectName("Label4");
  DarkRed(note);
  // Inserted in this order, the list stands first and the note second, and what the frame already
  // held moves down below them.
  FrameLayout(speed)->insertWidget(0, w.cboAnimateSpeed);
  FrameLayout(speed)->insertWidget(1, note);
  connect(w.cboAnimateSpeed, &QComboBox::activated, this, [this](int index) {
    cboAnimateSpeed_Click(index);
    SyncControls();
  });

  // Game: the minimise and exit groups side by side at the foot.
  auto* groups = new QHBoxLayout;
  // A desktop without a task bar has nowhere to keep a minimised window's
  // button: the normal choice is named for what it does there.
  const char* minCaptions[3] = {platform::DesktopHasTaskbar() ? "To Taskbar (Normal)" : "Minimize (Normal)",
                                "As Tray Icon ", "To Background (Sleep)"};
  // As with the minimise captions, the position is the value kept in Config; 0 is the normal
  // choice.
  const char* exitCaptions[3] = {"Terminate (Normal)", "Sleep as Tray Icon", "Background Sleep"};
  auto* minFrame = new QGroupBox("Minimize Window...", Panel_[kPageGame]);
  auto* exitFrame = new QGroupBox("On Exit ...", Panel_[kPageGame]);
  auto* minLayout = new QVBoxLayout(minFrame);
  auto* exitLayout = new QVBoxLayout(exitFrame);
  for (int i = 0; i < 3; ++i) {
    // Each set of three has its own group box as parent, so a pick under "Minimize Window..."
    // leaves the pick under "On Exit ..." alone.
    w.optAdvMin[i] = new QRadioButton(minCaptions[i], minFrame);
    w.optAdvMin[i]->setObjectName(QString("optAdvMin(%1)").arg(i));
    minLayout->addWidget(w.optAdvMin[i]);
    w.optAdvExit[i] = new QRadioButton(exitCaptions[i], exitFrame);
    w.optAdvExit[i]->setObjectName(QString("optAdvExit(%1)").arg(i));
    exitLayout->addWidget(w.optAdvExit[i]);
    OnClick(w.optAdvMin[i], [i] { optAdvMin_Click(i); });
    OnClick(w.optAdvExit[i], [i] { optAdvExit_Click(i); });
  }
  groups->addWidget(minFrame);
  groups->addWidget(exitFrame);
  // Added last to column 0, so the pair comes below the frames already there.
  PageFrameColumn(Panel_[kPageGame], 0)->addLayout(groups);

  // Online.
  const int page = kPageOnline;
  QGroupBox* all = Frame(page, "All Connections");
  QVBoxLayout* a = FrameLayout(all);
  QHBoxLayout* nameRow = Row(a);
  nameRow->addWidget(new QLabel("Online Name:", all));
  w.OLName = new QLineEdit(all);
  w.OLName->setObjectName("OLName");
  nameRow->addWidget(w.OLName, 1);
  w.OLMinDiag = new QCheckBox("Minimal Dialog", all);
  w.OLAutopilot = new QCheckBox("Enable AutoPilot", all);
  a->addWidget(w.OLMinDiag);
  a->addWidget(w.OLAutopilot);
  w.OLPrefNeg = MakeButton("Preference Alignment", "OLPrefNeg", all);
  a->addWidget(w.OLPrefNeg);
  QGroupBox* forum = Frame(page, "Private Forum");
  QVBoxLayout* f = FrameLayout(forum);
  auto* location = new QLabel("Forum Location:", forum);
  QPalette green = location->palette();
  green.setColor(QPalette::WindowText, QColor(0, 100, 0));
  location->setPalette(green);
  f->addWidget(location);
  w.OLServer = new QLineEdit(forum);
  w.OLServer->setObjectName("OLServer");
  f->addWidget(w.OLServer);
  w.olprivate = new QCheckBox("Use Private Forum", forum);
  f->addWidget(w.olprivate);
  QGroupBox* direct = Frame(page, "Direct Connection ", 1);
  FrameLayout(direct)->addWidget(new QLabel("Default Direct Host: (optional)  ", direct));
  w.OLFavIP = new QLineEdit(direct);
  w.OLFavIP->setObjectName("OLFavIP");
  FrameLayout(direct)->addWidget(w.OLFavIP);
  QGroupBox* port = Frame(page, "IP Port", 1);
  QHBoxLayout* p = Row(FrameLayout(port));
  w.OLDefHostPort = new QLineEdit(port);
  w.OLDefHostPort->setObjectName("OLDefHostPort");
  w.Command5 = MakeButton("Default", "Command5", port);
  p->addWidget(w.OLDefHostPort, 1);
  p->addWidget(w.Command5);
  // The name and the direct host are just passed on, with no sync afterwards. textEdited reports
  // the player's typing and not setText, so filling the fields from Config does not call the
  // handlers.
  connect(w.OLName, &QLineEdit::textEdited, this, [](const QString& t) { OLName_Change(t); });
  connect(w.OLFavIP, &QLineEdit::textEdited, this, [](const QString& t) { OLFavIP_Change(t); });
  // A sync follows the keystroke here, so other controls can react to the new location. The field
  // itself is rewritten only if Config then holds a different text from the one typed.
  connect(w.OLServer, &QLineEdit::textEdited, this, [this](const QString& t) {
    OLServer_Change(t);
    SyncControls();
  });
  // The same goes for the port: if the handler stores something other than what was typed, the
  // sync puts the stored text into the field.
  connect(w.OLDefHostPort, &QLineEdit::textEdited, this, [this](const QString& t) {
    OLDefHostPort_KeyUp(t);
    SyncControls();
  });
  // The pointer is captured and the state read at the click, when the box has already changed, so
  // the handler gets the new value.
  OnClick(w.olprivate, [box = w.olprivate] { olprivate_Click(box->isChecked()); });
  OnClick(w.OLMinDiag, [box = w.OLMinDiag] { OLMinDiag_Click(box->isChecked()); });
  OnClick(w.OLAutopilot, [box = w.OLAutopilot] { OLAutopilot_Click(box->isChecked()); });
  OnClick(w.Command5, Command5_Click);
  OnClick(w.OLPrefNeg, OLPrefNeg_Click);
}

// Goes one way, from Config to the controls. The handlers hang on activated, clicked and
// textEdited, which Qt emits for the player's actions and not for the setters used here, so a sync
// does not call itself through them.
void ConfigForm::SyncOwnPages() {
  PageWidgets& w = *widgets_;
  // Screen.
  Fill(w.cboFont, Config.cboFont);
  // The label is a sample of the chosen font, shown upright and not bold. With no family named it
  // keeps the font it has.
  if (!Config.FontLabelFamily.isEmpty()) {
    QFont label = w.Label15->font();
    label.setFamily(Config.FontLabelFamily);
    label.setBold(false);
    label.setItalic(false);
    w.Label15->setFont(label);
  }
  // Colors.
  for (int i = 0; i < kColorTargets; ++i) w.optColor[i]->setChecked(Config.ColorTarget == i);
  w.Label3->setPixmap(Swatch(Config.SampleBack, Config.SampleText, Config.SampleCaption));
  w.Label2->setText(Config.ColorNote);
  w.Option1[0]->setEnabled(Config.BackEnabled);
  w.Option1[1]->setEnabled(Config.TextEnabled);
  // Any value other than 1 selects Back, so one of the two ends up checked whatever Config holds.
  w.Option1[Config.Option1 == 1 ? 1 : 0]->setChecked(true);
  w.Command1->setText(Config.ExtraCaption);
  w.Command1->setVisible(Config.ExtraVisible);
  w.Preview->setEnabled(Config.PreviewEnabled);
  // Cards and Card Back.
  Fill(w.cboCardDesign, Config.cboCardDesign);
  Fill(w.cboCardLang, Config.cboCardLang);
  Fill(w.cboCardBack, Config.cboCardBack);
  Fill(w.Combo1, Config.Combo1);
  for (int i : {0, 1}) {
    w.optCardBack[i]->setChecked(Config.optCardBack == i);
    // A null preview is replaced by an empty pixmap, which clears the picture of an earlier
    // choice.
    w.CardBack[i]->setPixmap(Config.CardBackPreview[i].isNull() ? QPixmap()
                                                                : QPixmap::fromImage(Config.CardBackPreview[i]));
  }
  // "Browse..." goes with the custom back and the Card Back list with the predefined one, so one
  // of the two is enabled at a time.
  const bool custom = Config.optCardBack == 1;
  w.Command13->setEnabled(custom);
  w.Combo1->setEnabled(!custom);
  // Sound and Music.
  const QColor dialogBack = ToQColor(Options.DialogBackColor);
  // The colour is read afresh at each sync, so the read-only file boxes follow a change of the
  // dialog background while the window is open.
  for (QLineEdit* edit : {w.txtSoundFileName, w.txtMusicFileName}) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, dialogBack);
    edit->setPalette(p);
  }
  SetText(w.txtSoundFileName, Config.txtSoundFileName);
  // Qt ignores setChecked(false) on the checked button of an exclusive group; that button goes out
  // when another is checked. From 2 to 5, the call for 2 does nothing and the call for 5 clears
  // it. A number matching no button would leave the old choice showing.
  for (int i = 0; i < kSoundEvents; ++i) w.optSound[i]->setChecked(Config.optSound == i);
  SetText(w.txtMusicFileName, Config.txtMusicFileName);
  // Caption and state come from Config, so the music code can change this button without knowing
  // the widget.
  w.Command19->setText(Config.MusicTestCaption);
  w.Command19->setEnabled(Config.MusicTestEnabled);
  for (int i = 0; i < 4; ++i) w.optMusic[i]->setChecked(Config.optMusic == i);
  // Opponent, Animation, Game.
  Fill(w.cboSkill, Config.cboSkill);
  Fill(w.cboAnimateSpeed, Config.cboAnimateSpeed);
  for (int i = 0; i < 3; ++i) {
    w.optAdvExit[i]->setChecked(Config.optAdvExit == i);
    w.optAdvMin[i]->setChecked(Config.optAdvMin == i);
  }
  // Online.
  const OnlinePageValues& online = Config.Online;
  SetText(w.OLName, online.OLName);
  SetText(w.OLServer, online.OLServer);
  SetText(w.OLFavIP, online.OLFavIP);
  SetText(w.OLDefHostPort, online.OLDefHostPort);
  // Config keeps these three as numbers; any value but 0 shows as checked.
  w.olprivate->setChecked(online.olprivate != 0);
  w.OLMinDiag->setChecked(online.OLMinDiag != 0);
  w.OLAutopilot->setChecked(online.OLAutopilot != 0);
}
