/*
 * Draws one frameless window that serves either as the start-up splash or as the modal About box,
 * the role being fixed when it is built. gIntro points to the open one, and Commands.SplashShowing
 * tells SetSplashText whether progress text is wanted. The splash lives on the heap and is deleted
 * by its own closing, while the About box lives on the stack of ShowAboutBox. The labels pass
 * their mouse events through the form's event filter, which decides between closing the window,
 * opening the home page and doing nothing.
 */
#include "shell/commands/about_box.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/pointers.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/pointer_on_show.h"
#include "shell/app/colours.h"
#include "shell/app/fonts.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/help.h"
#include "table/display/window_size.h"

namespace {

const char* const kVersion = "2008";
const char* const kBuild = "71208";

class IntroForm;
// Clears itself when the window is destroyed, so a splash that deleted itself leaves no dangling
// pointer here.
QPointer<IntroForm> gIntro;
void (*gRunner)(QWidget&) = nullptr;

// Without a substitute for the named font the family stays unset, and Qt's default font is used in
// the given size and style.
QFont Font(const char* windowsName, double points, bool bold, bool italic = false) {
  QFont f;
  if (const QString family = FreeFontFor(windowsName); !family.isEmpty()) f.setFamily(family);
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

class IntroForm : public QDialog {
 public:
  explicit IntroForm(bool about)
      // The splash stands alone before the game's window exists: as a splash
      // window it stays out of the task bar. The About box belongs to the
      // game's window as its dialog.
      : QDialog(nullptr, (about ? Qt::Dialog : Qt::SplashScreen) | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
        about_(about) {
    setObjectName("Intro");
    // Only the splash may delete itself: the About box is a local variable, and deleting it on
    // close would free stack memory.
    setAttribute(Qt::WA_DeleteOnClose, !about);
    setFixedSize(394, 262);  // 5910 x 3930 twips
    // Title, subtitle and maker, each over a black copy a little down and right: a shadow.
    Shadowed(0, "Larkmoor Games ", Font("Times New Roman", 24, true, true), QColor(0xE0, 0xE0, 0xE0),
             QRect(8, 8, 378, 44), Qt::AlignRight);
    Shadowed(1, kProgramName, Font("Times New Roman", 36, true), QColor(0xFF, 0xFF, 0x80), QRect(0, 118, 394, 60),
             Qt::AlignHCenter);
    Shadowed(4, "   (including Noddy)", Font("Times New Roman", 12.75, true), QColor(0xFF, 0xFF, 0x80),
             QRect(0, 176, 394, 24), Qt::AlignHCenter);
    web_ = Label("weblab", "www.larkmoor-games.example", Font("Arial", 8.25, true), QColor(0xE0, 0xE0, 0xE0),
                 QRect(150, 52, 236, 16), Qt::AlignRight);
    // Stays hidden on the splash, so the underline and the click on the address happen only in the
    // About box.
    web_->setVisible(false);
    web_->setMouseTracking(true);
    web_->installEventFilter(this);
    QFont plain = Font("MS Sans Serif", 8.25, true);
    Label("Label3(0)", QString("Version ") + kVersion, plain, Qt::black, QRect(250, 214, 136, 16), Qt::AlignRight);
    Label("Label5", QString("Build ") + kBuild, plain, Qt::black, QRect(250, 234, 136, 16), Qt::AlignRight);
    // In the About box the progress line stays empty.
    loading_ = Label("lblLoading", about ? QString() : QString("Loading ") + kProgramName, plain, Qt::black,
                     QRect(8, 214, 240, 16), Qt::AlignLeft);
    Label("Label3(1)", "(c) Larkmoor Games", plain, Qt::black, QRect(8, 234, 150, 16), Qt::AlignLeft);
    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("Command2");
    ok_->setFont(Font("MS Sans Serif", 8.25, false));
    ok_->setGeometry(162, 222, 70, 26);
    ok_->setVisible(about);
    if (about) {
      // The old value holds its bytes as blue, green, red: C2, D3, 9C becomes #9CD3C2.
      if (GetSysColors() >= 65536) ok_->setStyleSheet("background-color: #9CD3C2;");  // &H00C2D39C
      web_->setVisible(true);
    }
    connect(ok_, &QPushButton::clicked, this, [this] {
      TrapVoid(Loc("Intro:Command2_Click"), [this] {
        Close();
        SetMousePointer(kPointerNormal);
      });
    });
    setMouseTracking(true);
    if (!about) SetMousePointer(kPointerWait);
    // 10 pixels below the middle of the usable screen.
    const QRect usable = UsableScreenRectPx();
    // On a usable area of 1920 x 1040 at 0,0 this gives x = (1920 - 394) / 2 = 763 and y = (1040 -
    // 262) / 2 + 10 = 399.
    move(usable.x() + (usable.width() - width()) / 2, usable.y() + (usable.height() - height()) / 2 + 10);
    Commands.SplashShowing = true;
  }
  void SetProgress(const QString& text) { loading_->setText(text); }
  bool IsAbout() const { return about_; }
  // done() ends the exec() that ShowAboutBox waits in; the splash has no such loop and needs
  // close(), which also triggers its deletion.
  void Close() {
    Commands.SplashShowing = false;
    if (about_)
      done(0);
    else
      close();
  }
  void PlacePointer() {
    // The pointer on "OK" when the player asked for that; never at start-up.
    if (about_ && Options.AutoDialog) platform::PointAtOnceShown(this, ok_, QPointF(0.5, 0.66));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The background: a deep green baize with a lighter band behind the title.
    QPainter p(this);
    QLinearGradient baize(0, 0, 0, height());
    baize.setColorAt(0, QColor(0x1E, 0x5A, 0x32));
    baize.setColorAt(1, QColor(0x0C, 0x30, 0x1A));
    p.fillRect(rect(), baize);
    p.fillRect(QRect(0, 112, width(), 92), QColor(0x80, 0x80, 0x80, 70));
    // The grey strip runs from 206 to the bottom edge at 206 + 56 = 262, under the black texts and
    // the button.
    p.fillRect(QRect(0, 206, width(), 56), QColor(0xC0, 0xC0, 0xC0));
    p.setPen(Qt::black);
    // An outline one pixel wide reaches one pixel past its rectangle's size, so without the -1 the
    // right and bottom edges would fall outside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  void mousePressEvent(QMouseEvent*) override {
    TrapVoid(Loc("Intro:Form_Click"), [this] { Close(); });
  }
  void mouseMoveEvent(QMouseEvent*) override {
    TrapVoid(Loc("Intro:Form_MouseMove"), [this] { Underline(false); });
  }
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    TrapVoid(Loc("Intro:Form_Activate"), [this] {
      Commands.SplashShowing = true;
      PlacePointer();
    });
  }
  void closeEvent(QCloseEvent* event) override {
    Commands.SplashShowing = false;
    QDialog::closeEvent(event);
  }
  // Returning true keeps an event from the label and from the form beneath it; everything not
  // handled here goes on with false.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == web_) {
      if (event->type() == QEvent::MouseMove) {
        Underline(true);
        // The label takes its move: passed on, the window under it would
        // take the underline off again at once.
        return true;
      }
      if (event->type() == QEvent::MouseButtonPress) {
        TrapVoid(Loc("Intro:weblab_Click"), [] {
          SetMousePointer(kPointerBusy);
          ClickmenuHomePage();
        });
        return true;
      }
    } else if (event->type() == QEvent::MouseButtonPress) {
      // The six title labels close the window as the background does; the
      // other texts take the click and do nothing.
      if (watched->objectName().startsWith("Label1(")) TrapVoid(Loc("Intro:Label1_Click"), [this] { Close(); });
      return true;
    }
    return false;
  }

 private:
  // The early return avoids setting font, style and pointer again on every mouse move. It also
  // keeps the splash's wait pointer: its address is never underlined, so moves over the background
  // change nothing.
  void Underline(bool on) {
    QFont f = web_->font();
    if (f.underline() == on) return;
    f.setUnderline(on);
    web_->setFont(f);
    web_->setStyleSheet(on ? "color: #FFFFFF;" : "color: #E0E0E0;");
    SetMousePointer(on ? kPointerLink : kPointerNormal);
  }
  QLabel* Label(const QString& name, const QString& text, const QFont& font, const QColor& colour, const QRect& place,
                Qt::Alignment align) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    l->setFont(font);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setStyleSheet(QString("color: %1;").arg(colour.name()));
    l->setGeometry(place);
    l->installEventFilter(this);
    return l;
  }
  // A title label (index n) over its black shadow (index n + 2).
  void Shadowed(int n, const QString& text, const QFont& font, const QColor& colour, const QRect& place,
                Qt::Alignment align) {
    // Titles 0 and 1 get shadows 2 and 3, while title 4 gets 5, not 6. All six names begin with
    // "Label1(", by which the event filter knows them.
    QLabel* shadow = Label(QString("Label1(%1)").arg(n + 2 - (n == 4 ? 1 : 0)), text, font, Qt::black,
                           place.translated(2, 2), align);
    QLabel* label = Label(QString("Label1(%1)").arg(n), text, font, colour, place, align);
    shadow->stackUnder(label);
  }
  bool about_;
  QLabel* web_;
  QLabel* loading_;
  QPushButton* ok_;
};

}  // namespace

// Does nothing while an Intro window exists, so repeated calls never stack a second splash.
void ShowSplash() {
  TrapVoid(Loc("Intro:Show"), [] {
    if (gIntro) return;
    gIntro = new IntroForm(false);
    gIntro->show();
  });
}

// Leaves an open About box alone, but clears the flag in any case, after which SetSplashText
// ignores further text.
void CloseSplash() {
  Commands.SplashShowing = false;
  if (gIntro && !gIntro->IsAbout()) gIntro->close();
}

void SetSplashText(const QString& text) {
  if (!Commands.SplashShowing) return;
  Commands.SplashText = text;
  if (gIntro) {
    gIntro->SetProgress(text);
    // Paints at once: a plain update would wait for the event loop, which a busy start-up step may
    // not reach before the next text.
    gIntro->repaint();
  }
}

void ShowAboutBox() {
  TrapVoid(Loc("Menus:ShowAboutBox"), [] {
    // A remaining splash goes first, because closing it clears SplashShowing, which the new form's
    // constructor then sets again.
    if (gIntro) gIntro->close();
    IntroForm about(true);
    gIntro = &about;
    if (gRunner) {
      about.show();
      // The runner must be finished with the window when it returns, since the box is destroyed at
      // the end of this block.
      gRunner(about);
    } else {
      about.exec();
    }
    gIntro = nullptr;
    // Needed for ways out that bypass Close(), such as the Escape key, which QDialog handles
    // itself.
    Commands.SplashShowing = false;
  });
}

QWidget* IntroWindow() { return gIntro; }

void SetAboutBoxRunner(void (*runner)(QWidget&)) { gRunner = runner; }
