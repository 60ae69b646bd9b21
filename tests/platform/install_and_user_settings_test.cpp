// INSTALL.DAT and SYSTEM.INI on a copy of the generated tree.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game_tree.h"
#include "platform/debug_log.h"
#include "platform/install_paths.h"
#include "platform/user_settings.h"
#include "support/fatal_catch.h"

namespace {

using InstallFile = GameTree;
using UserSettings = GameTree;

// Both names are relative to root, which is also the working folder, so Read, Write and Edit reach
// the same files as the game code.
const std::string Install = "SETTINGS/INSTALL.DAT";
const std::string System = "SETTINGS/SYSTEM.INI";

// The text with its CR LF line ends made lone LFs, as a Linux editor saves it.
std::string LineFeedsOnly(std::string text) {
  std::erase(text, '\r');
  return text;
}

// Every folder checked here ends in a backslash, so a file name can be appended to it directly.
TEST_F(InstallFile, GeneratedFileBuildsTheFolders) {
  InitPaths();
  EXPECT_STREQ(MainPath, ".\\");
  EXPECT_STREQ(SettingsDir, ".\\settings\\");
  EXPECT_STREQ(SaveGameDir, ".\\savegame\\");
  EXPECT_STREQ(DataDir, ".\\data\\");
  EXPECT_STREQ(PalettesDir, ".\\palettes\\");
  EXPECT_STREQ(SfxDir, ".\\sfx\\");
  EXPECT_STREQ(LangSfxDir, ".\\sfx\\");
  EXPECT_STREQ(GfxDir, ".\\gfx\\");
  EXPECT_STREQ(FlicsDir, ".\\flics\\");
  EXPECT_EQ(Language, 0);
}

TEST_F(InstallFile, FinalSeparatorIsOptional) {
  for (const char* path : {"game", "game\\", "game/"}) {
    Write(Install, std::string("[PATHS]\r\nInstallation=Full\r\nMainPath=") + path +
                       "\r\nCDPath=cd\r\nGFXPath=/abs/gfx/\r\nInstallPath=x\r\nLanguage=6\r\n");
    InitPaths();
    // path[4] is the terminating zero for "game" and the separator for the other two spellings.
    // Only "game" therefore gets a backslash added, while "game/" keeps its slash and gives
    // "game/settings\".
    std::string main = path[4] ? path : std::string(path) + "\\";
    EXPECT_EQ(std::string(SettingsDir), main + "settings\\") << path;
    // The three paths differ so that each folder shows its source: SettingsDir comes from
    // MainPath, FlicsDir from CDPath and SfxDir from GFXPath.
    EXPECT_STREQ(FlicsDir, "cd\\flics\\");
    EXPECT_STREQ(SfxDir, "/abs/gfx/sfx\\");
    EXPECT_EQ(Language, 6);
  }
}

TEST_F(InstallFile, BadFilesAreFatal) {
  const std::string good =
      "[PATHS]\r\nInstallation=Full\r\nMainPath=.\r\nCDPath=.\r\nGFXPath=.\r\nInstallPath=.\r\nLanguage=0\r\n";
  // Each case makes one replacement in the good text. The text field holds the start of the
  // expected message, and the loop adds the rest according to the kind of damage.
  struct Case {
    std::string from, to, text;
  } cases[] = {
      {"[PATHS]", "[PATH]", "Error reading INSTALL.DAT for PATHS"},
      {"Installation=Full\r\n", "", "Error reading INSTALL.DAT for Installation"},
      {"MainPath=.", "MainPath", "Error reading INSTALL.DAT for MainPath"},
      {"CDPath=.\r\n", "", "Error reading INSTALL.DAT for CDPath"},
      {"GFXPath=.", "GFXPath=C:\\GAME", "Error reading INSTALL.DAT for GFXPath"},
      {"InstallPath=.\r\n", "", "Error reading INSTALL.DAT for InstallPath"},
      {"Language=0", "Language=7", "Error reading INSTALL.DAT for Language"},
      {"Language=0", "Language=-1", "Error reading INSTALL.DAT for Language"},
      {"Language=0", "Language=", "Error reading INSTALL.DAT for Language"},
      {"MainPath=.", "MainPath=" + std::string(190, 'p'), "Error reading INSTALL.DAT for MainPath"},
      {"MainPath=.", "MainPath=" + std::string(300, 'p'), "Error reading INSTALL.DAT for MainPath"},
  };
  const std::string lacks = ": SETTINGS/INSTALL.DAT lacks it or holds a value the game cannot take";
  const std::string advice = "; run tools/play again to write the data set anew";
  for (Case& c : cases) {
    std::string text = good;
    // If from were absent, find would give npos and replace would throw std::out_of_range, so a
    // mistyped case cannot pass as an undamaged file.
    text.replace(text.find(c.from), c.from.size(), c.to);
    Write(Install, text);
    // A number outside the range is quoted in the message. substr(9) skips "Language=", leaving
    // "7" or "-1"; an empty value has nothing to quote and gets the general text.
    if (c.to == "Language=7" || c.to == "Language=-1")
      c.text += ": SETTINGS/INSTALL.DAT gives " + c.to.substr(9) + ", and a language is 0 to 6";
    else
      c.text += lacks;
    EXPECT_EQ(FatalTextOf([] { InitPaths(); }), c.text + advice) << c.to;
  }
  // The longest path that leaves room for every folder name.
  std::string text = good;
  text.replace(text.find("MainPath=."), 10, "MainPath=" + std::string(189, 'p'));
  Write(Install, text);
  EXPECT_EQ(FatalTextOf([] { InitPaths(); }), "");
  // 189 letters, the added backslash and the nine characters of "savegame\" make 199. One letter
  // more, as in the case with 190, is refused, so a longer folder name would lower the accepted
  // length of MainPath.
  EXPECT_EQ(std::string(SaveGameDir).size(), 199u);
  std::filesystem::remove(root / Install);
  EXPECT_EQ(FatalTextOf([] { InitPaths(); }),
            "Unable to locate INSTALL.DAT file: the game looks for SETTINGS/INSTALL.DAT in its working folder; start it "
            "in its data folder (tools/play does)");
}

// Tests of SYSTEM.INI start from folder paths read from this tree, not from those an earlier test
// left in the globals.
class UserSettingsRead : public GameTree {
 protected:
  // The base class must run first: InitPaths looks for SETTINGS/INSTALL.DAT in the working folder,
  // and GameTree::SetUp makes the tree's copy that folder.
  void SetUp() override {
    GameTree::SetUp();
    InitPaths();
  }
};

TEST_F(UserSettingsRead, GeneratedFileAndItsRewrite) {
  // Starts from a nonzero mask, so the zero expected below shows that ReadSystemINI clears it.
  CheatMask = 0x80000;
  ReadSystemINI();
  EXPECT_EQ(CheatMask, 0u);
  EXPECT_EQ(fAutoScroll, 1);
  EXPECT_EQ(fUndesFlics, 1);
  EXPECT_EQ(ScrollSpeed, 3);
  EXPECT_EQ(MusicVolume, 128);
  EXPECT_EQ(fPauseWait, 0);
  EXPECT_EQ(fCDFlics, 1);  // chapter two locked on a fresh installation
  EXPECT_EQ(fIgnoreHelpMess, 0);
  EXPECT_EQ(fIgnoreHints, 0);
  EXPECT_EQ(fIgnoreHelpBox, 0);
  EXPECT_STREQ(PlayerName, "Player");
  EXPECT_STREQ(GameName, "Brickfeud");
  EXPECT_EQ(DisplayAnims, 2);

  std::string before = Read(System);
  EXPECT_EQ(WriteSystemINI(), 1);
  EXPECT_EQ(Read(System), before);  // nothing changed: the same text

  // WriteSystemINI takes its values from these globals, so changing them is all that a rewrite
  // needs.
  fAutoScroll = 0;
  fIgnoreHints = 1;
  MusicVolume = 200;
  std::snprintf(PlayerName, sizeof PlayerName, "Zed");
  EXPECT_EQ(WriteSystemINI(), 1);
  std::string after = Read(System);
  EXPECT_NE(after.find("AutoScroll=No\r\n"), std::string::npos);
  EXPECT_NE(after.find("IgnoreHints=Yes\r\n"), std::string::npos);
  EXPECT_NE(after.find("MusicVolume=200\r\n"), std::string::npos);
  EXPECT_NE(after.find("PlayerName=Zed\r\n"), std::string::npos);
  ReadSystemINI();
  EXPECT_EQ(fAutoScroll, 0);
  EXPECT_EQ(fIgnoreHints, 1);
  EXPECT_EQ(MusicVolume, 200);
  EXPECT_STREQ(PlayerName, "Zed");
}

// Each yes/no option is read from its own key and written back to it alone.
TEST_F(UserSettingsRead, EachYesNoOptionHasItsOwnKey) {
  // Pairs a key with the address of its global, so one table serves both the reading and the
  // writing check.
  struct Flag {
    const char* key;
    int32_t* value;
  };
  std::vector<Flag> flags = {{"AutoScroll", &fAutoScroll},         {"UndesFlics", &fUndesFlics},
                             {"CDFlics", &fCDFlics},               {"IgnoreHelpMessages", &fIgnoreHelpMess},
                             {"IgnoreHints", &fIgnoreHints},       {"IgnoreHelpBox", &fIgnoreHelpBox}};
  const std::string original = Read(System);
  auto line = [](const char* key, bool yes) { return std::string(key) + (yes ? "=Yes\r\n" : "=No\r\n"); };
  // In each pass one option is on and the others are off. With on at 2, CDFlics alone must read as
  // 1; two options with swapped keys would both show a wrong value.
  for (size_t on = 0; on < flags.size(); on++) {
    std::string text = original;
    for (size_t i = 0; i < flags.size(); i++) {
      // Both spellings are tried because the original line may hold either. An option to be turned
      // off goes from Yes to No, and the second try then replaces No with itself; one to be turned
      // on is changed by whichever try finds it.
      for (bool yes : {true, false}) {
        size_t at = text.find(line(flags[i].key, yes));
        if (at != std::string::npos) text.replace(at, line(flags[i].key, yes).size(), line(flags[i].key, i == on));
      }
    }
    Write(System, text);
    ReadSystemINI();
    for (size_t i = 0; i < flags.size(); i++) EXPECT_EQ(*flags[i].value, i == on ? 1 : 0) << flags[i].key << " of " << flags[on].key;

    // Puts the original text back before writing, so the values found afterwards come from
    // WriteSystemINI and not from the text prepared for the read.
    Write(System, original);
    for (size_t i = 0; i < flags.size(); i++) *flags[i].value = i == on ? 1 : 0;
    // fPauseWait has no row in the table, so it is held at 0 here and checked by itself after the
    // loop.
    fPauseWait = 0;
    ASSERT_EQ(WriteSystemINI(), 1);
    std::string written = Read(System);
    for (size_t i = 0; i < flags.size(); i++)
      EXPECT_NE(written.find(line(flags[i].key, i == on)), std::string::npos) << flags[i].key << " of " << flags[on].key;
  }
  fPauseWait = 1;
  ASSERT_EQ(WriteSystemINI(), 1);
  EXPECT_NE(Read(System).find("PauseWait=Yes\r\n"), std::string::npos) << Read(System);
  Write(System, original);
  ReadSystemINI();
  EXPECT_EQ(fPauseWait, 0);
}

TEST_F(UserSettingsRead, NamesAreCutAndWrittenBackCut) {
  Edit(System, "PlayerName=Player", "PlayerName=TwelveLetter");
  Edit(System, "GameName=Brickfeud", "GameName=A very long game name");
  ReadSystemINI();
  // PlayerName keeps eight characters of the twelve given, and GameName below keeps fourteen,
  // which ends it inside the word "game".
  EXPECT_STREQ(PlayerName, "TwelveLe");
  EXPECT_STREQ(GameName, "A very long ga");
  ASSERT_EQ(WriteSystemINI(), 1);
  // The search text spans both lines with their line ends, so a leftover tail of either long name
  // would make it fail.
  EXPECT_NE(Read(System).find("PlayerName=TwelveLe\r\nGameName=A very long ga\r\n"), std::string::npos);
}

TEST_F(UserSettingsRead, MissingOptionalKeysStayMissing) {
  Edit(System, "AutoScroll=Yes\r\n", "");
  Edit(System, "CDFlics=Yes\r\n", "CDFlics\r\n");  // a key without "=" reads as off and is not written
  Edit(System, "MusicVolume=128", "MusicVolume=0x80");
  ReadSystemINI();
  EXPECT_EQ(fAutoScroll, 0);
  EXPECT_EQ(fCDFlics, 0);
  EXPECT_EQ(MusicVolume, 128);
  // The globals are turned on although the file has no usable key for them; a rewrite that added
  // or completed a key would show up below.
  fAutoScroll = 1;
  fCDFlics = 1;
  MusicVolume = 100;
  ASSERT_EQ(WriteSystemINI(), 1);
  std::string after = Read(System);
  EXPECT_EQ(after.find("AutoScroll"), std::string::npos);
  EXPECT_NE(after.find("\r\nCDFlics\r\n"), std::string::npos);
  // 100 is 0x64, written in the notation that the file used for 128 as 0x80.
  EXPECT_NE(after.find("MusicVolume=0x64\r\n"), std::string::npos);  // hexadecimal stays hexadecimal
}

// The player's settings are the game's own writing: a value out of range is
// clamped, and the debug log says which and what is used.
TEST_F(UserSettingsRead, OutOfRangeNumbersAreClampedAndTheDebugLogSaysSo) {
  struct Case {
    const char* from;
    const char* to;
    int32_t* value;
    int32_t want;
    const char* log;  // the debug log's line, "" for none
  } cases[] = {
      {"ScrollSpeed=3", "ScrollSpeed=0", &ScrollSpeed, 1, "ScrollSpeed=0 is outside 1 to 5: 1 is used"},
      {"ScrollSpeed=3", "ScrollSpeed=9", &ScrollSpeed, 5, "ScrollSpeed=9 is outside 1 to 5: 5 is used"},
      {"ScrollSpeed=3", "ScrollSpeed=99", &ScrollSpeed, 5, "ScrollSpeed=99 is outside 1 to 5: 5 is used"},
      {"ScrollSpeed=3", "ScrollSpeed=4", &ScrollSpeed, 4, ""},
      {"MusicVolume=128", "MusicVolume=-5", &MusicVolume, 0, "MusicVolume=-5 is outside 0 to 255: 0 is used"},
      {"MusicVolume=128", "MusicVolume=1000", &MusicVolume, 255, "MusicVolume=1000 is outside 0 to 255: 255 is used"},
      {"MusicVolume=128", "MusicVolume=999", &MusicVolume, 255, "MusicVolume=999 is outside 0 to 255: 255 is used"},
      {"DisplayAnims=2", "DisplayAnims=3", &DisplayAnims, 2, "DisplayAnims=3 is outside 0 to 2: 2 is used"},
      {"DisplayAnims=2", "DisplayAnims=-1", &DisplayAnims, 0, "DisplayAnims=-1 is outside 0 to 2: 0 is used"},
      {"AutoScroll=Yes", "AutoScroll=Maybe", &fAutoScroll, 0, "AutoScroll=Maybe is neither Yes nor No: No is used"},
      {"AutoScroll=Yes", "AutoScroll=No", &fAutoScroll, 0, ""},
  };
  const std::string good = Read(System);
  // The variable is set before ErrLogOpen and removed before the second call at the end. Keep
  // ErrLogOpen after each change, so that the log is opened with the setting that is meant to hold
  // from there on.
  setenv("BRICKFEUD_DEBUG_LOG", "1", 1);
  ErrLogOpen("ERR.TXT");
  for (const Case& c : cases) {
    // Each case needs the good text again: after the first one the file says ScrollSpeed=0, and
    // Edit would not find "ScrollSpeed=3" for the second.
    Write(System, good);
    Edit(System, c.from, c.to);
    ::testing::internal::CaptureStderr();
    ReadSystemINI();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(*c.value, c.want) << c.to;
    // The whole captured output is compared, so a value within its range must log nothing and a
    // clamped one exactly one line.
    EXPECT_EQ(log, c.log[0] ? std::string("SETTINGS/SYSTEM.INI [FLAGS] ") + c.log + "\n" : "") << c.to;
  }
  unsetenv("BRICKFEUD_DEBUG_LOG");
  ErrLogOpen("ERR.TXT");
}

TEST_F(UserSettingsRead, RequiredKeysAreFatal) {
  const std::string good = Read(System);
  // Besides missing lines, the cases cover a number key with nothing after "=" and one without
  // "=". Both are fatal here, whereas a yes/no key without "=" reads as off.
  struct Case {
    const char* from;
    const char* to;
    const char* name;
  } cases[] = {
      {"[FLAGS]", "[FLAG]", "FLAGS"},
      {"ScrollSpeed=3\r\n", "", "ScrollSpeed"},
      {"MusicVolume=128", "MusicVolume=", "MusicVolume"},
      {"PlayerName=Player\r\n", "", "PlayerName"},
      {"GameName=Brickfeud\r\n", "", "GameName"},
      {"DisplayAnims=2", "DisplayAnims", "DisplayAnims"},
  };
  for (const Case& c : cases) {
    Write(System, good);
    Edit(System, c.from, c.to);
    EXPECT_EQ(FatalTextOf([] { ReadSystemINI(); }), std::string("Error during reading variables for ") + c.name);
  }
  std::filesystem::remove(root / System);
  EXPECT_EQ(FatalTextOf([] { ReadSystemINI(); }), "Unable to locate SYSTEM.INI file");
  // The inner check tests the result 0, and the empty outer text shows that the call returned
  // without a fatal message.
  EXPECT_EQ(FatalTextOf([] { EXPECT_EQ(WriteSystemINI(), 0); }), "");  // at exit: reported, never fatal
  // Compares the whole file, so the fatal reads above must have left nothing in error.log.
  EXPECT_EQ(Read("error.log"), "Error = Unable to modify SYSTEM.INI file\r\n");
}

TEST_F(UserSettingsRead, FailedRewriteIsReportedNotFatal) {
  ReadSystemINI();
  MusicVolume = 17;
  // A folder takes the name SYSTEM.INI.new, so no file can be written under it and the rewrite
  // fails. The old SYSTEM.INI must then still hold 128, not 17.
  std::filesystem::create_directory(root / (System + ".new"));
  EXPECT_EQ(FatalTextOf([] { EXPECT_EQ(WriteSystemINI(), 0); }), "");
  EXPECT_NE(Read(System).find("MusicVolume=128\r\n"), std::string::npos);
  EXPECT_EQ(Read("error.log"), "Error = Unable to modify SYSTEM.INI file\r\n");
}

// Files whose lines end in a lone LF read as the CR LF ones do, and the
// rewrite at exit changes only the values, keeping every line and LF ends.
TEST_F(UserSettingsRead, LineFeedFilesReadAlikeAndAreRewrittenWhole) {
  Write(Install, LineFeedsOnly(Read(Install)));
  // SetUp has already read the CR LF form, so the paths must be read again to test the new line
  // ends.
  InitPaths();
  EXPECT_STREQ(SettingsDir, ".\\settings\\");
  EXPECT_STREQ(FlicsDir, ".\\flics\\");

  const std::string lf = LineFeedsOnly(Read(System));
  // Makes sure the tree's file had CRs to remove; otherwise the test would only repeat the CR LF
  // case.
  ASSERT_NE(lf, Read(System));
  Write(System, lf);
  // Sets the three options to the opposite of what the file says, so the values expected below can
  // come only from the read.
  fAutoScroll = fUndesFlics = 0;
  fIgnoreHints = 1;
  ReadSystemINI();
  EXPECT_EQ(fAutoScroll, 1);  // "Yes" at a lone LF
  EXPECT_EQ(fUndesFlics, 1);
  EXPECT_EQ(fIgnoreHints, 0);
  EXPECT_EQ(ScrollSpeed, 3);
  EXPECT_STREQ(PlayerName, "Player");
  EXPECT_STREQ(GameName, "Brickfeud");
  EXPECT_EQ(DisplayAnims, 2);

  fIgnoreHints = 1;
  MusicVolume = 200;
  std::snprintf(PlayerName, sizeof PlayerName, "Zed");
  EXPECT_EQ(WriteSystemINI(), 1);
  // The expected text is the LF file with just three lines exchanged, so comparing it whole also
  // catches a lost line, a changed order or a CR put back.
  std::string want = lf;
  for (auto [from, to] : {std::pair{"IgnoreHints=No\n", "IgnoreHints=Yes\n"},
                          std::pair{"MusicVolume=128\n", "MusicVolume=200\n"},
                          std::pair{"PlayerName=Player\n", "PlayerName=Zed\n"}}) {
    size_t at = want.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    want.replace(at, std::strlen(from), to);
  }
  EXPECT_EQ(Read(System), want);
  ReadSystemINI();  // and the next start reads it
  EXPECT_EQ(fIgnoreHints, 1);
  EXPECT_EQ(MusicVolume, 200);
}

}  // namespace
