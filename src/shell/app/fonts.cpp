#include "shell/app/fonts.h"

#include "foundation/app/errors.h"
#include "shell/app/colours.h"

#include <QFontDatabase>
#include <QWidget>

namespace {

struct FontStandIn {
  const char* windowsName;
  // A null ends the list before the array does.
  const char* candidates[3];  // installed free fonts to use, best first
};

// The Windows fonts the game names, by the look of each: the metric-compatible
// free font where there is one, else the DejaVu family of the same kind.
constexpr FontStandIn kStandIns[] = {
    {"Tahoma", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Verdana", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"MS Sans Serif", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Microsoft Sans Serif", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"MS Shell Dlg", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"MS Shell Dlg 2", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Segoe UI", {"DejaVu Sans", "Liberation Sans", nullptr}},
    {"Arial", {"Liberation Sans", "DejaVu Sans", nullptr}},
    {"Helvetica", {"Liberation Sans", "DejaVu Sans", nullptr}},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif", nullptr}},
    {"MS Serif", {"Liberation Serif", "DejaVu Serif", nullptr}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono", nullptr}},
    {"Courier", {"Liberation Mono", "DejaVu Sans Mono", nullptr}},
};

// Returns the database's own spelling, whatever case the caller used, or an empty string.
QString InstalledFamily(const QString& name) {
  for (const QString& family : QFontDatabase::families())
    if (family.compare(name, Qt::CaseInsensitive) == 0) return family;
  return {};
}

}  // namespace

QString FreeFontFor(const QString& name) {
  const QString wanted = name.trimmed();
  if (wanted.isEmpty()) return {};
  if (const QString installed = InstalledFamily(wanted); !installed.isEmpty()) return installed;
  for (const FontStandIn& standIn : kStandIns) {
    if (wanted.compare(QLatin1String(standIn.windowsName), Qt::CaseInsensitive) != 0) continue;
    // With only Liberation Sans installed, "Tahoma" fails on DejaVu Sans and gets Liberation Sans.
    for (const char* candidate : standIn.candidates) {
      if (!candidate) break;
      const QString found = InstalledFamily(candidate);
      if (!found.isEmpty()) return found;
    }
  }
  return {};
}

QString GetSystemDefaultFontName() {
  return Trap<QString>(Loc("Fonter:GetSystemDefaultFontName"), QString(),
                       [] { return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().left(31); });
}

double GetSystemDefaultFontSize() {
  return Trap<double>(Loc("Fonter:GetSystemDefaultFontSize"), 0.0, [] {
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Qt reports -1 points for a font sized in pixels, which leads to the conversion: 16 pixels
    // give 12 points.
    if (font.pointSizeF() > 0) return font.pointSizeF();
    // A size in pixels, as points at 96 dots per inch.
    return font.pixelSize() > 0 ? font.pixelSize() * 0.75 : 0.0;
  });
}

bool LegalFontName(const QString& name) {
  return Trap<bool>(Loc("General:LegalFontName", name), false, [&] {
    // Accepted before the lookup, so this exact spelling leaves PlayerArea's font as it was.
    if (name == "MS Shell Dlg") return true;
    const QString family = FreeFontFor(name);
    if (family.isEmpty()) return false;
    if (QWidget* area = FindSurface("PlayerArea")) {
      // Changing a copy of the present font keeps its size and weight.
      QFont font = area->font();
      font.setFamily(family);
      area->setFont(font);
    }
    return true;
  });
}
