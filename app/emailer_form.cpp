#include "app/emailer_form.h"

#include "app/app_state.h"
#include "app/errors.h"
#include "app/foundation_shell.h"
#include "app/message_box.h"
#include "platform/mail.h"
#include "platform/secrets.h"
#include "platform/system_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

const char kCrLf[] = "\r\n";
QPointer<EmailerForm> gOpen;

std::function<void(EmailerForm&)>& Handler() {
  static std::function<void(EmailerForm&)> handler;
  return handler;
}

// The window was laid out in twips; at 96 dots per inch 15 twips make a pixel.
QRect Twips(int left, int top, int width, int height) {
  return QRect(left / 15, top / 15, width / 15, height / 15);
}

QString ProgramBase() {
  return QApplication::applicationFilePath().isEmpty()
             ? QString("duravozo")
             : QFileInfo(QApplication::applicationFilePath()).completeBaseName();
}

}  // namespace

EmailerForm::EmailerForm(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setFixedSize(Twips(0, 0, 7890, 4455).size());
  QFont bold = font();
  bold.setBold(true);

  auto* frame1 = new QGroupBox("For MAPI Mail Programs", this);
  frame1->setFont(bold);
  frame1->setGeometry(Twips(120, 60, 3735, 4275));
  auto* label4 = new QLabel("Including::", frame1);
  label4->setGeometry(Twips(120, 300, 3495, 255));
  const char* clients[] = {"Outlook Express (Microsoft)", "Outlook (Microsoft)", "Eudora (Qualcomm)",
                           "Communicator (Netscape)",     "Thunderbird (Mozilla)", "AOL (Version 7.0 and later)"};
  for (int i = 0; i < 6; ++i) {
    auto* label = new QLabel(clients[i], frame1);
    label->setFont(font());
    label->setGeometry(Twips(300, 540 + 240 * i, 2295, 255));
  }
  label2_ = new QLabel(frame1);
  label2_->setFont(font());
  label2_->setWordWrap(true);
  label2_->setTextFormat(Qt::PlainText);
  label2_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  label2_->setGeometry(Twips(120, 2040, 3495, 1755));
  command1_ = new QPushButton("Create eMail", frame1);
  command1_->setFont(font());
  command1_->setGeometry(Twips(1200, 3600, 1335, 495));

  auto* frame2 = new QGroupBox("For Other Email Methods", this);
  frame2->setFont(bold);
  frame2->setGeometry(Twips(4020, 60, 3735, 4275));
  label3_ = new QLabel(frame2);
  label3_->setFont(font());
  label3_->setWordWrap(true);
  label3_->setTextFormat(Qt::PlainText);
  label3_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  label3_->setGeometry(Twips(120, 300, 3495, 2895));
  command2_ = new QPushButton("OK / Cancel", frame2);
  command2_->setFont(font());
  command2_->setGeometry(Twips(1320, 3600, 1335, 495));

  connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(command2_, &QPushButton::clicked, this, [this] { accept(); });
}

void EmailerForm::Activate() {
  QString left = QString("If your default email program is a MAPI-compliant client, such as those shown above, ") +
                 "you may click on the \"Create eMail\" button, below." + kCrLf + kCrLf;
  QString right =
      "If you do not normally send emails by using a MAPI-compliant email client program (e.g., if you manage "
      "your emails online using your internet browser), you will need to initiate your normal email method and "
      "create a new email to \"" +
      SupportAddress() + "\".";
  switch (App.EmailMode) {
    case 1:
      setWindowTitle("Program Error Notification - Email Larkmoor Games");
      left += QString("The complete email (with attachment) ") +
              "will then be created automatically for you, and placed in your email program's outbox.";
      right += QString(kCrLf) + kCrLf +
               "The information that you need to send has been placed on the clipboard for you to paste (Ctrl-V) "
               "into the text." +
               kCrLf + kCrLf +
               "For your convenience, this information includes the name and location of the diagnostic file "
               "which you are requested to attach to your email.";
      break;
    case 2:
      setWindowTitle("Email Diagnostic File To Larkmoor Games");
      left += QString("The email (with attachment) ") +
              "will then be prepared automatically for you to complete and send.";
      right += QString(kCrLf) + kCrLf + "Remember to attach the following file to your email:" + kCrLf + "\"" +
               App.DiagnosticFile + "\"";
      break;
    case 3: setWindowTitle("Create Email To Larkmoor Games"); break;
    default: break;
  }
  label2_->setText(left);
  label3_->setText(right);
}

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

bool SendMapiMail(const QString& recipient, const QString& subject, const QString& note, const QString& attachment) {
  QString body = note;
  if (!attachment.isEmpty()) {
    if (!body.isEmpty()) body += QString(kCrLf) + kCrLf;
    body += "ATTACHMENT: " + attachment;
  }
  const bool sent = platform::ComposeMail(recipient, platform::MaskSecrets(subject), platform::MaskSecrets(body));
  if (!sent) {
    App.EmailFailed = true;
    if (App.EmailMode == 1) {
      platform::SystemBox(QString("Attempt to create MAPI email automatically was not successful.") + kCrLf + kCrLf +
                              "Please create a new email by your normal method, and use" + kCrLf +
                              "Edit/Paste to include the necessary text.",
                          "Email Creation Failure", platform::BoxIcon::Critical);
    } else {
      ShowMessage(QString("Attempt to create MAPI email automatically was not successful.") + kCrLf + kCrLf +
                      "Please create a new email by your normal method.",
                  2, "OK", "", "", "", 1, "Email Creation Failure");
    }
    return false;
  }
  HideEmailer();
  if (App.EmailMode == 1)
    platform::SystemBox("Your message is in your email outbox.", "Email Created", platform::BoxIcon::None);
  else
    ShowMessage("Your message is in your email outbox.", 2, "OK", "", "", "", 1, "Email Created");
  return true;
}
