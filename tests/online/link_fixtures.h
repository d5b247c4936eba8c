#pragma once
// Hooks for the tests of the link itself: the first deal does only the
// link's share of it (the host's seed goes out, both sides take the agreed
// level), and no round is dealt, so that the test's own messages stand in
// for the moves of a game.

#include <algorithm>

#include "engine/game_state.h"
#include "online/online_state.h"
#include "online/session_hooks.h"

class LinkOnlyHooks : public OnlineSessionHooks {
 public:
  void DoFirstOnlineDeal() override {
    if (Online.OnlineRole == 1) {
      Game.OnlineSeed = 4'102'030'405;
      IPSend("DF", QString::number(Game.OnlineSeed, 'f', 0));
    }
    Online.ProtocolLevel = std::min(4, std::max(Online.PeerLevel, 1));
    if (Online.ProtocolLevel >= 3) Online.MessageTerminator = "\r\n";
  }
};
