#include "shell/commands/help.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/app/programs.h"
#include "foundation/settings/options_ini.h"
#include "platform/core/folders.h"
#include "platform/desktop/window_frame.h"
#include "shell/app/entry.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/menu_state.h"
#include "shell/window/main_form.h"

namespace {

const char* const kCrLf = "\r\n";

QString HelpFolder() { return App.InstallFolder + "/Help"; }

// "first second" -> "first_second": only the first blank becomes "_".
QString PageName(const QString& topic) {
  QString name = topic;
  const qsizetype blank = name.indexOf(' ');
  if (blank >= 0) name[blank] = '_';
  return name + ".html";
}

// A page the index files may name: a file of the help folder itself, so
// that no line of them opens a file elsewhere (or a device that never ends).
bool IsHelpPageName(const QString& page) {
  return !page.isEmpty() && !page.startsWith('.') && !page.contains('/') && !page.contains('\\');
}

// One of the help folder's lists ("page|title" for the contents,
// "keyword|page" for the index, "number|page" for the contexts): the entries
// that can be read, in order, and what is wrong with the file ("" when it
// is whole or missing).
struct HelpList {
  QList<QPair<QString, QString>> pairs;
  QString trouble;
};

// The lists are small text files; one far larger is no list.
constexpr qint64 kHelpListLimit = 256 * 1024;

// A line of a list that is an entry: text on both sides of its "|", no
// control characters, and a page that the help folder holds.
bool IsEntry(const QString& line, qsizetype bar, const QPair<QString, QString>& pair, int pagePart, bool numbered) {
  if (bar <= 0 || pair.first.isEmpty() || pair.second.isEmpty()) return false;
  for (const QChar c : line)
    if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter) return false;
  if (numbered) {
    bool number = false;
    pair.first.toLongLong(&number);
    if (!number) return false;
  }
  const QString& page = pagePart == 0 ? pair.first : pair.second;
  return IsHelpPageName(page) && page.endsWith(".html") && QFileInfo(HelpFolder() + "/" + page).isFile();
}

HelpList ReadHelpList(const QString& file, int pagePart) {
  HelpList list;
  const QString path = HelpFolder() + "/" + file;
  const QString kind = platform::NotAFileKind(path);
  if (!kind.isEmpty()) {
    list.trouble = kind + " stands in its place";
    return list;
  }
  QFile f(path);
  if (!f.exists()) {
    list.trouble = "it is missing";
    return list;
  }
  if (!f.open(QIODevice::ReadOnly)) {
    list.trouble = "it cannot be opened (" + f.errorString().toLower() + ")";
    return list;
  }
  if (f.size() > kHelpListLimit) {
    list.trouble = "it is far larger than any list of the help";
    return list;
  }
  QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decode(f.readAll());
  // Bytes that are not text hold no entries, whatever "|" they happen to hold.
  if (decode.hasError() || text.contains(QChar(0))) {
    list.trouble = "it is not text";
    return list;
  }
  int junk = 0;
  for (QString line : text.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.trimmed().isEmpty()) continue;
    const qsizetype bar = line.indexOf('|');
    const QPair<QString, QString> pair{line.left(bar).trimmed(), line.mid(bar + 1).trimmed()};
    if (IsEntry(line, bar, pair, pagePart, file == "contexts.txt"))
      list.pairs.push_back(pair);
    else
      ++junk;
  }
  if (junk > 0)
    list.trouble = junk == 1 ? QString("1 line is no entry") : QString::number(junk) + " lines are no entries";
  else if (list.pairs.isEmpty())
    list.trouble = "it holds no entries";
  return list;
}

QString ContextPage(long long context) {
  for (const auto& [id, page] : ReadHelpList("contexts.txt", 1).pairs)
    if (id == QString::number(context)) return page;
  return {};
}

// What the help window says of damaged lists ("" when all are whole): each
// list by its name and file, with its trouble.
QString HelpListsTrouble(const QList<std::pair<QString, HelpList>>& lists) {
  QStringList told;
  for (const auto& [what, list] : lists)
    if (!list.trouble.isEmpty()) told << "The help's " + what + " is damaged: " + list.trouble + ".";
  if (told.isEmpty()) return QString();
  return told.join('\n') + "\nOnly the entries that could be read are listed. Installing " + kProgramName +
         " again mends the help.";
}

// A reading window closes on Escape, as its title bar's close button closes it.
void CloseOnEscape(QWidget* window) {
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  escape->setContext(Qt::WindowShortcut);
  QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

// The help window: the contents and the index on the left, the page on the right.
class HelpForm : public QWidget {
 public:
  explicit HelpForm(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("HelpWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString(kProgramName) + " Help");
    tabs_ = new QTabWidget(this);
    contents_ = new QListWidget(tabs_);
    contents_->setObjectName("lstContents");
    index_ = new QListWidget(tabs_);
    index_->setObjectName("lstIndex");
    tabs_->addTab(contents_, "Contents");
    tabs_->addTab(index_, "Index");
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("HelpBrowser");
    browser_->setOpenExternalLinks(true);
    browser_->setSearchPaths({HelpFolder()});
    auto* split = new QSplitter(this);
    split->addWidget(tabs_);
    split->addWidget(browser_);
    split->setStretchFactor(1, 3);
    const HelpList contents = ReadHelpList("contents.txt", 0);
    const HelpList index = ReadHelpList("index.txt", 1);
    // A damaged list is said so above the lists, not shown as entries.
    trouble_ = new QLabel(HelpListsTrouble({{"contents (contents.txt)", contents},
                                            {"index (index.txt)", index},
                                            {"list of help topics (contexts.txt)", ReadHelpList("contexts.txt", 1)}}),
                          this);
    trouble_->setObjectName("lblHelpTrouble");
    trouble_->setTextFormat(Qt::PlainText);
    trouble_->setWordWrap(true);
    trouble_->setStyleSheet("QLabel { color: #a00000; padding: 4px; }");
    trouble_->setVisible(!trouble_->text().isEmpty());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(trouble_);
    layout->addWidget(split, 1);
    for (const auto& [page, title] : contents.pairs) Add(contents_, title, page);
    auto keywords = index.pairs;
    std::sort(keywords.begin(), keywords.end(),
              [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    for (const auto& [keyword, page] : keywords) Add(index_, keyword, page);
    for (QListWidget* list : {contents_, index_})
      connect(list, &QListWidget::itemActivated, this,
              [this](QListWidgetItem* item) { Open(item->data(Qt::UserRole).toString()); });
    for (QListWidget* list : {contents_, index_})
      connect(list, &QListWidget::itemClicked, this,
              [this](QListWidgetItem* item) { Open(item->data(Qt::UserRole).toString()); });
    CloseOnEscape(this);
    resize(760, 520);
  }
  void Open(const QString& page) {
    browser_->setSource(QUrl::fromLocalFile(HelpFolder() + "/" + page));
    Commands.HelpPageShown = page;
    // The contents stand at the page shown, so that the arrows go on from there.
    for (int row = 0; row < contents_->count(); ++row)
      if (contents_->item(row)->data(Qt::UserRole).toString() == page) {
        contents_->setCurrentRow(row);
        break;
      }
  }
  void ShowTab(int tab) {
    tabs_->setCurrentIndex(tab);
    // The keyboard starts on the topics, not on the tabs above them: the
    // arrows and Return go through the list at once.
    tabs_->currentWidget()->setFocus(Qt::OtherFocusReason);
  }

 private:
  static void Add(QListWidget* list, const QString& text, const QString& page) {
    auto* item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole, page);
  }
  QLabel* trouble_;
  QTabWidget* tabs_;
  QListWidget* contents_;
  QListWidget* index_;
  QTextBrowser* browser_;
};

QPointer<HelpForm> gHelp;

// A window of the game's own (help, a text) opens over the window that asked
// for it, within the screen that window is on: never at the screen's corner
// under the game, nor partly off the screen.
void PlaceOver(QWidget* window, const QWidget* owner) {
  const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect usable = screen->availableGeometry();
  // The desktop's frame around the window, as the owner has it.
  QMargins frame;
  if (owner && owner->isVisible()) {
    const QRect outer = platform::OuterGeometry(owner), inner = owner->geometry();
    frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
  }
  const QRect room = usable.marginsRemoved(frame);
  const QSize size = window->size().boundedTo(room.size());
  const QPoint middle = owner && owner->isVisible() ? owner->geometry().center() : usable.center();
  QRect place(QPoint(0, 0), size);
  place.moveCenter(middle);
  place.moveLeft(std::clamp(place.left(), room.left(), room.right() + 1 - size.width()));
  place.moveTop(std::clamp(place.top(), room.top(), room.bottom() + 1 - size.height()));
  window->setGeometry(place);
}

// A plain text document of the data folder, read-only, in a window of its own.
class TextViewer : public QWidget {
 public:
  TextViewer(QWidget* owner, const QString& file, const QString& text) : QWidget(owner, Qt::Window) {
    setObjectName("TextViewer");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString(kProgramName) + " - " + QFileInfo(file).fileName());
    auto* page = new QPlainTextEdit(this);
    page->setObjectName("TextPage");
    page->setReadOnly(true);
    page->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    page->setPlainText(text);
    auto* close = new QPushButton("Close", this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    layout->addWidget(close, 0, Qt::AlignRight);
    CloseOnEscape(this);
    resize(640, 420);
  }
};

// Help asked for from an open box (its Help button, a preferences page)
// belongs to that box: a window of the box's own is stacked above it and is
// not shut out while the box waits for its answer.
HelpForm* OpenHelpWindow() {
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = TheMainForm();
  if (!gHelp) {
    gHelp = new HelpForm(owner);
    PlaceOver(gHelp, owner);
  } else if (gHelp->parentWidget() != owner) {
    const QRect place = gHelp->geometry();
    gHelp->setParent(owner, Qt::Window);
    gHelp->setGeometry(place);
  }
  gHelp->show();
  gHelp->raise();
  gHelp->activateWindow();
  return gHelp;
}

// Starts the maker's download program for a file, by its path with an argument list.
void Retrieve(const QString& file) { RunProgWait(App.AppDataFolder + "/retriever", {"+" + file}, false); }

// The help pages are part of the game's data; only a download can bring
// missing pages back (the help window needs nothing else of the system).
void MissingHelpOffer() {
  const QString text = QString("Your system is not configured to use ") + kProgramName + "'s HTML-based help system." +
                       kCrLf + kCrLf + "Download " + kProgramName + ".hlp from the Larkmoor Games website.";
  // "Get It Now" is the default: Enter, or a box closed without a choice, fetches the file.
  if (ShowMessage(text, 1, "Get It Now", "Cancel", "", "", 1, QString(kProgramName) + " - No Help Facility") == 1)
    Retrieve(QString(kProgramName) + ".hlp");
}

}  // namespace

void CheckCanDoHTMLHelp() {
  TrapVoid(Loc("Helpasst:CheckCanDoHTMLHelp"),
           [] { Commands.HelpViaHtml = QFileInfo(HelpFolder() + "/Introduction.html").isFile(); });
}

QString HelpPageFor(const QString& topic) {
  bool number = false;
  const long long context = topic.trimmed().toLongLong(&number);
  if (number) return context == -1 ? QString("Introduction.html") : ContextPage(context);
  return PageName(topic);
}

void ShowHelp(const QString& topic) {
  TrapVoid(Loc("Helpasst:ShowHelp", topic), [&] {
    bool number = false;
    const long long context = topic.trimmed().toLongLong(&number);
    if (number) Commands.HelpTopicShown = static_cast<int>(context);
    if (!Commands.HelpViaHtml) {
      MissingHelpOffer();
      return;
    }
    QString page = HelpPageFor(topic);
    // A context the pages do not know opens the introduction rather than nothing.
    if (page.isEmpty() || !QFileInfo(HelpFolder() + "/" + page).isFile()) page = "Introduction.html";
    HelpForm* window = OpenHelpWindow();
    window->ShowTab(number && context == -1 ? 1 : 0);
    window->Open(page);
  });
}

void ShowHelp(int topic) { ShowHelp(QString::number(topic)); }

QWidget* HelpWindow() { return gHelp; }

bool ShowTextFile(const QString& file) {
  return Trap<bool>(Loc("Helpasst:ShowTextFile", file), false, [&] {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QString text = QString::fromUtf8(f.read(1024 * 1024));
    text.replace("\r\n", "\n");
    auto* viewer = new TextViewer(TheMainForm(), file, text);
    PlaceOver(viewer, TheMainForm());
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
  });
}

void ClickmenuHelpTopics() {
  TrapVoid(Loc("Menus:ClickmenuHelpTopics"), [] {
    if (CommandRefused()) return;
    ShowHelp(-1);
  });
}

void clickmenuHelpContents() {
  TrapVoid(Loc("Menus:clickmenuHelpContents"), [] {
    if (CommandRefused()) return;
    ShowHelp(QString("Introduction"));
  });
}

void ClickMenuUserGuide() {
  TrapVoid(Loc("Menus:ClickMenuUserGuide"), [] {
    // The guide comes with the game in its data folder; a copy fetched later
    // into the App Data folder is newer and goes first.
    QString guide = App.AppDataFolder + "/duravozo.pdf";
    if (!FileExists(guide)) guide = App.InstallFolder + "/duravozo.pdf";
    if (!FileExists(guide)) {
      const QString text = QString("The ") + kProgramName + " User Guide is not installed." + kCrLf + kCrLf +
                           "It can be downloaded from the Larkmoor Games website.";
      if (ShowMessage(text, 2, "Get It Now", "Cancel", "", "", 1,
                      QString(kProgramName) + " - User Guide Is Not Installed") == 1)
        Retrieve("duravozo.pdf");
      return;
    }
    if (!CanRunFile(guide).isEmpty()) {
      LaunchFile(guide);
      return;
    }
    ShowMessage(QString("You need a PDF viewer to view or print the user guide.") + kCrLf + kCrLf +
                    "Your system's software manager installs one (for example Evince or Okular).",
                2, "OK", "", "", "", 1, QString(kProgramName) + " - No PDF Viewer Is Installed");
  });
}

void ClickmenuReadMe() {
  TrapVoid(Loc("Menus:ClickmenuReadMe"), [] {
    if (!LaunchText(App.InstallFolder + "/readcrib.txt"))
      ShowMessage("Unable to find READCRIB.TXT", 1, "OK", "", "", "", 1, kProgramName);
  });
}

void ClickmenuReadLarks() {
  TrapVoid(Loc("Menus:ClickmenuReadLarks"), [] {
    if (!LaunchText(App.InstallFolder + "/readme.txt"))
      ShowMessage("Unable to find README.TXT", 1, "OK", "", "", "", 1, kProgramName);
  });
}

QString HomePageAddress() { return "https://www.larkmoor-games.example/"; }

void ClickmenuHomePage() {
  TrapVoid(Loc("Menus:ClickmenuHomePage"), [] {
    const int answer = LaunchFile(HomePageAddress());
    if (answer == kShellFileNotFound || answer == kShellNoAssociation)
      ShowMessage("Unable to access Internet", 1, "OK", "", "", "", 1, kProgramName);
  });
}

void clickmenuemailLarkmoor() {
  TrapVoid(Loc("Menus:clickmenuemailLarkmoor"), [] {
    App.MailReportText.clear();
    App.MailAttachment.clear();
    ShowEmailer(3);
  });
}
