#pragma once
// Card designs as data: where a design's files live, the layout file reader
// and the loading and preparation of the image sheet.

#include <QString>

// The four card sizes.
struct CardSizeInfo {
  short size, pitch, width, height, tile, sheetWidth, sheetHeight;
  const char* name;
};
const CardSizeInfo& CardSizeRow(int size);  // sizes outside 1..4 give the row of size 4
// The size 1..4 of a sheet of that pixel size, 0 when it is none of the four.
short SheetSizeFor(int width, int height);

// A design name ending in " *" is a user design.
bool IsUserDesign(const QString& design);
QString DesignStem(const QString& design);
// The layout file of a design at size n.
QString LayoutFilePath(const QString& design, int n);
// The alternate backs picture of a design at size n (empty when it has none).
QString AltBacksFilePath(const QString& design, int n);
// A name that may be joined to a folder: one path component, not "." or "..".
bool IsPlainFileName(const QString& name);

// Reads the layout file CardLayout.LayoutFilePath into CardLayout and loads
// the sheet its "ImageFile" line names into Picture2. False when the read
// stopped: the sheet is missing or of no sheet size, or the file is not a
// well-formed layout (the design is then reported invalid).
bool GetParameters();
// Reads the layout of the strip's design (LoadedLayoutPath) and, when it
// named a sheet, loads and prepares it.
bool GetImageFile();
// Loads the sheet CardLayout.ImageFile anew into Picture2 and writes its
// turned pip and court-symbol rows; nothing when it cannot be loaded.
void LoadImageFile();

// The text of the box that reports a malformed layout file.
QString InvalidDesignText(const QString& path, int line, const QString& reason);
// Tells why a card design cannot be used: in a box, unless the caller holds
// the reason (Cards.HoldDesignTrouble) to tell it in its own words.
void TellDesignTrouble(const QString& text, int icon, const QString& title);
