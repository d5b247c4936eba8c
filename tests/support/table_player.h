#pragma once
// A program started as a child of a test: the HOME it plays over, and the
// moves of its player at the table, made where the window draws them.

#include <QAbstractButton>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QtGlobal>

#include "platform/core/registry_store.h"
#include "platform/desktop/picture_box.h"
#include "rules/engine/carddisp.h"
#include "rules/engine/game_state.h"
#include "rules/engine/gamectrl.h"
#include "rules/scoring/pegboard.h"
#include "shell/window/main_form.h"
#include "table/display/display_state.h"
#include "table/display/status_pointer.h"

namespace table_player {

// The child plays over the HOME its test made for it, with the settings
// that test wrote there.
inline void UseChildHome(const QString& home) {
  qputenv("HOME", home.toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home + "/.local/share").toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", (home + "/run").toLocal8Bit());
  platform::RegistryStore::instance().setFile(home + "/.config/Larkmoor Games/registry.txt");
}

// A click on the status bar's element (its Start label, its Go button).
inline void ClickStatus(MainForm& form, int element) {
  const int y = form.picStatusBar->height() / 2;
  for (int x = 0; x < form.picStatusBar->width(); ++x)
    if (WhereMouseOnStatus(x, y) == element) {
      QTest::mouseClick(form.picStatusBar, Qt::LeftButton, {}, QPoint(x + 4, y));
      return;
    }
}

// A double click on the card of the player's hand in the slot.
inline void DoubleClick(MainForm& form, int slot) {
  const QPoint p(Layout.PlayerSpreadLeft + (slot - 1) * Layout.PlayerCardStep + Layout.PlayerCardStep / 2,
                 Layout.CardHeight / 2);
  QTest::mousePress(form.PlayerArea, Qt::LeftButton, {}, p);
  QTest::mouseRelease(form.PlayerArea, Qt::LeftButton, {}, p);
  QTest::mouseDClick(form.PlayerArea, Qt::LeftButton, {}, p);
  QTest::mouseRelease(form.PlayerArea, Qt::LeftButton, {}, p);
}

// Go (Done in the show): a button of the claim buttons' box beside the pile
// when it offers one, else the status bar's.
inline void SayGo(MainForm& form) {
  auto* go = form.findChild<QAbstractButton*>("cmdScore4");
  if (go && go->isVisible() && go->isEnabled())
    QTest::mouseClick(go, Qt::LeftButton);
  else
    ClickStatus(form, kBarGoButton);
}

// The player's move when the game waits for it to throw or to play: the
// first card that may go, or Go in the play when none may.
inline void PlayFirstCard(MainForm& form, bool playing) {
  const int count = DiscardPoints();
  for (int slot = 1; slot <= Game.PlayerHandCount; ++slot) {
    const CardCode card = Game.PlayerHand[slot];
    if (card == kEmptySlot || card == 0) continue;
    if (playing && count + PointsOf(card) > 31) continue;
    DoubleClick(form, slot);
    return;
  }
  if (playing) SayGo(form);
}

}  // namespace table_player
