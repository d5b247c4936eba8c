/*
 * Feeds text and single values to the layout parser, with no files or game state involved. Reading
 * has two steps: ParseLayoutText() splits the lines into entries and records a line it cannot
 * split as the fault, without throwing. An entry's value stays raw text until Number(), List() or
 * Text() converts it, and these throw a LayoutFault that carries the entry's line number.
 */
#include "table/cards/layout_file.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(LayoutFile, ReadsKeysAndValuesAndPassesOverBlankAndCommentLines) {
  const LayoutText text = ParseLayoutText(
      "' a comment\r\n"
      "   ' a comment after blanks\r\n"
      "\r\n"
      "  DeckName   =  Try it's  \r\n"
      "DeckSizeMake=2\n"
      "Empty =\r\n"
      "CentPipAdjY = 1, -2,3 ,4\r\n"
      "Sum = 1 = 2");
  ASSERT_TRUE(text.Complete());
  struct Line {
    int line;
    const char* key;
    const char* value;
  };
  const Line want[] = {{4, "DeckName", "Try it's"},
                       {5, "DeckSizeMake", "2"},
                       {6, "Empty", ""},
                       {7, "CentPipAdjY", "1, -2,3 ,4"},
                       {8, "Sum", "1 = 2"}};
  ASSERT_EQ(text.entries.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(text.entries[i].line, want[i].line);
    EXPECT_EQ(text.entries[i].key, want[i].key);
    EXPECT_EQ(text.entries[i].value, want[i].value);
  }
}

TEST(LayoutFile, ALineWithoutEqualsEndsTheTextAndIsTheFault) {
  const LayoutText text = ParseLayoutText("BackName1 = One\r\n' note\r\nnonsense\r\nBackName2 = Two\r\n");
  EXPECT_FALSE(text.Complete());
  EXPECT_EQ(text.fault.line, 3);
  EXPECT_EQ(text.fault.reason, "the line has no \"=\"");
  // What stood before the faulty line is kept; BackName2 after it is not read.
  ASSERT_EQ(text.entries.size(), 1);
  EXPECT_EQ(text.entries[0].key, "BackName1");
  EXPECT_TRUE(ParseLayoutText("").Complete()) << "an empty text has no faulty line";
}

struct ValueCase {
  const char* value;
  // For a list, the number is its first value: "2, 3" reads as 2.
  std::optional<short> number;  // empty: reading the number fails
  // Places the value does not fill are 0.
  std::array<short, 4> list;
  const char* fault;  // the reason when the value is no number or list
};

TEST(LayoutFile, ValuesAreReadAsTheKeyNeedsThem) {
  const ValueCase cases[] = {
      {"23", 23, {23, 0, 0, 0}, ""},
      {"-4", -4, {-4, 0, 0, 0}, ""},
      {"+7", 7, {7, 0, 0, 0}, ""},
      {"32767", 32767, {32767, 0, 0, 0}, ""},
      {"-32768", -32768, {-32768, 0, 0, 0}, ""},
      {"2, 3", 2, {2, 3, 0, 0}, ""},
      {"5,6,7,8", 5, {5, 6, 7, 8}, ""},
      {"twelve", std::nullopt, {}, "\"twelve\" is not a number"},
      {"23 ' the left column", std::nullopt, {}, "\"23 ' the left column\" is not a number"},
      {"40000", std::nullopt, {}, "\"40000\" is out of range"},
      {"", std::nullopt, {}, "\"\" is not a number"},
      {"1, 2, 3, 4, 5", std::nullopt, {}, "more than four values"},
      {"1, x", std::nullopt, {}, "\"x\" is not a number"},
      {"1,,2", std::nullopt, {}, "\"\" is not a number"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.value);
    const LayoutEntry e{9, "Key", c.value};
    if (c.number) {
      EXPECT_EQ(e.Number(), *c.number);
      EXPECT_EQ(e.List(), c.list);
    } else {
      try {
        e.List();
        ADD_FAILURE() << "the value was read";
      } catch (const LayoutFault& fault) {
        EXPECT_EQ(fault.line, 9);
        EXPECT_EQ(fault.reason, c.fault);
      }
      // Number() checks the whole list and not just its first value, so "1, x" fails here too.
      EXPECT_THROW(e.Number(), LayoutFault);
    }
  }
}

TEST(LayoutFile, TextValuesMustNotHoldACommaAndBackNamesAreTheSixKeys) {
  EXPECT_EQ((LayoutEntry{1, "DeckName", "Try it's"}.Text()), "Try it's");
  try {
    LayoutEntry{4, "BackName2", "Blue, Green"}.Text();
    ADD_FAILURE() << "a text with a comma was read";
  } catch (const LayoutFault& fault) {
    EXPECT_EQ(fault.line, 4);
    EXPECT_EQ(fault.reason, "a text value must not contain a comma");
  }
  for (const char* key : {"BackName1", "BackName6"}) EXPECT_TRUE(IsBackNameKey(key)) << key;
  // The key must match as a whole and in its exact case, with one digit from 1 to 6.
  for (const char* key : {"BackName0", "BackName7", "backname2", "BackName", "BackName12", "XBackName1"})
    EXPECT_FALSE(IsBackNameKey(key)) << key;
}

}  // namespace
