#pragma once
// The League Table window: every player with a scoreboard, ranked by the
// average score of his completed games, best first.

#include <QDialog>
#include <vector>

#include "records/league.h"

class QPushButton;
class ScoreSurface;

class LeagueTableForm : public QDialog {
 public:
  explicit LeagueTableForm(QWidget* parent = nullptr);
  const std::vector<LeagueRow>& Table() const { return rows_; }
  int Rank() const { return rank_; }

  ScoreSurface* ScoreBox = nullptr;
  QPushButton* Command1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<LeagueRow> rows_;
  int rank_ = 0;
};

// Shows the window modally.
void ShowLeagueTable();
