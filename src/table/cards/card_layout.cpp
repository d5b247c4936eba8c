/*
 * Reads a card design's layout file into Cards.CardLayout and its picture sheet into
 * Cards.Picture2. GetImageFile runs the two steps: GetParameters parses the file, checks the sheet
 * and notes its folder, name and size, then LoadImageFile reads the sheet again by those notes and
 * turns copies of some blocks upside down. The second step therefore needs the first. The path
 * helpers turn a design name into places on disk, and trouble with a design's contents is told
 * through TellDesignTrouble.
 */
#include "table/cards/card_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "platform/core/folders.h"
#include "platform/desktop/picture_box.h"
#include "table/cards/cards_state.h"
#include "table/cards/layout_file.h"

namespace {

// Rows stay in the order of their code, as CardSizeRow uses the code less 1 as index. In each row
// the sixth figure is five times the third and the seventh six times the fourth: 5 * 57 = 285 and
// 6 * 77 = 462.
const CardSizeInfo kSizes[4] = {
    {1, 58, 57, 77, 13, 285, 462, "Small"},
    {2, 72, 71, 96, 16, 355, 576, "Regular"},
    {3, 90, 89, 120, 20, 445, 720, "Large"},
    {4, 112, 111, 149, 26, 555, 894, "Extra Large"},
};

// Sheets are at most the largest size; anything bigger is refused unread.
constexpr int kMaxSheetSide = 1024;

QColor PixelAt(const QImage& img, int x, int y) {
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return QColor();
  return QColor::fromRgb(img.pixel(x, y));
}

// Copies a block of the picture onto itself turned through 180 degrees:
// source (x + i, y + j) lands on (dx + w - 1 - i, dy + h - 1 - j).
void TurnBlock(QImage& img, int x, int y, int w, int h, int dx, int dy) {
  // The block is copied out first, so source and target may overlap without pixels already turned
  // being read again.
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

// A code outside 1 to 4, 0 among them, gets the Extra Large row, so this cannot serve to test a
// code.
const CardSizeInfo& CardSizeRow(int size) { return (size >= 1 && size <= 4) ? kSizes[size - 1] : kSizes[3]; }

// Both sides must match exactly: 355 by 576 gives 2, while 355 by 577 gives 0, meaning no known
// size.
short SheetSizeFor(int width, int height) {
  for (const auto& row : kSizes)
    if (row.sheetWidth == width && row.sheetHeight == height) return row.size;
  return 0;
}

bool IsUserDesign(const QString& design) { return design.endsWith(" *"); }

QString DesignStem(const QString& design) { return IsUserDesign(design) ? design.left(design.size() - 2) : design; }

// "Roses *" with 2 gives Roses2.txt in the user's layout folder, and "Roses" with 2 the file of
// that name under the install folder. Whether the file exists is not checked.
QString LayoutFilePath(const QString& design, int n) {
  const QString folder =
      IsUserDesign(design) ? App.UserFilesFolder + "/CustomCards/Layouts" : App.InstallFolder + "/Cards/Layouts";
  return folder + "/" + DesignStem(design) + QString::number(n) + ".txt";
}

// Unlike LayoutFilePath this looks on the disk. The PNG wins when both pictures exist, and the
// result is empty when neither does.
QString AltBacksFilePath(const QString& design, int n) {
  const QString folder =
      IsUserDesign(design) ? App.UserFilesFolder + "/CustomCards/Images" : App.InstallFolder + "/Cards/Images";
  const QString stem = folder + "/" + DesignStem(design) + QString::number(n);
  // Our own pictures are PNG; a user's design may bring a Windows bitmap.
  if (FileExists(stem + ".png")) return stem + ".png";
  if (FileExists(stem + ".bmp")) return stem + ".bmp";
  return QString();
}

// Separators, the drive colon and control characters are refused, so that a name joined to a
// folder stays in that folder. Dots inside a name are allowed, as in "a..b".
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
  // The text is kept even while messages are held back, so it can still be read afterwards.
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
    // The record is emptied so that a key absent from this file does not keep the last design's
    // value. ImageFile is not put back below, so it stays empty until a sheet has passed its
    // checks, which GetImageFile relies on.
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
    // An existing file was already opened by the tests above. A missing one comes to this throw,
    // so it counts as a program error and not as a bad design.
    if (!f.isOpen() && !f.open(QIODevice::ReadOnly)) throw ProgramError(53, "File not found: " + L.LayoutFilePath);
    const LayoutText text = ParseLayoutText(QString::fromUtf8(f.readAll()));
    f.close();
    try {
      for (const LayoutEntry& e : text.entries) {
        // A list is checked whatever its key, also one the reader passes over.
        const std::array<short, 4> list = e.IsList() ? e.List() : std::array<short, 4>{};
        // A single number fills slot 0 alone, and the other slots keep what the emptied record
        // gave them. A list brings four values, so a field taken this way cannot have more than
        // four slots.
        auto takeList = [&](auto& field) {
          if (e.IsList()) {
            for (size_t i = 0; i < field.size(); ++i) field[i] = list[i];
          } else {
            field[0] = e.Number();
          }
        };
        const QString& key = e.key;
        if (IsBackNameKey(key)) {
          e.Text();
        } else if (key == "ImageSource") {
          L.ImageSource = e.Text();
        } else if (key == "ImageFile") {
          const QString file = e.Text();
          // The folder is built from ImageSource as it stands at this point, so a file that names
          // its own source must do so before its ImageFile line.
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
          // Code 0 stands both for a sheet that cannot be read and for one whose size is not in
          // the table.
          const short code = read ? SheetSizeFor(sheet.width(), sheet.height()) : 0;
          if (code == 0) {
            TellDesignTrouble("Image File dimensions are invalid!", 1, kProgramName);
            return false;
          }
          L.SheetSizeCode = code;
          L.ImageFile = file;
        } else if (key == "DeckName") {
          L.DeckName = e.Text();
        } else if (key == "DeckSizeMake") {
          L.DeckSizeMake = e.Number();
        } else if (key == "PipSuitX") {
          L.PipSuitX = e.Number();
        } else if (key == "PipSuitY") {
          L.PipSuitY = e.Number();
        } else if (key == "PicSuitX") {
          L.PicSuitX = e.Number();
        } else if (key == "PicSuitY") {
          L.PicSuitY = e.Number();
        } else if (key == "Corners") {
          L.Corners = e.Number();
        } else if (key == "CornerWidth") {
          L.CornerWidth = e.Number();
        } else if (key == "CornerHeight") {
          L.CornerHeight = e.Number();
        } else if (key == "CardIndSuitY") {
          L.CardIndSuitY = e.Number();
        } else if (key == "CardIndNumY") {
          L.CardIndNumY = e.Number();
        } else if (key == "CentPipAdjY") {
          takeList(L.CentPipAdjY);
        } else if (key == "PicSuitSide") {
          takeList(L.PicSuitSide);
        } else if (key == "RightPicOffset") {
          takeList(L.RightPicOffset);
        } else if (key == "PictureSym") {
          L.PictureSym = e.Number();
        } else if (key == "CardFrame") {
          L.CardFrame = e.Number();
        } else if (key == "CardOverlay") {
          takeList(L.CardOverlay);
        } else if (key == "FixedJokers") {
          L.FixedJokers = e.Number();
        }
      }
      // The lines before a malformed one are read; the reading stops there.
      if (!text.Complete()) throw text.fault;
    } catch (const LayoutFault& bad) {
      // A layout file may come from the user's own folder: a bad one makes
      // the design unusable, not the program.
      TellDesignTrouble(InvalidDesignText(L.LayoutFilePath, bad.line, bad.reason), 1, "Invalid Card Design");
      return false;
    }
    // With no ImageFile line in the file, these measure the picture already in Picture2, and the
    // size code is likewise the one kept from before.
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
    // The sheet is loaded even after a false result, if its name was accepted before the reading
    // stopped. The value returned tells of GetParameters alone.
    if (!Cards.CardLayout.ImageFile.isEmpty()) LoadImageFile();
    return ok;
  });
}

// Works on a sheet of its own and hands it over at the end, so an early return leaves Picture2 as
// it was.
void LoadImageFile() {
  TrapVoid(Loc("Cardmake:LoadImageFile"), [] {
    const CardLayoutRecord& L = Cards.CardLayout;
    QImage sheet;
    if (!ReadSheet(L.ImageFolder, L.ImageFile, sheet)) return;
    // A sheet replaced by one of another size since the layout was read is not used.
    if (L.SheetSizeCode != SheetSizeFor(sheet.width(), sheet.height())) return;
    const CardSizeInfo& row = CardSizeRow(L.SheetSizeCode);
    // P is a tile plus one pixel. With a tile of 13 the four blocks start 0, 14, 28 and 42 pixels
    // to the right of X, which lies just past four card widths.
    const int T = row.tile, P = T + 1, X = 4 * row.width + 1;
    const QColor marker = PixelAt(sheet, 1, 0);
    for (int k = 0; k < 4; ++k) {
      const int x = X + k * P;
      // If the last column of the tile shows the marker colour at its top, that column is left
      // out: with a tile of 13, 12 columns are turned.
      const int w = PixelAt(sheet, x + T - 1, 16 * P + 1) == marker ? T - 1 : T;
      TurnBlock(sheet, x, 16 * P + 1, w, T + 1, x, 19 * P);
    }
    // This has to run after the loop above, because the last row it reads, 19 * P, is the first
    // row that loop writes. With P at 14 it reads rows 253 to 266, and row 266 has just been
    // written.
    if (L.PictureSym == 0)
      for (int k = 0; k < 4; ++k) {
        const int x = X + k * P;
        TurnBlock(sheet, x, 18 * P + 1, T + 1, T + 1, x - 1, 20 * P);
      }
    Cards.Picture2 = sheet;
  });
}
