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
    if (SeparateBackDesign() || path != Cards.LoadedLayoutPath || Cards.RebuildingDesign) {
      if (!DesignUsable(path, n)) {
        TheShellView().CloseSplash();
        return false;
      }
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
