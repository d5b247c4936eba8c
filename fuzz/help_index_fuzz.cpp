// The help folder's index files: the contents ("page|title"), the index
// ("keyword|page") and the help contexts ("number|page"), from one input
// cut at "=====" lines. The help window lists them and opens what a player
// clicks; whatever the files name, only pages of the help folder are shown.

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QTextBrowser>
#include <cstddef>
#include <cstdint>

#include "app/app_state.h"
#include "commands/commands_state.h"
#include "commands/help.h"
#include "fuzz/fuzz_support.h"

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
