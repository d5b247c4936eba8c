#pragma once
// Fonts: the system's status font, and the font names the game asks for
// (Windows names such as "Tahoma" or "MS Sans Serif") mapped to the free
// fonts installed here.

#include <QString>

// The face name of the system's status font, or "" when it cannot be told.
QString GetSystemDefaultFontName();
// Its size in points, or 0.
double GetSystemDefaultFontSize();

// Whether a font name can be set as the font of a drawing surface: an
// installed family, or a Windows name that maps to one. "MS Shell Dlg" (the
// dialog font alias) always can. The player's hand area keeps the last
// usable name as its font.
bool LegalFontName(const QString& name);

// The installed family that shows a font name: the family itself when
// installed, else the free font standing in for a Windows font, else "".
QString FreeFontFor(const QString& name);
