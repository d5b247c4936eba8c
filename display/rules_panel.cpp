/*
 * Lists the rules in force and the scoring options in one panel. ShowRules clears the panel and
 * prints its section, then calls ShowScorePanel, which prints the second section below from the
 * print position left behind. Both take the heading size from the scoresheet and shrink their
 * option lines through LineSize. RulesPanelShowsScoring is set only once the second section is
 * printed.
 */
#include "display/rules_panel.h"

#include <QFont>
#include <algorithm>

#include "app/errors.h"
#include "display/display_state.h"
#include "display/shell_view.h"
#include "engine/gamectrl.h"
#include "engine/rules.h"
#include "platform/picture_box.h"
#include "records/picture_text.h"
#include "settings/option_set.h"

namespace {

// The option lines are printed smaller than the headings.
constexpr double kLineScale = 0.8;
constexpr double kLineLeft = 2;

// RulesActive and ScoresActive both return true, so NoRulesPanel alone decides.
bool PanelShown() { return (ScoresActive() || RulesActive()) && !Options.NoRulesPanel; }

double ScoresheetFontSize(TableSurfaces* f) { return f->picScoresheet->font().pointSizeF(); }

void SetUnderline(platform::PictureBox* box, bool on) {
  QFont font = box->font();
  font.setUnderline(on);
  box->setFont(font);
}

// A centred, underlined heading on a line of its own.
void PrintHeading(platform::PictureBox* panel, const QString& text) {
  SetUnderline(panel, true);
  // Centred by the heading's own font, which is the one it is printed in.
  panel->CurrentX = (panel->width() - TextWidth(panel, text)) / 2;
  PrintText(panel, text, true);
  // The underline is taken off again, or the option lines after the heading would inherit it.
  SetUnderline(panel, false);
}

// The option lines' size: 0.8 of the headings', and smaller still where the
// longest line of both sections would not fit inside the panel's frame (the
// largest card size gives the scoresheet, and so the panel, a large font).
double LineSize(platform::PictureBox* panel, double headingSize) {
  // The lines of both sections are measured on either call, so the two sections come out in the
  // same size.
  const QStringList lines = RulesLines() + ScoringLines();
  // The left margin is counted on both sides and 2 more pixels are kept for the frame: a panel 120
  // wide leaves 114.
  const double room = panel->width() - 2 * kLineLeft - 2;
  const double kept = panel->font().pointSizeF();
  double size = headingSize * kLineScale;
  for (;;) {
    SetFontSize(panel, size);
    double widest = 0;
    for (const QString& line : lines) widest = std::max(widest, TextWidth(panel, line));
    // A heading of 12 points starts the lines at 9.6 and goes down by 0.5. At 4 or below the
    // search ends even if a line is still too wide, so a very narrow panel cannot loop for ever.
    if (widest <= room || size <= 4) break;
    size -= 0.5;
  }
  // Measuring needs the trial sizes set on the panel itself, so its own size is put back before
  // returning.
  SetFontSize(panel, kept);
  return size;
}

void PrintLines(platform::PictureBox* panel, const QStringList& lines) {
  for (const QString& line : lines) {
    panel->CurrentX = kLineLeft;
    PrintText(panel, line, true);
  }
}

}  // namespace

bool RulesActive() { return true; }
bool ScoresActive() { return true; }

QStringList RulesLines() {
  const RuleSet& r = Rules();
  QStringList lines;
  // This name comes on top of the single options, which are still listed below it.
  if (r.TwoForSeq && r.TwentyFive && r.ShowFirst && r.Deal3) lines << "Noddy Rules";
  // Only the first deal that is set gets a line, in the order 5, 6, 7, 3; with none set there is
  // no line.
  if (r.Deal5)
    lines << "5 Card Deal";
  else if (r.Deal6)
    lines << "6 Card Deal";
  else if (r.Deal7)
    lines << "7 Card Deal";
  else if (r.Deal3)
    lines << "3 Card Deal";
  if (r.DealCrib) lines << "One To Crib";
  if (r.ShowFirst) lines << "Score First";
  if (r.Play31) lines << "Play to 31 Pts";
  if (r.PlayFlush) lines << "Play Flush";
  // The test for both flags must come first, since either of the single tests would also match
  // then.
  if (r.PlayMuggins && r.SuppressMakeDialogs)
    lines << "Muggins (All)";
  else if (r.PlayMuggins)
    lines << "Muggins (Play)";
  else if (r.SuppressMakeDialogs)
    lines << "Muggins (Show)";
  return lines;
}

QStringList ScoringLines() {
  const RuleSet& r = Rules();
  QStringList lines;
  lines << "Game = " + QString::number(GetPointsGoal());
  if (r.ElderPegs) lines << "Elder Pegs 3";
  if (r.TwentyFive) lines << "Twenty-Five";
  if (r.TwoForSeq) lines << "Seq(3) = 2";
  if (r.RestrictLast) lines << "Restrict Last";
  if (r.RestrictHeels) lines << "Restrict Heels";
  if (r.Skunks) lines << "Score Skunks";
  if (r.Skunk4) lines << "... 4 for double";
  return lines;
}

void ShowRules() {
  TrapVoid(Loc("Layout:ShowRules"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    platform::PictureBox* panel = f->picRules;
    if (PanelShown()) {
      SetFontSize(panel, ScoresheetFontSize(f));
      TheShellView().Effect3D(panel, true, true);  // sunken, cleared, print position at the top
      PrintHeading(panel, "Rules");
      const double size = panel->font().pointSizeF();
      SetFontSize(panel, LineSize(panel, size));
      PrintLines(panel, RulesLines());
      panel->show();
      // Cleared here because the panel has just been wiped; ShowScorePanel sets it again after
      // printing.
      Layout.RulesPanelShowsScoring = false;
      SetFontSize(panel, size);
    } else {
      panel->hide();
    }
    // Also called when the panel is hidden, where it resets the flag and prints nothing.
    ShowScorePanel();
  });
}

void ShowScorePanel() {
  TrapVoid(Loc("Layout:ShowScorePanel"), [] {
    TableSurfaces* f = TheShellView().Surfaces();
    if (!f) return;
    platform::PictureBox* panel = f->picRules;
    if (!PanelShown()) {
      panel->hide();
      Layout.RulesPanelShowsScoring = false;
      return;
    }
    SetFontSize(panel, ScoresheetFontSize(f));
    // Moves on from where the last rules line ended, so this must follow ShowRules' printing; the
    // 5 pixels separate the sections.
    panel->CurrentY += 5;
    PrintHeading(panel, "Scoring");
    const double size = panel->font().pointSizeF();
    SetFontSize(panel, LineSize(panel, size));
    PrintLines(panel, ScoringLines());
    panel->show();
    Layout.RulesPanelShowsScoring = true;
    SetFontSize(panel, size);
  });
}
