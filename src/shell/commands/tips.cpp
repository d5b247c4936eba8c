#include "shell/commands/tips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStringDecoder>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/options_ini.h"
#include "online/online_state.h"
#include "platform/desktop/keyboard_use.h"
#include "platform/desktop/pointer_on_show.h"
#include "platform/desktop/window_frame.h"
#include "records/records_state.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/help.h"
#include "shell/commands/player_commands.h"
#include "shell/commands/toolbar.h"
#include "shell/preferences/config_state.h"
#include "shell/window/main_form.h"

TipsState Tips;
void ResetTipsState() { Tips = TipsState{}; }

namespace {

// The tips get a generator of their own, so that choosing one never disturbs a deal.
QRandomGenerator gTipRandom;

class TipForm;
QPointer<TipForm> gTipForm;
void (*gRunner)(QDialog&) = nullptr;

// The help context before the first "|" of a tip, when it reads as a whole number.
bool HelpPrefix(const QString& text, int* context, QString* rest) {
  const qsizetype bar = text.indexOf('|');
  if (bar < 0) return false;
  bool number = false;
  const int value = text.left(bar).trimmed().toInt(&number);
  if (!number) return false;
  *context = value;
  *rest = text.mid(bar + 1);
  return true;
}

void StoreShowTip(bool ticked) {
  Options.ShowTipOfTheDay = ticked ? -1 : 0;
  IniWrite(Records.PlayerName, "ShowTipOfTheDay", Options.ShowTipOfTheDay, -999);
}

class TipForm : public QDialog {
 public:
  explicit TipForm(QWidget* owner) : QDialog(owner) {
    setObjectName("TipDay");
    setWindowTitle(QString(kProgramName) + " - Tip Of The Day");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(430, 230);
    auto* panel = new QLabel(this);
    panel->setObjectName("Labelx");
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    panel->setStyleSheet("background-color: #FEFBDA;");  // &H00DAFBFE
    panel->setGeometry(8, 8, 310, 180);
    auto* picture = new QLabel(this);
    picture->setObjectName("Image1");
    // The tool bar's light bulb, drawn at the panel's size.
    picture->setPixmap(ButtonPicture(48).pixmap(32, 32));
    picture->setGeometry(14, 14, 32, 32);
    auto* heading = new QLabel("Did you know...", this);
    heading->setObjectName("Label1");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setGeometry(54, 20, 250, 20);
    text_ = new QLabel(this);
    text_->setObjectName("lblTipDay");
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text_->setGeometry(54, 48, 254, 110);
    count_ = new QLabel(this);
    count_->setObjectName("lbltipcount");
    count_->setAlignment(Qt::AlignRight);
    count_->setGeometry(160, 164, 150, 18);
    doIt_ = Button("cmdtipdoit", "Show How", 8);
    help_ = Button("cmdTipHelp", "More Info", 40);
    help_->setDefault(true);
    next_ = Button("cmdNextTip", "Another...", 72);
    close_ = Button("cmdClose", "Close", 156);
    check_ = new QCheckBox("Show \"Tip Of The Day\" automatically", this);
    check_->setObjectName("Check1");
    check_->setGeometry(8, 198, 300, 22);
    check_->setChecked(Options.ShowTipOfTheDay != 0);
    connect(doIt_, &QPushButton::clicked, this, [] { DoTipPref(); });
    connect(help_, &QPushButton::clicked, this, [] { ShowTipHelp(); });
    connect(next_, &QPushButton::clicked, this, [this] {
      TrapVoid(Loc("Tipday:cmdNextTip_Click"), [this] {
        nexttip();
        Fill();
      });
    });
    connect(close_, &QPushButton::clicked, this, [this] {
      TrapVoid(Loc("Tipday:cmdClose_Click"), [this] {
        StoreShowTip(check_->isChecked());
        done(0);
      });
    });
    Fill();
    // The tip opens with the keyboard on "Close": Return puts the tip away,
    // as the player most likely wants; the default "More Info" is a Tab away.
    close_->setFocus();
  }
  // The controls show the tip chosen last.
  void Fill() {
    text_->setText(Tips.ShownText);
    count_->setText("Tip: " + QString::number(Tips.TipIndex) + " of " + QString::number(Tips.TipText.size()));
    help_->setVisible(Tips.TipHelpContext >= 1);
    doIt_->setVisible(Tips.TipHelpContext >= 2000 && Tips.TipHelpContext <= 2020);
  }
  // Centred across the main window, 10 pixels below its middle.
  void Place() {
    if (MainForm* form = TheMainForm()) {
      const QRect main = platform::OuterGeometry(form);
      move(main.x() + (main.width() - width()) / 2, main.y() + (main.height() - height()) / 2 + 10);
    }
  }

 protected:
  // The pointer goes on "Close" when the player asked for that, once the
  // dialog stands where the desktop put it.
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    TrapVoid(Loc("Tipday:Form_Activate"), [this] {
      if (Options.AutoDialog && !Scoring.AutoPlayLoop) platform::PointAtOnceShown(this, close_);
    });
  }
  void closeEvent(QCloseEvent* event) override {
    TrapVoid(Loc("Tipday:Form_QueryUnload"), [&] {
      if (App.ShuttingDown) {
        event->ignore();
        return;
      }
      StoreShowTip(check_->isChecked());
      event->accept();
    });
  }
  void reject() override { close(); }
  // Tab goes only through the controls shown, in the order they are drawn.
  bool focusNextPrevChild(bool next) override { return platform::FocusNextAsDrawn(this, next); }

 private:
  QPushButton* Button(const char* name, const char* caption, int top) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setGeometry(330, top, 92, 26);
    return b;
  }
  QLabel* text_;
  QLabel* count_;
  QPushButton* doIt_;
  QPushButton* help_;
  QPushButton* next_;
  QPushButton* close_;
  QCheckBox* check_;
};

}  // namespace

namespace {

// A tip's flags are a few letters; random bytes before a colon are none.
bool TipFlags(const QString& flags) {
  if (flags.isEmpty() || flags.size() > 8) return false;
  for (const QChar c : flags)
    if (c.unicode() > 127 || !c.isLetter()) return false;
  return true;
}

// A line that can be shown: no control characters but tabs.
bool ShowableText(const QString& text) {
  for (const QChar c : text)
    if ((c.unicode() < 0x20 && c != '\t') || c.unicode() == 0x7f || c.category() == QChar::Other_NotAssigned)
      return false;
  return true;
}

}  // namespace

void LoadTips() {
  TrapVoid(Loc("Helpasst:LoadTips"), [] {
    Tips.TipText.clear();
    Tips.Trouble.clear();
    const QString path = App.InstallFolder + "/LKRTips.txt";
    QFile f(path);
    // The tips file is a short text; anything far larger is not one.
    constexpr qint64 kTipsFileLimit = 1024 * 1024;
    if (!f.open(QIODevice::ReadOnly)) {
      // Without a tips file there is no tip; one that is there and cannot be read is told.
      if (QFileInfo::exists(path))
        Tips.Trouble = "The tips file\r\n" + path + "\r\ncannot be read (" + f.errorString().toLower() + ").";
    } else {
      const QByteArray bytes = f.read(kTipsFileLimit + 1);
      QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
      const QString text = decode(bytes);
      if (bytes.size() > kTipsFileLimit || bytes.contains('\0') || decode.hasError()) {
        Tips.Trouble = "The tips file\r\n" + path + "\r\nis damaged: it is not a text of tips.";
      } else {
        int damaged = 0;
        for (QString line : text.split('\n')) {
          if (line.endsWith('\r')) line.chop(1);
          const qsizetype colon = line.indexOf(':');
          if (colon < 0) continue;  // no flags: not a tip for this game
          const QString flags = line.left(colon);
          QString tip = line.mid(colon + 1);
          if (!TipFlags(flags) || !ShowableText(line)) {
            ++damaged;
            continue;
          }
          if (!flags.contains('Z') && !flags.contains('H')) continue;
          if (tip.trimmed().isEmpty()) continue;
          const qsizetype gn = tip.indexOf("<gn>");
          if (gn >= 0) tip.replace(gn, 4, kProgramName);
          Tips.TipText.push_back(tip);
        }
        if (Tips.TipText.isEmpty() && damaged > 0)
          Tips.Trouble = "The tips file\r\n" + path + "\r\nholds no tip that can be shown: it is damaged.";
      }
    }
    Tips.TipShown = QList<int>(Tips.TipText.size(), 0);
    Tips.TipLevel = 1;
    Tips.TipsLoaded = true;
  });
}

bool nexttip() {
  return Trap<bool>(Loc("Helpasst:nexttip"), false, [] {
    const int count = int(Tips.TipText.size());
    if (count == 0) return false;
    gTipRandom.seed(quint32(QDateTime::currentMSecsSinceEpoch()));
    const double r = gTipRandom.generateDouble();
    int index = int(float(count) * float(r)) + 1;
    if (index > count) index = count;
    const int step = index % 2 == 1 ? 1 : -1;
    // Every tip has been shown fewer than TipLevel times at some place, so
    // the walk ends within one round of the list.
    for (int guard = 0; Tips.TipShown[index - 1] >= Tips.TipLevel && guard <= count; ++guard) {
      index += step;
      if (index > count) index = 1;
      if (index < 1) index = count;
    }
    Tips.TipIndex = index;
    QString text = Tips.TipText[index - 1];
    int context = 0;
    QString rest;
    // A prefix that is not a number is no prefix: the whole text shows.
    if (HelpPrefix(text, &context, &rest)) {
      Tips.TipHelpContext = context;
      text = rest;
    } else {
      Tips.TipHelpContext = 0;
    }
    Tips.ShownText = text;
    Tips.TipShown[index - 1] += 1;
    bool anyBelow = false;
    for (int shown : Tips.TipShown) anyBelow = anyBelow || shown < Tips.TipLevel;
    if (!anyBelow) Tips.TipLevel += 1;
    return true;
  });
}

void DisplayTip() {
  TrapVoid(Loc("Helpasst:DisplayTip"), [] {
    if (Online.OnlineGame || Scoring.AutoPlayActive) return;
    if (!Tips.TipsLoaded) LoadTips();
    // Without a tip there is nothing to show: the player learns why, once.
    if (!nexttip()) {
      if (!Tips.Trouble.isEmpty() && !Tips.TroubleTold) {
        Tips.TroubleTold = true;
        ShowMessage(Tips.Trouble + "\r\n\r\nNo tip of the day can be shown.", 1, "OK", "", "", "", 1,
                    QString(kProgramName) + " - Tip Of The Day");
      }
      return;
    }
    TipForm form(TheMainForm());
    gTipForm = &form;
    form.Place();
    if (gRunner)
      gRunner(form);
    else
      form.exec();
    gTipForm = nullptr;
  });
}

void clickmenuShowTips() { DisplayTip(); }

void DoTipPref() {
  TrapVoid(Loc("Helpasst:DoTipPref"), [] {
    int page = Tips.TipHelpContext - 2001;
    if (page < 0) page = 0;
    if (page > 19) return;
    Config.PrefPanel = static_cast<short>(page);
    Config.PrefPanelNode = Config.PrefPanelNodes[page];
    ClickmenuConfigure();
  });
}

void ShowTipHelp() {
  TrapVoid(Loc("Helpasst:ShowTipHelp"), [] {
    if (Tips.TipHelpContext >= 1) ShowHelp(Tips.TipHelpContext);
  });
}

QDialog* TipDialog() { return gTipForm; }

void SetTipDialogRunner(void (*runner)(QDialog&)) { gRunner = runner; }
