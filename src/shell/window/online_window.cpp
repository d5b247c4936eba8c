#include "shell/window/online_window.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/pointers.h"
#include "foundation/app/waits.h"
#include "foundation/forum/host_entry.h"
#include "foundation/settings/option_set.h"
#include "online/chat.h"
#include "online/connect.h"
#include "online/forum_client.h"
#include "online/forum_view.h"
#include "online/host_list.h"
#include "online/online_state.h"
#include "online/peer_socket.h"
#include "online/session_hooks.h"
#include "platform/desktop/palette16.h"
#include "platform/desktop/pointer_on_show.h"
#include "platform/desktop/system_box.h"
#include "platform/desktop/window_frame.h"
#include "rules/scoring/scoring_state.h"
#include "shell/app/entry.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/toolbar.h"
#include "shell/window/main_form.h"
#include "table/audio/audio_state.h"
#include "table/display/display_state.h"
#include "table/display/status_bar.h"
#include "table/display/status_layout.h"

namespace {

// The 16-colour palette's entries the window uses.
const QColor kBlack = platform::Colour(platform::Colour16::Black);
const QColor kMagenta = platform::Colour(platform::Colour16::Magenta);
const QColor kGrey = platform::Colour(platform::Colour16::Grey);
const QColor kLightBlue = platform::Colour(platform::Colour16::LightBlue);
const QColor kLightGreen = platform::Colour(platform::Colour16::LightGreen);

// Controls that stand on the window are placed in pixels, those in the
// frame in twips of 15 to the pixel.
int Px(int twips) { return twips / 15; }

QPointer<CommForm> gForm;
std::function<void(CommForm&)> gRunner;

CommForm& Form() {
  if (!gForm) gForm = new CommForm(TheMainForm());
  return *gForm;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, int left, int top) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  b->setGeometry(left, top, Px(1095), Px(375));
  return b;
}

QLabel* RightLabel(QWidget* parent, const char* name, const char* caption, int top) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The right edge stays where it was designed; a wider font's text grows to the left.
  const int right = Px(120) + Px(1575);
  const int width = std::max(Px(1575), l->fontMetrics().horizontalAdvance(l->text()) + 4);
  l->setGeometry(std::max(2, right - width), top, std::min(width, right - 2), Px(255));
  return l;
}

}  // namespace

OnlineLog::OnlineLog(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, p.color(QPalette::Base));
  setPalette(p);
}

void OnlineLog::Clear() {
  lines_.clear();
  update();
}

void OnlineLog::Add(const Line& line) {
  lines_.append(line);
  update();
}

void OnlineLog::Write(const QString& text) {
  Line line;
  line.text = text;
  line.colour = colour_.isValid() ? colour_ : kBlack;
  Add(line);
}

int OnlineLog::LineHeight() const { return std::max(1, QFontMetrics(font()).height()); }

QStringList OnlineLog::Texts() const {
  QStringList out;
  for (const Line& line : lines_) out << line.prefix + line.text;
  return out;
}

int OnlineLog::TextLeft(const Line& line) const {
  // Texts start 10 pixels in; a prefixed text starts at the log's column.
  if (line.prefix.isEmpty()) return 10;
  QFont f = font();
  f.setBold(line.bold);
  return std::max(10 + QFontMetrics(f).horizontalAdvance(line.prefix), column_);
}

QStringList OnlineLog::Rows(const Line& line) const {
  QFont f = font();
  f.setBold(line.bold);
  const QFontMetrics metrics(f);
  const int room = std::max(1, width() - TextLeft(line) - 4);
  QStringList rows;
  QString row;
  for (const QString& word : line.text.split(' ')) {
    const QString longer = row.isEmpty() ? word : row + ' ' + word;
    if (!row.isEmpty() && metrics.horizontalAdvance(longer) > room) {
      rows << row;
      row = word;
    } else {
      row = longer;
    }
  }
  rows << row;
  return rows;
}

int OnlineLog::RowsAbove() const {
  if (!newestInView_) return 0;
  int rows = 0;
  for (const Line& line : lines_) rows += int(Rows(line).size());
  return std::max(0, rows - height() / LineHeight());
}

int OnlineLog::LineAt(int y) const {
  const int h = LineHeight();
  int top = -h * RowsAbove();
  for (qsizetype i = 0; i < lines_.size(); ++i) {
    top += h * int(Rows(lines_[i]).size());
    if (y < top) return int(i);
  }
  // Below the text the rows go on, one line each.
  return int(lines_.size()) + (y - top) / h;
}

void OnlineLog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int h = LineHeight();
  int top = -h * RowsAbove();
  for (const Line& line : lines_) {
    const QStringList rows = Rows(line);
    if (line.bar) painter.fillRect(0, top, width(), h * int(rows.size()), kLightGreen);
    QFont f = font();
    f.setBold(line.bold);
    painter.setFont(f);
    painter.setPen(line.colour);
    const int ascent = QFontMetrics(f).ascent();
    if (!line.prefix.isEmpty()) painter.drawText(10, top + ascent, line.prefix);
    const int left = TextLeft(line);
    for (const QString& row : rows) {
      painter.drawText(left, top + ascent, row);
      top += h;
    }
  }
}

void OnlineLog::mouseReleaseEvent(QMouseEvent* event) {
  emit Released(int(event->position().y()));
  QWidget::mouseReleaseEvent(event);
}

CommForm::CommForm(QWidget* parent) : QDialog(parent) {
  setObjectName("CommForm");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);

  hostlab = RightLabel(this, "hostlab", "Host's IP Address:", Px(3795));
  HostingIP = new QLineEdit("localhost", this);
  HostingIP->setObjectName("HostingIP");
  HostingIP->setGeometry(Px(1800), Px(3765), Px(1935), Px(285) + 2);
  hostlab2 = RightLabel(this, "hostlab2", " Port:", Px(4140));
  HostingPort = new QLineEdit(this);
  HostingPort->setObjectName("HostingPort");
  HostingPort->setGeometry(Px(1800), Px(4110), Px(1095), Px(285) + 2);
  Request = Button(this, "Request", "Connect", Px(3840), Px(3720));
  StopDiscon = Button(this, "StopDiscon", "Cancel", Px(5160), Px(3720));

  ChatStream = new QGroupBox("Message Log", this);
  ChatStream->setObjectName("ChatStream");
  QFont frameFont = ChatStream->font();
  frameFont.setBold(true);
  ChatStream->setFont(frameFont);
  ChatStream->setGeometry(Px(120), Px(120), Px(6255), Px(3495));
  ConverseHist = new OnlineLog(ChatStream);
  ConverseHist->setObjectName("ConverseHist");
  QFont plain = font();
  ConverseHist->setFont(plain);
  ConverseHist->setGeometry(Px(120), Px(240), Px(4815), Px(2535));
  conlab2 = new QLabel("Message to Send:", ChatStream);
  conlab2->setObjectName("conlab2");
  conlab2->setGeometry(Px(120), Px(2800),
                       std::max(Px(1695), conlab2->fontMetrics().horizontalAdvance(conlab2->text()) + 4), Px(255));
  conlab2->hide();
  ConverseOut = new QLineEdit(ChatStream);
  ConverseOut->setObjectName("ConverseOut");
  ConverseOut->setFont(plain);
  ConverseOut->setGeometry(Px(120), Px(3040), Px(4815), Px(285) + 2);
  ConverseOut->hide();
  // Only a line the other game can take is typed or pasted.
  ConverseOut->setMaxLength(kMaxChatChars);
  connect(ConverseOut, &QLineEdit::textEdited, this, [this](const QString& typed) {
    const QString line = ChatLineText(typed);
    if (line == typed) return;
    const int at = ConverseOut->cursorPosition() - static_cast<int>(typed.size() - line.size());
    ConverseOut->setText(line);
    ConverseOut->setCursorPosition(std::clamp(at, 0, static_cast<int>(line.size())));
  });
  ButtButton = Button(ChatStream, "ButtButton", "Send", Px(5040), Px(3000));
  ButtButton->setFont(plain);
  BeHost = Button(ChatStream, "BeHost", "Be A Host", Px(5040), Px(1080));
  BeHost->setFont(plain);
  // "Connect" and "Cancel" stand on the window over the frame's right-hand
  // part in the forum's layout: they are stacked above the frame, which was
  // made after them, so that a click there reaches them.
  Request->raise();
  StopDiscon->raise();

  connect(BeHost, &QPushButton::clicked, this, [this] { BeHost_Click(); });
  connect(Request, &QPushButton::clicked, this, [this] { Request_Click(); });
  connect(ButtButton, &QPushButton::clicked, this, [this] { ButtButton_Click(); });
  connect(StopDiscon, &QPushButton::clicked, this, [this] { StopDiscon_Click(); });
  connect(ConverseHist, &OnlineLog::Released, this, [this](int y) { ConverseHist_MouseUp(y); });
  HostingIP->installEventFilter(this);
  ConverseOut->installEventFilter(this);
}

void CommForm::Setup(int mode) {
  TrapVoid(Loc("Commform:CommFormSetup", mode), [&] {
    // The window object outlives an unload, but a window loaded afresh
    // starts with an empty log, as every opening starts from its design.
    if (!loaded_) ConverseHist->Clear();
    loaded_ = true;
    mode_ = mode;
    const QString game = kProgramName;
    // Window sizes are the outer ones; the window manager draws the caption bar outside.
    constexpr int kCaption = 26;
    if (mode == kDirectGuestMode) {
      setFixedSize(Px(5400), Px(1700) - kCaption);
      setWindowTitle("Connect To " + game + " Host (Direct)");
      ChatStream->hide();
      Request->setGeometry(256, 18, Request->width(), Request->height());
      Request->show();
      StopDiscon->move(256, 53);
      // The window is kept between loads: a caption of an earlier mode ("Hide") must not stay.
      StopDiscon->setText("Cancel");
      for (QWidget* w : {static_cast<QWidget*>(hostlab), static_cast<QWidget*>(HostingIP)}) w->show();
      hostlab->move(hostlab->x(), 23);
      HostingIP->move(HostingIP->x(), 21);
      hostlab2->show();
      HostingPort->show();
      hostlab2->move(hostlab2->x(), 46);
      HostingPort->move(HostingPort->x(), 44);
      HostingIP->setText(Options.OnlineDirectHost);
      HostingPort->setText(QString::number(Options.OnlineIPPort));
      Request->setEnabled(!HostingIP->text().isEmpty());
    } else if (mode == kForumMode) {
      setFixedSize(Px(6570), Px(4080) - kCaption);
      setWindowTitle(game + " Online Forum");
      ChatStream->setTitle("Players Waiting Online As Hosts");
      ChatStream->show();
      Request->hide();
      Request->move(344, 128);
      StopDiscon->move(344, 205);
      StopDiscon->setText("Cancel");
      for (QWidget* w :
           std::initializer_list<QWidget*>{hostlab, HostingIP, hostlab2, HostingPort, conlab2, ConverseOut})
        w->hide();
      ButtButton->setText("Refresh");
      ButtButton->hide();
      ButtButton->move(ButtButton->x(), Px(360));
      // The list ends where it was designed to, and starts below the frame's top side.
      const int top = LogTop();
      ConverseHist->setGeometry(Px(120), top, Px(4815), Px(240) + Px(3135) - top);
      ConverseHist->SetNewestInView(false);
      BeHost->show();
    } else {
      setFixedSize(Px(6570), Px(4665) - kCaption);
      setWindowTitle(game + " - Online Conversation ");
      ChatStream->setTitle("Message History");
      ChatStream->show();
      Request->hide();
      StopDiscon->move(344, 248);
      StopDiscon->setText("Hide");
      for (QWidget* w : std::initializer_list<QWidget*>{hostlab, HostingIP, hostlab2, HostingPort, BeHost}) w->hide();
      // The log starts below the frame's top side, and the line to send
      // with its label and button stand as much lower, still in the frame.
      const int top = LogTop(), lower = top - Px(240);
      ButtButton->setText("Send");
      ButtButton->move(ButtButton->x(), Px(2960) + lower);
      ButtButton->show();
      ButtButton->setEnabled(true);
      conlab2->move(conlab2->x(), Px(2800) + lower);
      conlab2->show();
      ConverseOut->move(ConverseOut->x(), Px(3040) + lower);
      ConverseOut->show();
      // The log holds whole rows, as many as stand above the line to send
      // (the twelve lines of the history, where the twelfth was cut in
      // half); a longer history keeps its newest rows in sight.
      const int row = ConverseHist->LineHeight();
      ConverseHist->move(Px(120), top);
      ConverseHist->resize(Px(6015), std::max(row, (conlab2->y() - 2 - ConverseHist->y()) / row * row));
      ConverseHist->SetNewestInView(true);
    }
    // The frame stays as designed; the conversation's log and line are inside it.
    ChatStream->resize(Px(6255), std::min(Px(3495), height() - ChatStream->y() - 4));
    StopDiscon->setEnabled(true);
  });
}

int CommForm::LogTop() const {
  // The frame's bold title puts its top side lower than the log's designed
  // place; the log starts inside the frame, so that the side shows.
  return std::max(Px(240), ChatStream->contentsRect().top());
}

void CommForm::Center() {
  if (MainForm* main = TheMainForm()) {
    const QRect m = platform::OuterGeometry(main);
    move(m.x() + (m.width() - frameGeometry().width()) / 2, m.y() + (m.height() - frameGeometry().height()) / 2 + 10);
  }
}

void CommForm::PointAt(QWidget* button) {
  if (!Options.AutoDialog || Scoring.AutoPlayActive || !button || !button->isVisible()) return;
  // Once the desktop has framed the window: a button's place on the screen is known only then.
  platform::PointAtOnceShown(this, button);
}

void CommForm::PointAtCancel() { PointAt(StopDiscon); }

void CommForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The activation's work waits for the window's own event loop.
  activationDue_ = true;
  QTimer::singleShot(0, this, [this] {
    if (activationDue_ && isVisible()) Form_Activate();
  });
}

void CommForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // A later activation (after a box over the window closed) greets again.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activationDue_ && open_) Form_Activate();
}

void CommForm::Form_Activate() {
  TrapVoid(Loc("Commform:Form_Activate"), [this] {
    activationDue_ = false;
    if (Layout.HiliteButton == Layout.ButtonCount) ClearButtonHilite();
    Hosts.ForumCancelled = false;
    open_ = true;
    Center();
    ConverseHist->SetColour(kBlack);
    if (mode_ == kDirectGuestMode) {
      SpeakOut(0, "Direct connect to host");
      PointAt(Request);
    } else if (mode_ == kForumMode) {
      if (!Hosts.ForumScanned && !forumScanning_) {
        forumScanning_ = true;
        SpeakOut(0, "Connecting to online forum");
        Hosts.SelectedHost = 0;
        Online.JoiningMode = 0;
        BeHost->hide();
        ConverseHist->Write("Scanning Online Forum for waiting host partners:");
        PointAt(ButtButton);
        GoDoEvents();
        FTPGetHostList(true);
        forumScanning_ = false;
      }
      Hosts.ForumScanned = true;
    } else if (mode_ == kConversationMode) {
      SpeakOut(0, "Chat window open");
      // The move under way stays busy: the window's own line takes the typing.
      savedPointer_ = App.CurrentPointerCode;
      App.ForcePointer = true;
      SetMousePointer(kPointerNormal);
      App.ForcePointer = true;
      GoDoEvents();
      ChatShow();
      PointAt(ButtButton);
      ConverseOut->setFocus();
    }
  });
}

void CommForm::BeHost_Click() {
  TrapVoid(Loc("Commform:BeHost_Click"), [this] {
    if (BeHost->text() == "Hide") {
      Hosts.ForumCancelled = false;
      SpeakOut(1, "You are waiting online.");
      Unload();
      return;
    }
    Forum.HostRequestActive = true;
    Online.HostingMode = 2;
    BeHost->hide();
    ButtButton->hide();
    ConnectAsHost();
    if (!Forum.HostRequestActive) {
      // Cancelled during the request: nothing is left listening for a guest.
      Online.HostWaiting = false;
      IPClose();
      CheckOnlineButtons();
      SetButtonPositions();
      RedrawStatusBar(true);
      SetMousePointer(kPointerNormal);
    }
    Forum.HostRequestActive = false;
  });
}

void CommForm::Request_Click() {
  TrapVoid(Loc("Commform:Request_Click"), [this] {
    if (mode_ == kForumMode) {
      if (Hosts.SelectedHost < 1 || Hosts.SelectedHost > Hosts.HostCount) return;
      Online.JoiningMode = 2;
      Request->hide();
      ButtButton->hide();
      BeHost->hide();
      // The host's port is the one its entry names: the address decoder
      // stops at the marker that follows it and would leave none.
      const QString entry = Hosts.HostList[std::size_t(Hosts.SelectedHost)].FileName;
      const auto parsed = forum::ParseHostEntry(entry);
      ConnectAsGuest(entry, parsed ? QString::number(parsed->port) : QString());
    } else {
      Online.JoiningMode = 1;
      SetMousePointer(kPointerBusy);
      Request->hide();
      ConnectAsGuest(HostingIP->text(), HostingPort->text());
      // A join that did not come about leaves the window open to try again.
      if (isVisible() && PeerSocketStateNow() != kSocketConnected) {
        Request->show();
        Request->setEnabled(!HostingIP->text().isEmpty());
      }
    }
  });
}

void CommForm::ButtButton_Click() {
  TrapVoid(Loc("Commform:ButtButton_Click"), [this] {
    if (mode_ == kForumMode) {
      FTPGetHostList(false);
      // A fetch that failed has said why in the log, and a cancelled one
      // has closed the window: only a fetched list is shown.
      if (Hosts.HostCount < 0 || !open_) return;
      HostListDisplay();
      PointAt(Hosts.HostCount >= 1 ? static_cast<QWidget*>(Request) : BeHost);
      return;
    }
    const QString text = ConverseOut->text();
    if (text.isEmpty()) return;
    // The line joins the history marked as sent or not sent.
    SendChatLine(text);
    ChatShow();
    ConverseOut->clear();
  });
}

void CommForm::StopDiscon_Click() {
  TrapVoid(Loc("Commform:StopDiscon_Click"), [this] {
    const QString caption = StopDiscon->text();
    if (caption == "Cancel") {
      StopDiscon->setEnabled(false);
      if (Online.JoiningMode == 3) {
        Online.JoiningMode = 2;
        FTPGetHostList(true);
        StopDiscon->setEnabled(true);
        return;
      }
      Hosts.ForumCancelled = true;
      ConverseHist->Clear();
      ConverseHist->SetColour(kLightBlue);
      ConverseHist->Write("Cancelling forum interaction.  This make take a brief moment.");
      SetMousePointer(kPointerNormal);
      if (Online.MoothallRunning && (!Online.HostWaiting || Forum.HostRequestActive)) {
        Forum.HostRequestActive = false;
        Online.AwaitingReply = false;
        if (!Forum.OwnHostEntry.isEmpty()) FTPRemoveHost(Forum.OwnHostEntry);
        FTPClose();
        GoDoEvents();
      }
      Unload();
    } else if (caption == "Withdraw") {
      BeHost->hide();
      FTPRemoveHost(Forum.OwnHostEntry);
      Online.HostWaiting = false;
      // Nobody can join a host that has withdrawn.
      IPClose();
      OnlineSession().StopHostWaiting();
      // No longer a host: should the new listing fail, the button left in
      // the window must end the forum interaction, not withdraw again.
      StopDiscon->setText("Cancel");
      FTPGetHostList(false);
      SetButtonPositions();
      RedrawStatusBar(true);
      SetMousePointer(kPointerNormal);
    } else {
      if (mode_ == kConversationMode) {
        App.ForcePointer = true;
        SetMousePointer(savedPointer_ ? savedPointer_ : int(kPointerNormal));
        App.ForcePointer = true;
      }
      hide();
    }
  });
}

void CommForm::ConverseHist_MouseUp(int y) {
  TrapVoid(Loc("Commform:ConverseHist_MouseUp", y), [&] {
    if (Hosts.HostCount < 1 || mode_ != kForumMode) return;
    // Row 0 is the heading; row n the line of slot n (a long line takes more than one row of the log).
    int row = 0;
    if (Request->isVisible() && Request->text() == "Connect") row = ConverseHist->LineAt(y);
    if (row <= 0) return;
    HostListSelectRow(row);
    Request->setEnabled(Hosts.SelectedHost != 0);
  });
}

void CommForm::FetchStarted() {
  PointAt(StopDiscon);
  Request->setEnabled(false);
  ButtButton->setEnabled(false);
  BeHost->setEnabled(false);
}

void CommForm::EnableHostingButtons(bool enable) {
  Request->setEnabled(enable);
  ButtButton->setEnabled(enable);
  BeHost->setEnabled(enable);
}

void CommForm::HostListDisplay() {
  TrapVoid(Loc("Commcode:HostListDisplay"), [this] {
    ConverseHist->SetColour(kBlack);
    ConverseHist->Clear();
    const QList<HostListLine> lines = HostListLines();
    if (Hosts.HostCount < 1) {
      ConverseHist->Write(lines.value(0).text);
      Request->hide();
    } else {
      if (Online.HostWaiting) {
        SpeakOut(1, "Please confirm.");
        StopDiscon->setText("Withdraw");
        StopDiscon->setEnabled(true);
        ButtButton->hide();
        Request->hide();
        BeHost->setText("Hide");
        BeHost->show();
        BeHost->setEnabled(true);
        PointAt(BeHost);
      } else {
        StopDiscon->setText("Cancel");
      }
      for (const HostListLine& line : lines) {
        OnlineLog::Line out;
        out.text = line.text;
        out.colour = line.kind == HostListLine::OwnEntry ? kGrey : kBlack;
        out.bold = line.kind == HostListLine::Entry;
        out.bar = line.chosen;
        ConverseHist->Add(out);
      }
      if (!Online.HostWaiting) Request->show();
    }
    if (!Online.HostWaiting) {
      BeHost->setText("Be A Host");
      BeHost->show();
      StopDiscon->setText("Cancel");
      StopDiscon->setEnabled(true);
      ButtButton->show();
      ButtButton->setEnabled(true);
      // The list is shown: a host may be chosen, joined or become one.
      Request->setEnabled(Hosts.SelectedHost != 0);
      BeHost->setEnabled(true);
      if (Hosts.HostCount == 0)
        PointAt(BeHost);
      else
        PointAt(Hosts.SelectedHost != 0 ? static_cast<QWidget*>(Request) : BeHost);
    }
    SetMousePointer(kPointerNormal);
  });
}

void CommForm::ChatShow() {
  TrapVoid(Loc("Commcode:ChatShow"), [this] {
    ConverseHist->Clear();
    QFont bold = ConverseHist->font();
    bold.setBold(true);
    ConverseHist->SetColumn(10 + QFontMetrics(bold).horizontalAdvance("Guest: "));
    for (const ChatLine& chat : ChatHistory()) {
      OnlineLog::Line line;
      line.prefix = ChatPrefix(chat.Kind);
      line.text = "\"" + chat.Text + "\"";
      line.colour = chat.Kind == kChatReceived ? kMagenta : kLightBlue;
      line.bold = true;
      ConverseHist->Add(line);
    }
    ConverseHist->repaint();
    GoDoEvents();
  });
}

bool CommForm::QueryUnload() {
  if (App.ShuttingDown) return false;
  if (!open_) return true;
  if (mode_ == kConversationMode) {
    App.ForcePointer = true;
    SetMousePointer(savedPointer_ ? savedPointer_ : int(kPointerNormal));
    App.ForcePointer = true;
  }
  Hosts.ForumCancelled = true;
  SetMousePointer(kPointerNormal);
  open_ = false;
  return true;
}

bool CommForm::Unload() {
  if (!QueryUnload()) return false;
  loaded_ = false;
  activationDue_ = false;
  hide();
  return true;
}

void CommForm::closeEvent(QCloseEvent* event) {
  TrapVoid(Loc("Commform:Form_QueryUnload"), [&] {
    if (!QueryUnload()) {
      event->ignore();
      return;
    }
    loaded_ = false;
    activationDue_ = false;
    event->accept();
  });
}

// Esc presses the button that stops, withdraws or hides.
void CommForm::reject() {
  if (StopDiscon->isVisible() && StopDiscon->isEnabled()) StopDiscon->click();
}

bool CommForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == ConverseOut && enter) {
      TrapVoid(Loc("Commform:ConverseOut_KeyPress", 13), [this] { ButtButton_Click(); });
      return true;
    }
    if (watched == HostingIP && enter) {
      TrapVoid(Loc("Commform:HostingIP_KeyPress", 13), [this] {
        if (Request->isEnabled() && Request->isVisible()) Request_Click();
      });
      return true;
    }
  } else if (event->type() == QEvent::KeyRelease && watched == HostingIP) {
    Request->setEnabled(true);
  }
  return QDialog::eventFilter(watched, event);
}

void CommFormSetup(int mode) { Form().Setup(mode); }

void ShowCommForm() {
  TrapVoid(Loc("Commform:Show"), [] {
    // A window already shown is not shown a second time over itself.
    if (!gForm || !gForm->Loaded() || gForm->isVisible()) return;
    if (!gRunner) {
      gForm->exec();
      return;
    }
    gForm->show();
    gRunner(*gForm);
    if (gForm) gForm->hide();
  });
}

void SetCommFormRunner(std::function<void(CommForm&)> runner) { gRunner = std::move(runner); }

CommForm* LoadedCommForm() { return gForm && gForm->Loaded() ? gForm.data() : nullptr; }

bool CommFormVisible() { return gForm && gForm->Loaded() && gForm->isVisible(); }

void CloseCommForm() {
  if (CommForm* form = LoadedCommForm()) form->Unload();
}

void HideCommForm() {
  if (CommForm* form = LoadedCommForm()) form->hide();
}

void OpenConversation() {
  TrapVoid(Loc("Commcode:ClickOnlineChat"), [] {
    if (MainForm* main = TheMainForm(); main && main->isMinimized()) RaiseMain();
    CommFormSetup(kConversationMode);
    Form().ChatShow();
    ShowCommForm();
  });
}

namespace {

// The online layer's forum view: the log and buttons of the online window
// while it is open, the program's boxes and pointer always.
class WindowForumView : public ForumView {
 public:
  bool LogOpen() override { return LoadedCommForm() && LoadedCommForm()->Open(); }
  void ClearLog() override {
    if (CommForm* form = LoadedCommForm()) form->ConverseHist->Clear();
  }
  void WriteLog(const QString& line) override {
    if (CommForm* form = LoadedCommForm()) form->ConverseHist->Write(line);
  }
  void ShowBox(const QString& text, const QString& title) override {
    if (title.isEmpty())
      platform::SystemBox(text, kProgramName, platform::BoxIcon::Information);
    else
      ShowMessage(text, 2, "OK", "", "", "", 1, title);
  }
  void SetPointer(ForumPointer pointer) override {
    SetMousePointer(pointer == ForumPointer::Busy ? kPointerBusy : kPointerNormal);
  }
  void FetchStarted() override {
    if (CommForm* form = LoadedCommForm()) form->FetchStarted();
  }
  void ShowHostList() override {
    if (CommForm* form = LoadedCommForm(); form && form->Mode() == kForumMode) form->HostListDisplay();
  }
};

WindowForumView gView;

}  // namespace

void InstallOnlineWindowView() { SetForumView(&gView); }
