/*
 * Builds the main window's tool bar from fixed tables and turns a click on a button into a command
 * chosen by the button's key. LoadToolBar makes the bar once and then calls LoadToolbarButtons,
 * which finds no bar and does nothing if it runs earlier. The entries are QActions that carry
 * their key, tip, table row and pressed state as dynamic properties, so there is no separate list
 * of buttons to keep in step. A click travels from the action through Toolbar_ButtonClick to
 * ClickToolbar, while raw pointer events reach the other Toolbar_ handlers through an event filter
 * on the bar and its buttons.
 */
#include "shell/commands/toolbar.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QToolBar>
#include <QToolButton>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "online/peer_events.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/session.h"
#include "rules/scoring/commentary_track.h"
#include "rules/scoring/declarations.h"
#include "rules/scoring/descriptions.h"
#include "rules/scoring/muggins.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/colours.h"
#include "shell/app/entry.h"
#include "shell/app/sleep.h"
#include "shell/commands/about_box.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/game_commands.h"
#include "shell/commands/help.h"
#include "shell/commands/online_commands.h"
#include "shell/commands/player_commands.h"
#include "shell/commands/tips.h"
#include "shell/commands/update_commands.h"
#include "shell/preferences/config_state.h"
#include "shell/record_windows/restart_form.h"
#include "shell/window/main_form.h"
#include "shell/window/menus.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"

namespace {

// Names of the dynamic properties on each entry. toolbar_layout.cpp spells "ToolbarKey" and
// "ToolbarRow" out again for itself, so a change to either string must be made in both places.
const char* const kKey = "ToolbarKey";
const char* const kTip = "ToolbarTip";
const char* const kDescription = "ToolbarDescription";
// The pressed state the program last set. It is kept apart from the action's own checked state,
// which the toolkit flips on a click, so that the look can be put back afterwards.
const char* const kPressed = "ToolbarPressed";
const char* const kRow = "ToolbarRow";

// A Placeholder is an ordinary action that is made invisible and gets no click connection.
enum class Style { Button, Separator, Placeholder };

// One entry of the button table, in the order the buttons are added.
struct Row {
  int row;  // the entry's place in the full table; names separators in a saved layout
  bool fullOnly;
  Style style;
  const char* key;
  const char* tip;
  // Number of the picture file. Separators also carry a number, but AddEntry gives them no icon,
  // so it has no effect there.
  int image;
};

// Rows 9 to 41 of the table: both sets, the entries marked fullOnly only in the full set.
const Row kMiddleRows[] = {
    {9, false, Style::Button, "New Game", "Redeal This Game", 1},
    {10, false, Style::Button, "Restart Game", "Restart This Game", 2},
    {11, false, Style::Button, "Restart Round", "Restart Round", 3},
    {12, false, Style::Separator, "", "", 1},
    {13, false, Style::Button, "Online Host", "Online As Host", 9},
    {14, false, Style::Button, "Online Guest", "Online As Guest", 10},
    {15, false, Style::Button, "Online Forum", "Online Find-A-Partner", 11},
    {16, true, Style::Button, "OLAlign", "Online Preference Alignment", 50},
    {17, true, Style::Button, "OLStat", "Online Status", 30},
    {18, false, Style::Button, "OLDisc", "Online Disconnect", 29},
    {19, false, Style::Separator, "", "", 1},
    {20, true, Style::Button, "ChangeName", "Change Player Name", 49},
    {21, false, Style::Button, "ChangePlayer", "Switch Players", 14},
    {22, false, Style::Button, "OppSkill", "Opponent Skill", 15},
    {23, false, Style::Separator, "", "", 1},
    {24, false, Style::Button, "Preferences", "Preferences", 12},
    {25, false, Style::Separator, "", "", 1},
    {26, false, Style::Button, "Microphone", "Toggle Microphone", 52},
    {27, false, Style::Button, "Music", "Toggle Music", 6},
    {28, false, Style::Button, "Speech", "Toggle Speech", 7},
    {29, false, Style::Button, "Sound", "Toggle Sound Effects", 8},
    {30, false, Style::Separator, "", "", 1},
    {31, false, Style::Button, "Toolbar", "Customize Toolbar", 19},
    {32, false, Style::Button, "EnableToolbar", "Hide Toolbar", 20},
    {33, false, Style::Separator, "", "", 1},
    {34, false, Style::Button, "Update", "Online Update", 13},
    {35, false, Style::Button, "Website", "Home Page", 18},
    {36, false, Style::Separator, "", "", 1},
    {37, true, Style::Button, "Tip", "Tip Of The Day", 48},
    {38, false, Style::Button, "Help", "Help", 5},
    {39, true, Style::Button, "About", "About Duravozo", 28},
    {40, false, Style::Separator, "", "", 1},
    {41, false, Style::Button, "Exit", "Exit", 4},
};

// The nineteen buttons of the full set that open the preferences at a page.
struct PageRow {
  const char* key;
  const char* tip;
  int image;
  // Passed to OpenAtPage, where it indexes Config.PrefPanelNodes. It does not follow the order of
  // the buttons: PrefMouse, fifth in the table, opens page 17.
  int page;
};
// The size matters to the row numbers: nineteen buttons starting at row 43 end at row 61, just
// below the placeholder's 62. One more would take row 62, which toolbar_layout.cpp treats as the
// placeholder.
const PageRow kPageRows[19] = {
    {"PrefScreen", "Screen Preferences", 45, 0},   {"PrefColor", "Color Preferences", 34, 1},
    {"PrefCards", "Card Preferences", 33, 2},      {"PrefCardBack", "Card Back Preferences", 32, 3},
    {"PrefMouse", "Mouse Preferences", 37, 17},    {"PrefMike", "Microphone Preferences", 53, 19},
    {"PrefDealing", "Dealing Preferences", 35, 4}, {"PrefAnimation", "Animation Preferences", 31, 5},
    {"PrefSound", "Sound Preferences", 46, 6},     {"PrefMusic", "Music Preferences", 38, 7},
    {"PrefSpeech", "Speech Preferences", 47, 8},   {"PrefOper", "Game Preferences", 40, 9},
    {"PrefMess", "Message Preferences", 36, 10},   {"PrefPlayer", "Player Preferences", 42, 11},
    {"PrefOpp", "Opponent Preferences", 41, 12},   {"PrefRules", "Rule Preferences", 16, 13},
    {"PrefScores", "Scoring Preferences", 17, 14}, {"PrefOnline", "Online Preferences", 39, 15},
    {"PrefQuick", "QuickSet Preferences", 43, 16},
};

// The seven linked programs of the suite: a key and a button each, shown
// exactly when the Game menu's switch item for that program shows.
QString SwitchKey(int program) { return QString("Switch%1").arg(program); }
// The reverse of SwitchKey, with 0 meaning that the key is no switch button. "Switch3" gives 3;
// "Switch9" fails the range check and "Switch12" the length check. A last character that is no
// digit has the value -1 and so gives 0 as well.
int SwitchProgram(const QString& key) {
  if (!key.startsWith("Switch") || key.size() != 7) return 0;
  const int program = key.at(6).digitValue();
  return program >= 1 && program <= 7 ? program : 0;
}

// A tool-bar picture: its file is read and parsed once, and each size and
// mode it is shown in is drawn once. Copies of the icon share all of it.
class ButtonPictureEngine : public QIconEngine {
 public:
  // If the file cannot be opened the renderer stays invalid; actualSize then gives an invalid size
  // and pixmap a null picture, so the button has no image but still works.
  explicit ButtonPictureEngine(const QString& file) : drawn_(std::make_shared<Drawn>()) {
    QFile svg(file);
    if (svg.open(QIODevice::ReadOnly)) drawn_->renderer.load(svg.readAll());
  }
  // Copies the shared pointer only, so a clone uses and fills the same cache of drawn pictures.
  QIconEngine* clone() const override { return new ButtonPictureEngine(*this); }
  QString key() const override { return "ButtonPictureEngine"; }
  // Fits the drawing's own proportions into the size asked for: a drawing of 32 by 16 asked for at
  // 18 by 18 gives 18 by 9.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    if (!drawn_->renderer.isValid()) return QSize();
    return drawn_->renderer.defaultSize().scaled(size, Qt::KeepAspectRatio);
  }
  // Draws at device resolution and then marks the picture with the ratio, so it covers its logical
  // size and stays sharp. At a ratio of 2, an 18 by 18 rectangle is drawn as 36 by 36 pixels.
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    picture.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), picture);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    if (size.isEmpty() || !drawn_->renderer.isValid()) return QPixmap();
    // The state is left out of the key because on and off are drawn alike; a checked button
    // differs only in its frame.
    const auto key = std::make_tuple(size.width(), size.height(), int(mode));
    if (const auto it = drawn_->pixmaps.find(key); it != drawn_->pixmaps.end()) return it->second;
    QPixmap picture;
    // Normal, Active and Selected are drawn straight from the file, each cached under its own
    // mode. Without an application object there is no style to ask, so the plain drawing serves
    // for Disabled too.
    if (mode == QIcon::Normal || mode == QIcon::Active || mode == QIcon::Selected || !qApp) {
      QImage image(actualSize(size, mode, state), QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter p(&image);
      drawn_->renderer.render(&p);
      p.end();
      picture = QPixmap::fromImage(image);
    } else {
      QStyleOption option;
      option.palette = QApplication::palette();
      // The greyed picture is derived from the Normal one. The inner call takes the branch above,
      // so it goes one level deep and leaves the Normal picture in the cache as well.
      picture = QApplication::style()->generatedIconPixmap(mode, pixmap(size, QIcon::Normal, state), &option);
    }
    drawn_->pixmaps.emplace(key, picture);
    return picture;
  }

 private:
  struct Drawn {
    QSvgRenderer renderer;
    std::map<std::tuple<int, int, int>, QPixmap> pixmaps;
  };
  std::shared_ptr<Drawn> drawn_;
};

}  // namespace

// Icons are kept in a map by full path, so a different InstallFolder leads to new entries instead
// of old pictures. The returned QIcon shares its engine with the stored one.
QIcon ButtonPicture(int image) {
  static std::map<QString, QIcon> pictures;
  // The number is padded to two digits: image 3 is button03.svg and image 45 is button45.svg.
  const QString file = App.InstallFolder + QString("/Toolbar/button%1.svg").arg(image, 2, 10, QChar('0'));
  auto it = pictures.find(file);
  if (it == pictures.end()) it = pictures.emplace(file, QIcon(new ButtonPictureEngine(file))).first;
  return it->second;
}

namespace {

// The bar's own events: clicks on its buttons, double clicks, pointer moves
// and releases over the bar or any of its buttons, in the bar's coordinates.
class ToolbarEvents : public QObject {
 public:
  // The bar is the parent, so the filter is deleted with it.
  explicit ToolbarEvents(QToolBar* bar) : QObject(bar), bar_(bar) {}
  // Mouse tracking makes move events arrive with no button held down; without it Toolbar_MouseMove
  // would run only during a drag.
  void Watch(QWidget* w) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
  // Returning false lets the event go on to its widget, returning true ends it here. Only
  // right-button releases and double clicks are ended.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    // A button that does not take a pointer event passes it on to the bar:
    // handle each event once.
    if (event->isPointerEvent()) {
      auto* p = static_cast<QPointerEvent*>(event);
      // Time stamp and type are compared along with the address, because a later event can be
      // created at the same address. The stored pointer is only compared and never followed, since
      // its event may be gone by then.
      if (p == lastEvent_ && p->timestamp() == lastStamp_ && p->type() == lastType_) return false;
      lastEvent_ = p;
      lastStamp_ = p->timestamp();
      lastType_ = p->type();
    }
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        // Positions over a button are moved into the bar's coordinates: 5 pixels into a button
        // that starts at 100 is reported as 105.
        const QPointF at = w == bar_ ? m->position() : QPointF(w->mapTo(bar_, m->position().toPoint()));
        // Shift counts 1, Ctrl 2 and Alt 4, added together, so Shift with Alt gives 5.
        const int shift = (m->modifiers() & Qt::ShiftModifier ? 1 : 0) |
                          (m->modifiers() & Qt::ControlModifier ? 2 : 0) | (m->modifiers() & Qt::AltModifier ? 4 : 0);
        if (event->type() == QEvent::MouseMove) {
          // A move reports the buttons being held, which may be none or several; a release reports
          // just the button let go.
          Toolbar_MouseMove(MouseButtonCode(m->buttons()), shift, at.x(), at.y());
        } else {
          const int button = MouseButtonCode(m->button());
          // The toolkit's own click follows the release; the release handler runs first.
          Toolbar_MouseUp(button, shift, at.x(), at.y());
          if (button == 2) return true;
        }
        break;
      }
      case QEvent::MouseButtonDblClick:
        // Ending the event here keeps the button underneath from taking the second press as
        // another press of its own.
        Toolbar_DblClick();
        return true;
      // The bar creates a tool button for an entry as it is added, so watching new children covers
      // rebuilt and rearranged buttons with no further registration.
      case QEvent::ChildAdded:
        if (w == bar_)
          if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) Watch(child);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // Left is 1, right 2 and middle 4, added for buttons held together: left with right gives 3, and
  // no button gives 0.
  static int MouseButtonCode(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
  }
  QToolBar* bar_;
  const QPointerEvent* lastEvent_ = nullptr;
  quint64 lastStamp_ = 0;
  QEvent::Type lastType_ = QEvent::None;
};

// Makes one entry, owned by the bar and appended at its end, and returns it so that the caller can
// change its visibility. Separators and the placeholder are given an empty key, so a saved layout
// has to name them by row.
QAction* AddEntry(QToolBar* bar, int row, Style style, const QString& key, const QString& tip, int image) {
  QAction* entry = nullptr;
  if (style == Style::Separator) {
    entry = bar->addSeparator();
  } else {
    entry = new QAction(bar);
    entry->setIcon(ButtonPicture(image));
    bar->addAction(entry);
    if (style == Style::Placeholder) entry->setVisible(false);
  }
  entry->setProperty(kKey, key);
  entry->setProperty(kRow, row);
  entry->setProperty(kPressed, false);
  // The tip goes on the entry just added, the last of the collection.
  QAction* last = bar->actions().constLast();
  last->setProperty(kTip, tip);
  last->setToolTip(tip);
  if (style == Style::Button) {
    // The mute buttons show pressed while their facility is muted; only the program presses them.
    if (key == "Microphone" || key == "Music" || key == "Speech" || key == "Sound") entry->setCheckable(true);
    // The entry is also the context object of the connection, so the connection ends when the
    // entry is deleted.
    QObject::connect(entry, &QAction::triggered, entry, [entry] { Toolbar_ButtonClick(entry); });
  }
  return entry;
}

// Any one of these is enough for ClickToolbar to drop a click, apart from the online exceptions
// below.
bool Busy() { return App.InDoEvents || Game.MustWait || Scoring.AutoPlayActive; }

// The keys that act while busy, during an online game only.
bool ActsWhileBusyOnline(const QString& key) {
  static const QStringList keys = {"OLDisc", "OLStat", "Exit", "Help", "Music", "Speech", "Sound"};
  return keys.contains(key);
}

// ClickmenuConfigure takes no argument, so the page is handed over through Config and has to be
// set before the call. The page must be a valid index of PrefPanelNodes.
void OpenAtPage(int page) {
  Config.PrefPanel = static_cast<short>(page);
  Config.PrefPanelNode = Config.PrefPanelNodes[page];
  ClickmenuConfigure();
}

}  // namespace

// Looks the bar up by its object name on every call, so there is no stored pointer that could
// outlive the window.
QToolBar* TheToolbar() {
  MainForm* form = TheMainForm();
  return form ? form->findChild<QToolBar*>("Toolbar") : nullptr;
}

// Entries the player took off the bar are missing here although they still exist as its children.
QList<QAction*> ToolbarEntries() {
  QToolBar* bar = TheToolbar();
  return bar ? bar->actions() : QList<QAction*>{};
}

QAction* ToolbarButton(const QString& key) {
  // Separators and the placeholder have empty keys, so an empty search key would otherwise return
  // the first of them. A button taken off the bar is not found either, so callers must expect
  // nullptr.
  if (key.isEmpty()) return nullptr;
  for (QAction* entry : ToolbarEntries())
    if (ButtonKey(entry) == key) return entry;
  return nullptr;
}

// These readers accept a null entry and answer with an empty string or false, while the two
// setters below need a real entry.
QString ButtonKey(const QAction* entry) { return entry ? entry->property(kKey).toString() : QString(); }
QString ButtonTip(const QAction* entry) { return entry ? entry->property(kTip).toString() : QString(); }
QString ButtonDescription(const QAction* entry) { return entry ? entry->property(kDescription).toString() : QString(); }
bool ButtonPressed(const QAction* entry) { return entry && entry->property(kPressed).toBool(); }
bool IsSeparator(const QAction* entry) { return entry && entry->isSeparator(); }

bool IsStartButtonKey(const QString& key) {
  return key == "New Game" || key == "Restart Game" || key == "Restart Round" || key == "ChangePlayer" ||
         key == "OppSkill";
}

// Records the state first and then shows it. setChecked does not emit triggered, so pressing a
// button from the program never runs its command.
void SetButtonPressed(QAction* entry, bool pressed) {
  entry->setProperty(kPressed, pressed);
  if (entry->isCheckable()) entry->setChecked(pressed);
}

void SetButtonDescription(QAction* entry) { entry->setProperty(kDescription, entry->property(kTip)); }

// The bar is created on the first call only; later calls go straight to rebuilding its buttons.
void LoadToolBar() {
  TrapVoid(Loc("Toolbar:LoadToolBar"), [] {
    MainForm* form = TheMainForm();
    if (!form) return;
    QToolBar* bar = TheToolbar();
    if (!bar) {
      // Made hidden; the end of start-up docks and shows it.
      bar = new QToolBar(form->Client);
      // TheToolbar finds the bar by this name. Without it the button build below would find no
      // bar, and the next call would create a second one.
      bar->setObjectName("Toolbar");
      bar->setMovable(false);
      bar->setFloatable(false);
      bar->setIconSize(QSize(18, 18));
      bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
      // Leaves the right button to Toolbar_MouseUp, which opens the customise dialog.
      bar->setContextMenuPolicy(Qt::PreventContextMenu);
      // Opaque in the button face colour: the window round the table, wiped
      // to the table colour, does not show through the bar.
      QPalette face = bar->palette();
      face.setColor(QPalette::Window, ToQColor(kButtonFaceColour));
      bar->setPalette(face);
      bar->setAutoFillBackground(true);
      // A provisional size; ShowToolbar fits the bar to its side of the window.
      bar->setGeometry(0, 0, 636, kToolbarDepth);
      bar->hide();
      // Has to be in place before the buttons are added, because it learns of each one from the
      // bar's ChildAdded event.
      auto* events = new ToolbarEvents(bar);
      events->Watch(bar);
    }
    LoadToolbarButtons();
  });
}

void LoadToolbarButtons() {
  TrapVoid(Loc("Toolbar:LoadToolbarButtons"), [] {
    QToolBar* bar = TheToolbar();
    if (!bar) return;
    // Every entry of the last build goes, also those the player took off the bar.
    for (QAction* entry : bar->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
      // Actions without a row were not made by AddEntry, such as the toolkit's own action for
      // showing the bar, and must stay.
      if (!entry->property(kRow).isValid()) continue;
      bar->removeAction(entry);
      // Clearing the row hides the entry from BuiltEntries while it waits for deletion. It is not
      // deleted at once because a command that leads to a rebuild still returns to
      // Toolbar_ButtonClick, which reads its button again.
      entry->setProperty(kRow, QVariant());
      entry->deleteLater();
    }
    const bool full = Options.FullToolbar != 0;
    if (full) {
      // Rows 1 to 7 with pictures 21 to 27: program 3 gets row 3, key "Switch3" and picture 23. A
      // button whose menu item is missing or hidden is built all the same, but invisible.
      for (int program = 1; program <= 7; ++program) {
        QAction* button = AddEntry(bar, program, Style::Button, SwitchKey(program),
                                   QString("Switch To Linked Program %1").arg(program), 20 + program);
        const QAction* item = MenuItem(QString("menuSwitchGame(%1)").arg(program));
        button->setVisible(item && item->isVisible());
      }
      // At this point the bar holds nothing but the switch buttons, so the separator is shown only
      // if at least one of them is; otherwise the bar would begin with a separator.
      bool anyShown = false;
      for (const QAction* entry : bar->actions()) anyShown = anyShown || entry->isVisible();
      AddEntry(bar, 8, Style::Separator, "", "", 1)->setVisible(anyShown);
    }
    // Skipped entries leave gaps in the row numbers instead of moving the later ones up: the short
    // set goes from 15 to 18. A separator therefore has the same row in both sets.
    for (const Row& r : kMiddleRows)
      if (full || !r.fullOnly) AddEntry(bar, r.row, r.style, r.key, r.tip, r.image);
    if (full) {
      AddEntry(bar, 42, Style::Separator, "", "", 1);
      int row = 43;
      for (const PageRow& p : kPageRows) AddEntry(bar, row++, Style::Button, p.key, p.tip, p.image);
    }
    // toolbar_layout.cpp recognises the placeholder by the number 62, to keep it last and out of
    // the customise lists.
    AddEntry(bar, 62, Style::Placeholder, "", "", 1);
    FlattenToolbar();
    // New entries start unpressed, so the button states are worked out afresh after every build.
    CheckSoundButts();
    CheckOnlineButtons();
    CheckMuteButtons();
  });
}

// Keys are compared exactly. An empty or unknown key, which is also what a null button gives,
// falls through to the page table, matches nothing there and does nothing.
void ClickToolbar(QAction* button) {
  const QString key = ButtonKey(button);
  TrapVoid(Loc("Toolbar:ClickToolbar", key), [&] {
    // While busy, "Help" still works in an online game but is dropped offline; "New Game" is
    // dropped in both cases.
    if (Busy() && !(Online.OnlineGame && ActsWhileBusyOnline(key))) return;
    // Switching programs is a quit with the target number and the player's name stored first.
    if (const int program = SwitchProgram(key)) {
      Commands.SwitchGame = program;
      NoteSwitchPlayerName(Records.PlayerName);
      clickmenuQuit();
    } else if (key == "New Game") {
      ClickmenuDeal();
    } else if (key == "Restart Game") {
      ClickmenuRestartGame();
    } else if (key == "Restart Round") {
      if (Layout.AwaitingStart) return;
      // The first round restarts directly. From the second round on, RestartMode is set before
      // ShowReturnToTurn is called, which takes no argument of its own.
      if (Game.RoundNumber == 1) {
        ClickmenuRestartRound(false);
      } else {
        Records.RestartMode = 2;
        ShowReturnToTurn();
      }
    } else if (key == "Online Host") {
      ClickOnlineDirectConnect();
    } else if (key == "Online Guest") {
      ClickOnlineDirectGuest();
    } else if (key == "Online Forum") {
      ClickOnlineFind();
    } else if (key == "OLAlign") {
      ClickOnlinePrefs();
    } else if (key == "OLStat") {
      ClickOnlineStatus();
    } else if (key == "OLDisc") {
      ClickOnlineDisconnect();
    } else if (key == "ChangeName") {
      clickmenuchangename();
    } else if (key == "ChangePlayer") {
      ClickmenuPlayerChange();
    } else if (key == "OppSkill") {
      clickmenuChangeSkill();
    } else if (key == "Preferences") {
      ClickmenuConfigure();
    } else if (key == "Microphone") {
      Audio.MicrophoneMuted = !Audio.MicrophoneMuted;
      CheckMuteButtons();
    } else if (key == "Music") {
      // Asks whether the music is really paused instead of flipping MusicMuted, so the flag comes
      // into line with the playback on each click.
      if (MusicIsPaused()) {
        ResumeMusic();
        Audio.MusicMuted = false;
      } else {
        PauseMusic();
        Audio.MusicMuted = true;
      }
      CheckMuteButtons();
    } else if (key == "Speech") {
      Audio.SpeechMuted = !Audio.SpeechMuted;
      CheckMuteButtons();
    } else if (key == "Sound") {
      Audio.EffectsMuted = !Audio.EffectsMuted;
    } else if (key == "Toolbar") {
      CustomizeToolbar();
    } else if (key == "EnableToolbar") {
      SetItemCaption("menuenabletoolbar", "Hide &Toolbar");
      clickmenuEnableToolbar();
    } else if (key == "Update") {
      ClickMenuUpdate();
    } else if (key == "Website") {
      ClickmenuHomePage();
    } else if (key == "Tip") {
      clickmenuShowTips();
    } else if (key == "Help") {
      clickmenuHelpContents();
    } else if (key == "About") {
      Commands.AboutMode = true;
      ShowAboutBox();
    } else if (key == "Exit") {
      clickmenuQuit();
    } else {
      for (const PageRow& p : kPageRows)
        if (key == p.key) OpenAtPage(p.page);
    }
  });
}

// The command runs first, since it may itself change the pressed state that is then shown. A click
// dropped while busy also comes through here: the toolkit has already flipped the mute button, and
// the last line flips it back.
void Toolbar_ButtonClick(QAction* button) {
  TrapVoid(Loc("Duravozo:Toolbar_ButtonClick", ButtonKey(button)), [button] {
    ClickToolbar(button);
    // The toolkit flips a checkable button on every click; the program alone
    // presses it, so its look goes back to the state last set.
    if (button && button->isCheckable()) button->setChecked(ButtonPressed(button));
  });
}

void Toolbar_DblClick() {
  TrapVoid(Loc("Duravozo:Toolbar_DblClick"), [] {
    MainForm* form = TheMainForm();
    // The dialog stays closed while picFloatCard is showing; Toolbar_MouseUp applies the same
    // condition to the right button.
    if (form && form->picFloatCard->isVisible()) return;
    CustomizeToolbar();
  });
}

// The arguments serve only the location text for errors; a move merely brings the mute buttons up
// to date.
void Toolbar_MouseMove(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:Toolbar_MouseMove", button, shift, x, y), [] { CheckMuteButtons(); });
}

void Toolbar_MouseUp(int button, int shift, double x, double y) {
  TrapVoid(Loc("Duravozo:Toolbar_MouseUp", button, shift, x, y), [&] {
    // Runs on every release, whichever button it was and before the toolkit delivers a click.
    ResetSpeechActions();
    MainForm* form = TheMainForm();
    QToolBar* bar = TheToolbar();
    if (button == 2) {
      if (form && form->picFloatCard->isVisible()) return;
      CustomizeToolbar();
    } else if (bar && (x < 0 || x > bar->width() || y < 0 || y > bar->height())) {
      CheckMuteButtons();
    }
  });
}
