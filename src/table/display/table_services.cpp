/*
 * Refits the table to a new card size and picks the font its text is drawn in. The caller sets
 * Layout.CardPitch first. CheckCardBounds then derives the card's height and width from it, scales
 * the font size and status bar by the step between size classes, settles the font name and ends by
 * laying the table out again. The font size in Layout and the font name in Options are shared
 * state that the font helpers read and change, so their order matters. A small helper also gives a
 * control a flat look.
 */
#include "table/display/table_services.h"

#include <QFontInfo>
#include <QFrame>
#include <cmath>

#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/settings_state.h"
#include "platform/desktop/picture_box.h"
#include "table/audio/audio_state.h"
#include "table/display/card_geometry.h"
#include "table/display/display_state.h"
#include "table/display/shell_view.h"
#include "table/display/table_layout.h"

namespace {

// The scale of the fonts, the status bar and the banners from one card-size class to another.
double ClassFactor(int step) {
  // The factors are powers of 1.25, so a step up and the same step down cancel: 1.25 * 0.8 = 1 and
  // 1.5625 * 0.64 = 1.
  switch (step) {
    case 1:
      return 1.25;
    case 2:
      return 1.5625;
    case -1:
      return 0.8;
    case -2:
      return 0.64;
    default:
      return 1.0;
  }
}

void ApplyFont(QWidget* surface, const QString& family, double size) {
  QFont font = surface->font();
  // An empty family keeps the one the surface already has.
  if (!family.isEmpty()) font.setFamily(family);
  font.setPointSizeF(size);
  font.setBold(false);
  font.setItalic(false);
  surface->setFont(font);
}

void SetFontSize(QWidget* surface, double size) {
  QFont font = surface->font();
  font.setPointSizeF(size);
  surface->setFont(font);
}

// The smallest size the status bar's font can really take.
double SmallestFontSize(const QWidget* bar) {
  QFont font = bar->font();
  font.setPointSizeF(1);
  // QFontInfo reports the font actually matched, not the one requested, so asking for 1 point
  // yields the smallest size to be had.
  return QFontInfo(font).pointSizeF();
}

// A master font scaled below what its font can show falls back to the small
// font; without one the player is told which free fonts to install.
void FitMasterFontName(const QWidget* bar) {
  if (Layout.MasterFontSize >= SmallestFontSize(bar)) {
    // Large enough again: the small-font fallback of an earlier, smaller size is undone.
    if (Options.MasterFontName == "Small Fonts") Options.MasterFontName = PreferredMasterFont("Tahoma");
    return;
  }
  if (!Options.MasterFontName.isEmpty() && TheShellView().LegalFontName("Small Fonts")) {
    Options.MasterFontName = "Small Fonts";
    return;
  }
  // With the name empty, the SetMasterFont call that follows in CheckCardBounds chooses a font
  // afresh.
  Options.MasterFontName.clear();
  TheShellView().CloseSplash();
  SoundBell();
  ShowMessage(
      "To correctly adjust font sizes for good appearance at your resolution setting,\n"
      "This program needs the free fonts \"DejaVu Sans\" and \"Liberation Sans\".\n\n"
      "Because either or both of these are missing from your system,\n"
      "or because the font configuration hides them, this is not possible.\n\n"
      "Please install the Debian packages \"fonts-dejavu-core\" and \"fonts-liberation\" for proper display of text.",
      1, "OK", "", "", "", 1, "Error - Cannot adjust font");
}

}  // namespace

QString PreferredMasterFont(const QString& name) {
  // The caller's own name comes last, so a legal Tahoma wins over it.
  for (const QString& candidate : {QString("Tahoma"), QString("Arial"), QString("MS Sans Serif"), name})
    if (!candidate.isEmpty() && TheShellView().LegalFontName(candidate)) return candidate;
  const QString system = TheShellView().GetSystemDefaultFontName();
  // This last resort is returned without a legality check, so SetMasterFont tests the name once
  // more.
  return !system.isEmpty() && TheShellView().LegalFontName(system) ? system : QString("MS Shell Dlg");
}

short CardSizeCode(short pitch) {
  if (pitch < 90) return 1;
  if (pitch == 90) return 2;
  return 3;
}

// The scale is relative to the smallest class: a pitch of 90 is class 2, one step up, and gives
// 1.25.
double CardClassScale() { return ClassFactor(CardSizeCode(Layout.CardPitch) - 1); }

void SetMasterFont() {
  TrapVoid(Loc("Layout:SetMasterFont"), [] {
    if (Options.MasterFontName.isEmpty() || !TheShellView().LegalFontName(Options.MasterFontName))
      Options.MasterFontName = PreferredMasterFont(Options.MasterFontName);
    if (!TheShellView().LegalFontName(Options.MasterFontName)) return;
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    // Only the widgets get the mapped family; the option keeps the name as chosen.
    const QString family = TheShellView().FreeFontFor(Options.MasterFontName);
    for (QWidget* surface : {f->Window, static_cast<QWidget*>(f->picStatusBar), static_cast<QWidget*>(f->picScoresheet),
                             static_cast<QWidget*>(f->picRules)})
      ApplyFont(surface, family, Layout.MasterFontSize);
  });
}

// Each call multiplies the stored font size and bar height, so call it once per change of class;
// equal classes give a factor of 1 and only refit the areas.
void CheckCardBounds(short newClass, short oldClass) {
  TrapVoid(Loc("Layout:CheckCardBounds", newClass, oldClass), [&] {
    const double factor = ClassFactor(newClass - oldClass);
    // A card is 4/3 as high as its pitch and one pixel narrower than it: a pitch of 90 gives 120
    // by 89.
    Layout.CardHeight = short(std::nearbyint(Layout.CardPitch * 96.0 / 72.0));
    Layout.CardWidth = short(Layout.CardPitch - 1);
    SetPlayerStagger(100);
    Layout.MasterFontSize *= factor;
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    FitMasterFontName(f->picStatusBar);
    // The bar's height is kept unrounded, so that scaling there and back does not drift.
    if (Layout.StatusBarHeightExact == 0) Layout.StatusBarHeightExact = f->picStatusBar->height();
    Layout.StatusBarHeightExact *= factor;
    // Adding 0.49 sends an exact half down: 18 * 1.25 = 22.5 becomes 22.
    f->picStatusBar->resize(f->picStatusBar->width(), int(std::floor(Layout.StatusBarHeightExact + 0.49)));
    // The bar and the window take the new size even when the font itself
    // cannot be set.
    SetFontSize(f->picStatusBar, Layout.MasterFontSize);
    SetFontSize(f->Window, Layout.MasterFontSize);
    SetMasterFont();
    // The card-sized areas.
    const int CW = Layout.CardWidth, CH = Layout.CardHeight;
    f->DeckBox->resize(CW, CH);
    f->OpponentArea->resize(f->OpponentArea->width(), CH);
    const QRect pile = PileRect(f->Table->width(), f->Table->height());
    // A narrow Table can make the width negative: with cards 89 wide the left margin is 127, so a
    // Table of 100 gives -29, held at 0.
    f->DiscardArea->setGeometry(pile.x(), pile.y(), std::max(0, pile.width()), pile.height());
    ClearDiscard(true);
    // Measured after the window's font is set, since a larger font can grow the menu bar and
    // shrink the client surface.
    const WindowMeasures m = CurrentWindowMeasures();
    f->PlayerArea->setGeometry(1, f->PlayerArea->y(), std::max(0, m.W - 2 * m.Fx - 2), CH);
    // SetMasterFont leaves early when no legal font is found, so these two get their size here
    // regardless.
    SetFontSize(f->picScoresheet, Layout.MasterFontSize);
    SetFontSize(f->picRules, Layout.MasterFontSize);
    // Preferences being read afresh are laid out once, by the reload itself.
    if (!Settings.PrefsReloading) AdjustTableLayout();
  });
}

void SetControl2D(QWidget* control) {
  TrapVoid(Loc("Layout:SetControl2D"), [control] {
    if (!control) return;
    QPalette flat = control->palette();
    flat.setColor(QPalette::Window, TheShellView().ToQColor(Options.DialogBackColor));
    control->setPalette(flat);
    // Without this Qt would not paint the palette's window colour behind a child control.
    control->setAutoFillBackground(true);
    if (auto* frame = qobject_cast<QFrame*>(control)) frame->setFrameShape(QFrame::NoFrame);
  });
}
