#include "table/cards/card_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "platform/core/folders.h"
#include "platform/desktop/picture_box.h"
#include "table/cards/cards_state.h"

namespace {

const CardSizeInfo kSizes[4] = {
    {1, 58, 57, 77, 13, 285, 462, "Small"},
    {2, 72, 71, 96, 16, 355, 576, "Regular"},
    {3, 90, 89, 120, 20, 445, 720, "Large"},
    {4, 112, 111, 149, 26, 555, 894, "Extra Large"},
};

// Sheets are at most the largest size; anything bigger is refused unread.
constexpr int kMaxSheetSide = 1024;

QString TrimBlanks(const QString& s) {
  int a = 0, b = int(s.size());
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return s.mid(a, b - a);
}

// A malformed line: the design is reported and the read stops.
struct Malformed {
  QString reason;
};

short ToShort(const QString& text) {
  static const QRegularExpression number("^[+-]?[0-9]+$");
  const QString t = TrimBlanks(text);
  if (!number.match(t).hasMatch()) throw Malformed{"\"" + t + "\" is not a number"};
  bool ok = false;
  const int v = t.toInt(&ok);
  if (!ok || v < -32768 || v > 32767) throw Malformed{"\"" + t + "\" is out of range"};
  return short(v);
}

QColor PixelAt(const QImage& img, int x, int y) {
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return QColor();
  return QColor::fromRgb(img.pixel(x, y));
}

// Copies a block of the picture onto itself turned through 180 degrees:
// source (x + i, y + j) lands on (dx + w - 1 - i, dy + h - 1 - j).
void TurnBlock(QImage& img, int x, int y, int w, int h, int dx, int dy) {
  const QImage block = img.copy(x, y, w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const int tx = dx + w - 1 - i, ty = dy + h - 1 - j;
      if (tx >= 0 && ty >= 0 && tx < img.width() && ty < img.height()) img.setPixel(tx, ty, block.pixel(i, j));
    }
}

// Reads a sheet from a folder, refusing names that would reach outside it.
bool ReadSheet(const QString& folder, const QString& file, QImage& out) {
  if (!IsPlainFileName(file)) return false;
  return platform::ReadPictureFile(folder + "/" + file, out, kMaxSheetSide, kMaxSheetSide);
}

}  // namespace

const CardSizeInfo& CardSizeRow(int size) { return (size >= 1 && size <= 4) ? kSizes[size - 1] : kSizes[3]; }

short SheetSizeFor(int width, int height) {
  for (const auto& row : kSizes)
    if (row.sheetWidth == width && row.sheetHeight == height) return row.size;
  return 0;
}

bool IsUserDesign(const QString& design) { return design.endsWith(" *"); }

QString DesignStem(const QString& design) { return IsUserDesign(design) ? design.left(design.size() - 2) : design; }

QString LayoutFilePath(const QString& design, int n) {
  const QString folder =
      IsUserDesign(design) ? App.UserFilesFolder + "/CustomCards/Layouts" : App.InstallFolder + "/Cards/Layouts";
  return folder + "/" + DesignStem(design) + QString::number(n) + ".txt";
}

QString AltBacksFilePath(const QString& design, int n) {
  const QString folder =
      IsUserDesign(design) ? App.UserFilesFolder + "/CustomCards/Images" : App.InstallFolder + "/Cards/Images";
  const QString stem = folder + "/" + DesignStem(design) + QString::number(n);
  // Our own pictures are PNG; a user's design may bring a Windows bitmap.
  if (FileExists(stem + ".png")) return stem + ".png";
  if (FileExists(stem + ".bmp")) return stem + ".bmp";
  return QString();
}

bool IsPlainFileName(const QString& name) {
  if (name.isEmpty() || name == "." || name == "..") return false;
  for (QChar c : name)
    if (c == '/' || c == '\\' || c == ':' || c.unicode() < 32) return false;
  return true;
}

QString InvalidDesignText(const QString& path, int line, const QString& reason) {
  // A fault of the whole file has no line.
  const QString where =
      line > 0 ? QString("Line %1: %2").arg(line).arg(reason) : reason.left(1).toUpper() + reason.mid(1);
  return "The card design file is not valid and cannot be used:" + QString("\n") + path + "\n" + where;
}

void TellDesignTrouble(const QString& text, int icon, const QString& title) {
  Cards.DesignTrouble = text;
  if (!Cards.HoldDesignTrouble) ShowMessage(text, icon, "OK", "", "", "", 1, title);
}

bool GetParameters() {
  return Trap<bool>(Loc("Cardmake:GetParameters"), false, [] {
    CardLayoutRecord& L = Cards.CardLayout;
    const short keepSizeCode = L.SheetSizeCode;
    const QString keepSource = L.ImageSource, keepDeck = L.DeckName, keepPath = L.LayoutFilePath,
                  keepFolder = L.ImageFolder;
    const short keepDeckSize = L.DeckSizeMake;
    const QString keepSizeName = L.SizeName;
    L = CardLayoutRecord{};
    L.SheetSizeCode = keepSizeCode;
    L.ImageSource = keepSource;
    L.DeckName = keepDeck;
    L.DeckSizeMake = keepDeckSize;
    L.LayoutFilePath = keepPath;
    L.ImageFolder = keepFolder;
    L.SizeName = keepSizeName;

    // A folder or a device in the file's place, an empty file or one that
    // cannot be opened is no layout: the reason is told, not a failure of
    // the program.
    const QFileInfo info(L.LayoutFilePath);
    QFile f(L.LayoutFilePath);
    QString unusable;
    const QString kind = platform::NotAFileKind(L.LayoutFilePath);
    if (!kind.isEmpty())
      unusable = kind + " stands in the file's place";
    else if (info.exists() && !f.open(QIODevice::ReadOnly))
      unusable = "the file cannot be opened (" + f.errorString().toLower() + ")";
    else if (info.exists() && info.size() == 0)
      unusable = "the file is empty";
    else if (info.size() > 256 * 1024)  // layout files are small; a huge one is not a layout file
      unusable = "the file is too large";
    if (!unusable.isEmpty()) {
      TellDesignTrouble(InvalidDesignText(L.LayoutFilePath, 0, unusable), 1, "Invalid Card Design");
      return false;
    }
    if (!f.isOpen() && !f.open(QIODevice::ReadOnly)) throw ProgramError(53, "File not found: " + L.LayoutFilePath);
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    f.close();
    int lineNo = 0;
    try {
      for (QString raw : lines) {
        ++lineNo;
        if (raw.endsWith('\r')) raw.chop(1);
        const QString line = TrimBlanks(raw);
        if (line.isEmpty() || line.startsWith('\'')) continue;
        const int eq = int(line.indexOf('='));
        if (eq < 0) throw Malformed{"the line has no \"=\""};
        const QString key = TrimBlanks(line.left(eq));
        const QString value = TrimBlanks(line.mid(eq + 1));
        std::array<short, 4> list{};
        int count = 0;
        const bool isList = value.contains(',');
        if (isList) {
          const QStringList pieces = value.split(',');
          if (pieces.size() > 4) throw Malformed{"more than four values"};
          for (const QString& p : pieces) list[count++] = ToShort(p);
        }
        auto number = [&]() -> short { return isList ? list[0] : ToShort(value); };
        auto text = [&]() -> QString {
          if (isList) throw Malformed{"a text value must not contain a comma"};
          return value;
        };
        auto takeList = [&](auto& field) {
          if (isList) {
            for (size_t i = 0; i < field.size(); ++i) field[i] = list[i];
          } else {
            field[0] = ToShort(value);
          }
        };
        if (key.startsWith("BackName") && key.size() == 9 && key[8] >= '1' && key[8] <= '6') {
          text();
        } else if (key == "ImageSource") {
          L.ImageSource = text();
        } else if (key == "ImageFile") {
          const QString file = text();
          L.ImageFolder = App.InstallFolder + "/" + L.ImageSource + "/Images";
          QImage sheet;
          const bool plain = IsPlainFileName(L.ImageSource) && IsPlainFileName(file);
          if (!plain || !FileExists(L.ImageFolder + "/" + file)) {
            TellDesignTrouble("Image File not found!", 1, "Cannot Find Image File");
            L.LayoutFilePath.clear();
            L.ImageSource.clear();
            L.ImageFolder.clear();
            return false;
          }
          const bool read = ReadSheet(L.ImageFolder, file, sheet);
          if (read) Cards.Picture2 = sheet;
          const short code = read ? SheetSizeFor(sheet.width(), sheet.height()) : 0;
          if (code == 0) {
            TellDesignTrouble("Image File dimensions are invalid!", 1, kProgramName);
            return false;
          }
          L.SheetSizeCode = code;
          L.ImageFile = file;
        } else if (key == "DeckName") {
          L.DeckName = text();
        } else if (key == "DeckSizeMake") {
          L.DeckSizeMake = number();
        } else if (key == "PipSuitX") {
          L.PipSuitX = number();
        } else if (key == "PipSuitY") {
          L.PipSuitY = number();
        } else if (key == "PicSuitX") {
          L.PicSuitX = number();
        } else if (key == "PicSuitY") {
          L.PicSuitY = number();
        } else if (key == "Corners") {
          L.Corners = number();
        } else if (key == "CornerWidth") {
          L.CornerWidth = number();
        } else if (key == "CornerHeight") {
          L.CornerHeight = number();
        } else if (key == "CardIndSuitY") {
          L.CardIndSuitY = number();
        } else if (key == "CardIndNumY") {
          L.CardIndNumY = number();
        } else if (key == "CentPipAdjY") {
          takeList(L.CentPipAdjY);
        } else if (key == "PicSuitSide") {
          takeList(L.PicSuitSide);
        } else if (key == "RightPicOffset") {
          takeList(L.RightPicOffset);
        } else if (key == "PictureSym") {
          L.PictureSym = number();
        } else if (key == "CardFrame") {
          L.CardFrame = number();
        } else if (key == "CardOverlay") {
          takeList(L.CardOverlay);
        } else if (key == "FixedJokers") {
          L.FixedJokers = number();
        }
      }
    } catch (const Malformed& bad) {
      // A layout file may come from the user's own folder: a bad one makes
      // the design unusable, not the program.
      TellDesignTrouble(InvalidDesignText(L.LayoutFilePath, lineNo, bad.reason), 1, "Invalid Card Design");
      return false;
    }
    L.SheetWidth = short(Cards.Picture2.isNull() ? 0 : Cards.Picture2.width());
    L.SheetHeight = short(Cards.Picture2.isNull() ? 0 : Cards.Picture2.height());
    const CardSizeInfo& row = CardSizeRow(L.SheetSizeCode);
    L.SheetCardWidth = row.width;
    L.SheetCardHeight = row.height;
    L.TileSize = row.tile;
    L.SizeName = row.name;
    return true;
  });
}

bool GetImageFile() {
  return Trap<bool>(Loc("Cardmake:GetImageFile"), false, [] {
    Cards.CardLayout.LayoutFilePath = Cards.LoadedLayoutPath;
    const bool ok = GetParameters();
    if (!Cards.CardLayout.ImageFile.isEmpty()) LoadImageFile();
    return ok;
  });
}

void LoadImageFile() {
  TrapVoid(Loc("Cardmake:LoadImageFile"), [] {
    const CardLayoutRecord& L = Cards.CardLayout;
    QImage sheet;
    if (!ReadSheet(L.ImageFolder, L.ImageFile, sheet)) return;
    // A sheet replaced by one of another size since the layout was read is not used.
    if (L.SheetSizeCode != SheetSizeFor(sheet.width(), sheet.height())) return;
    const CardSizeInfo& row = CardSizeRow(L.SheetSizeCode);
    const int T = row.tile, P = T + 1, X = 4 * row.width + 1;
    const QColor marker = PixelAt(sheet, 1, 0);
    for (int k = 0; k < 4; ++k) {
      const int x = X + k * P;
      const int w = PixelAt(sheet, x + T - 1, 16 * P + 1) == marker ? T - 1 : T;
      TurnBlock(sheet, x, 16 * P + 1, w, T + 1, x, 19 * P);
    }
    if (L.PictureSym == 0)
      for (int k = 0; k < 4; ++k) {
        const int x = X + k * P;
        TurnBlock(sheet, x, 18 * P + 1, T + 1, T + 1, x - 1, 20 * P);
      }
    Cards.Picture2 = sheet;
  });
}
