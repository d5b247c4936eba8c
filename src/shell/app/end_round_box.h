#pragma once
// The end-of-round box "EndRnd". At a round's end it shows the standing with
// OK, Replay (online: Disconnect), Undo and Details; in its review form it
// stands beside the player's own discards, laid face up over his crib, with
// OK alone.

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QFontMetrics;
class QLabel;
class QPushButton;

// Where everything of the box goes, in its pixels.
struct EndRoundLayout {
  QRect icon, label, details, undo, replay, ok;
  QSize size;
};

// The box laid out for its text in the font: the places as designed, moved
// right where the text or a caption needs more room. The review form is the
// same box cut off at OK's left edge, with OK centred under the text.
EndRoundLayout LayOutEndRound(const QFontMetrics& metrics, const QString& text, const QString& replayCaption,
                              bool review);

// The text of the review form.
QString DiscardsReviewText();

class EndRoundBox : public QDialog {
 public:
  // The end of a round: its caption, the standing, whether Undo is offered,
  // Replay's caption; choose(role) is asked for each button pressed and says
  // whether the box closes with it.
  EndRoundBox(QWidget* parent, const QString& caption, const QString& standing, bool undoOffered,
              const QString& replayCaption, const std::function<bool(int)>& choose);
  // The review of the player's discards.
  explicit EndRoundBox(QWidget* parent);

  // The choice that closed the box (OK unless another button did).
  int Choice() const { return choice_; }

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Build(const QString& caption, const QString& text, const QString& replayCaption, bool undoOffered);
  QPushButton* Button(const char* name, const QString& caption, int role);
  void Press(int role);
  void Place();

  bool review_ = false;
  int choice_;
  std::function<bool(int)> choose_;
  QLabel* label_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// Shows the box modally at a round's end and returns the choice.
int ShowEndRoundBox(const QString& caption, const QString& standing, bool undoOffered, const QString& replayCaption,
                    const std::function<bool(int)>& choose);
// Shows the box modally in its review form until the player goes on.
void ShowDiscardsReviewBox();
