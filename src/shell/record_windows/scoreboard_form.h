#pragma once
// The Scoreboard window: the current player's completed games (mode 1, from
// the session's game record file, filtered by the opponent's skill, with a
// Replicate command that deals a chosen game again) or the finished rounds
// of the game in progress (mode 2). The opener sets Records.ScoreboardMode.

#include <QDialog>
#include <QPixmap>
#include <array>
#include <functional>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

// A surface that keeps what was drawn on it and tells where it was pressed.
class ScoreSurface : public QWidget {
 public:
  using QWidget::QWidget;
  QPixmap picture;
  std::function<void(int y)> pressed;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

// A picture for a surface, filled, at the pixel density of its screen: text
// drawn on it is as sharp as the window's own (a picture of one pixel a
// point is enlarged, blurred, on a scaled desktop).
QPixmap SurfacePicture(const QWidget* surface, const QColor& fill);

// The skill name of a record's skill (21 and more less 20, 11 to 20 less 10).
QString ScoreSkillName(int skill);
// The skunk mark of a game's scores: "+3(D)"/"+2(D)", "+1(S)" or empty.
QString SkunkMark(int player, int opponent);

class ScoreboardForm : public QDialog {
 public:
  explicit ScoreboardForm(QWidget* parent = nullptr);

  struct Row {
    int number = 0;
    std::int32_t date = 0;
    int skill = 0;
    int player = 0;
    int opponent = 0;
    int stockSize = 0;
    double seed = 0;
  };

  // Fills the list, the counts and the title lines and draws the last page.
  void LoadScores(bool first);
  // Draws the page from row top; clicked 1..14 selects the row there.
  void ShowScores(int top, int clicked);

  const std::vector<Row>& Rows() const { return rows_; }
  int SelectedGame() const { return selectedGame_; }
  // The text of each row on the page drawn last.
  QStringList PageTexts() const { return pageTexts_; }

  QLabel* TitleBar = nullptr;
  QLabel* skunkhead = nullptr;
  ScoreSurface* Heading = nullptr;
  ScoreSurface* ScoreBox = nullptr;
  QScrollBar* Scroller = nullptr;
  QLabel* GrandTotals = nullptr;
  QLabel* PlayerGrand = nullptr;
  QLabel* OpponentGrand = nullptr;
  QGroupBox* ScoreSkillFrame = nullptr;
  std::array<QRadioButton*, 7> SkillOption{};
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* OKButton = nullptr;
  bool ReplicateChosen = false;
  double ReplicateSeed = 0;

 protected:
  // The keyboard starts on the chosen opponent and Tab goes as the window is drawn.
  void showEvent(QShowEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void SkillOption_Click(int index);
  void Scorebox_MouseDown(int y);
  void Command1_Click();
  void OKButton_Click();
  bool SkunkLayout() const;

  int mode_ = 1;
  std::vector<Row> rows_;
  int skillFilter_ = -1;
  std::int32_t playerTotal_ = 0, opponentTotal_ = 0;
  int listedWon_ = 0, listedLost_ = 0, playerSkunkGames_ = 0, opponentSkunkGames_ = 0;
  std::array<int, 16> rowGame_{};
  int selectedGame_ = 0;
  int selectedStockSize_ = 0;
  double selectedSeed_ = 0;
  bool rowHighlighted_ = false;
  QStringList pageTexts_;
};

// Shows the window modally for Records.ScoreboardMode.
void ShowScoreboard();
