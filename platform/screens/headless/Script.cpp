// Parsing input scripts and turning their actions into input events.
#include "platform/screens/headless/Script.h"

#include "platform/files/Files.h"
#include "platform/text/Cp1252.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <new>

#include "platform/text/ErrorText.h"
#include "platform/text/Translate.h"

namespace platform {

namespace {

// Turns script text into ScriptActions, and these into the key, character and mouse events a
// window would deliver. LoadScript and ParseScript share one Parse, which goes through the text
// line by line, checks the arguments with the small parsers here and throws ScriptError at the
// first bad line; LoadScript catches it and returns a message instead. EventsOfAction and
// EventsOfTypedCharacter later make the events. Ticks make none, since the screen's clock deals
// with them.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits at runs of blanks.
std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    // Blanks at the end of the text lead here with an empty word, which is dropped: " 3  4 " gives
    // "3" and "4".
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// A whole decimal number without sign in 0 ... max.
bool ParseCount(const std::string& s, std::int64_t max, std::int64_t& value) {
  // At most 18 digits, so the sum below cannot overflow 64 bits. Leading zeros count as digits.
  // When the result is false, value may already have been changed.
  if (s.empty() || s.size() > 18) return false;
  value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= max;
}

// A decimal number with an optional minus sign, |value| < 10^9.
bool ParseCoordinate(const std::string& s, int& value) {
  std::int64_t v = 0;
  const bool negative = !s.empty() && s[0] == '-';
  // Only one minus sign is taken off: "-12" becomes -12, while "-" leaves an empty text and "--5"
  // a second sign, and ParseCount refuses both. The limit of nine digits makes the cast to int
  // fit.
  if (!ParseCount(negative ? s.substr(1) : s, 999999999, v)) return false;
  value = static_cast<int>(negative ? -v : v);
  return true;
}

// The names must be in lower case, because ParseKeyName compares them with the lowered input.
struct NamedKey {
  const char* name;
  Key key;
};

constexpr std::array<NamedKey, 24> KeyNames = {{
    {"return", Key::Return},
    {"enter", Key::Return},
    {"escape", Key::Escape},
    {"esc", Key::Escape},
    {"backspace", Key::BackSpace},
    {"tab", Key::Tab},
    {"delete", Key::Delete},
    {"insert", Key::Insert},
    {"home", Key::Home},
    {"end", Key::End},
    {"prior", Key::PageUp},
    {"pageup", Key::PageUp},
    {"page_up", Key::PageUp},
    {"next", Key::PageDown},
    {"pagedown", Key::PageDown},
    {"page_down", Key::PageDown},
    {"left", Key::Left},
    {"right", Key::Right},
    {"up", Key::Up},
    {"down", Key::Down},
    {"at", Key::At},
    {"bracketleft", Key::LeftBracket},
    {"backslash", Key::BackSlash},
    {"bracketright", Key::RightBracket},
}};

// The character that a letter, digit, the space bar or one of @ [ \\ ] types (US layout
// for the shifted ones); false when the key types nothing with these modifiers.
bool PrintableOfKey(Key key, ShiftState shift, char& ch) {
  if (shift & (CtrlKey | AltKey)) return false;
  // Letter and digit keys are handled by their character codes, so the key 'C' gives 'c' without
  // Shift and 'C' with it.
  const int k = static_cast<int>(key);
  const bool shifted = (shift & ShiftKey) != 0;
  if (k >= 'A' && k <= 'Z') {
    ch = static_cast<char>(shifted ? k : k - 'A' + 'a');
    return true;
  }
  if (k >= '0' && k <= '9') {
    // The position is the digit: Shift and 2 pick the character at index 2, '@'.
    static const char ShiftedDigits[] = ")!@#$%^&*(";
    ch = shifted ? ShiftedDigits[k - '0'] : static_cast<char>(k);
    return true;
  }
  if (key == Key::Space) {
    ch = ' ';
    return true;
  }
  switch (key) {
    case Key::At: ch = '@'; return true;
    case Key::LeftBracket: ch = shifted ? '{' : '['; return true;
    case Key::BackSlash: ch = shifted ? '|' : '\\'; return true;
    case Key::RightBracket: ch = shifted ? '}' : ']'; return true;
    default: return false;
  }
}

}  // namespace

std::string ShownText(const std::string& text) {
  // Decided once for the whole text: a single invalid sequence makes every byte beyond ASCII an \x
  // escape.
  const bool utf8 = IsValidUtf8(text);
  static const char hex[] = "0123456789abcdef";
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && !utf8) || c == '\\') {
      // The backslash is doubled so that a text that really holds the characters \x1b cannot be
      // taken for an escaped control byte. Byte 0x1B itself gives the digits at 1 and 11, thus
      // \x1b.
      shown += c == '\\' ? std::string("\\\\") : std::string("\\x") + hex[byte >> 4] + hex[byte & 15];
      continue;
    }
    if (byte >= 0x80) {
      // A character beyond ASCII (valid UTF-8 here): the invisible ones that change
      // what a terminal shows (C1 controls, a byte order mark, zero-width and direction
      // marks) become \uXXXX.
      const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      // The lead byte gives its low bits and each following byte six more. For EF BB BF that is
      // 0xF, then 0x3FB, then 0xFEFF, a byte order mark.
      std::uint32_t code = byte & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
      for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
        code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
      const bool invisible = (code >= 0x80 && code <= 0x9F) || code == 0xFEFF ||
                             (code >= 0x200B && code <= 0x200F) || (code >= 0x202A && code <= 0x202E) ||
                             (code >= 0x2060 && code <= 0x2069) || code == 0x00AD;
      if (invisible) {
        shown += "\\u";
        // Four hex digits are enough, as all the code points tested above lie below 0x10000.
        for (int shift = 12; shift >= 0; shift -= 4) shown += hex[(code >> shift) & 15];
      } else {
        shown.append(text, i, length);
      }
      // The loop's own ++i takes the last step past the character.
      i += length - 1;
      continue;
    }
    shown += c;
  }
  return shown;
}

ScriptError::ScriptError(int line, const std::string& what)
    : std::runtime_error(Formatted(TrTerminal("line %d: %s"), line, what.c_str())), line_(line) {}

// Takes modifier prefixes off the front, in any order and in either case, until the key itself is
// left. One character is looked up as it stands; longer names are lowered and searched as space,
// in KeyNames and as function keys. On failure shift may already hold the modifiers read so far.
bool ParseKeyName(const std::string& name, Key& key, ShiftState& shift) {
  shift = 0;
  std::string rest = name;
  while (true) {
    const auto plus = rest.find('+');
    // A plus sign at the very end is no separator, so "ctrl++" is Ctrl with the key "+". "ctrl+"
    // stays whole and is refused as an unknown name.
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    const std::string mod = AsciiLower(rest.substr(0, plus));
    if (mod == "shift")
      shift |= ShiftKey;
    else if (mod == "ctrl" || mod == "control")
      shift |= CtrlKey;
    else if (mod == "alt")
      shift |= AltKey;
    else
      return false;
    rest = rest.substr(plus + 1);
  }
  if (rest.empty()) return false;
  if (rest.size() == 1) {
    const char c = rest[0];
    // Must look at the name before it is lowered, since the case alone says whether Shift is
    // meant.
    if (c >= 'A' && c <= 'Z') shift |= ShiftKey;
    key = KeyOfChar(c);
    return key != Key::None;
  }
  const std::string lower = AsciiLower(rest);
  if (lower == "space") {
    key = Key::Space;
    return true;
  }
  for (const auto& named : KeyNames)
    if (lower == named.name) {
      key = named.key;
      return true;
    }
  if (lower.size() >= 2 && lower[0] == 'f') {
    std::int64_t n = 0;
    // Accepts f1 to f12. The test of the first digit refuses spellings such as "f01", which
    // ParseCount alone would take as 1. A plain "f" never gets here, being a single character.
    if (ParseCount(lower.substr(1), 12, n) && n >= 1 && lower[1] != '0') {
      key = FunctionKey(static_cast<int>(n));
      return true;
    }
  }
  return false;
}

namespace {

// Parses a script; with compact, runs of ticks become one action and "ticks 0" none, so
// that a long script of ticks takes little memory (the clock runs the same).
std::vector<ScriptAction> Parse(const std::string& text, bool compact) {
  std::vector<ScriptAction> actions;
  // A byte order mark, as some editors write at the start of a UTF-8 file, is skipped.
  const std::size_t bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  std::string line;
  int number = 0;
  std::int64_t ticks = 0;
  // A line ends at LF, CR LF or a lone CR, as in the title page.
  for (std::size_t pos = bom; pos < text.size();) {
    const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    // Counted before blank lines and comments are skipped, so the number in a message is the
    // line's place in the file.
    ++number;
    // Checked before the line is copied, and for comments and blank lines as well.
    if (end - pos > MaxScriptLineBytes)
      throw ScriptError(number, Formatted(TrTerminal("the line is longer than %d bytes; a script has one short "
                                                     "action a line"),
                                          static_cast<int>(MaxScriptLineBytes)));
    line.assign(text, pos, end - pos);
    pos = end;
    // CR LF is passed in one step; taken as two line ends it would count an extra line and shift
    // the numbers in messages.
    if (pos < text.size()) pos += text.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    if (start == line.size() || line[start] == '#') continue;
    // Only the blanks in front are cut off. Those at the end stay, because they belong to the text
    // of a type action.
    const std::string body = line.substr(start);
    const auto space = body.find_first_of(" \t");
    const std::string command = body.substr(0, space);
    ScriptAction action;
    action.line = number;
    if (command == "type") {
      // Only a space may follow, not a tab, and only that one is removed: "type  a" with two
      // spaces types a space and an "a". "type " with nothing after it is valid and types nothing.
      if (space == std::string::npos || body[space] != ' ')
        throw ScriptError(number, TrTerminal("type needs a space and the text to type"));
      action.kind = ScriptAction::Kind::Type;
      if (!Utf8ToWindows1252(body.substr(space + 1), action.text))
        throw ScriptError(number,
                          TrTerminal("the text holds a character that Windows-1252 cannot represent, or is "
                                     "not valid UTF-8"));
    } else {
      const std::vector<std::string> args =
          space == std::string::npos ? std::vector<std::string>{} : Words(body.substr(space));
      if (command == "key") {
        if (args.size() != 1) throw ScriptError(number, TrTerminal("key needs one key name"));
        action.kind = ScriptAction::Kind::Key;
        if (!ParseKeyName(args[0], action.key, action.shift))
          throw ScriptError(number, Formatted(TrTerminal("unknown key name '%s'"), ShownText(args[0]).c_str()));
      } else if (command == "ticks") {
        if (args.size() != 1) throw ScriptError(number, TrTerminal("ticks needs one count"));
        action.kind = ScriptAction::Kind::Ticks;
        if (!ParseCount(args[0], MaxScriptTicks, action.count))
          throw ScriptError(number, Formatted(TrTerminal("'%s' is not a tick count (0 ... 1000000000)"),
                                              ShownText(args[0]).c_str()));
        // Cannot overflow: the sum so far and the new count are each at most MaxScriptTicks. It is
        // taken before ticks are joined below, so a joined count keeps within the same limit.
        ticks += action.count;
        if (ticks > MaxScriptTicks)
          throw ScriptError(number, Formatted(TrTerminal("the script's ticks add up to more than %lld here"),
                                              static_cast<long long>(MaxScriptTicks)));
      } else if (command == "click") {
        if (args.size() != 2) throw ScriptError(number, TrTerminal("click needs two coordinates X Y"));
        action.kind = ScriptAction::Kind::Click;
        if (!ParseCoordinate(args[0], action.x) || !ParseCoordinate(args[1], action.y))
          throw ScriptError(number, TrTerminal("click needs two whole numbers X Y"));
      } else {
        throw ScriptError(number, Formatted(TrTerminal("unknown action '%s' (type, key, ticks, click or #)"),
                                            ShownText(command).c_str()));
      }
    }
    // "ticks 3", "ticks 0" and "ticks 4" become one action of 7, which keeps the line number of
    // the first. An input action between them starts a new one.
    if (compact && action.kind == ScriptAction::Kind::Ticks) {
      if (action.count == 0) continue;
      if (!actions.empty() && actions.back().kind == ScriptAction::Kind::Ticks) {
        actions.back().count += action.count;
        continue;
      }
    }
    actions.push_back(std::move(action));
  }
  return actions;
}

}  // namespace

std::vector<ScriptAction> ParseScript(const std::string& text) { return Parse(text, false); }

// The actions are replaced only once the whole script has been parsed; on failure the caller's
// list stays as it was.
bool LoadScript(const std::string& fileName, std::vector<ScriptAction>& actions, std::string& error) {
  std::string text, why;
  bool ok = false;
  // A regular file (a named pipe without a writer cannot hold the start up), or the
  // standard input for "-".
  std::vector<unsigned char> data;
  std::string reason;
  const ReadStatus status = fileName == "-" ? ReadStandardInput(MaxScriptBytes, data, reason)
                                            : ReadRegularFile(fileName, MaxScriptBytes, data, reason);
  switch (status) {
    case ReadStatus::Ok:
      text.assign(data.begin(), data.end());
      ok = true;
      break;
    // The reasons are the platform's German texts (or their translations), so is the
    // message around them.
    case ReadStatus::SystemError:
      why = Windows1252ToUtf8(TrFormat("das Skript kann nicht gelesen werden: %s", reason.c_str()));
      break;
    case ReadStatus::Directory:
      // The status alone says that it is a directory, so the reason is made from the matching
      // system error code.
      why = Windows1252ToUtf8(TrFormat("das Skript kann nicht gelesen werden: %s", ErrorReason(EISDIR).c_str()));
      break;
    case ReadStatus::NotRegular:
      why = Windows1252ToUtf8(Tr("das Skript kann nicht gelesen werden: keine gew\xF6hnliche Datei (ein Skript "
                                 "ist eine Datei oder - f\xFCr die Standardeingabe)"));
      break;
    case ReadStatus::TooLarge:
      // The shift turns bytes into megabytes, here 16.
      why = Windows1252ToUtf8(
          TrFormat("das Skript ist l\xE4nger als %d MB", static_cast<int>(MaxScriptBytes >> 20)));
      break;
  }
  if (!ok) {
    error = fileName + ": " + why;
    return false;
  }
  try {
    actions = Parse(text, true);
  } catch (const ScriptError& e) {
    error = fileName + ": " + e.what();
    return false;
  } catch (const std::bad_alloc&) {
    // A file within the size limit can still need far more memory once parsed: a line such as "key
    // a" takes a few bytes, but becomes a whole ScriptAction with its own string.
    error = fileName + ": " + Windows1252ToUtf8(Tr("das Skript passt nicht in den Speicher"));
    return false;
  }
  return true;
}

void TickBeforeFirstInput(std::vector<ScriptAction>& actions) {
  for (const ScriptAction& action : actions) {
    if (action.kind != ScriptAction::Kind::Ticks) break;
    // "ticks 0" lets no time pass, so it does not count as a first tick and the search goes on to
    // the next action.
    if (action.count > 0) return;
  }
  // An empty script stays empty and so ends without a tick of its own.
  if (actions.empty()) return;
  ScriptAction tick;
  tick.kind = ScriptAction::Kind::Ticks;
  tick.count = 1;
  // Lines of a script count from 1, so 0 marks an action that stands in none.
  tick.line = 0;
  actions.insert(actions.begin(), tick);
}

std::vector<Event> EventsOfTypedCharacter(char c) {
  Key key = KeyOfChar(c);
  if (c == ' ') key = Key::Space;
  if (c == '\t') key = Key::Tab;
  // A character without a key of its own still makes a KeyDown, so each typed character gives
  // exactly two events.
  if (key == Key::None) key = Key::Other;
  Event down;
  down.type = Event::Type::KeyDown;
  down.key = key;
  // Shift is reported for the capitals A to Z. For other characters it stays 0, and the Char event
  // alone tells which sign was typed.
  down.shift = (c >= 'A' && c <= 'Z') ? ShiftKey : 0;
  Event typed;
  typed.type = Event::Type::Char;
  typed.ch = c;
  typed.ofKey = true;
  return {down, typed};
}

std::vector<Event> EventsOfAction(const ScriptAction& action) {
  std::vector<Event> events;
  // A key goes down, then the character it types follows as an event of its own, as a
  // real keyboard sends them.
  auto press = [&events](Key key, ShiftState shift, bool types, char ch) {
    Event down;
    down.type = Event::Type::KeyDown;
    down.key = key;
    down.shift = shift;
    events.push_back(down);
    // A key that types nothing makes just its KeyDown. No release of a key is sent in either case.
    if (!types) return;
    Event typed;
    typed.type = Event::Type::Char;
    typed.ch = ch;
    typed.ofKey = true;
    events.push_back(typed);
  };
  switch (action.kind) {
    // Makes the events of the whole text at once; HeadlessScreen::WaitEvent goes through a Type
    // action by single characters instead.
    case ScriptAction::Kind::Type:
      for (char c : action.text) {
        const std::vector<Event> typed = EventsOfTypedCharacter(c);
        events.insert(events.end(), typed.begin(), typed.end());
      }
      break;
    case ScriptAction::Kind::Key: {
      char ch = 0;
      // The control character is asked for first, and PrintableOfKey only when there is none. If
      // neither finds a character, ch stays unused, as press returns before reading it.
      const bool types =
          ControlCharOfKey(action.key, action.shift, ch) || PrintableOfKey(action.key, action.shift, ch);
      press(action.key, action.shift, types, ch);
      break;
    }
    case ScriptAction::Kind::Click: {
      Event move;
      move.type = Event::Type::MouseMove;
      move.x = action.x;
      move.y = action.y;
      Event down = move;
      down.type = Event::Type::MouseDown;
      down.button = LeftButton;
      // While the button goes down it is also part of the held state; at the release below nothing
      // is held any more, so shift is 0 there.
      down.shift = LeftButton;
      Event up = move;
      up.type = Event::Type::MouseUp;
      up.button = LeftButton;
      up.shift = 0;
      // The move comes first, so that the pointer is already at the place when the button goes
      // down.
      events.push_back(move);
      events.push_back(down);
      events.push_back(up);
      break;
    }
    case ScriptAction::Kind::Ticks: break;
  }
  return events;
}

}  // namespace platform
