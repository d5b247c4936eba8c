#include "table/cards/card_strip.h"

#include <QFileInfo>
#include <cmath>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "platform/desktop/picture_box.h"
#include "table/audio/audio_state.h"
#include "table/cards/card_layout.h"
#include "table/cards/card_painter.h"
#include "table/cards/card_size.h"
#include "table/cards/cards_state.h"
#include "table/display/card_blit.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "table/display/shell_view.h"
#include "table/display/table_services.h"

namespace {

constexpr const char* kStandardCardLang = "Anglo-American (A/K/Q/J)";

short SizeOfPitch(short pitch) {
  switch (pitch) {
    case 58:
      return 1;
    case 72:
      return 2;
    case 90:
      return 3;
    case 112:
      return 4;
    default:
      return 0;
  }
}

short HeightOfPitch(short pitch) { return short(std::nearbyint(pitch * 96.0 / 72.0)); }

bool SeparateBackDesign() {
  return !Options.CardBackDesign.isEmpty() && Options.CardBackDesign != Options.CardDeckDesign;
}

// Reads a design's layout and sheet without keeping anything: the strip is
// only rebuilt from a design that can be drawn at the size asked for. The
// reader tells the user what is wrong.
bool DesignUsable(const QString& path, short n) {
  const CardLayoutRecord keepLayout = Cards.CardLayout;
  const QImage keepSheet = Cards.Picture2;
  Cards.CardLayout.LayoutFilePath = path;
  bool ok = GetParameters();
  if (ok && Cards.CardLayout.ImageFile.isEmpty()) {
    // Every layout names its sheet: one that does not was cut short (or
    // damaged) before its "ImageFile" line, and is told as the damage it is.
    ok = false;
    TellDesignTrouble(InvalidDesignText(path, 0,
                                        "the file names no image sheet (it has no \"ImageFile\" line): "
                                        "it may have been cut short"),
                      1, "Invalid Card Design");
  } else if (ok && (Cards.Picture2.isNull() || Cards.CardLayout.SheetSizeCode != n)) {
    // A sheet that is missing, or made for another card size, would fill the
    // strip with misplaced pieces.
    ok = false;
    TellDesignTrouble("The card design has no image sheet for this card size:\n" + path, 1, " Cannot Change Card Size");
  }
  Cards.CardLayout = keepLayout;
  Cards.Picture2 = keepSheet;
  return ok;
}

}  // namespace

QString FaceDesignName() { return Options.CardDeckDesign.isEmpty() ? QString("Standard") : Options.CardDeckDesign; }

namespace {

// The design's size whose pitch is the first at least as large as the
// pitch given, else the largest.
short SizeForPitch(double pitch) {
  for (short size = 1; size <= 4; ++size)
    if (PitchOfCardSize(size) >= pitch) return size;
  return 4;
}

// The pixels of the strip's cell (column, row) in the strip at a density.
QRect DenseCell(int column, int row, qreal ratio) {
  const QPoint corner = DenseStripPoint(column * Layout.CardPitch, row * Layout.CardHeight, ratio);
  return QRect(corner, QSize(CardPixels(Layout.CardWidth, ratio), CardPixels(Layout.CardHeight, ratio)));
}

// The design's own cards drawn at another of its sizes, each scaled into its
// cell of the dense strip with a sharp outline; nothing when the design
// cannot be drawn at that size.
void DrawDenseCards(QImage& dense, short size) {
  const QString path = LayoutFilePath(FaceDesignName(), size);
  if (!FileExists(path)) return;
  const CardLayoutRecord keptLayout = Cards.CardLayout;
  const QImage keptCard = Cards.Picture1, keptSheet = Cards.Picture2;
  const bool keptHold = Cards.HoldDesignTrouble;
  const QString keptTrouble = Cards.DesignTrouble;
  // What is wrong with the design was told when it was chosen.
  Cards.HoldDesignTrouble = true;
  Cards.CardLayout.LayoutFilePath = path;
  Cards.Picture2 = QImage();
  if (GetParameters()) LoadImageFile();
  if (!Cards.Picture2.isNull() && Cards.CardLayout.SheetSizeCode == size) {
    const qreal ratio = dense.devicePixelRatio();
    const auto put = [&](int column, int row) {
      const QRect cell = DenseCell(column, row, ratio);
      const QImage card = Cards.Picture1.scaled(cell.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
      PlainBlt(dense, cell.x(), cell.y(), cell.width(), cell.height(), card, 0, 0);
      for (int x = cell.left(); x <= cell.right(); ++x) {
        dense.setPixel(x, cell.top(), qRgb(0, 0, 0));
        dense.setPixel(x, cell.bottom(), qRgb(0, 0, 0));
      }
      for (int y = cell.top(); y <= cell.bottom(); ++y) {
        dense.setPixel(cell.left(), y, qRgb(0, 0, 0));
        dense.setPixel(cell.right(), y, qRgb(0, 0, 0));
      }
    };
    const short corners = Cards.CardLayout.Corners;
    for (short suit = 1; suit <= 4; ++suit)
      for (short rank = 1; rank <= 13; ++rank) {
        DrawCard(RankIndex(rank), suit, corners);
        put(rank - 1, suit - 1);
      }
    DrawCard(0, 2, corners);
    put(0, 4);
    DrawCard(0, 1, corners);
    put(1, 4);
    // Another design's backs are pictures of their own, scaled up below.
    if (!SeparateBackDesign())
      for (short back = 1; back <= 6; ++back) {
        DrawCardBack(back);
        put(back + 1, 4);
      }
  }
  Cards.CardLayout = keptLayout;
  Cards.Picture1 = keptCard;
  Cards.Picture2 = keptSheet;
  Cards.DesignTrouble = keptTrouble;
  Cards.HoldDesignTrouble = keptHold;
}

}  // namespace

QPoint DenseStripPoint(int x, int y, qreal ratio) {
  const int P = Layout.CardPitch, H = Layout.CardHeight;
  if (ratio == 1 || P <= 0 || H <= 0) return QPoint(x, y);
  // A pitch of pixels one more than the card's, so that no two cells meet.
  const int pitch = std::max(PixelEdge(P, ratio), CardPixels(Layout.CardWidth, ratio) + 1);
  const int height = std::max(PixelEdge(H, ratio), CardPixels(H, ratio));
  return QPoint(x / P * pitch + PixelEdge(x % P, ratio), y / H * height + PixelEdge(y % H, ratio));
}

const QImage& CardStripAt(qreal ratio) {
  const QImage& strip = Cards.CardImages;
  if (ratio == 1 || strip.isNull()) return strip;
  QImage& dense = Cards.DenseCardImages;
  if (Cards.DenseStripGeneration == Cards.StripGeneration && dense.devicePixelRatio() == ratio &&
      platform::LogicalSize(dense) == strip.size())
    return dense;
  TrapVoid(Loc("Cardmake:CardStripAt", ratio), [&] {
    const int P = Layout.CardPitch, W = Layout.CardWidth, H = Layout.CardHeight;
    const QPoint end = DenseStripPoint(13 * P, 5 * H, ratio);
    dense = platform::BlankPicture(end.x(), end.y());
    dense.setDevicePixelRatio(ratio);
    // Every cell first scaled up from the strip as it is.
    for (int row = 0; row < 5; ++row)
      for (int column = 0; column < 13; ++column) {
        const QRect cell = DenseCell(column, row, ratio);
        const QImage scaled = strip.copy(column * P, row * H, W, H)
                                  .scaled(cell.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_RGB32);
        PlainBlt(dense, cell.x(), cell.y(), cell.width(), cell.height(), scaled, 0, 0);
      }
    if (Cards.DesignComplete) DrawDenseCards(dense, SizeForPitch(Layout.CardPitch * ratio));
    Cards.DenseStripGeneration = Cards.StripGeneration;
  });
  return dense;
}

bool LoadCards(short& pitch) {
  return Trap<bool>(Loc("Cardmake:LoadCards", pitch), false, [&] {
    short n = SizeOfPitch(pitch);
    if (!Cards.DesignComplete) {
      n = 2;
      pitch = 72;
      Layout.CardPitch = 72;
      Layout.CardWidth = 71;
      Layout.CardHeight = 96;
    }
    const QString design = FaceDesignName();
    const QString path = LayoutFilePath(design, n);
    // Something else in the file's place is told by the layout reader.
    if (!FileExists(path) && !QFileInfo::exists(path)) {
      TheShellView().CloseSplash();
      SoundBell();
      TellDesignTrouble("Cannot find file: " + path, 3, " Cannot Change Card Size");
      return false;
    }
    if (SeparateBackDesign() || path != Cards.LoadedLayoutPath || Cards.RebuildingDesign || Cards.RebuildAtNextLoad) {
      if (!DesignUsable(path, n)) {
        TheShellView().CloseSplash();
        return false;
      }
      Cards.RebuildAtNextLoad = false;
      Cards.LoadedLayoutPath = path;
      LoadCardImages(pitch, path);
      CheckPlusCards(design);
      if (SeparateBackDesign()) {
        LoadAltCardBacks(Options.CardBackDesign, n);
        ApplyAltCardbacks();
      } else {
        Cards.AltBacksPending = -1;
      }
    }
    if (Options.CardLang != kStandardCardLang) SetCardCorners();
    // The sheet has given the strip its cards; it is read again when cards
    // are next drawn from it.
    Cards.Picture2 = QImage();
    bool result = false;
    if (!Cards.RebuildingDesign) {
      CheckmenuCards(n);
      SetCardLimits();
      ColorButtons();
      if (App.StartupComplete) ClearDisplay(kClearTableAreas);
      result = true;
      if (!Cards.StartupCardCheck) SaveCardSize();
    }
    return result;
  });
}

void RebuildCardsAtNextLoad() { Cards.RebuildAtNextLoad = true; }

void LoadCardImages(short pitch, const QString& layoutPath) {
  TrapVoid(Loc("Cardmake:LoadCardImages", pitch, layoutPath), [&] {
    if (Cards.StripBuilt) {
      Layout.CardPitch = pitch;
      Layout.CardWidth = short(pitch - 1);
      Layout.CardHeight = HeightOfPitch(pitch);
    }
    Cards.CardImages = platform::BlankPicture(13 * Layout.CardPitch, 5 * Layout.CardHeight);
    CreateCards();
    GoDoEvents();
    if (!Cards.RebuildingDesign) {
      Layout.CardQuarterWidth = 0;
      SetSlices();
      if (Cards.StripBuilt) {
        CheckCardBounds(CardSizeCode(pitch), CardSizeCode(Layout.FittedCardPitch));
        Layout.FittedCardPitch = pitch;
      }
    }
    if (Options.CardPicture > 6) LoadCustomCard();
    Cards.StripBuilt = true;
  });
}

void CreateCards() {
  TrapVoid(Loc("Cardmake:CreateCards"), [] {
    GetImageFile();
    LoadImageFile();
    MakeCardMap(kWholeStrip);
  });
}

void MakeCardMap(int mode) {
  TrapVoid(Loc("Cardmake:MakeCardMap", mode), [&] {
    ++Cards.StripGeneration;
    const CardLayoutRecord& L = Cards.CardLayout;
    const int W = L.SheetCardWidth, H = L.SheetCardHeight;
    if (W <= 0 || H <= 0) return;
    QImage& strip = Cards.CardImages;
    if (strip.width() != 13 * (W + 1) || strip.height() != 5 * H) {
      QImage sized = platform::BlankPicture(13 * (W + 1), 5 * H);
      PlainBlt(sized, 0, 0, qMin(sized.width(), strip.width()), qMin(sized.height(), strip.height()), strip, 0, 0);
      strip = sized;
    }
    auto put = [&](int x, int y) { PlainBlt(strip, x, y, W, H, Cards.Picture1, 0, 0); };
    if (mode == kWholeStrip) {
      strip.fill(Qt::white);
      for (short s = 1; s <= 4; ++s)
        for (short r = 1; r <= 13; ++r) {
          DrawCard(RankIndex(r), s, L.Corners);
          put((r - 1) * (W + 1), (s - 1) * H);
        }
      DrawCard(0, 2, L.Corners);
      put(0, 4 * H);
      DrawCard(0, 1, L.Corners);
      put(W + 1, 4 * H);
      for (short b = 1; b <= 6; ++b) {
        DrawCardBack(b);
        put((b + 1) * (W + 1), 4 * H);
      }
    } else {
      for (short s = 1; s <= 4; ++s)
        for (short r : {1, 11, 12, 13}) {
          DrawCard(RankIndex(r), s, L.Corners);
          put((r - 1) * (W + 1), (s - 1) * H);
        }
    }
  });
}

void SetCardCorners() {
  TrapVoid(Loc("Cardmake:SetCardCorners"), [] {
    if (Options.CardLang.isEmpty()) Options.CardLang = kStandardCardLang;
    MakeCardMap(kAcesAndCourts);
  });
}

void CheckPlusCards(const QString& design) {
  Cards.DesignComplete = FileExists(LayoutFilePath(design, 1)) && FileExists(LayoutFilePath(design, 3)) &&
                         FileExists(LayoutFilePath(design, 4));
}

void LoadAltCardBacks(const QString& design, int size) {
  TrapVoid(Loc("Cardmake:LoadAltCardBacks", design, size), [&] {
    const int n = size == 0 ? Cards.CardLayout.SheetSizeCode : size;
    const QString file = AltBacksFilePath(design, n);
    if (file.isEmpty()) return;
    QImage pic;
    // Only a picture laid out like a sheet of that size can hold its backs.
    if (!platform::ReadPictureFile(file, pic, 1024, 1024)) return;
    const CardSizeInfo& row = CardSizeRow(n);
    if (pic.width() != row.sheetWidth || pic.height() != row.sheetHeight) return;
    Cards.CardBackImages = pic;
    Cards.AltBacksPending = 0;
  });
}

void ApplyAltCardbacks() {
  TrapVoid(Loc("Cardmake:ApplyAltCardbacks"), [] {
    if (Cards.AltBacksPending == -1) return;
    ++Cards.StripGeneration;
    const int W = Layout.CardWidth, H = Layout.CardHeight, P = Layout.CardPitch;
    const int cells[6][2] = {{2, 4}, {3, 4}, {0, 5}, {1, 5}, {2, 5}, {3, 5}};
    for (int b = 0; b < 6; ++b)
      PlainBlt(Cards.CardImages, (b + 2) * P, 4 * H, W, H, Cards.CardBackImages, cells[b][0] * W, cells[b][1] * H);
    Cards.AltBacksPending = -1;
  });
}

void LoadCustomCard() {
  try {
    // Where no file stands (a folder, a pipe, a link to nothing, nothing at
    // all) the floating card keeps what it holds: the back is not shown.
    const bool aFile = FileExists(Options.CustomCardFile);
    if (aFile) TheShellView().PicfileToFloat(Options.CustomCardFile, Layout.CardWidth, Layout.CardHeight, true);
    if (!aFile || Cards.FloatCard.isNull()) {
      // Only staged, not in use: nothing to fall back from.
      if (Options.CardPicture <= 6) return;
      // The game goes on with the standard back; the player learns why.
      const QString why = platform::PictureFileTrouble(Options.CustomCardFile, platform::kUserPictureLimit,
                                                       platform::kUserPictureLimit);
      Options.CardPicture = 1;
      TheShellView().CloseSplash();
      TheShellView().Logit("Card Back Not Shown");
      ShowMessage("The picture chosen for the card backs\r\n" + Options.CustomCardFile +
                      "\r\ncannot be used: " + (why.isEmpty() ? QString("it cannot be read") : why) + ".\r\n\r\n" +
                      "The standard card back is shown instead. You may choose\r\n" +
                      "another picture on the Card Back page of the preferences.",
                  1, "OK", "", "", "", 1, " Card Back Not Shown");
      return;
    }
    if (Cards.FloatCard.width() < Layout.CardPitch || Cards.FloatCard.height() < Layout.CardHeight) {
      // The copy below takes the card and its gap column.
      QImage sized = platform::BlankPicture(Layout.CardPitch, Layout.CardHeight);
      PlainBlt(sized, 0, 0, Cards.FloatCard.width(), Cards.FloatCard.height(), Cards.FloatCard, 0, 0);
      Cards.FloatCard = sized;
    }
    TrimCard(Cards.FloatCard, Layout.CardWidth, Layout.CardHeight, qRgb(0x80, 0x80, 0x80));
    ++Cards.StripGeneration;
    PlainBlt(Cards.CardImages, 11 * Layout.CardPitch, 4 * Layout.CardHeight, Layout.CardPitch, Layout.CardHeight,
             Cards.FloatCard, 0, 0);
  } catch (...) {
    TheShellView().CloseSplash();
  }
}

void TrimCard(QImage& picture, int width, int height, QRgb colour) {
  auto set = [&](int x, int y, QRgb c) {
    if (x >= 0 && y >= 0 && x < picture.width() && y < picture.height()) picture.setPixel(x, y, c);
  };
  const QRgb black = qRgb(0, 0, 0);
  for (int x = 0; x < width; ++x) {
    set(x, 0, black);
    set(x, height - 1, black);
  }
  for (int y = 0; y < height; ++y) {
    set(0, y, black);
    set(width - 1, y, black);
  }
  if (!Options.TrueCorners) return;
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}}) set(x, y, colour);
  set(1, 1, black);
  for (auto [x, y] : {std::pair{width - 2, 0}, {width - 1, 0}, {width - 1, 1}}) set(x, y, colour);
  set(width - 2, 1, black);
  for (auto [x, y] : {std::pair{0, height - 1}, {1, height - 1}, {0, height - 2}}) set(x, y, colour);
  set(1, height - 2, black);
  for (auto [x, y] : {std::pair{width - 2, height - 1}, {width - 1, height - 1}, {width - 1, height - 2}})
    set(x, y, colour);
  set(width - 2, height - 2, black);
}
