#pragma once
// The lists of the preferences dialog's card pages that the card designs fill,
// held as plain lists so that they can be filled before the dialog exists.

#include <QString>
#include <QStringList>

// A drop-down list: its items and the one selected (-1 none). A sorted list
// keeps its items in the order a sorted list control gives them.
struct ListControl {
  bool Sorted = false;
  QStringList Items;
  int ListIndex = -1;

  void Clear();
  // Adds an item and returns its position.
  int AddItem(const QString& item);
  QString Text() const { return ListIndex >= 0 && ListIndex < Items.size() ? Items[ListIndex] : QString(); }
};

inline ListControl Sorted() {
  ListControl list;
  list.Sorted = true;
  return list;
}

struct ConfigState {
  bool ConfigBusy = false;  // the dialog's click and change handlers do nothing
  ListControl cboCardDesign = Sorted();
  ListControl cboCardBack = Sorted();
  ListControl Combo1;  // the six back names of the design chosen in cboCardBack
};

extern ConfigState Config;
void ResetConfigState();
