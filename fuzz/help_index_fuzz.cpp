// The help folder's index files: the contents ("page|title"), the index
// ("keyword|page") and the help contexts ("number|page"), from one input
// cut at "=====" lines. The help window lists their entries (a damaged file's
// junk is said, not listed) and opens what a player clicks; whatever the
// files name, only pages of the help folder are shown.

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QTextBrowser>
#include <cstddef>
#include <cstdint>

#include "foundation/app/app_state.h"
#include "fuzz/fuzz_support.h"
#include "shell/commands/commands_state.h"
#include "shell/commands/help.h"

namespace {

QString HelpFolder() { return App.InstallFolder + "/Help"; }

// The pages a list's first entries open, clicked one after the other.
void ClickFirstEntries(QWidget* window, const char* list) {
  auto* items = window->findChild<QListWidget*>(list);
  auto* browser = window->findChild<QTextBrowser*>("HelpBrowser");
  if (!items || !browser) return;
  for (int row = 0; row < items->count() && row < 3; ++row) {
    emit items->itemClicked(items->item(row));
    const QString shown = browser->source().toLocalFile();
    fuzz::Require(shown.isEmpty() || QFileInfo(shown).absolutePath() == QDir(HelpFolder()).absolutePath(),
                  "only pages of the help folder are shown");
  }
}

// A list holds entries only: each opens a page the help folder holds.
void CheckEntries(QWidget* window, const char* list) {
  auto* items = window->findChild<QListWidget*>(list);
  if (!items) return;
  for (int row = 0; row < items->count(); ++row) {
    const QString page = items->item(row)->data(Qt::UserRole).toString();
    fuzz::Require(!page.contains('/') && QFileInfo(HelpFolder() + "/" + page).isFile(),
                  "an entry listed opens a page of the help folder");
  }
}

}  // namespace

namespace {

int RunOne(const std::uint8_t* data, std::size_t size) {
  fuzz::ResetState();
  QDir().mkpath(HelpFolder());
  fuzz::WriteFile(HelpFolder() + "/Introduction.html", "<html><body>Welcome</body></html>");
  const QList<QByteArray> files = fuzz::Parts(fuzz::Bytes(data, size), 3);
  const char* names[] = {"contents.txt", "index.txt", "contexts.txt"};
  for (int k = 0; k < 3; ++k) fuzz::WriteFile(HelpFolder() + "/" + names[k], files.value(k));
  fuzz::Run([] {
    CheckCanDoHTMLHelp();
    for (const char* topic : {"2005", "1016", "-7", "Hint Options"}) {
      const QString page = HelpPageFor(topic);
      fuzz::Require(!page.contains('/') && !page.contains('\\'), "a topic names a page of the help folder");
    }
    ShowHelp("-1");
    if (QWidget* window = HelpWindow()) {
      CheckEntries(window, "lstContents");
      CheckEntries(window, "lstIndex");
      ClickFirstEntries(window, "lstContents");
      ClickFirstEntries(window, "lstIndex");
      window->close();
    }
    ShowHelp("2005");
    if (QWidget* window = HelpWindow()) window->close();
  });
  fuzz::Settle();
  return 0;
}

const fuzz::Target target("help_index", RunOne);

}  // namespace
