/*
 * Builds the mail dialog, runs it and hands the finished mail to the desktop. ShowEmailer stores
 * the mode in App.EmailMode, which then steers the texts in Activate, the mail put together in
 * Command1_Click and the kind of box SendMapiMail shows. The report text and the file names travel
 * through App as well, so they must be set before ShowEmailer is called. SendMapiMail reports a
 * failure through App.EmailFailed, and on success it hides the window through gOpen.
 */
#include "app/emailer_form.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

#include "app/app_state.h"
#include "app/errors.h"
#include "app/foundation_shell.h"
#include "app/message_box.h"
#include "platform/mail.h"
#include "platform/secrets.h"
#include "platform/system_box.h"

namespace {

const char kCrLf[] = "\r\n";
// Points at the dialog on ShowEmailer's stack. A QPointer turns null when its object is destroyed,
// so HideEmailer finds no stale address even if an exception skips the reset.
QPointer<EmailerForm> gOpen;

// The static is built on first use, so a handler can be set even while other files' globals are
// being initialised. While it is empty, ShowEmailer runs the modal loop.
std::function<void(EmailerForm&)>& Handler() {
  static std::function<void(EmailerForm&)> handler;
  return handler;
}

// The window was laid out in twips; at 96 dots per inch 15 twips make a pixel.
QRect Twips(int left, int top, int width, int height) {
  // 7890 by 4455 twips become 526 by 297 pixels; a value that 15 does not divide is cut towards
  // zero.
  return QRect(left / 15, top / 15, width / 15, height / 15);
}

// Only the last suffix is dropped: "a.b.c" gives "a.b".
QString ProgramBase() {
  return QApplication::applicationFilePath().isEmpty()
             ? QString("duravozo")
             : QFileInfo(QApplication::applicationFilePath()).completeBaseName();
}

}  // namespace

EmailerForm::EmailerForm(QWidget* parent) : QDialog(parent) {
  // CustomizeWindowHint with only the title hint leaves out the close button, so the window is
  // left through its own buttons or Esc.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setFixedSize(Twips(0, 0, 7890, 4455).size());
  QFont bold = font();
  bold.setBold(true);
  // The frames' captions are bold; what is inside them is not.
  QFont plain = font();
  // The weight has to be set explicitly: a label takes from its frame each font attribute its own
  // font leaves unset, so an untouched font would turn bold here.
  plain.setBold(false);

  // The mail goes out as an e-mail link (mailto:) that the desktop hands to
  // the mail program the user chose for such links.
  auto* frame1 = frame1_ = new QGroupBox("For Desktop Mail Programs", this);
  frame1->setFont(bold);
  frame1->setGeometry(Twips(120, 60, 3735, 4275));
  auto* label4 = new QLabel("Including:", frame1);
  label4->setFont(plain);
  label4->setGeometry(Twips(120, 300, 3495, 255));
  const char* clients[] = {
      "Thunderbird (Mozilla)", "Evolution (GNOME)", "KMail (KDE)", "Claws Mail", "Geary", "Sylpheed"};
  for (int i = 0; i < 6; ++i) {
    auto* label = new QLabel(clients[i], frame1);
    label->setFont(plain);
    // The first row is at 540 twips (y 36) and the sixth at 1740 (y 116), 16 pixels apart.
    label->setGeometry(Twips(300, 540 + 240 * i, 2295, 255));
  }
  label2_ = new QLabel(frame1);
  label2_->setFont(plain);
  label2_->setWordWrap(true);
  label2_->setTextFormat(Qt::PlainText);
  label2_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  label2_->setGeometry(Twips(120, 2040, 3495, 1755));
  command1_ = new QPushButton("Create eMail", frame1);
  command1_->setFont(plain);
  command1_->setGeometry(Twips(1200, 3600, 1335, 495));

  auto* frame2 = frame2_ = new QGroupBox("For Other Email Methods", this);
  frame2->setFont(bold);
  frame2->setGeometry(Twips(4020, 60, 3735, 4275));
  label3_ = new QLabel(frame2);
  label3_->setFont(plain);
  label3_->setWordWrap(true);
  // Plain text keeps characters such as < or & in the diagnostic file's path from being read as
  // markup.
  label3_->setTextFormat(Qt::PlainText);
  label3_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  label3_->setGeometry(Twips(120, 300, 3495, 2895));
  command2_ = new QPushButton("OK / Cancel", frame2);
  command2_->setFont(plain);
  command2_->setGeometry(Twips(1320, 3600, 1335, 495));

  connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(command2_, &QPushButton::clicked, this, [this] { accept(); });
}

// Both texts are built from scratch, so a repeated call does not pile them up. Mode 3 adds nothing
// to the common text, and an unknown mode also leaves the title as it was. FitTexts must come last
// because it measures the texts just set.
void EmailerForm::Activate() {
  QString left = QString("If your desktop opens an email program for email links, such as those shown above, ") +
                 "you may click on the \"Create eMail\" button, below." + kCrLf + kCrLf;
  QString right =
      "If you do not normally send emails with an email program on this computer (e.g., if you manage "
      "your emails online using your internet browser), you will need to initiate your normal email method and "
      "create a new email to \"" +
      SupportAddress() + "\".";
  switch (App.EmailMode) {
    case 1:
      setWindowTitle("Program Error Notification - Email Larkmoor Games");
      left += QString("The complete email ") +
              "will then be opened in your email program for you to attach the file it names and send.";
      right += QString(kCrLf) + kCrLf +
               "The information that you need to send has been placed on the clipboard for you to paste (Ctrl-V) "
               "into the text." +
               kCrLf + kCrLf +
               "For your convenience, this information includes the name and location of the diagnostic file "
               "which you are requested to attach to your email.";
      break;
    case 2:
      setWindowTitle("Email Diagnostic File To Larkmoor Games");
      left += QString("The email ") +
              "will then be opened in your email program for you to complete, attach the file and send.";
      right += QString(kCrLf) + kCrLf + "Remember to attach the following file to your email:" + kCrLf + "\"" +
               App.DiagnosticFile + "\"";
      break;
    case 3: setWindowTitle("Create Email To Larkmoor Games"); break;
    default: break;
  }
  label2_->setText(left);
  label3_->setText(right);
  FitTexts();
}

// The texts were measured for a narrower font than the desktop's: each gets
// the height it needs, the buttons go below the longer one and the window
// grows to hold them, so that nothing is cut (the file's name least of all).
void EmailerForm::FitTexts() {
  const int gap = 8;
  auto needed = [](QLabel* label) { return label->heightForWidth(label->width()); };
  label2_->resize(label2_->width(), needed(label2_));
  label3_->resize(label3_->width(), needed(label3_));
  const int designTop = Twips(0, 3600, 0, 0).top();
  // The design top is 3600 / 15 = 240. If the right text needs 250 pixels from y 20, its bottom is
  // 269 and the buttons move to 277; the frames then become 277 + 33 + 8 = 318 high and the window
  // 4 + 318 + 8 = 330.
  const int buttonsTop = std::max({designTop, label2_->geometry().bottom() + gap, label3_->geometry().bottom() + gap});
  command1_->move(command1_->x(), buttonsTop);
  command2_->move(command2_->x(), buttonsTop);
  const int frameHeight = std::max(Twips(0, 0, 0, 4275).height(), buttonsTop + command1_->height() + gap);
  frame1_->resize(frame1_->width(), frameHeight);
  frame2_->resize(frame2_->width(), frameHeight);
  setFixedSize(width(), std::max(Twips(0, 0, 7890, 4455).height(), frame1_->y() + frameHeight + gap));
}

// App.EmailFailed is cleared first because SendMapiMail only ever sets it. An unknown mode returns
// with the window still open. After a failure the window stays too, so that its instructions can
// be followed by hand.
void EmailerForm::Command1_Click() {
  TrapVoid(Loc("Emailer:Command1_Click"), [&] {
    App.EmailFailed = false;
    const QString program = ProgramBase();
    switch (App.EmailMode) {
      case 1: SendMapiMail(SupportAddress(), program + ".exe - Runtime Error", App.MailReportText, App.MailAttachment); break;
      case 2: SendMapiMail(SupportAddress(), "Diagnostic File Attached", "<PLEASE ENTER PROBLEM DESCRIPTION HERE>", App.DiagnosticFile); break;
      case 3: SendMapiMail(SupportAddress(), "<PLEASE ENTER A SUBJECT HERE>", QString(), QString()); break;
      default: return;
    }
    if (!App.EmailFailed) {
      accept();
      return;
    }
    // Return now closes the window: pressed again on "Create eMail" it would
    // only fail again.
    command1_->setAutoDefault(false);
    command2_->setDefault(true);
    command2_->setFocus();
  });
}

// Blocks until the window is closed, unless a handler is set. The mode must be stored before
// Activate, which reads it.
void game_shell::ShowEmailer(int mode) {
  App.EmailMode = mode;
  if (mode == 3) {
    App.MailReportText.clear();
    App.MailAttachment.clear();
  }
  EmailerForm form(QApplication::activeWindow());
  gOpen = &form;
  form.Activate();
  if (Handler())
    Handler()(form);
  else
    form.exec();
  gOpen = nullptr;
}

void HideEmailer() {
  if (gOpen) gOpen->hide();
}

void SetEmailerHandler(std::function<void(EmailerForm&)> handler) { Handler() = std::move(handler); }

// Returns false and sets App.EmailFailed on failure, but does not clear the flag on success; that
// is left to the caller. It also works with no window open, since HideEmailer then does nothing.
bool SendMapiMail(const QString& recipient, const QString& subject, const QString& note, const QString& attachment) {
  QString body = note;
  if (!attachment.isEmpty()) {
    // The file is only named in the text, not attached. The blank line is added just when there is
    // a note above it, so an empty note gives a body that starts with "ATTACHMENT: ".
    if (!body.isEmpty()) body += QString(kCrLf) + kCrLf;
    body += "ATTACHMENT: " + attachment;
  }
  // Masking comes after the attachment line is added, so that the path passes through it too.
  const bool sent = platform::ComposeMail(recipient, platform::MaskSecrets(subject), platform::MaskSecrets(body));
  if (!sent) {
    App.EmailFailed = true;
    // An error report may come while a game box is open, and ShowMessage would then return 0
    // without showing anything; the system box does not depend on App.MessageBoxOpen.
    if (App.EmailMode == 1) {
      platform::SystemBox(QString("Attempt to create the email automatically was not successful.") + kCrLf + kCrLf +
                              "Please create a new email by your normal method, and use" + kCrLf +
                              "Edit/Paste to include the necessary text.",
                          "Email Creation Failure", platform::BoxIcon::Critical);
    } else {
      ShowMessage(QString("Attempt to create the email automatically was not successful.") + kCrLf + kCrLf +
                      "Please create a new email by your normal method.",
                  2, "OK", "", "", "", 1, "Email Creation Failure");
    }
    return false;
  }
  HideEmailer();
  if (App.EmailMode == 1)
    platform::SystemBox("Your message is open in your email program.", "Email Created", platform::BoxIcon::None);
  else
    ShowMessage("Your message is open in your email program.", 2, "OK", "", "", "", 1, "Email Created");
  return true;
}
