/*
 * Builds the preferences dialog and carries it from opening to the redeal that may follow. A click
 * writes its value to Config and runs the shared handling, and SyncControls then copies Config
 * back to the widgets with syncing_ set, so that the copying is not taken for input. Pages are
 * reached through a tree or a column of buttons; both end in PageChange and keep PrefPanel and
 * PrefPanelNode in step, so that either can take over. ShowConfigWindow needs its order: build the
 * form, fill Config, sync, exec, and act on a due restart only after the form is deleted.
 */
#include "shell/preferences/config_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/app/rule_prompts.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "foundation/settings/preferences_io.h"
#include "foundation/settings/rule_mask.h"
#include "platform/desktop/keyboard_use.h"
#include "platform/desktop/palette16.h"
#include "platform/desktop/picture_box.h"
#include "platform/desktop/pointer_on_show.h"
#include "platform/desktop/window_frame.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/game_commands.h"
#include "shell/preferences/apply_refresh.h"
#include "shell/preferences/audio_pages.h"
#include "shell/preferences/card_pages.h"
#include "shell/preferences/colors_page.h"
#include "shell/preferences/config_page_widgets.h"
#include "shell/preferences/config_pages.h"
#include "shell/preferences/config_selector.h"
#include "shell/preferences/config_state.h"
#include "shell/preferences/player_pages.h"
#include "shell/preferences/presets.h"
#include "shell/preferences/speech_page.h"
#include "shell/window/main_form.h"
#include "table/audio/audio_state.h"
#include "table/cards/cards_state.h"
#include "table/display/display_state.h"
#include "table/display/rules_panel.h"
#include "table/display/status_bar.h"
#include "table/display/status_layout.h"
#include "table/scoresheet/banners.h"

namespace {

// How far the tournament code's thumb moves from 1 to 100, in pixels.
constexpr int kTournamentThumbTravel = 60;

// Becomes null by itself when the form is deleted, so OpenConfigForm returns null when no window
// exists.
QPointer<ConfigForm> gOpen;
ConfigDriver gDriver;

constexpr const char* kGeneralText =
    "The available preference settings are organized into the sections shown on the left.  Click on the section "
    "name to expand a section, or to collapse an expanded section.\r\n\r\nThe QuickSet Preferences (at the bottom) "
    "permit you to enable or disable a group of preferences with a single action.";

// The section tree: each node's text and, for a page node, its page (-1 a
// group or the general entry). Roots are the general entry and the groups.
struct TreeNode {
  const char* text;
  int page;
  bool root;
  const char* description;  // the text a group node shows
};
// Entry 0 is a placeholder, so that nodes count from 1 and 0 can mean no node. The order matters:
// BuildTree hangs each child under the last root before it. QuickSet is a root that has a page of
// its own.
constexpr TreeNode kNodes[kTreeNodes + 1] = {
    {"", -1, false, ""},
    {"Preferences", -1, true, kGeneralText},
    {"Game Play", -1, true, "The Game Play Preferences establish the Deal, Rule and Scoring conventions to be used."},
    {"Dealing", kPageDealing, false, ""},
    {"Rules", kPageRules, false, ""},
    {"Scoring", kPageScoring, false, ""},
    {"Participants", -1, true,
     "The Participants Preferences establish the preference settings for the Player and the Opponent, including "
     "the opponent's skill level."},
    {"Player", kPagePlayer, false, ""},
    {"Opponent", kPageOpponent, false, ""},
    {"Appearance", -1, true,
     "The Appearance Preferences define the layout and design of the main display window and the playing cards."},
    {"Screen", kPageScreen, false, ""},
    {"Colors", kPageColors, false, ""},
    {"Cards", kPageCards, false, ""},
    {"Card Backs", kPageCardBacks, false, ""},
    {"Interface", -1, true,
     "The Interface Preferences define the operation of the mouse and card animation, and how information and "
     "error messages are to be displayed."},
    {"Mouse", kPageMouse, false, ""},
    {"Microphone", kPageMicrophone, false, ""},
    {"Animation", kPageAnimation, false, ""},
    {"Messages", kPageMessages, false, ""},
    {"Audio", -1, true, "The Audio Preferences control the Sound, Music and Speech features."},
    {"Sound", kPageSound, false, ""},
    {"Music", kPageMusic, false, ""},
    {"Speech", kPageSpeech, false, ""},
    {"Operation", -1, true,
     "The Operation Preferences define how Duravozo is to operate with respect to starting, exiting, and when "
     "online."},
    {"Game", kPageGame, false, ""},
    {"Online", kPageOnline, false, ""},
    {"QuickSet", kPageQuickSet, true, ""},
};

// The page buttons from top to bottom, with their captions' colours.
struct NavEntry {
  int index;
  const char* caption;
  QColor colour;
};
const QColor kDarkGreen(0, 64, 0), kDarkRed = platform::Colour(platform::Colour16::DarkRed),
                                   kDarkBlue = platform::Colour(platform::Colour16::DarkBlue);
// The index is the page code, while the order of the entries is the order on screen: Mouse has
// code 17 but stands fifth. QuickSet and the description page are not listed here, as
// BuildButtonNavigator adds them itself.
const NavEntry kNavButtons[] = {
    {0, "Screen", kDarkGreen},   {1, "Colors", kDarkGreen},    {2, "Cards", kDarkRed},      {3, "Card Back", kDarkRed},
    {17, "Mouse", kDarkRed},     {19, "Microphone", kDarkRed}, {4, "Dealing", kDarkBlue},   {5, "Animation", kDarkBlue},
    {6, "Sound", kDarkGreen},    {7, "Music", kDarkGreen},     {8, "Speech", kDarkGreen},   {9, "Game", kDarkRed},
    {10, "Messages", kDarkRed},  {11, "Player", kDarkBlue},    {12, "Opponent", kDarkBlue}, {13, "Rules", kDarkGreen},
    {14, "Scoring", kDarkGreen}, {15, "Online", kDarkRed},
};

QString StoredCaption(const char* caption) { return QString::fromUtf8(caption); }

// The header of a page: "Rules" gives "Rule Preferences", "Preferences" itself stays.
QString HeaderFor(const QString& text) {
  if (text == "Preferences") return text;
  // One final "s" is dropped, so the tree's "Card Backs" and the button's "Card Back" both give
  // "Card Back Preferences".
  QString head = text;
  if (head.endsWith('s')) head.chop(1);
  return head + " Preferences";
}

}  // namespace

ConfigForm* OpenConfigForm() { return gOpen.data(); }

void SetConfigDriver(ConfigDriver driver) { gDriver = std::move(driver); }

ConfigForm::ConfigForm(QWidget* parent) : QDialog(parent), widgets_(std::make_unique<PageWidgets>()) {
  TrapVoid(Loc("Conf:Form_Load"), [&] {
    setObjectName("Config");
    setWindowTitle("Duravozo Preferences");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    BuildWindow();
    // Installed only after BuildWindow, so that the click handling cannot call back into a window
    // whose widgets do not exist yet.
    SetConfigWindow(this);
  });
}

ConfigForm::~ConfigForm() {
  // From here on the click handling finds no window, and does not call into one that is being
  // destroyed.
  SetConfigWindow(nullptr);
  Config.Visible = false;
}

QVBoxLayout* ConfigForm::FrameLayout(QGroupBox* frame) { return qobject_cast<QVBoxLayout*>(frame->layout()); }

// Finds the page's frame by its caption, or makes it when there is none, so captions must be
// unique within a page. The column counts only when the frame is made. SyncControls may change the
// title of Frame40_, so looking a frame up by caption belongs to the build.
QGroupBox* ConfigForm::Frame(int page, const QString& caption, int column) {
  QWidget* panel = Panel_.at(page);
  for (QGroupBox* frame : panel->findChildren<QGroupBox*>())
    if (frame->title() == caption) return frame;
  auto* frame = new QGroupBox(caption, panel);
  auto* inner = new QVBoxLayout(frame);
  inner->setSpacing(2);
  inner->setContentsMargins(8, 4, 8, 6);
  PageFrameColumn(panel, column)->addWidget(frame);
  return frame;
}

QCheckBox* ConfigForm::MakeBox(int box, QWidget* parent) {
  const OptionBoxInfo& info = OptionBoxAt(box);
  auto* check = new QCheckBox(StoredCaption(info.caption), parent);
  check->setObjectName(QString("optnum(%1)").arg(box));
  // Uses clicked because setCheckState does not raise it: SyncControls can set the box without the
  // change coming back as the player's.
  connect(check, &QCheckBox::clicked, this, [this, box](bool checked) { BoxClicked(box, checked); });
  optnum_[box] = check;
  return check;
}

// An empty frame name puts the boxes straight on the page, in column 0. A named frame that does
// not exist yet is also made in column 0, so a frame for another column has to be made with Frame
// first.
void ConfigForm::AddBoxes(int page, const QString& frame, std::initializer_list<int> boxes) {
  QWidget* parent = frame.isEmpty() ? Panel_[page] : static_cast<QWidget*>(Frame(page, frame));
  QVBoxLayout* layout = frame.isEmpty() ? PageFrameColumn(Panel_[page], 0) : FrameLayout(Frame(page, frame));
  for (int box : boxes) layout->addWidget(MakeBox(box, parent));
}

void ConfigForm::BuildWindow() {
  auto* grid = new QGridLayout(this);
  // A fixed dialog border: the window takes the size its pages need.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  grid->setContentsMargins(8, 8, 8, 8);
  grid->setHorizontalSpacing(10);

  navStack_ = new QStackedWidget(this);
  TreeView1_ = new QTreeWidget(navStack_);
  TreeView1_->setObjectName("TreeView1");
  TreeView1_->setHeaderHidden(true);
  TreeView1_->setExpandsOnDoubleClick(false);
  // A mouse click on another node raises both tree signals. The change of current item shows the
  // node without toggling it, and this one then opens or closes the group, once.
  connect(TreeView1_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    const int node = NodeOf(item);
    if (node >= 1) TreeView1_NodeClick(node);
  });
  // The arrow keys move through the tree: each node they reach is shown,
  // without opening or closing a group.
  connect(TreeView1_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    const int node = NodeOf(item);
    // navigating_ is set while the program itself moves the current item; without this test
    // ShowNode would be entered again from its own setCurrentItem.
    if (!navigating_ && node >= 1) ShowNode(node, false);
  });
  Frame43_ = new QGroupBox("Section", navStack_);
  Frame43_->setObjectName("Frame43");
  BuildButtonNavigator(Frame43_);
  navStack_->addWidget(TreeView1_);
  navStack_->addWidget(Frame43_);
  // Both navigators get one width, at least 165 and more if the buttons need it, so that the pages
  // do not move when the player switches between them.
  navStack_->setFixedWidth(std::max(165, Frame43_->sizeHint().width()));
  grid->addWidget(navStack_, 0, 0);

  auto* right = new QVBoxLayout;
  labprefhead_ = new QLabel(this);
  labprefhead_->setObjectName("labprefhead");
  labprefhead_->setAlignment(Qt::AlignCenter);
  labprefhead_->setAutoFillBackground(true);
  QPalette head = labprefhead_->palette();
  head.setColor(QPalette::Window, QColor(192, 255, 255));
  head.setColor(QPalette::WindowText, Qt::black);
  labprefhead_->setPalette(head);
  QFont headFont = labprefhead_->font();
  headFont.setBold(true);
  headFont.setPointSizeF(9.75);
  labprefhead_->setFont(headFont);
  labprefhead_->setFrameShape(QFrame::Box);
  right->addWidget(labprefhead_);
  pageStack_ = new QStackedWidget(this);
  right->addWidget(pageStack_, 1);
  grid->addLayout(right, 0, 1);

  auto* leftFoot = new QVBoxLayout;
  leftFoot->setSpacing(2);
  leftFoot->addWidget(MakeBox(kBoxButtonNavigator, this));
  leftFoot->addWidget(MakeBox(kBoxAutoSave, this));
  grid->addLayout(leftFoot, 1, 0);

  auto* buttons = new QHBoxLayout;
  Command3_ = new QPushButton("Help", this);
  cmdOK_ = new QPushButton("OK", this);
  cmdCancel_ = new QPushButton("Cancel", this);
  cmdApply_ = new QPushButton("Apply", this);
  Command3_->setObjectName("Command3");
  cmdOK_->setObjectName("cmdOK");
  cmdCancel_->setObjectName("cmdCancel");
  cmdApply_->setObjectName("cmdApply");
  for (QPushButton* b : {Command3_, cmdOK_, cmdCancel_, cmdApply_}) b->setMinimumWidth(75);
  // Return and keypad Enter press OK, or the button that has the keyboard.
  cmdOK_->setDefault(true);
  buttons->addWidget(Command3_);
  buttons->addStretch(1);
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdCancel_);
  buttons->addWidget(cmdApply_);
  grid->addLayout(buttons, 1, 1);
  connect(Command3_, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdApply_, &QPushButton::clicked, this, [this] { cmdApply_Click(); });

  // Comes last because the panels are made inside pageStack_.
  BuildPages();
}

void ConfigForm::BuildButtonNavigator(QWidget* frame) {
  auto* column = new QVBoxLayout(frame);
  column->setSpacing(1);
  QFont bold = font();
  bold.setBold(true);
  // A button is made for every page code first, so that Option2_ can be indexed by code. The loop
  // after it places them in screen order.
  for (int i = 0; i < kPageCount; ++i) {
    auto* button = new QRadioButton(frame);
    button->setObjectName(QString("Option2(%1)").arg(i));
    button->setFont(bold);
    Option2_[i] = button;
    connect(button, &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
  }
  for (const NavEntry& nav : kNavButtons) {
    QRadioButton* button = Option2_[nav.index];
    button->setText(nav.caption);
    QPalette p = button->palette();
    p.setColor(QPalette::WindowText, nav.colour);
    p.setColor(QPalette::ButtonText, nav.colour);
    button->setPalette(p);
    column->addWidget(button);
  }
  // An etched line sets QuickSet apart from the pages.
  auto* line = new QFrame(frame);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  column->addWidget(line);
  Option2_[kPageQuickSet]->setText("QuickSet");
  column->addWidget(Option2_[kPageQuickSet]);
  // The description page has no visible button; the hidden one only fills its slot in Option2_.
  Option2_[kPageDescription]->setText("Dummy");
  Option2_[kPageDescription]->hide();
  column->addStretch(1);
  // setChecked does not raise clicked, so this marks a button without showing a page.
  Option2_[0]->setChecked(true);
}

void ConfigForm::BuildTree() {
  if (TreeView1_->topLevelItemCount() > 0) return;  // one tree per window
  QTreeWidgetItem* root = nullptr;
  for (int n = 1; n <= kTreeNodes; ++n) {
    const TreeNode& node = kNodes[n];
    QTreeWidgetItem* item = nullptr;
    if (node.root) {
      item = new QTreeWidgetItem(TreeView1_, QStringList{node.text});
      root = item;
    } else {
      // A child needs a root before it: with root still null the item would belong to no tree. The
      // table therefore has to begin with a root.
      item = new QTreeWidgetItem(root, QStringList{node.text});
    }
    nodes_[n] = item;
  }
  TreeView1_->collapseAll();
}

void ConfigForm::BuildPages() {
  // All panels are made before any frame, because Frame and AddBoxes look them up by page code.
  for (int code = 0; code < kPageCount; ++code) {
    auto* panel = new QWidget(pageStack_);
    panel->setObjectName(QString("Panel(%1)").arg(code));
    Panel_[code] = panel;
    MakePageColumns(panel);
    pageStack_->addWidget(panel);
  }
  panlab_ = new QLabel(Panel_[kPageDescription]);
  panlab_->setObjectName("panlab");
  panlab_->setWordWrap(true);
  panlab_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  panlab_->setContentsMargins(12, 24, 12, 0);
  PageFrameColumn(Panel_[kPageDescription], 0)->addWidget(panlab_);

  BuildDealingPage();
  BuildRulesPage();
  BuildQuickSetPage();
  for (const PageFrame& f : PageFrames()) {
    // An entry without a caption gets no frame; its boxes go straight into the page's column.
    QGroupBox* frame = f.caption[0] ? Frame(f.page, StoredCaption(f.caption), f.column) : nullptr;
    QVBoxLayout* layout = frame ? FrameLayout(frame) : PageFrameColumn(Panel_[f.page], f.column);
    for (int box : f.boxes) {
      // A negative number ends a list of boxes that is shorter than its array.
      if (box < 0) break;
      layout->addWidget(MakeBox(box, frame ? static_cast<QWidget*>(frame) : Panel_[f.page]));
      // The note is added straight after this box so that it stands below it. SyncControls shows
      // it when statusNoteVisible says so.
      if (box == kBoxNoStatus) {
        Label6_ = new QLabel("(Automatic when scoring in status bar - see \"Screen\" tab)", frame);
        Label6_->setObjectName("Label6");
        Label6_->setContentsMargins(20, 0, 0, 0);
        Label6_->hide();
        layout->addWidget(Label6_);
      }
    }
  }
  BuildScreenAndCardsLists();
  BuildSpeechPage(*this);
  BuildOwnPages();
  // Looks up boxes by number and frames by caption, so it has to follow the builders above. Run
  // earlier, Frame would make empty frames itself and the box pointers would still be missing.
  BuildNotices();
  for (QWidget* panel : Panel_) FinishPageColumns(panel);
}

void ConfigForm::BuildDealingPage() {
  const int page = kPageDealing;
  QGroupBox* method = Frame(page, "Dealing Method");
  AddBoxes(page, "Dealing Method", {kBoxDeal3, kBoxDeal5, kBoxDeal6, kBoxDeal7, kBoxDealCrib});
  auto* note = new QLabel("A change to the deal size will cause the cards to be redealt.", method);
  note->setWordWrap(true);
  QFont small = note->font();
  small.setItalic(true);
  note->setFont(small);
  FrameLayout(method)->addWidget(note);
  AddBoxes(page, "Quicker Deal", {kBoxQuickDeal, kBoxQuietDeal});
  AddBoxes(page, "Dealer Indicator", {kBoxDealIndicator});

  // Made here only to put it in column 1, since AddBoxes would make it in column 0.
  Frame(page, "Cut for Deal", 1);
  AddBoxes(page, "Cut for Deal", {kBoxNewGameDealCut});
  Frame40_ = Frame(page, "Starter of Game or Round", 1);
  Frame40_->setObjectName("Frame40");
  AddBoxes(page, "Starter of Game or Round", {kBoxLoserStarts, kBoxAlternating});

  QGroupBox* tournament = Frame(page, "Tournament Deal", 1);
  QVBoxLayout* t = FrameLayout(tournament);
  t->addWidget(MakeBox(kBoxTournament, tournament));
  auto* row = new QHBoxLayout;
  Label12_ = new QLabel("Sequence code:", tournament);
  Label12_->setObjectName("Label12");
  CountLabel_ = new QLabel(tournament);
  CountLabel_->setObjectName("CountLabel(1)");
  CountLabel_->setMinimumWidth(30);
  QFont boldFont = CountLabel_->font();
  boldFont.setBold(true);
  CountLabel_->setFont(boldFont);
  auto* scale = new QVBoxLayout;
  // A vertical scroll bar has its least value at the top, and CountScroll_Change shows 101 minus
  // the value, so the top end is labelled 100 and the bottom end 1.
  scaleTop_ = new QLabel("100", tournament);
  scaleTop_->setObjectName("Label5(6)");
  CountScroll_ = new QScrollBar(Qt::Vertical, tournament);
  CountScroll_->setObjectName("CountScroll(1)");
  CountScroll_->setRange(1, 100);
  CountScroll_->setPageStep(10);
  // Tall enough that its thumb, at the style's least length, still travels
  // far enough between 1 and 100 to show where the code stands.
  const QStyle* style = CountScroll_->style();
  // With an extent of 16 and a least thumb of 20, for example, this gives 2 * 16 + 20 + 60 = 112
  // pixels.
  CountScroll_->setMinimumHeight(2 * style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, CountScroll_) +
                                 style->pixelMetric(QStyle::PM_ScrollBarSliderMin, nullptr, CountScroll_) +
                                 kTournamentThumbTravel);
  scaleBottom_ = new QLabel("1", tournament);
  scaleBottom_->setObjectName("Label10(7)");
  scale->addWidget(scaleTop_, 0, Qt::AlignHCenter);
  scale->addWidget(CountScroll_, 1, Qt::AlignHCenter);
  scale->addWidget(scaleBottom_, 0, Qt::AlignHCenter);
  row->addSpacing(20);
  row->addWidget(Label12_);
  row->addWidget(CountLabel_);
  row->addStretch(1);
  row->addLayout(scale);
  t->addLayout(row);
  connect(CountScroll_, &QScrollBar::valueChanged, this, [this](int value) {
    // valueChanged is also raised by the setValue in SyncControls. Without this test, copying
    // Config to the bar would count as a change by the player and call SyncControls again.
    if (syncing_) return;
    CountScroll_Change(static_cast<short>(value));
    SyncControls();
  });
}

void ConfigForm::BuildRulesPage() {
  const int page = kPageRules;
  // A group box title takes a single "&" as a shortcut mark, so it is doubled to show one.
  auto* standard = new QGroupBox("Set Standard Game (Rules, Dealing && Scoring)", Panel_[page]);
  standard->setObjectName("Frame35");
  QFont bold = standard->font();
  bold.setBold(true);
  standard->setFont(bold);
  auto* grid = new QGridLayout(standard);
  // Left to right: Noddy, then the 5-, 6- and 7-card games.
  struct Game {
    int index;
    const char* caption;
    const char* length;
  };
  const Game games[4] = {{kGameNoddy, "Noddy", "(31 Points)"},
                         {kGameFiveCard, "5 Card", "(61 Points)"},
                         {kGameSixCard, "6 Card", "(121 Points)"},
                         {kGameSevenCard, "7 Card", "(181 Points)"}};
  QFont plain = font();
  plain.setBold(false);
  for (int column = 0; column < 4; ++column) {
    const Game& g = games[column];
    auto* button = new QPushButton(g.caption, standard);
    button->setObjectName(QString("RuleSetCmd(%1)").arg(g.index));
    button->setFont(plain);
    auto* label = new QLabel(g.length, standard);
    label->setObjectName(QString("Label1(%1)").arg(g.index));
    label->setFont(plain);
    label->setAlignment(Qt::AlignCenter);
    grid->addWidget(button, 0, column);
    grid->addWidget(label, 1, column);
    // Stored by game code and not by column, so RuleSetCmd_ does not depend on the order on
    // screen.
    RuleSetCmd_[g.index] = button;
    // The click needs a copy of its own, as the games array is local and is gone by the time the
    // button is pressed.
    const int index = g.index;
    connect(button, &QPushButton::clicked, this, [this, index] {
      RuleSetCmd_Click(index);
      SyncControls();
    });
  }
  PageTop(Panel_[page])->addWidget(standard);
}

void ConfigForm::BuildQuickSetPage() {
  const int page = kPageQuickSet;
  struct Group {
    const char* caption;
    const char* text;
    void (*click)(int);
    int column;
  };
  const Group groups[5] = {
      {"Audio", "Sound effects, music, speech", aupreset_Click, 0},
      {"Appearance", "Toolbar, font, table/mat effects, custom card back, true corners, scoresheet, 3-D",
       vispreset_Click, 0},
      {"Interface", "Animation, AutoMouse, Intelligent Mousepointers", effpreset_Click, 1},
      {"Operation", "AutoStart, AutoRestore, AutoResume", respreset_Click, 1},
      {"All Of The Above",
       "All On for the latest features; All Off for the look and feel of the early versions (quick, quiet, simple).",
       allpreset_Click, 0},
  };
  // The page's frames in their places: Appearance and Interface above, Audio
  // and Operation below them, All Of The Above across the foot.
  const int order[4] = {1, 2, 0, 3};
  auto* grid = new QGridLayout;
  for (int g = 0; g < 5; ++g) {
    const Group& group = groups[g];
    auto* frame = new QGroupBox(group.caption, Panel_[page]);
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    auto* inner = new QVBoxLayout(frame);
    auto* text = new QLabel(group.text, frame);
    text->setWordWrap(true);
    text->setAlignment(g == 4 ? Qt::AlignLeft : Qt::AlignCenter);
    QFont plain = font();
    plain.setBold(false);
    text->setFont(plain);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (int index : {kPresetAll, kPresetNone}) {
      const char* caption =
          g == 4 ? (index == kPresetAll ? "All On" : "All Off") : (index == kPresetAll ? "All" : "None");
      auto* button = new QPushButton(caption, frame);
      button->setFont(plain);
      presets_[g][index] = button;
      auto* click = group.click;
      connect(button, &QPushButton::clicked, this, [this, click, index] {
        click(index);
        SyncControls();
      });
      row->addWidget(button);
      row->addStretch(1);
    }
    if (g == 4) {
      inner->addLayout(row);
      inner->addWidget(text);
      grid->addWidget(frame, 2, 0, 1, 2);
    } else {
      inner->addWidget(text);
      inner->addLayout(row);
      // The position in order gives the cell: Audio (g = 0) is at position 2, so it goes to row 1,
      // column 0, and Operation (g = 3) is at position 3, so it goes to row 1, column 1.
      const int place = int(std::find(std::begin(order), std::end(order), g) - std::begin(order));
      grid->addWidget(frame, place / 2, place % 2);
    }
  }
  PageTop(Panel_[page])->addLayout(grid);
}

void ConfigForm::BuildScreenAndCardsLists() {
  QGroupBox* window = Frame(kPageScreen, "Main Window");
  auto* row = new QHBoxLayout;
  auto* label = new QLabel("Size:", window);
  label->setObjectName("Label14");
  row->addWidget(label);
  cboScreenSize_ = new QComboBox(window);
  cboScreenSize_->setObjectName("cboScreenSize");
  row->addWidget(cboScreenSize_, 1);
  // Inserted at 0 so that the size row stands above any boxes the frame already holds.
  FrameLayout(window)->insertLayout(0, row);
  OnPick(cboScreenSize_, &ConfigState::cboScreenSize, cboScreenSize_Click);

  QGroupBox* size = Frame(kPageCards, "Card && Font Size");
  QVBoxLayout* inner = FrameLayout(size);
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(new QLabel("Card size:", size));
  cboCardSize_ = new QComboBox(size);
  cboCardSize_->setObjectName("cboCardSize");
  sizeRow->addWidget(cboCardSize_, 1);
  inner->insertLayout(0, sizeRow);
  QGroupBox* resizing = Frame(kPageCards, "When Resizing Main Window");
  const char* captions[4] = {"", "Do not change sizes", "AutoSize per window size", "AutoSize to largest possible"};
  for (int n = 1; n <= 3; ++n) {
    auto* button = new QRadioButton(captions[n], resizing);
    button->setObjectName(QString("optCardResize(%1)").arg(n));
    optCardResize_[n] = button;
    FrameLayout(resizing)->addWidget(button);
    connect(button, &QRadioButton::clicked, this, [this, n] {
      Config.optCardResize = static_cast<short>(n);
      // A choice made before the window is visible does not count as a change to apply.
      if (Config.Visible) EnableApply();
      SyncControls();
    });
  }
  OnPick(cboCardSize_, &ConfigState::cboCardSize, cboCardSize_Click);
}

void ConfigForm::BuildNotices() {
  struct NoticeText {
    int page;
    const char* text;
    bool centred;
  };
  const NoticeText texts[] = {
      {kPageSpeech, "Your system does not have a speech engine installed.", true},
      {kPageMicrophone, "Speech Recognition is not activated on your system.", true},
      {kPageSound, "Your system is not configured to play sound effects.", false},
      {kPageMusic, "Your system is not configured to play MIDI music.", false},
  };
  for (const NoticeText& n : texts) {
    auto* label = new QLabel(n.text, Panel_[n.page]);
    label->setObjectName(QString("Notice(%1)").arg(n.page));
    QFont f = label->font();
    f.setPointSizeF(9.75);
    label->setFont(f);
    label->setWordWrap(true);
    label->setAlignment(n.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // Stays hidden until SetCapabilityNotices decides, during activation, between the notice and
    // the page's controls.
    label->hide();
    PageTop(Panel_[n.page])->addWidget(label);
    notices_[n.page] = label;
  }
  // These lists name what a notice replaces. The captions must match the built frames exactly,
  // since Frame makes a new empty frame for a caption it does not find.
  hiddenByNotice_[kPageMicrophone] = {optnum_[kBoxSpeechRecBeta], Frame(kPageMicrophone, "Confirmation"),
                                      Frame(kPageMicrophone, "Invalid Word Audio Notification"),
                                      Frame(kPageMicrophone, "Advanced Options")};
  hiddenByNotice_[kPageSpeech] = {Frame(kPageSpeech, "Speech Engine"), Frame(kPageSpeech, "Mode"),
                                  Frame(kPageSpeech, "Host", 1), Frame(kPageSpeech, "Opponent", 1)};
  hiddenByNotice_[kPageSound] = {optnum_[kBoxSoundEnabled], Frame(kPageSound, "Sound File Selection")};
  hiddenByNotice_[kPageMusic] = {optnum_[kBoxMusicEnabled], Frame(kPageMusic, "Current Music File Selection"),
                                 Frame(kPageMusic, "Play Method")};
}

QLabel* ConfigForm::Notice(int page) const { return notices_.at(page); }

// Copies Config to the widgets, one way only. A value that stands only in a widget is overwritten,
// so handlers must store it in Config before calling this.
void ConfigForm::SyncControls() {
  // Setting values below raises widget signals; BoxClicked and the scroll bar's handler return at
  // once while this is set.
  syncing_ = true;
  for (int box = 0; box < kBoxCount; ++box) {
    QCheckBox* check = optnum_[box];
    if (!check) continue;
    const short value = Config.optnum[box];
    // A value of 2 shows the box half ticked, and anything other than 1 or 2 shows it clear. A
    // click by the player stores only 0 or 1.
    check->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    check->setEnabled(Config.optnum.enabled[box]);
  }
  Frame40_->setTitle(Config.optnum.startFrameCaption);
  Label6_->setVisible(Config.optnum.statusNoteVisible);
  for (QWidget* w :
       {static_cast<QWidget*>(Label12_), static_cast<QWidget*>(CountLabel_), static_cast<QWidget*>(CountScroll_),
        static_cast<QWidget*>(scaleTop_), static_cast<QWidget*>(scaleBottom_)})
    w->setEnabled(Config.optnum.tournamentControlsEnabled);
  CountLabel_->setText(Config.CountLabel);
  CountScroll_->setValue(Config.CountScroll);

  auto fill = [](QComboBox* combo, const ListControl& list) {
    combo->clear();
    combo->addItems(list.Items);
    // The list is rebuilt at each sync, so the selection has to be set after the items. An index
    // of -1 leaves nothing selected.
    combo->setCurrentIndex(list.ListIndex);
  };
  fill(cboScreenSize_, Config.cboScreenSize);
  fill(cboCardSize_, Config.cboCardSize);
  for (int n = 1; n <= 3; ++n) optCardResize_[n]->setChecked(Config.optCardResize == n);
  const bool sizesFree = Cards.DesignComplete;
  cboCardSize_->setEnabled(sizesFree);
  for (int n = 1; n <= 3; ++n) optCardResize_[n]->setEnabled(sizesFree);

  SyncOwnPages();
  SyncSpeechPage(*this);
  // buttonsHeld_ overrides the flags in Config without changing them here, so OK and Cancel return
  // to their own state when the hold ends.
  cmdApply_->setEnabled(Config.ApplyEnabled && !buttonsHeld_);
  cmdOK_->setEnabled(Config.OKEnabled && !buttonsHeld_);
  cmdCancel_->setEnabled(Config.CancelEnabled && !buttonsHeld_);
  Command3_->setEnabled(!buttonsHeld_);
  // The loop above has already set this box from its flag; it is set again because a hold disables
  // it too.
  optnum_[kBoxAutoSave]->setEnabled(Config.optnum.enabled[kBoxAutoSave] && !buttonsHeld_);
  syncing_ = false;
}

void ConfigForm::BoxClicked(int box, bool checked) {
  if (syncing_) return;
  // The value is stored first because optNum_Click reads it from Config. The sync comes last
  // because the handling may undo the click: music ticked with no file chosen goes back to 0.
  Config.optnum[box] = checked ? 1 : 0;
  optNum_Click(box);
  SyncControls();
}

// ---- Opening ----------------------------------------------------------------

void ConfigForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Config.Visible = true;
  // Called from inside the show event because ShowNode and Option2_Click do their work only when
  // isVisible() is already true.
  Form_Activate();
  // The set-up showed and hid controls: the window takes its size before the
  // desktop puts it on the screen, centred as it was at the load.
  if (layout()) layout()->activate();
  CentreOnMainWindow();
  // Follows the centring, since the pointer is aimed at a button whose place on the screen must be
  // final.
  if (pointerDue_) platform::PointAtOnceShown(this, cmdCancel_);
  pointerDue_ = false;
  // ConfigActivated is set only near the end of Form_Activate, so no driver runs on a window whose
  // set-up did not finish.
  if (gDriver && Config.ConfigActivated) {
    QPointer<ConfigForm> self(this);
    // Fires inside exec's event loop. The driver may delete or close the form, so the pointer is
    // tested again, and a form left open is closed so that exec returns.
    QTimer::singleShot(0, this, [self] {
      if (!self) return;
      gDriver(*self);
      if (self && self->isVisible()) self->close();
    });
  }
}

void ConfigForm::CentreOnMainWindow() {
  MainForm* main = TheMainForm();
  if (!main) return;
  // Centred over the main window and 10 pixels lower.
  adjustSize();
  const QRect outer = platform::OuterGeometry(main);
  // With the main window at x 100 and 1000 wide, a dialog 600 wide goes to 100 + 400 / 2 = 300.
  move(outer.x() + (outer.width() - width()) / 2, outer.y() + (outer.height() - height()) / 2 + 10);
}

void ConfigForm::Form_Activate() {
  TrapVoid(Loc("Conf:Form_Activate"), [&] {
    // The set-up runs once for each opening, so showing the window again does not reset its pages.
    // ShowConfigWindow clears the flag before exec.
    if (Config.ConfigActivated) return;
    Config.OKEnabled = Config.CancelEnabled = true;
    BuildTree();
    if (Config.PrefPanelNode == 0) Config.PrefPanelNode = 1;
    const bool buttons = Options.ButtonNavigator != 0;
    navStack_->setCurrentWidget(buttons ? static_cast<QWidget*>(Frame43_) : TreeView1_);
    // 999 matches no page, so ColorTest takes the first page as newly entered and does not take it
    // for a move away from Colors.
    LastPanel_ = 999;
    if (!buttons) SelectNode(Config.PrefPanelNode);
    if (MainForm* main = TheMainForm()) {
      QFont head = labprefhead_->font();
      head.setFamily(main->picStatusBar->font().family());
      labprefhead_->setFont(head);
    }
    QString caption = "Duravozo Preferences";
    if (!Records.PlayerName.isEmpty()) caption += " for " + Records.PlayerName;
    setWindowTitle(caption);
    Frame43_->update();
    pointerDue_ = Options.AutoDialog && !Scoring.AutoPlayActive;
    // The calls below use the same handlers as the player's clicks. While this is set,
    // optNum_Click returns at once, so filling the pages does not run the box handling.
    Config.ConfigBusy = true;
    // However the set-up ends, the handlers work again afterwards.
    struct Release {
      ~Release() { Config.ConfigBusy = false; }
    } release;
    helpContext_ = Config.PrefPanel == 0 ? 2000 : 2001 + Config.PrefPanel;
    if (buttons) {
      // The description page has no button of its own: the Screen page stands in.
      if (Config.PrefPanel == kPageDescription) Config.PrefPanel = kPageScreen;
      Option2_[Config.PrefPanel]->setChecked(true);
      Option2_Click(Config.PrefPanel);
    }
    // The first states of the pages with controls of their own.
    widgets_->Command1->hide();
    optColor_Click(0);
    // Pictures above 6 belong to the custom back: 8 selects button 1 here, and 4 selects button 0.
    optCardBack_Click(Options.CardPicture > 6 ? 1 : 0);
    optSound_Click(0);
    // Clamped because the stored number is used as a button index, which must lie between 0 and 3.
    optMusic_Click(std::clamp<int>(Options.MusicPlayMethod, 0, 3));
    // Cancel reads these flags, so it repaints colours or reverts music only after a preview or a
    // test in this opening.
    Config.ColorsPreviewed = Config.MusicTested = false;
    SetCapabilityNotices();
    Config.ConfigBusy = false;
    Config.ConfigActivated = true;
    SyncControls();
    SetMousePointer(kPointerNormal);
  });
}

void ConfigForm::SetCapabilityNotices() {
  auto notice = [this](int page, bool missing) {
    notices_[page]->setVisible(missing);
    // The notice and the controls it replaces are never shown together.
    for (QWidget* w : hiddenByNotice_[page]) w->setVisible(!missing);
  };
  notice(kPageSpeech, !Audio.SpeechEngineAvailable[0]);
  notice(kPageMicrophone, !Audio.SpeechRecAvailable);
  // Without the device the feature is turned off: the box is cleared, and
  // OK or Apply stores that, as the notice says.
  auto offWithout = [&](int page, bool present, int box) {
    notice(page, !present);
    // Apply is enabled only when the box was really set. The value goes straight into Config
    // without the click handling, and the SyncControls at the end of the activation shows it.
    if (!present && Config.optnum[box] != 0) {
      Config.optnum[box] = 0;
      EnableApply();
    }
  };
  offWithout(kPageSound, App.WaveDevicePresent, kBoxSoundEnabled);
  offWithout(kPageMusic, App.MidiDevicePresent, kBoxMusicEnabled);
}

void ConfigForm::SelectNode(int node) {
  // The node may come from an earlier opening, so a number out of range is brought to the nearest
  // node instead of indexing past the table.
  node = std::clamp(node, 1, kTreeNodes);
  QTreeWidgetItem* item = nodes_[node];
  // Keeps the change of current item from showing the node as well; the call at the end shows it
  // once. That call counts as a click, so selecting a group other than node 1 also opens or closes
  // it.
  navigating_ = true;
  TreeView1_->setCurrentItem(item);
  navigating_ = false;
  TreeView1_->scrollToItem(item);
  item->setSelected(true);
  TreeView1_->setFocus();
  TreeView1_NodeClick(node);
}

// ---- Navigation -------------------------------------------------------------

void ConfigForm::TreeView1_NodeClick(int node) { ShowNode(node, true); }

int ConfigForm::NodeOf(const QTreeWidgetItem* item) const {
  // Slot 0 is skipped, so the position found is the node number itself. The result 0 means no
  // node, which the tree's handlers test for.
  const auto found = std::find(nodes_.begin() + 1, nodes_.end(), item);
  return found == nodes_.end() ? 0 : int(found - nodes_.begin());
}

void ConfigForm::ShowNode(int node, bool clicked) {
  const TreeNode& n = kNodes[std::clamp(node, 1, kTreeNodes)];
  TrapVoid(Loc("Conf:TreeView1_NodeClick", n.text), [&] {
    QTreeWidgetItem* item = nodes_[node];
    int page = n.page;
    if (page < 0) {
      page = kPageDescription;
      // A click on a group opens it or closes it.
      if (node != 1 && clicked) item->setExpanded(!item->isExpanded());
      panlab_->setText(QString::fromUtf8(n.description));
    }
    // Before the window is shown only the group's state and the description text change; the page
    // and the stored position wait until it is visible.
    if (!isVisible()) return;
    // A group is recorded as panel 0 because the description page has no visible button.
    // PageChange still gets the real page, so the two can differ.
    Config.PrefPanel = static_cast<short>(page == kPageDescription ? 0 : page);
    const bool busy = Config.ConfigBusy;
    Config.ConfigBusy = true;
    Option2_[Config.PrefPanel]->setChecked(true);
    Config.ConfigBusy = busy;
    navigating_ = true;
    TreeView1_->setCurrentItem(item);
    navigating_ = false;
    Config.PrefPanelNode = static_cast<short>(node);
    PageChange(n.text, page);
  });
}

void ConfigForm::Option2_Click(int index) {
  TrapVoid(Loc("Conf:Option2_Click", index), [&] {
    if (!isVisible() || index < 0 || index >= kPageCount) return;
    Config.PrefPanel = static_cast<short>(index);
    // Keeps the tree's position in step with the buttons, so that SwitchNavigator can open the
    // tree at the same page.
    Config.PrefPanelNode = Config.PrefPanelNodes[index];
    PageChange(Option2_[index]->text(), index);
  });
}

void ConfigForm::PageChange(const QString& text, int page) {
  QString caption = "Duravozo Preferences";
  if (!Records.PlayerName.isEmpty()) caption += " for " + Records.PlayerName;
  setWindowTitle(caption);
  labprefhead_->setText(HeaderFor(text));
  pageStack_->setCurrentWidget(Panel_[page]);
  // Compares the new panel with LastPanel_, so LastPanel_ may be updated only after this call.
  // PrefPanel has to be set by the caller before PageChange.
  ColorTest();
  if (Config.PrefPanel == kPageCardBacks) ShowCustomBack();
  helpContext_ = 2001 + Config.PrefPanel;
  LastPanel_ = page;
}

// While the Colors page is shown the status bar shows a colour test.
void ConfigForm::ColorTest() {
  // Acts only on entering or leaving Colors. Moving between two other pages leaves the status bar
  // alone, and so does choosing Colors again.
  if (Config.PrefPanel == kPageColors && LastPanel_ != kPageColors) {
    Layout.StatusOverride = "This is a color test";
    DrawButtonDown(kBarErrorPrompt);
  } else if (Config.PrefPanel != kPageColors && LastPanel_ == kPageColors) {
    if (Game.CutForDealState != 0) {
      DrawButtonUp(kBarCutLabel);
    } else if (Layout.AwaitingStart) {
      ClearStatusBar();
      ShowStartButton(true);
      if (Options.StatusScores) CheckScoremasts(kMastsAndSheet);
    }
    // The override is emptied before the field is drawn, or the test text would be drawn again.
    Layout.StatusOverride = "";
    DrawButtonDown(kBarStatusField);
  }
}

void ConfigForm::SwitchNavigator() {
  const bool buttons = Config.optnum.ticked(kBoxButtonNavigator);
  if (buttons) {
    // Checking the button raises no click, so the page is shown by the explicit call that follows.
    Option2_[Config.PrefPanel]->setChecked(true);
    Option2_Click(Config.PrefPanel);
    navStack_->setCurrentWidget(Frame43_);
  } else {
    // The tree is brought to the front before SelectNode gives it the keyboard. A position of 0
    // means none yet and becomes node 1.
    navStack_->setCurrentWidget(TreeView1_);
    SelectNode(Config.PrefPanelNode == 0 ? 1 : Config.PrefPanelNode);
  }
  Options.ButtonNavigator = buttons ? -1 : 0;
  // Kept at once, whatever becomes of the rest of the dialog.
  IniWrite(Records.PlayerName, "ButtonNavigator", Options.ButtonNavigator, 999);
}

void ConfigForm::ShowCustomBack() {
  ShowCustomBackPreview();
  SyncOwnPages();
}

void ConfigForm::HoldButtons(bool held) {
  buttonsHeld_ = held;
  // Ending the hold does not bring Apply back, since its flag is cleared here; SetApplyEnabled or
  // a new change has to set it.
  if (held) Config.ApplyEnabled = false;
  SyncControls();
}

void ConfigForm::SetApplyEnabled(bool enabled) {
  Config.ApplyEnabled = enabled;
  SyncControls();
}

QString ConfigForm::Header() const { return labprefhead_->text(); }
QString ConfigForm::DescriptionText() const { return panlab_->text(); }
int ConfigForm::ShownPage() const {
  const auto shown = std::find(Panel_.begin(), Panel_.end(), pageStack_->currentWidget());
  return shown == Panel_.end() ? -1 : int(shown - Panel_.begin());
}

void ConfigForm::Command3_Click() {
  TrapVoid(Loc("Conf:Command3_Click"), [] { ShowHelp(Config.PrefPanel == 0 ? 2000 : 2001 + Config.PrefPanel); });
}

void ConfigForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelp(helpContext_);
    return;
  }
  // Other keys go on to QDialog, which turns Escape into reject() and Return into the default
  // button.
  QDialog::keyPressEvent(event);
}

bool ConfigForm::focusNextPrevChild(bool next) { return platform::FocusNextAsDrawn(this, next); }

// ---- OK, Apply and Cancel ---------------------------------------------------

void ConfigForm::cmdApply_Click() {
  TrapVoid(Loc("Conf:cmdApply_Click"), [&] {
    // A refused port stops here with nothing applied and the buttons still enabled, so the player
    // can correct it and try again.
    if (!OnlinePortAccepted()) return;
    // All three buttons are off while the options are applied, so a second press cannot start the
    // work again or close the window in the middle of it.
    Config.ApplyEnabled = Config.OKEnabled = Config.CancelEnabled = false;
    SyncControls();
    SetMousePointer(kPointerWait);
    ApplyConfigOptions();
    SetMousePointer(kPointerNormal);
    Config.OKEnabled = Config.CancelEnabled = true;
    SyncControls();
  });
}

void ConfigForm::cmdOK_Click() {
  TrapVoid(Loc("Conf:cmdOK_Click"), [&] {
    // The port is checked only when there is something to apply, so OK closes an unchanged dialog
    // without the check.
    if (Config.ApplyEnabled && !OnlinePortAccepted()) return;
    Config.OKEnabled = Config.CancelEnabled = false;
    SyncControls();
    ErrorMessage(kPromptNone);
    SetMousePointer(kPointerWait);
    if (Config.ApplyEnabled) {
      Config.ApplyEnabled = false;
      ApplyConfigOptions();
    }
    RestoreStatusBar(false);
    // The game restarts once the window has gone; the Dealing page has said so.
    Config.RestartDue = Config.DealChanged && !Layout.AwaitingStart;
    // After OK the redeal comes without a question; only Cancel sets this, and the player is then
    // asked.
    Config.RestartAsked = false;
    Unload();
    SetMousePointer(kPointerNormal);
  });
}

void ConfigForm::cmdCancel_Click() {
  TrapVoid(Loc("Conf:cmdCancel_Click"), [&] {
    Config.CancelEnabled = Config.OKEnabled = false;
    SyncControls();
    // Nothing is reverted under this name and the window stays open here. When the call came
    // through reject(), that method then unloads it.
    if (Records.PlayerName == kFinishingName) return;
    // The colours must be reverted before ApplyNewColors, which would otherwise put the previewed
    // ones back on the main window. The repaint is needed only if a preview was made.
    RevertColors();
    if (Config.ColorsPreviewed) ApplyNewColors();
    if (Config.MusicTested) RevertMusic();
    RevertOthers();
    RevertCardSizeChoice();
    RecoverSpeechConfig();
    ErrorMessage(kPromptNone);
    RestoreStatusBar(true);
    // An Apply of this opening may have changed the deal size: the round
    // must not go on under it, so the player is asked whether to redeal.
    Config.RestartDue = Config.DealChanged && !Layout.AwaitingStart;
    Config.RestartAsked = Config.RestartDue;
    Unload();
  });
}

bool ConfigForm::OnlinePortAccepted() {
  if (CheckOnlinePort()) return true;
  // The player is shown the box that holds the port.
  if (Config.PrefPanel != kPageOnline) {
    if (Options.ButtonNavigator) {
      Option2_[kPageOnline]->setChecked(true);
      Option2_Click(kPageOnline);
    } else {
      SelectNode(Config.PrefPanelNodes[kPageOnline]);
    }
  }
  // Comes after the page change because SelectNode gives the keyboard to the tree, which would
  // take it away from the port box.
  widgets_->OLDefHostPort->setFocus();
  return false;
}

void ConfigForm::RestoreStatusBar(bool cancelling) {
  if (Game.CutForDealState != 0) {
    DrawButtonUp(kBarCutLabel);
  } else if (Layout.AwaitingStart) {
    ClearStatusBar();
    ShowStartButton(true);
    if (Options.StatusScores) CheckScoremasts(kMastsAndSheet);
  }
  // On any other page ColorTest has already ended the colour test when the player left Colors, so
  // the repainting below is not needed.
  if (Config.PrefPanel != kPageColors) {
    DrawButtonDown(kBarPlayerScore);
    return;
  }
  // The colour test leaves the status bar.
  SetButtonPositions();
  Layout.StatusOverride = "";
  MainForm* main = TheMainForm();
  if (!Layout.AwaitingStart && main) {
    platform::PictureBox* bar = main->picStatusBar;
    {
      // The painter lives in a block of its own, so that it has finished with the surface before
      // Refresh is called.
      QPainter p(&bar->Surface());
      // Clears only what lies right of the buttons: with the row ending at 400 in a bar 1000 wide,
      // it fills 600 pixels from x 400.
      p.fillRect(QRect(Layout.ButtonRowRight, 0, bar->width() - Layout.ButtonRowRight, bar->height()),
                 bar->BackColor());
      p.setPen(Qt::black);
      p.drawLine(0, 0, bar->width(), 0);
    }
    bar->Refresh();
    for (int element : {10, 13, 15, 16, 17, 18}) DrawButtonDown(element);
  }
  if (cancelling && Layout.AwaitingStart && Game.CutForDealState != 0) DrawButtonDown(kBarGameCounters);
}

void ConfigForm::Unload() {
  hide();
  Config.Visible = false;
  // Ends exec. The result is Accepted after Cancel too, because ShowConfigWindow does not read it;
  // the outcome travels in RestartDue and RestartAsked.
  done(QDialog::Accepted);
}

void ConfigForm::closeEvent(QCloseEvent* event) {
  // While the program ends, the window stays until everything is unloaded.
  if (App.ShuttingDown) {
    event->ignore();
    return;
  }
  // The title bar's close button counts as Cancel. A form that has already unloaded is not
  // visible, so the changes are not reverted twice.
  if (isVisible()) cmdCancel_Click();
  Config.Visible = false;
  QDialog::closeEvent(event);
}

void ConfigForm::reject() {
  if (App.ShuttingDown) return;
  // Escape arrives here without a close event, so it has to run the same Cancel.
  cmdCancel_Click();
  if (isVisible()) {
    // Cancel refused to revert while the player's name is gone: the window just closes.
    Unload();
  }
}

// ---- Opening the window -----------------------------------------------------

namespace {

// The deal size and the card for the crib as they were when the window opened.
struct DealRules {
  Flag16 Deal3, Deal5, Deal6, Deal7, DealCrib;
  bool operator==(const DealRules&) const = default;
};

DealRules CurrentDeal() {
  const OptionSet& o = Options;
  return {o.Deal3, o.Deal5, o.Deal6, o.Deal7, o.DealCrib};
}

// A deal size applied and then cancelled: a player who keeps the game keeps
// the deal it was dealt with.
void AskRestartForNewDeal(const DealRules& before) {
  const int answer = ShowMessage(
      QString("Are You Sure?") + "\r\n\r\n" + "A change to the deal size will cause the cards to be redealt.", 2, "Yes",
      "No", "", "", 1, "Change Deal Size");
  // Answer 1 is the first button, Yes. Any other answer keeps the game and puts the old deal back.
  if (answer == 1) {
    RedealFreshGame();
    return;
  }
  OptionSet& o = Options;
  o.Deal3 = before.Deal3;
  o.Deal5 = before.Deal5;
  o.Deal6 = before.Deal6;
  o.Deal7 = before.Deal7;
  o.DealCrib = before.DealCrib;
  // The mask is encoded from the options, so it is computed only after all five flags are back.
  // The rules display and the saving follow it for the same reason.
  o.CurrentRuleMask = OnlinePrefsEncode();
  ShowRules();
  CheckAutoSaveConfig();
}

}  // namespace

void ShowConfigWindow() {
  TrapVoid(Loc("Menus:ShowConfigWindow"), [] {
    // Taken before the form exists, because an Apply during the dialog changes these options.
    const DealRules before = CurrentDeal();
    QPointer<ConfigForm> form = new ConfigForm(TheMainForm());
    gOpen = form;
    form->CentreOnMainWindow();
    // Needs the form to exist, as the constructor has installed it for handlers that ask the
    // window to draw.
    SetConfigSelector();
    // The flags are cleared after Config is filled, so nothing set while filling counts as a
    // change by the player.
    Config.ApplyEnabled = false;
    Config.DealChanged = false;
    Config.RestartDue = Config.RestartAsked = false;
    form->SyncControls();
    Config.ColorWarningShown = false;
    Config.SoundNoticeShown = Config.MusicNoticeShown = false;
    // Has to be false before exec shows the window, or Form_Activate would skip the set-up.
    Config.ConfigActivated = false;
    form->exec();
    // The form goes before any redeal, so the game does not restart under an open modal dialog. If
    // it was already deleted the pointer is null and this does nothing.
    delete form.data();
    Config.Visible = false;
    // A deal changed by one Apply and changed back by another is no change:
    // the game in progress is not thrown away for it.
    const bool due = Config.RestartDue && !(CurrentDeal() == before);
    // Copied first, because the next line clears both flags so that they do not carry over to a
    // later opening.
    const bool ask = Config.RestartAsked;
    Config.RestartDue = Config.RestartAsked = false;
    if (!due) return;
    if (ask)
      AskRestartForNewDeal(before);
    else
      RedealFreshGame();
  });
}
