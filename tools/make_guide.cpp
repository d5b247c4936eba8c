// Prints the game's help pages into the printable user guide, a PDF, in the
// order of the help window's contents list: a title page with the contents,
// then every page on pages of its own.
//
//     make_guide <help folder> <guide.pdf>
//
// Links between help pages become plain words (a page number is all paper
// can offer); the guide is written to a temporary file and moved into place
// only when it is whole.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>
#include <cstdio>

namespace {

QString ReadText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The body of a help page, its links to other pages turned into words.
QString BodyOf(const QString& page) {
  static const QRegularExpression body("<body[^>]*>(.*)</body>", QRegularExpression::DotMatchesEverythingOption |
                                                                     QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression localLink(
      "<a\\s+href=\"(?![a-z]+:)[^\"]*\"\\s*>(.*?)</a>",
      QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = body.match(page);
  QString text = match.hasMatch() ? match.captured(1) : page;
  text.replace(localLink, "<i>\\1</i>");
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // A build step: no display is needed to lay out and print text.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_guide <help folder> <guide.pdf>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString output = QString::fromLocal8Bit(argv[2]);

  QStringList files, titles;
  for (const QString& line : ReadText(folder + "/contents.txt").split('\n', Qt::SkipEmptyParts)) {
    files << line.section('|', 0, 0).trimmed();
    titles << line.section('|', 1).trimmed();
  }
  if (files.isEmpty()) {
    std::fprintf(stderr, "make_guide: no contents list in %s\n", argv[1]);
    return 1;
  }

  QString html =
      "<html><head><style>"
      "body { font-family: 'DejaVu Sans', sans-serif; font-size: 10pt; }"
      "h1 { color: #1e5a32; font-size: 22pt; } h2 { color: #1e5a32; } h3 { color: #2e62a8; }"
      "</style></head><body>"
      "<h1>Duravozo</h1><p style=\"font-size: 14pt\">User Guide</p>"
      "<p>Two-handed cribbage for the desktop. This guide holds the pages of the game's help, "
      "in the order of its contents.</p><h3>Contents</h3><ol>";
  for (const QString& title : titles) html += "<li>" + title.toHtmlEscaped() + "</li>";
  html += "</ol>";
  for (const QString& file : files) {
    const QString page = ReadText(folder + "/" + file);
    if (page.isEmpty()) {
      std::fprintf(stderr, "make_guide: the page %s is missing\n", qPrintable(file));
      return 1;
    }
    html += "<div style=\"page-break-before: always\">" + BodyOf(page) + "</div>";
  }
  html += "</body></html>";

  QSaveFile out(output);
  QDir().mkpath(QFileInfo(output).path());
  if (!out.open(QIODevice::WriteOnly)) {
    std::fprintf(stderr, "make_guide: cannot write %s\n", argv[2]);
    return 1;
  }
  {
    QPdfWriter writer(&out);
    writer.setTitle("Duravozo User Guide");
    writer.setCreator("Duravozo");
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    writer.setResolution(300);

    QTextDocument document;
    document.setDocumentMargin(0);
    document.setHtml(html);
    document.print(&writer);
  }
  if (!out.commit()) {
    std::fprintf(stderr, "make_guide: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
