#include "table/scoresheet/scoresheet.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "foundation/app/errors.h"
#include "foundation/app/helpers.h"
#include "foundation/settings/option_set.h"
#include "online/online_state.h"
#include "platform/desktop/palette16.h"
#include "platform/desktop/picture_box.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/engine/round_end.h"
#include "rules/scoring/pegboard.h"
#include "table/cards/cards_state.h"
#include "table/cards/peg_board.h"
#include "table/display/display_services.h"
#include "table/display/display_state.h"
#include "table/display/shell_view.h"
#include "table/scoresheet/picture_text.h"

namespace {

constexpr const char* kHandwritingFont = "Larkmoor";
const QColor kHandwritingInk = platform::Colour(platform::Colour16::DarkBlue);

// The default size of a stand-alone surface, until a window lays it out.
constexpr int kSheetWidth = 150;
constexpr int kSheetHeight = 400;
constexpr int kBannerWidth = 150;
constexpr int kBannerHeight = 44;

// The column heads are never drawn smaller than this (points, and share of
// the sheet's own size), nor their letters narrower than this stretch.
constexpr double kSmallestHeadPoints = 7.0;
constexpr double kSmallestHeadShare = 0.75;
constexpr int kModestHeadStretch = 75;
constexpr int kNarrowestHeadStretch = 60;
// The head's texts keep this far from the sheet's edges and its middle line.
constexpr double kCellMargin = 2;

QPointer<platform::PictureBox>& OwnSurface(int which) {
  static QPointer<platform::PictureBox> surfaces[3];
  return surfaces[which];
}

QString MasterFamily() {
  if (TableSurfaces* form = TheShellView().Surfaces()) return form->Window->font().family();
  QString family = TheShellView().FreeFontFor(Options.MasterFontName);
  if (family.isEmpty()) family = TheShellView().FreeFontFor("Tahoma");
  return family;
}

platform::PictureBox* Surface(int which, const char* name, int width, int height) {
  if (auto* found = qobject_cast<platform::PictureBox*>(TheShellView().FindSurface(name))) return found;
  QPointer<platform::PictureBox>& own = OwnSurface(which);
  if (!own) {
    own = new platform::PictureBox(nullptr, name);
    own->resize(width, height);
    QFont font = QApplication::font();
    if (const QString family = MasterFamily(); !family.isEmpty()) font.setFamily(family);
    font.setPointSizeF(9);
    own->setFont(font);
    // The banners keep the plain face of a window's controls; the sheet takes
    // its own colours at every clearing.
    own->SetBackColor(TheShellView().ToQColor(which == 0 ? Options.ScoresheetBackColor : Options.DialogBackColor));
  }
  return own;
}

bool HandwritingInstalled() {
  return !TheShellView().FreeFontFor(kHandwritingFont).isEmpty() && TheShellView().LegalFontName(kHandwritingFont);
}

bool UsingHandwriting(platform::PictureBox* sheet) {
  const QString hand = TheShellView().FreeFontFor(kHandwritingFont);
  return !hand.isEmpty() && sheet->font().family() == hand;
}

// The width of the letters of the sheet's font, in hundredths of their own.
int NameStretch(const platform::PictureBox* sheet) {
  const int stretch = sheet->font().stretch();
  return stretch > 0 ? stretch : 100;
}

// A rule across the panel at the text position.
void Rule(platform::PictureBox* sheet) { DrawLine(sheet, 1, sheet->CurrentY, sheet->width() - 2, sheet->CurrentY); }

double RoundHalfEven(double value) { return std::nearbyint(value); }

// One value of a row: the number and a blank, ending at the right edge of
// its column; "-" in the place of a 0 when asked.
void PlaceValue(platform::PictureBox* sheet, std::int32_t value, bool left, bool dashForZero) {
  const QString text = QString::number(value) + " ";
  const double width = sheet->width();
  const double right = left ? width / 2 - 1 : width;
  sheet->CurrentX = right - TextWidth(sheet, text);
  PrintText(sheet, dashForZero && value == 0 ? QString("-") : text, !left);
}

// A line of the head centred on the sheet, in a smaller size when the
// sheet is too narrow for it at the sheet's own.
void PrintHeadLine(platform::PictureBox* sheet, const QString& text) {
  const double width = sheet->width();
  const QFont kept = sheet->font();
  double points = kept.pointSizeF();
  while (TextWidth(sheet, text) > width - 2 * kCellMargin && points > kSmallestHeadPoints) {
    points = std::max(kSmallestHeadPoints, points - 0.25);
    SetFontSize(sheet, points);
  }
  sheet->CurrentX = (width - TextWidth(sheet, text)) / 2;
  PrintText(sheet, text, true);
  sheet->setFont(kept);
}

void WriteHead(platform::PictureBox* sheet) {
  const double width = sheet->width();
  const double height = sheet->height();
  SetFontItalic(sheet, false);
  if (Options.SheetScores) {
    SetFontBold(sheet, true);
    PrintHeadLine(sheet, SheetGamePoints());
    Rule(sheet);
    SetFontBold(sheet, false);
  }
  PrintHeadLine(sheet, "Game " + SignedNumber(Game.GameNumber));
  Rule(sheet);

  QString leftHead = SheetLeftHead(), rightHead = SheetRightHead();

  const QFont keptFont = sheet->font();
  const double keptSize = keptFont.pointSizeF();
  const double headTop = sheet->CurrentY;
  // Each head takes at most 95 % of its half of the sheet, and keeps a blank
  // pixel from the lines either side of its cell: on a sheet narrower than
  // 160 pixels (as the table lays it out at every card size) the 5 % would
  // leave less than that, and the letters would run into the lines.
  const double column = std::min(width * 0.95 / 2, width / 2 - 2 * kCellMargin);
  const auto widest = [&] { return LargerOf(TextWidth(sheet, leftHead), TextWidth(sheet, rightHead)); };
  if (widest() > column && Options.ShrinkScoresheetNames) {
    // The names keep the head's size while somewhat narrower letters make
    // them fit (with large cards the column is narrow for the large font);
    // then they shrink, but only down to a size that can still be read (names
    // shrunk to fit a narrow sheet became specks a few pixels high), and
    // narrower letters still take up the rest before any letter is cut.
    const auto narrower = [&](int least) {
      for (int stretch = NameStretch(sheet) - 5; stretch >= least && widest() > column; stretch -= 5) {
        QFont font = sheet->font();
        font.setStretch(stretch);
        sheet->setFont(font);
      }
    };
    narrower(kModestHeadStretch);
    if (const double wide = widest(); wide > column) {
      const double readable = std::min(keptSize, std::max(kSmallestHeadPoints, kSmallestHeadShare * keptSize));
      const double shrunk = std::clamp(sheet->font().pointSizeF() * column / wide, readable, keptSize);
      if (CanShrinkNames(shrunk)) SetFontSize(sheet, shrunk);
      narrower(kNarrowestHeadStretch);
    }
  }
  for (QString* head : {&leftHead, &rightHead})
    for (int cut = 0; cut < 6 && TextWidth(sheet, *head) > column; ++cut) head->chop(1);

  sheet->CurrentX = (width / 2 - TextWidth(sheet, leftHead)) / 2;
  PrintText(sheet, leftHead, false);
  sheet->CurrentX = (width / 2 - TextWidth(sheet, rightHead)) / 2 + width / 2;
  PrintText(sheet, rightHead, true);
  sheet->setFont(keptFont);

  Rule(sheet);
  const double rowsTop = RoundHalfEven(sheet->CurrentY + 2);
  DrawLine(sheet, width / 2, headTop, width / 2, height);
  sheet->CurrentY = rowsTop;

  // The pegboard covers the body of the sheet, from just below the head.
  QWidget* pegboard = TheShellView().FindSurface("Pegboard");
  if (pegboard && pegboard->parentWidget() && pegboard->parentWidget() == sheet->parentWidget()) {
    const int top = int(rowsTop) + sheet->y() - (Options.No3D ? 2 : 1);
    pegboard->setGeometry(sheet->x(), top, sheet->width(), sheet->height() - top + sheet->y());
  }
}

double RowHeight(platform::PictureBox* sheet) {
  return UsingHandwriting(sheet) ? 0.67 * TextHeight(sheet, "123") : TextHeight(sheet, "Hg");
}

int FitFor(platform::PictureBox* sheet) {
  const double row = RowHeight(sheet);
  if (row <= 0) return 0;
  return int(RoundHalfEven((sheet->height() - 6) / row - 5));
}

// Sets the panel's font and ink for its rows, as the redraw does.
void SetRowFont(platform::PictureBox* sheet) {
  SetFontName(sheet, MasterFamily());
  sheet->SetForeColor(TheShellView().ToQColor(Options.ScoresheetTextColor));
  if (Options.HandwriteScores && HandwritingInstalled()) {
    SetFontName(sheet, TheShellView().FreeFontFor(kHandwritingFont));
    sheet->SetForeColor(kHandwritingInk);
  }
}

void NoteRow(int code, std::int32_t player, std::int32_t opponent, int first, int last, double top, double bottom) {
  Records.ScoresheetRows.push_back(ScoresheetRow{code, player, opponent, first, last, top, bottom});
}

}  // namespace

QString SheetGamePoints() {
  long won = Records.GamesWon, lost = Records.GamesLost;
  if (Options.Skunks) {
    const int k = Options.Skunk4 ? 3 : 2;
    won += Records.SkunksWon + k * Records.DoubleSkunksWon;
    lost += Records.SkunksLost + k * Records.DoubleSkunksLost;
  }
  return QString::number(won) + " - " + QString::number(lost);
}

QString SheetLeftHead() {
  if (Options.ScoresheetYouMe) return "You";
  if (Options.ScoresheetNames) return " " + Records.PlayerName;
  return "Me";
}

QString SheetRightHead() {
  if (Options.ScoresheetYouMe) return "Me";
  if (!Options.ScoresheetNames) return "You";
  if (Online.OnlineGame) return Online.PeerPlayerName.isEmpty() ? QString("Online") : Online.PeerPlayerName;
  const int skill = Options.OpponentSkill;
  return " " + TheShellView().SkillName(skill);
}

platform::PictureBox* ScoresheetPanel() { return Surface(0, "picScoresheet", kSheetWidth, kSheetHeight); }

platform::PictureBox* BannerPanel(int index) {
  return index == 0 ? Surface(1, "picBanner0", kBannerWidth, kBannerHeight)
                    : Surface(2, "picBanner1", kBannerWidth, kBannerHeight);
}

void ReleaseScoreSurfaces() {
  for (int which = 0; which < 3; ++which) {
    QPointer<platform::PictureBox>& own = OwnSurface(which);
    if (own && !own->parent()) delete own.data();
    own = nullptr;
  }
}

void WriteToScoreSheet(int code, std::int32_t playerValue, std::int32_t opponentValue) {
  TrapVoid(Loc("Scoring:WriteToScoreSheet", code, playerValue, opponentValue), [&] {
    platform::PictureBox* sheet = ScoresheetPanel();
    switch (code) {
      case 7:
        WriteHead(sheet);
        return;
      case 8:
        SetFontItalic(sheet, false);
        PlaceValue(sheet, playerValue, true, true);
        PlaceValue(sheet, opponentValue, false, true);
        break;
      case 18:
        SetFontItalic(sheet, false);
        SetFontBold(sheet, true);
        PlaceValue(sheet, playerValue, true, false);
        PlaceValue(sheet, opponentValue, false, false);
        SetFontBold(sheet, false);
        break;
      case 19:
      case 20:
        SetFontItalic(sheet, false);
        PlaceValue(sheet, playerValue, true, false);
        PlaceValue(sheet, opponentValue, false, false);
        break;
      case 44:
        SetFontItalic(sheet, true);
        if (UsingHandwriting(sheet)) sheet->CurrentY += 0.23 * TextHeight(sheet, "123");
        PlaceValue(sheet, playerValue, true, false);
        PlaceValue(sheet, opponentValue, false, false);
        break;
      default:
        break;
    }
    // The handwriting's rows stand closer than its line height.
    if (UsingHandwriting(sheet)) sheet->CurrentY -= 0.33 * TextHeight(sheet, "123");
  });
}

int ScoresheetFit() {
  return Trap<int>(Loc("Scoring:ScoresheetFit"), 0, [] {
    platform::PictureBox* sheet = ScoresheetPanel();
    const QFont kept = sheet->font();
    const QColor ink = sheet->ForeColor();
    SetRowFont(sheet);
    const int fit = FitFor(sheet);
    sheet->setFont(kept);
    sheet->SetForeColor(ink);
    return fit;
  });
}

void RedrawScoresheet() {
  TrapVoid(Loc("Scoring:RedrawScoresheet"), [] {
    if (Layout.HoldDisplay) return;
    platform::PictureBox* sheet = ScoresheetPanel();
    Records.ScoresheetRows.clear();
    ClearScoresheet();
    const int rounds = Game.RoundCount;
    if (rounds < 0 || rounds > kRoundTableRows) throw ProgramError(9, "Subscript out of range");
    const auto& table = Records.RoundTable;
    const auto scored = [&](int r) { return table[r][3] + table[r][4] > 0; };
    int empty = 0;
    for (int r = 1; r <= rounds; ++r)
      if (!scored(r)) ++empty;

    SetFontName(sheet, MasterFamily());
    sheet->SetForeColor(TheShellView().ToQColor(Options.ScoresheetTextColor));
    WriteToScoreSheet(7, 0, 0);
    SetRowFont(sheet);

    // A panel too small for a row still shows the rounds, all folded into one.
    const int fit = std::max(1, FitFor(sheet));
    const int withPoints = rounds - empty;
    int written = 0;
    const auto write = [&](int code, std::int32_t p, std::int32_t o, int first, int last) {
      const double top = sheet->CurrentY;
      WriteToScoreSheet(code, p, o);
      NoteRow(code, p, o, first, last, top, sheet->CurrentY);
    };
    int r = 1;
    if (withPoints > fit) {
      int fold = withPoints - fit + 1;
      std::int32_t p = 0, o = 0;
      int last = 0;
      for (; r <= rounds && fold > 0; ++r) {
        if (!scored(r)) continue;
        p += table[r][3];
        o += table[r][4];
        last = r;
        --fold;
      }
      write(18, p, o, 1, last);
      ++written;
    }
    for (; r <= rounds; ++r) {
      if (!scored(r)) continue;
      write(8, table[r][3], table[r][4], r, r);
      ++written;
    }
    if (written > 1) {
      Rule(sheet);
      if (!Game.GameOverFlag) {
        write(19, Game.PlayerScore, Game.OpponentScore, 0, 0);
      } else {
        write(20, Game.PlayerScore, Game.OpponentScore, 0, 0);
        Rule(sheet);
      }
    }
    if (Game.PlayerRoundPoints + Game.OpponentRoundPoints != 0)
      write(44, Game.PlayerRoundPoints, Game.OpponentRoundPoints, 0, 0);

    QWidget* pegboard = TheShellView().FindSurface("Pegboard");
    if (Options.NoPegboard) {
      if (pegboard) pegboard->hide();
    } else {
      // The pegs follow the scores, and stay put once a side is home.
      AdvancePegs(PegTarget(true), PegTarget(false));
      DrawPegBoard(Game.PlayerBackPeg, Game.PlayerFrontPeg, Game.OpponentBackPeg, Game.OpponentFrontPeg);
      if (pegboard) pegboard->show();
    }
    if (pegboard) pegboard->update();
    // A stand-alone panel is not shown on its own: it waits for its window.
    if (sheet->isHidden() && !Layout.HoldDisplay && sheet->parentWidget()) sheet->show();
    sheet->Refresh();
    if (UsingHandwriting(sheet)) {
      SetFontName(sheet, MasterFamily());
      sheet->SetForeColor(TheShellView().ToQColor(Options.ScoresheetTextColor));
    }
  });
}
