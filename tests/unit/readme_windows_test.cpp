// The README.txt of the zips quotes what the idler types into the room: the
// quotes must be the lines, character for character.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(ReadmeWindows, QuotesEveryLineTheRoomSeesExactly) {
  std::ifstream file(std::string(BRIX_SOURCE_DIR) + "/resources/README-windows.txt",
                     std::ios::binary);
  ASSERT_TRUE(file);
  std::stringstream text;
  text << file.rdbuf();
  const std::string readme = text.str();
  // ".·´`°·•" is 2E, U+00B7, U+00B4, 60, U+00B0, U+00B7, U+2022.
  const std::string lead = ".\u00B7\u00B4`\u00B0\u00B7\u2022 ";
  for (const std::string& line : {
           lead + "Brix Quorvallianz 2k Idler",
           lead + "Brix Idler",
           lead + "By Zed",
           lead + "Status: Idle'n",
           lead + "Status: Idle'n Stopped",
           lead + "Reason: REASON",
           lead + "Now Loaded",
           lead + "Now Unloaded",
           std::string(
               "\u00B0\u2022>> Vyn\u00B3\u00B0\u00B0\u00B0 \u2022 Idler Bot <<\u2022\u00B0"),
           std::string("\u00B0\u2022>> UnL\u00F8a\u00D0e\u00D0 <<\u2022\u00B0"),
       }) {
    EXPECT_NE(readme.find(" " + line + "\n"), std::string::npos) << line;
  }
  for (const char* section : {"\nWHEN NOTHING HAPPENS\n", "\nWHAT THE ROOM SEES\n"}) {
    EXPECT_NE(readme.find(section), std::string::npos) << section;
  }
}

}  // namespace
