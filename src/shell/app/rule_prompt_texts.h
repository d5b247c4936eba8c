#pragma once
// The prompts' texts as the game stands now.

#include <QString>

// The text a code shows now; "" for a code without a prompt.
QString PromptText(int code);
// The spoken short form of a code; "" for a code without one.
QString ErrorSpeak(int code);
