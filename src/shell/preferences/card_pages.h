#pragma once
// The Cards and Card Back pages: the deck design and index notation (written
// at once, put back by Cancel), the back design and its six backs, the
// predefined or custom back with a preview of each, and the custom back's
// picture chosen and placed through the file selector.

#include <QStringList>

// The index notations in the order they are offered.
QStringList CardLanguages();

// Fills the design lists with the designs of the loaded card size.
void LoadCardDesignConfig();
// Fills the notation list and selects the notation in use.
void LoadCardLangConfig();
// Selects the predefined back of WorkCardPicture in the list of back names.
void LoadStandardControl();
// Draws back n (1..6, or 7..12 for the custom back with back n - 6) of the
// back design into the predefined preview.
void ShowStandardBack(int design);
// Draws the custom back, placed and framed as it will be used, into its preview.
void ShowCustomBackPreview();

// The back design follows the deck design, with its first back chosen.
void LinkBackToDeck();
void cboCardDesign_Click();
void cboCardLang_Click();
void cboCardBack_Click();
void Combo1_Click();
void optCardBack_Click(int index);
void optCardResize_Click(int index);
void Command13_Click();  // "Browse..." for the custom back
