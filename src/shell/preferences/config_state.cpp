#include "shell/preferences/config_state.h"

ConfigState Config;

void ResetConfigState() { Config = ConfigState{}; }

void ListControl::Clear() {
  Items.clear();
  ListIndex = -1;
}

int ListControl::AddItem(const QString& item) {
  if (!Sorted) {
    Items.append(item);
    return int(Items.size()) - 1;
  }
  // A sorted list control compares without regard to letter case; equal
  // items keep the order in which they came.
  int i = 0;
  while (i < Items.size() && QString::compare(Items[i], item, Qt::CaseInsensitive) <= 0) ++i;
  Items.insert(i, item);
  if (ListIndex >= i) ++ListIndex;
  return i;
}
