// Input scripts: parsing, malformed lines, the events of each action, text conversion.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/screens/headless/Script.h"
#include "platform/text/Cp1252.h"
#include "tests/support/temp_dir.h"

using platform::Event;
using platform::Key;
using platform::ScriptAction;
using platform::ShiftState;

namespace {

// Tests that input scripts written as text turn into the right actions, events and error messages.
// Script text goes through ParseScript into a list of ScriptAction, and EventsOfAction then
// expands one action into the key, character or mouse events it stands for. LoadScript covers the
// way in from a file: it reports failure by its return value and an error string, where
// ParseScript throws a ScriptError that carries the line number. Most tests walk a table of cases
// and name the current row with SCOPED_TRACE, so a new case is usually one more row. The last
// tests check the conversion between UTF-8 and Windows-1252, the encoding in which the text of a
// type action is held.
struct GoodLine {
  const char* line;
  ScriptAction::Kind kind;
  std::string text;
  Key key;
  ShiftState shift;
  long long count;
  int x, y;
};

using K = ScriptAction::Kind;
// Short names for the table rows below; a row with several modifiers joins them with |, so their
// order in the script line does not matter.
constexpr ShiftState S = platform::ShiftKey, C = platform::CtrlKey, A = platform::AltKey;

// Fields that do not belong to a row's kind are fillers and are not compared. A letter key is held
// as its capital: "key a" and "key A" both expect 'A', and the shift state tells them apart. Where
// the text goes on with a hex digit, the byte before it is written in octal: in "\xC3\237e" a hex
// escape would swallow the e.
const GoodLine GoodLines[] = {
    {"type jn", K::Type, "jn", Key::None, 0, 0, 0, 0},
    {"type  two spaces", K::Type, " two spaces", Key::None, 0, 0, 0, 0},
    {"type ", K::Type, "", Key::None, 0, 0, 0, 0},
    {"type Gr\xC3\xB6\xC3\237e 20\xC2\xB0 \xE2\x82\xAC", K::Type, "Gr\xF6\337e 20\xB0 \x80", Key::None, 0, 0, 0,
     0},
    {"type # not a comment", K::Type, "# not a comment", Key::None, 0, 0, 0, 0},
    {"key Return", K::Key, "", Key::Return, 0, 0, 0, 0},
    {"key Escape", K::Key, "", Key::Escape, 0, 0, 0, 0},
    {"key BackSpace", K::Key, "", Key::BackSpace, 0, 0, 0, 0},
    {"key Tab", K::Key, "", Key::Tab, 0, 0, 0, 0},
    {"key Delete", K::Key, "", Key::Delete, 0, 0, 0, 0},
    {"key Insert", K::Key, "", Key::Insert, 0, 0, 0, 0},
    {"key Home", K::Key, "", Key::Home, 0, 0, 0, 0},
    {"key End", K::Key, "", Key::End, 0, 0, 0, 0},
    {"key Prior", K::Key, "", Key::PageUp, 0, 0, 0, 0},
    {"key Next", K::Key, "", Key::PageDown, 0, 0, 0, 0},
    {"key Left", K::Key, "", Key::Left, 0, 0, 0, 0},
    {"key Right", K::Key, "", Key::Right, 0, 0, 0, 0},
    {"key Up", K::Key, "", Key::Up, 0, 0, 0, 0},
    {"key Down", K::Key, "", Key::Down, 0, 0, 0, 0},
    {"key F1", K::Key, "", Key::F1, 0, 0, 0, 0},
    {"key F12", K::Key, "", Key::F12, 0, 0, 0, 0},
    {"key shift+F5", K::Key, "", Key::F5, S, 0, 0, 0},
    {"key ctrl+c", K::Key, "", static_cast<Key>('C'), C, 0, 0, 0},
    {"key ctrl+shift+c", K::Key, "", static_cast<Key>('C'), C | S, 0, 0, 0},
    {"key alt+ctrl+F1", K::Key, "", Key::F1, A | C, 0, 0, 0},
    {"key a", K::Key, "", static_cast<Key>('A'), 0, 0, 0, 0},
    {"key A", K::Key, "", static_cast<Key>('A'), S, 0, 0, 0},
    {"key 7", K::Key, "", static_cast<Key>('7'), 0, 0, 0, 0},
    {"key space", K::Key, "", Key::Space, 0, 0, 0, 0},
    {"  key   Left  ", K::Key, "", Key::Left, 0, 0, 0, 0},
    {"ticks 0", K::Ticks, "", Key::None, 0, 0, 0, 0},
    {"ticks 64", K::Ticks, "", Key::None, 0, 64, 0, 0},
    {"ticks 1000000000", K::Ticks, "", Key::None, 0, 1000000000, 0, 0},
    {"click 10 20", K::Click, "", Key::None, 0, 0, 10, 20},
    {"click -5 0", K::Click, "", Key::None, 0, 0, -5, 0},
};

}  // namespace

TEST(ScriptTest, GoodLinesParse) {
  for (const auto& g : GoodLines) {
    SCOPED_TRACE(g.line);
    std::vector<ScriptAction> actions;
    // An ASSERT leaves the whole test, not just this row, so the rows after a failing one are not
    // tried. It has to stop here, since actions[0] below needs a parsed action.
    ASSERT_NO_THROW(actions = platform::ParseScript(g.line));
    ASSERT_EQ(actions.size(), 1u);
    const ScriptAction& a = actions[0];
    EXPECT_EQ(a.kind, g.kind);
    EXPECT_EQ(a.line, 1);
    // The kind decides which fields carry a meaning; a new kind needs its own case here, or its
    // fields go unchecked.
    switch (g.kind) {
      case K::Type: EXPECT_EQ(a.text, g.text); break;
      case K::Key:
        EXPECT_EQ(a.key, g.key);
        EXPECT_EQ(a.shift, g.shift);
        break;
      case K::Ticks: EXPECT_EQ(a.count, g.count); break;
      case K::Click:
        EXPECT_EQ(a.x, g.x);
        EXPECT_EQ(a.y, g.y);
        break;
    }
  }
}

TEST(ScriptTest, CommentsBlankLinesAndLineEndsAreSkipped) {
  // The lines count as 1 comment, 2 empty, 3 blanks, 4 indented comment, 5 ticks, 6 type, 7 empty,
  // 8 key. Skipped lines still count, so the numbers in messages match what an editor shows. The
  // last line has no line end and must parse all the same.
  const auto actions =
      platform::ParseScript("# start\r\n\r\n   \n\t# indented comment\nticks 3\r\ntype ab\r\n\nkey Return");
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(actions[0].kind, K::Ticks);
  EXPECT_EQ(actions[0].count, 3);
  EXPECT_EQ(actions[0].line, 5);
  EXPECT_EQ(actions[1].text, "ab");  // the CR of a CRLF line end is not typed
  EXPECT_EQ(actions[1].line, 6);
  EXPECT_EQ(actions[2].key, Key::Return);
  EXPECT_EQ(actions[2].line, 8);
}

TEST(ScriptTest, MalformedLinesNameTheirLine) {
  // Several rows sit just beside a valid form: "type" without its blank fails while "type " types
  // nothing, and 1000000001 is one more than the largest tick count. Of the last three rows, a
  // lone E4 is not UTF-8, E4 B8 AD is a valid character without a Windows-1252 byte, and a lone C3
  // is cut off.
  const char* const bad[] = {
      "type",
      "typo abc",
      "key",
      "key Foo",
      "key ctrl+",
      "key super+a",
      "key F13",
      "key F0",
      "key F01",
      "key Return Escape",
      "key +",
      "ticks",
      "ticks -1",
      "ticks 1.5",
      "ticks 2x",
      "ticks 1 2",
      "ticks 1000000001",
      "click 1",
      "click a b",
      "click 1 2 3",
      "click 1.0 2",
      "Type abc",
      "type \xE4",
      "type \xE4\xB8\xAD",
      "type \xC3",
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    // The bad line comes fourth, after an action, a comment and an empty line, so a parser that
    // counted only actions would report 2 instead of 4. The good line after it shows that the
    // error does not slip to the end of the script.
    const std::string script = std::string("ticks 1\n# comment\n\n") + line + "\nticks 2\n";
    try {
      platform::ParseScript(script);
      // Reached only when nothing was thrown; it records the failure and lets the loop go on with
      // the next row.
      ADD_FAILURE() << "no error";
    } catch (const platform::ScriptError& e) {
      EXPECT_EQ(e.Line(), 4);
      // rfind with start position 0 can match only at the beginning, so this asks whether the
      // message starts with the prefix.
      EXPECT_EQ(std::string(e.what()).rfind("line 4: ", 0), 0u) << e.what();
    }
  }
}

TEST(ScriptTest, KeyEventsTypeWhatAKeyboardTypes) {
  struct Case {
    const char* name;
    Key key;
    ShiftState shift;
    // Needed beside ch because 0 is a real character here: ctrl+at types a NUL, while Left types
    // nothing, and both rows have ch 0.
    bool hasChar;
    char ch;
  };
  // Ctrl with a letter gives the letter's place in the alphabet, so C is 3 and Z is 26, with or
  // without shift. Alt suppresses the character altogether. The digit 2 shows that shift can
  // matter under ctrl: ctrl+shift+2 types a NUL as ctrl+at does, ctrl+2 types nothing.
  const Case cases[] = {
      {"Return", Key::Return, 0, true, 13},
      {"shift+Return", Key::Return, S, true, 13},
      {"ctrl+Return", Key::Return, C, true, 10},
      {"Escape", Key::Escape, 0, true, 27},
      {"BackSpace", Key::BackSpace, 0, true, 8},
      {"Tab", Key::Tab, 0, true, 9},
      {"a", static_cast<Key>('A'), 0, true, 'a'},
      {"A", static_cast<Key>('A'), S, true, 'A'},
      {"shift+a", static_cast<Key>('A'), S, true, 'A'},
      {"ctrl+a", static_cast<Key>('A'), C, true, 1},
      {"ctrl+c", static_cast<Key>('C'), C, true, 3},
      {"ctrl+shift+c", static_cast<Key>('C'), C | S, true, 3},
      {"ctrl+z", static_cast<Key>('Z'), C, true, 26},
      {"alt+a", static_cast<Key>('A'), A, false, 0},
      {"alt+Return", Key::Return, A, false, 0},
      {"5", static_cast<Key>('5'), 0, true, '5'},
      {"space", Key::Space, 0, true, ' '},
      {"Left", Key::Left, 0, false, 0},
      {"Delete", Key::Delete, 0, false, 0},
      {"F1", Key::F1, 0, false, 0},
      {"shift+F5", Key::F5, S, false, 0},
      {"ctrl+bracketleft", Key::LeftBracket, C, true, 27},
      {"ctrl+backslash", Key::BackSlash, C, true, 28},
      {"ctrl+bracketright", Key::RightBracket, C, true, 29},
      {"ctrl+at", Key::At, C, true, 0},
      {"ctrl+shift+2", static_cast<Key>('2'), C | S, true, 0},
      {"ctrl+2", static_cast<Key>('2'), C, false, 0},
      {"bracketleft", Key::LeftBracket, 0, true, '['},
      {"shift+bracketright", Key::RightBracket, S, true, '}'},
      {"alt+bracketleft", Key::LeftBracket, A, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name doubles as the script text after "key ", so it must be a valid key name and
    // not just a label.
    const auto actions = platform::ParseScript(std::string("key ") + c.name);
    const auto events = platform::EventsOfAction(actions.at(0));
    // The key goes down first; what it types follows as an event of its own.
    ASSERT_EQ(events.size(), c.hasChar ? 2u : 1u);
    EXPECT_EQ(events[0].type, Event::Type::KeyDown);
    EXPECT_EQ(events[0].key, c.key);
    EXPECT_EQ(events[0].shift, c.shift);
    // The size check above has already left the test if the second event were absent, so events[1]
    // exists here.
    if (c.hasChar) {
      EXPECT_EQ(events[1].type, Event::Type::Char);
      EXPECT_EQ(events[1].ch, c.ch);
      // Marks the character as the result of the key down before it.
      EXPECT_TRUE(events[1].ofKey);
    }
  }
}

TEST(ScriptTest, TypeAndClickEvents) {
  // The second letter is two bytes in UTF-8 but one character, so the type action yields two pairs
  // of events and not three.
  const auto actions = platform::ParseScript("type j\xC3\xA4\nclick 30 40");
  const auto typed = platform::EventsOfAction(actions[0]);
  // Each character: its key down, then the character of that key.
  ASSERT_EQ(typed.size(), 4u);
  EXPECT_EQ(typed[0].type, Event::Type::KeyDown);
  // The key for a typed small j is the capital J, as in the key actions; the case of the letter
  // shows only in the character event.
  EXPECT_EQ(typed[0].key, static_cast<Key>('J'));
  EXPECT_EQ(typed[1].type, Event::Type::Char);
  EXPECT_EQ(typed[1].ch, 'j');
  EXPECT_TRUE(typed[1].ofKey);
  EXPECT_EQ(typed[2].type, Event::Type::KeyDown);
  // A letter outside ASCII has no key code of its own here, yet its key down is still sent, which
  // keeps the pairs regular.
  EXPECT_EQ(typed[2].key, Key::Other);
  EXPECT_EQ(typed[3].type, Event::Type::Char);
  // The character arrives as its single Windows-1252 byte, not as the two UTF-8 bytes of the
  // script.
  EXPECT_EQ(typed[3].ch, '\xE4');

  const auto click = platform::EventsOfAction(actions[1]);
  ASSERT_EQ(click.size(), 3u);
  const Event::Type types[] = {Event::Type::MouseMove, Event::Type::MouseDown, Event::Type::MouseUp};
  // The button counts as held only in the press itself: the move comes before it, and at the
  // release it is already up.
  const ShiftState held[] = {0, platform::LeftButton, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(click[i].type, types[i]);
    EXPECT_EQ(click[i].x, 30);
    EXPECT_EQ(click[i].y, 40);
    EXPECT_EQ(click[i].shift, held[i]);
  }
  // The button has its own field, which is set for the release too, although the shift state no
  // longer contains it there.
  EXPECT_EQ(click[1].button, platform::LeftButton);
  EXPECT_EQ(click[2].button, platform::LeftButton);
}

TEST(ScriptTest, LoadScriptReportsFileAndLine) {
  const TempFolder folder("zg-script-");
  const std::string name = folder.Name("skript.txt");
  {
    // Binary mode keeps the bytes as written, so the line ends are the same on each platform. The
    // block around it closes the file before LoadScript reads it.
    std::ofstream out(name, std::ios::binary);
    out << "ticks 1\ntype ok\nkey Nowhere\nticks 1\n";
  }
  std::vector<ScriptAction> actions;
  std::string error;
  EXPECT_FALSE(platform::LoadScript(name, actions, error));
  EXPECT_NE(error.find(name), std::string::npos) << error;
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  // The first two lines are valid, but a script with an error yields no actions at all, so a half
  // script cannot be run by mistake.
  EXPECT_TRUE(actions.empty());

  {
    std::ofstream out(name, std::ios::binary);
    out << "ticks 1\r\ntype ok\r\n";
  }
  // Emptied so that a message printed by the next check comes from that call and not from the
  // failed one before.
  error.clear();
  EXPECT_TRUE(platform::LoadScript(name, actions, error)) << error;
  EXPECT_EQ(actions.size(), 2u);
  std::remove(name.c_str());

  EXPECT_FALSE(platform::LoadScript(name + ".missing", actions, error));
  EXPECT_NE(error.find(".missing"), std::string::npos);
}

// A lone CR ends a line as LF and CR LF do; a line longer than a script line can sensibly
// be is an error with its number; what a message quotes from the script is escaped, so
// that a NUL cannot cut it short nor an escape sequence act on the terminal.
TEST(ScriptTest, LineEndsLongLinesAndQuotedBytes) {
  const std::vector<ScriptAction> crs = platform::ParseScript("ticks 1\rtype a\r\nkey Return\nticks 2\r");
  ASSERT_EQ(crs.size(), 4u);
  EXPECT_EQ(crs[1].text, "a");
  EXPECT_EQ(crs[2].line, 3);
  EXPECT_EQ(crs[3].count, 2);

  // The message is compared only as far as it is given, so a row may hold just the start of it.
  struct Bad {
    std::string script;
    std::string message;
  };
  // The 5 is the length of "type ", which makes this line exactly as long as allowed. It must
  // parse, while the first bad row adds a single y and must fail.
  const std::string longest = "type " + std::string(platform::MaxScriptLineBytes - 5, 'x');
  EXPECT_EQ(platform::ParseScript(longest + "\n").at(0).text.size(), platform::MaxScriptLineBytes - 5);
  const Bad bad[] = {
      {"ticks 1\n\n" + longest + "y\n",
       "line 3: the line is longer than 4096 bytes; a script has one short action a line"},
      {"ticks 1\rtype " + std::string(16u << 20, 's'), "line 2: the line is longer than 4096 bytes"},
      {std::string("key A\0B\n", 8), "line 1: unknown key name 'A\\x00B'"},
      {"\x1b]0;owned\x07 1\n", "line 1: unknown action '\\x1b]0;owned\\x07' (type, key, ticks, click or #)"},
      {"ticks \xff\\1\n", "line 1: '\\xff\\\\1' is not a tick count (0 ... 1000000000)"},
      {"key \xC3\xA4\n", "line 1: unknown key name '\xC3\xA4'"},
      // A byte order mark in the middle, a C1 control and a direction mark are invisible
      // on a terminal, or change what it shows: escaped.
      {"ticks 1\n\xEF\xBB\xBFtype s\n", "line 2: unknown action '\\ufefftype' (type, key, ticks, click or #)"},
      {"key \xC2\x9B"
       "2J\n",
       "line 1: unknown key name '\\u009b2J'"},
      {"key a\xE2\x80\xAE"
       "b\n",
       "line 1: unknown key name 'a\\u202eb'"},
  };
  for (const Bad& b : bad) {
    // Cut to 40 bytes because one script is over 16 million bytes long, and escaped because others
    // contain control bytes.
    SCOPED_TRACE(platform::ShownText(b.script.substr(0, 40)));
    try {
      platform::ParseScript(b.script);
      ADD_FAILURE() << "no error";
    } catch (const platform::ScriptError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, b.message.size()), b.message);
    }
  }
}

// A batch run gets its first tick before the first input, as a window does.
TEST(ScriptTest, TickBeforeFirstInput) {
  struct Case {
    const char* script;
    std::vector<K> kinds;     // the actions afterwards
    std::int64_t firstCount;  // the count of the first action when it is a tick
  };
  // An opening "ticks 0" does not count as a tick: before a key it gets a "ticks 1" put in front,
  // giving two tick actions. With "ticks 0" and "ticks 2" before the input there is already a
  // tick, so the list stays as it is and its first count is 0. An empty script stays empty.
  const Case cases[] = {
      {"type j\nkey Return\n", {K::Ticks, K::Type, K::Key}, 1},
      {"click 1 2\n", {K::Ticks, K::Click}, 1},
      {"ticks 0\nkey Return\n", {K::Ticks, K::Ticks, K::Key}, 1},
      {"ticks 1\ntype j\n", {K::Ticks, K::Type}, 1},
      {"ticks 5\ntype j\n", {K::Ticks, K::Type}, 5},
      {"ticks 0\nticks 2\ntype j\n", {K::Ticks, K::Ticks, K::Type}, 0},
      {"", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::vector<ScriptAction> actions = platform::ParseScript(c.script);
    // Changes the list in place, so the kinds are collected afterwards.
    platform::TickBeforeFirstInput(actions);
    std::vector<K> kinds;
    for (const ScriptAction& a : actions) kinds.push_back(a.kind);
    EXPECT_EQ(kinds, c.kinds);
    // The empty script has no first action to look at.
    if (!actions.empty() && actions[0].kind == K::Ticks) {
      EXPECT_EQ(actions[0].count, c.firstCount);
    }
  }
}

// A script file that cannot be opened gives the reason in German (UTF-8).
TEST(ScriptTest, LoadScriptOfAMissingFileGivesTheGermanReason) {
  std::vector<ScriptAction> actions;
  std::string error;
  // The folder is missing as well as the file; the reason is the same as for a missing file in a
  // folder that exists.
  EXPECT_FALSE(platform::LoadScript("/nonexistent-folder/skript.txt", actions, error));
  EXPECT_EQ(
      error,
      "/nonexistent-folder/skript.txt: das Skript kann nicht gelesen werden: Datei oder Ordner nicht gefunden");
}

#ifndef _WIN32  // named pipes, /dev and /proc
// Where a script cannot come from: each gives a message with the file name and the
// reason, at once (a pipe without a writer does not block the start).
TEST(ScriptTest, LoadScriptReadsOnlyRegularFilesUpToTheCap) {
  const TempFolder folder("zg-script-sources-");
  const std::string dir = folder.Path().string();
  std::filesystem::create_directories(dir + "/ordner");
  // Without the pipe the row for it would meet a missing file and fail for a misleading reason, so
  // the test stops here.
  ASSERT_EQ(mkfifo((dir + "/rohr").c_str(), 0600), 0);
  {
    std::ofstream big(dir + "/gross.txt", std::ios::binary);
    const std::string line = "ticks 1\n";
    // The <= writes one line more than the cap divided by the line length, so the file is longer
    // than the cap whether or not the division leaves a remainder.
    for (std::size_t n = 0; n <= platform::MaxScriptBytes / line.size(); ++n) big << line;
  }
  struct Source {
    std::string name;
    const char* reason;
  };
  // The directory has its own message; the pipe and /dev/zero share the one for files that are not
  // regular. /proc/self/mem presents itself as a regular file and fails only when it is read,
  // which is why its reason is an input/output error.
  const Source sources[] = {
      {dir + "/ordner", "das Skript kann nicht gelesen werden: ist ein Ordner"},
      {dir + "/rohr",
       "das Skript kann nicht gelesen werden: keine gew\xC3\xB6hnliche Datei (ein Skript ist eine Datei oder - f\xC3\xBCr die Standardeingabe)"},
      {"/dev/zero",
       "das Skript kann nicht gelesen werden: keine gew\xC3\xB6hnliche Datei (ein Skript ist eine Datei oder - f\xC3\xBCr die Standardeingabe)"},
      {"/proc/self/mem", "das Skript kann nicht gelesen werden: Ein-/Ausgabefehler"},
      {dir + "/fehlt.txt", "das Skript kann nicht gelesen werden: Datei oder Ordner nicht gefunden"},
      {dir + "/gross.txt", "das Skript ist l\xC3\xA4nger als 16 MB"},
  };
  for (const Source& src : sources) {
    SCOPED_TRACE(src.name);
    std::vector<ScriptAction> actions;
    std::string error;
    EXPECT_FALSE(platform::LoadScript(src.name, actions, error));
    // The whole message is compared, so a change of wording in LoadScript has to be made here too.
    EXPECT_EQ(error, src.name + ": " + src.reason);
  }
}
#endif  // _WIN32

TEST(ScriptTest, AByteOrderMarkIsSkippedAndTicksAreJoined) {
  const TempFolder folder("zg-script-bom-");
  const std::string name = folder.Name("skript.txt");
  {
    std::ofstream out(name, std::ios::binary);
    out << "\xEF\xBB\xBFticks 2\r\nticks 0\nticks 3\n# between\nkey Return\nticks 0\nticks 0\ntype a\nticks 5\n";
  }
  std::vector<ScriptAction> actions;
  std::string error;
  ASSERT_TRUE(platform::LoadScript(name, actions, error)) << error;
  ASSERT_EQ(actions.size(), 4u);
  EXPECT_EQ(actions[0].kind, ScriptAction::Kind::Ticks);
  EXPECT_EQ(actions[0].count, 5);
  EXPECT_EQ(actions[0].line, 1);
  EXPECT_EQ(actions[1].kind, ScriptAction::Kind::Key);
  EXPECT_EQ(actions[2].kind, ScriptAction::Kind::Type);
  EXPECT_EQ(actions[2].line, 8);
  EXPECT_EQ(actions[3].count, 5);
  // The parser itself keeps every action; a mark in the middle of a line is no mark.
  EXPECT_EQ(platform::ParseScript("\xEF\xBB\xBFticks 0\nticks 0\n").size(), 2u);
  EXPECT_THROW(platform::ParseScript("ticks 1\n\xEF\xBB\xBFticks 1\n"), platform::ScriptError);
  std::remove(name.c_str());
}

// The ticks of a script are bounded altogether, not only line by line: the error names
// the line where they pass the bound.
TEST(ScriptTest, TheTicksOfAScriptAddUpToAtMostTheBound) {
  struct Case {
    const char* script;
    int line;  // 0: no error
  };
  const Case cases[] = {
      {"ticks 1000000000\n", 0},
      {"ticks 1000000000\nticks 0\ntype s\n", 0},
      {"ticks 999999999\n# eins mehr\nticks 1\n", 0},
      {"ticks 1000000000\nticks 1\n", 2},
      {"ticks 600000000\ntype s\n\nticks 400000000\nkey e\nticks 1\n", 6},
      {"ticks 1\nticks 1000000000\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    try {
      platform::ParseScript(c.script);
      // Reached only without an error. A row that expects none but throws fails in the handler
      // instead, since line numbers start at 1.
      EXPECT_EQ(c.line, 0) << "no error";
    } catch (const platform::ScriptError& e) {
      EXPECT_EQ(e.Line(), c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find("1000000000"), std::string::npos) << e.what();
    }
  }
}

TEST(TextConversionTest, Utf8ToWindows1252) {
  struct Case {
    const char* utf8;
    const char* cp1252;
    bool complete;
  };
  // A character that cannot be converted is left out and the conversion goes on behind it, so "ab"
  // comes out with a false result. In "\xE2\202x" the x survives, because a sequence that breaks
  // off must not take the next character with it. Octal escapes stand where a following b would be
  // read as a hex digit.
  const Case cases[] = {
      {"abc", "abc", true},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC2\xB0", "\xE4\xF6\xFC\xDF\xB0", true},
      {"\xE2\x82\xAC\xE2\x80\x9E\xE2\x80\x9C\xC5\xA0\xC5\xB8", "\x80\x84\x93\x8A\x9F", true},
      {"\xC3\xBF", "\xFF", true},
      {"a\xE4\xB8\255b", "ab", false},      // U+4E2D has no Windows-1252 byte
      {"a\xC2\201b", "ab", false},          // nor has the C1 control U+0081
      {"a\xF0\x9F\x98\200b", "ab", false},  // nor an emoji
      {"a\344b", "ab", false},              // a Latin-1 byte is not UTF-8
      {"a\xC3", "a", false},                // cut off
      {"\xE2\202x", "x", false},            // cut off before an ASCII byte
      {"\xC0\xAF", "", false},              // overlong
      {"\xED\xA0\x80", "", false},          // a surrogate
      {"\200a", "a", false},                // a lone continuation byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string out;
    EXPECT_EQ(platform::Utf8ToWindows1252(c.utf8, out), c.complete);
    EXPECT_EQ(out, c.cp1252);
  }
}

// Checks byte by byte that the two conversions undo each other; for example 0x80 becomes the euro
// sign E2 82 AC and comes back as 0x80.
TEST(TextConversionTest, Windows1252RoundTrip) {
  for (int b = 1; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string one(1, static_cast<char>(b));
    const std::string utf8 = platform::Windows1252ToUtf8(one);
    std::string back;
    // Windows-1252 assigns no character to these five bytes, so they cannot make the round trip.
    const bool unassigned = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
    if (unassigned) {
      // The replacement character U+FFFD in UTF-8; it is the same for the five bytes, so the
      // original byte cannot be recovered from it.
      EXPECT_EQ(utf8, "\xEF\xBF\xBD");
    } else {
      EXPECT_TRUE(platform::Utf8ToWindows1252(utf8, back));
      EXPECT_EQ(back, one);
    }
  }
}
