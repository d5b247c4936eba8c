// The Return To Turn window as the player finds it late in the play: every
// turn it offers is shown whole in its list, and the window's buttons stand
// clear of the list.

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "records/player_files.h"
#include "records/records_state.h"
#include "records/turn_files.h"
#include "rules/engine/game_state.h"
#include "rules/engine/game_types.h"
#include "shell/record_windows/record_windows.h"
#include "shell/record_windows/restart_form.h"
#include "tests/records/records_support.h"

namespace {

class ReturnToTurnWindow : public RecordsTest {
 protected:
  void TearDown() override {
    SetRecordWindowDriver({});
    RecordsTest::TearDown();
  }
};

// The width the list's closed box gives the text of its entry.
int TextRoom(QComboBox* list) {
  QStyleOptionComboBox option;
  option.initFrom(list);
  option.editable = list->isEditable();
  return list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width();
}

TEST_F(ReturnToTurnWindow, EveryTurnOfALongPlayIsListedWhole) {
  // The play of a round with twelve cards laid, the last count begun after
  // both said Go at the sixth card and again at the tenth.
  Game.GameNumber = 1;
  Game.RoundNumber = 3;
  Game.RoundPhase = kPhasePlay;
  Game.PlayedCount = 12;
  Game.CountStart = 11;
  Records.RestartMode = 1;
  for (const int turn : {int(kTurnThrow), int(kTurnFirstLead), 1, 2, 3, 4, 5, 6, int(LeadTurnAfter(6)), 7, 8, 9, 10,
                         int(LeadTurnAfter(10)), 11})
    touch(TurnFilePath(Game.GameNumber, Game.RoundNumber, turn), "");
  QStringList entries;
  SetRecordWindowDriver([&](QDialog& window) {
    auto& form = static_cast<RestartForm&>(window);
    const QFontMetrics metrics = form.Combo1->fontMetrics();
    const int room = TextRoom(form.Combo1);
    for (int i = 0; i < form.Combo1->count(); ++i) {
      entries << form.Combo1->itemText(i);
      EXPECT_LE(metrics.horizontalAdvance(form.Combo1->itemText(i)), room) << form.Combo1->itemText(i).toStdString();
    }
    for (QPushButton* button : {form.Command1, form.Command2}) {
      EXPECT_FALSE(button->geometry().intersects(form.Combo1->geometry())) << button->text().toStdString();
      EXPECT_TRUE(form.rect().contains(button->geometry())) << button->text().toStdString();
    }
    EXPECT_TRUE(form.rect().contains(form.Combo1->geometry()));
    form.reject();
  });
  ShowReturnToTurn();
  EXPECT_TRUE(entries.contains("Lead After Card Play 10")) << entries.join(", ").toStdString();
  EXPECT_EQ(entries.size(), 15);
}

}  // namespace
