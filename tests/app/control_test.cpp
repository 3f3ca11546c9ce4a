// The control loop: start, questions, single step, continuous stepping, pause, new input, pictures.
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "tests/app/app_fixture.h"
#include "tests/support/read_file.h"

namespace {

struct StepCase {
  const char* name;
  const char* script;  // played after the first input
  int dayCount;        // days stepped afterwards
  bool singleStep;
  bool paused;
  bool idle;  // the ticks rest afterwards: the run waits for a key
};

class ControlSteps : public AppRun, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ControlSteps, KeysStepPauseAndToggle) {
  const StepCase& c = GetParam();
  Start("ticks 1\n" + Answers("j", "j", "n") + c.script);
  EXPECT_FALSE(platform::ExitRequested());
  EXPECT_TRUE(StartDone);
  EXPECT_FALSE(RunAborted);
  EXPECT_EQ(DayCount, c.dayCount);
  EXPECT_EQ(SingleStep, c.singleStep);
  EXPECT_EQ(Paused, c.paused);
  EXPECT_EQ(AppTimerIdle(), c.idle);
}

const StepCase kStepCases[] = {
    // After the first input the first day waits for a key.
    {"SingleStepWaits", "ticks 5\n", 0, true, false, true},
    {"EachKeyOneDay", "type x\nticks 1\ntype y\nticks 1\ntype E\nticks 3\n", 3, true, false, true},
    {"SpecialKeysStepToo", "key Left\nticks 1\nkey F1\nticks 1\n", 2, true, false, true},
    // e switches to continuous stepping; the tick of the e steps too.
    {"ContinuousStepping", "type e\nticks 10\n", 10, false, false, false},
    {"BackToSingleStep", "type e\nticks 4\ntype e\nticks 6\n", 5, true, false, true},
    // p steps once more, then nothing until a key, which is discarded.
    {"PauseInSingleStep", "type p\nticks 3\n", 1, true, true, true},
    {"KeyEndsPauseWithoutStep", "type p\nticks 1\ntype x\nticks 3\n", 1, true, false, true},
    {"PauseInContinuous", "type e\nticks 2\ntype p\nticks 5\n", 3, false, true, true},
    {"ContinuousResumesInTickOfKey", "type e\nticks 2\ntype p\nticks 5\ntype x\nticks 1\n", 4, false, false,
     false},
    {"EscWhilePausedOnlyEndsPause", "type p\nticks 1\nkey Escape\nticks 3\n", 1, true, false, true},
};

INSTANTIATE_TEST_SUITE_P(States, ControlSteps, ::testing::ValuesIn(kStepCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The ticks of the run: whether a question's dialog was open, and whether the tick found
// the ticks idle afterwards.
std::vector<std::pair<bool, bool>> ticksSeen;
void RecordIdle() {
  AppTimerStep();
  ticksSeen.emplace_back(!platform::MainWindowActive(), AppTimerIdle());
}

// Whether ticks came while a question was open, and none of them found the ticks idle.
bool QuestionsKeptTheirTicks() {
  const auto inQuestion = [](const std::pair<bool, bool>& t) { return t.first; };
  return std::any_of(ticksSeen.begin(), ticksSeen.end(), inQuestion) &&
         std::none_of(ticksSeen.begin(), ticksSeen.end(), [](const auto& t) { return t.first && t.second; });
}

TEST_F(AppRun, TheTicksRestNeitherDuringTheQuestionsNorWithAKeyWaiting) {
  ticksSeen.clear();
  Start("ticks 2\n" + Answers("j", "j", "n") + "ticks 1\n", 1024, 768, RecordIdle);
  ASSERT_TRUE(StartDone);
  EXPECT_TRUE(QuestionsKeptTheirTicks());
  EXPECT_TRUE(ticksSeen.back().second) << "after the questions the run waits for a key";
  // A key in the buffer is a day to step: the next tick must come.
  KeyBuffer.push_back('x');
  EXPECT_FALSE(AppTimerIdle());
  Play("ticks 1\n");
  EXPECT_EQ(DayCount, 1);
  EXPECT_TRUE(AppTimerIdle());
  // Esc: a new input, whose questions open inside the next tick.
  ticksSeen.clear();
  Play("key Escape\nticks 3\n" + Answers("n", "n", "n") + "ticks 1\n");
  EXPECT_TRUE(QuestionsKeptTheirTicks());
  EXPECT_TRUE(ticksSeen.back().second);
}

TEST_F(AppRun, CaptionShowsStatusDuringQuestionsOnly) {
  // The script ends while the first question is open: the nested ticks showed the status.
  Start("ticks 3\n");
  EXPECT_FALSE(StartDone);
  EXPECT_EQ(platform::CurrentHeadless()->CaptionText(), ProgramName + ":   Eingabe der Parameter");
}

TEST_F(AppRun, CaptionIsProgramNameAfterFirstScreen) {
  Start("ticks 1\n" + Answers("j", "j", "n") + "ticks 2\n");
  ASSERT_TRUE(StartDone);
  EXPECT_EQ(platform::CurrentHeadless()->CaptionText(), ProgramName);
}

struct AnswerCase {
  const char* typed;
  bool yes;
};

class AnswerRule : public AppRun, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerRule, OnlyTheLastCharacterCounts) {
  const AnswerCase& c = GetParam();
  Start("ticks 1\n" + Answers(c.typed, c.typed, c.typed) + "ticks 1\n");
  ASSERT_TRUE(StartDone);
  EXPECT_EQ(EccentricityOn, c.yes);
  EXPECT_EQ(ObliquityOn, c.yes);
  EXPECT_EQ(InsideView, c.yes);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerRule,
                         ::testing::Values(AnswerCase{"nj", true}, AnswerCase{"J", true}, AnswerCase{"n", false},
                                           AnswerCase{"ja", false}, AnswerCase{"y", false}),
                         [](const auto& param_info) { return std::string("answer_") + param_info.param.typed; });

TEST_F(AppRun, EnterKeepsTheDefaultAnswers) {
  Start("ticks 1\nkey Return\nkey Return\nkey Return\nticks 1\n");
  ASSERT_TRUE(StartDone);
  EXPECT_TRUE(EccentricityOn);
  EXPECT_TRUE(ObliquityOn);
  EXPECT_TRUE(InsideView);
}

TEST_F(AppRun, EscStartsNewInputAndDrawsDayZeroAtOnce) {
  Start("ticks 1\n" + Answers("j", "j", "n") + "type e\nticks 20\n");
  ASSERT_EQ(DayCount, 20);
  // The new input runs inside the tick of the Esc; the previous answers are the defaults.
  Play("key Escape\nticks 1\ntype n\nkey Return\nkey Return\nkey Return\n");
  EXPECT_TRUE(StartDone);
  EXPECT_FALSE(RunAborted);
  EXPECT_FALSE(EccentricityOn);
  EXPECT_TRUE(ObliquityOn);
  EXPECT_FALSE(InsideView);
  EXPECT_EQ(DayCount, 1) << "day 0 is drawn in the tick of the Esc";
  EXPECT_TRUE(SingleStep);
  Play("ticks 5\n");
  EXPECT_EQ(DayCount, 1) << "then the run waits in single-step mode";
}

TEST_F(AppRun, NestedTicksDuringNewInputDoNothing) {
  Start("ticks 1\n" + Answers("j", "j", "n") + "type e\nticks 3\n");
  ASSERT_EQ(DayCount, 3);
  // The questions stay open over many ticks; the run must not step meanwhile.
  Play("key Escape\nticks 1\ntype n\nticks 50\nkey Return\nticks 50\n");
  EXPECT_TRUE(RunAborted);
  EXPECT_EQ(DayCount, 3) << "the old run does not step while the new input is open";
}

TEST_F(AppRun, PicturesAreNumberedAcrossNewInputs) {
  Start("ticks 1\n" + Answers("j", "j", "n") + "type s\nticks 1\n");
  const std::string first = ProgramName + "01.bmp";
  ASSERT_TRUE(std::filesystem::exists(first));
  EXPECT_EQ(DayCount, 1) << "the tick of s steps too";
  Play("key Escape\nticks 1\n" + Answers("j", "j", "n") + "type s\nticks 1\n");
  EXPECT_TRUE(std::filesystem::exists(ProgramName + "02.bmp"));
  EXPECT_EQ(PictureCount, 2);
  // The picture is the whole window.
  std::ifstream f(first, std::ios::binary);
  unsigned char header[26];
  f.read(reinterpret_cast<char*>(header), sizeof header);
  ASSERT_TRUE(f);
  const int w = header[18] | header[19] << 8 | header[20] << 16 | header[21] << 24;
  const int h = header[22] | header[23] << 8 | header[24] << 16 | header[25] << 24;
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(std::abs(h), 768);
}

using testsupport::ReadWholeFile;

// A picture saved the day before, or by another program, is never replaced in the
// window: s takes the next number whose file does not exist.
TEST_F(AppRun, SavingInTheWindowNeverReplacesAPicture) {
  const std::string yesterday = "Bild von gestern, Byte f\xFCr Byte";
  Start("ticks 1\n" + Answers("j", "j", "n") + "ticks 1\n");
  std::ofstream(ProgramName + "01.bmp", std::ios::binary) << yesterday;
#ifdef _WIN32
  // Without links (Windows): another file takes its number too.
  std::ofstream(ProgramName + "03.bmp", std::ios::binary) << yesterday;
#else
  // A link whose target does not exist takes its number too, and is not followed.
  std::filesystem::create_symlink("anderswo.bmp", ProgramName + "03.bmp");
#endif
  Play("type s\nticks 1\n");
  EXPECT_TRUE(ReadWholeFile(ProgramName + "01.bmp") == yesterday);
  EXPECT_EQ(std::filesystem::file_size(ProgramName + "02.bmp"), 54u + 1024 * 3 * 768);
  EXPECT_EQ(PictureCount, 2);
  Play("type s\nticks 1\n");
  EXPECT_EQ(PictureCount, 4);
  EXPECT_TRUE(std::filesystem::is_regular_file(ProgramName + "04.bmp"));
#ifdef _WIN32
  EXPECT_TRUE(ReadWholeFile(ProgramName + "03.bmp") == yesterday);
#else
  EXPECT_TRUE(std::filesystem::is_symlink(ProgramName + "03.bmp"));
  EXPECT_FALSE(std::filesystem::exists("anderswo.bmp"));
#endif
  EXPECT_TRUE(ReadWholeFile(ProgramName + "01.bmp") == yesterday);
  // The same for PNG pictures.
  PictureExtension = ".png";
  std::ofstream(ProgramName + "05.png", std::ios::binary) << yesterday;
  Play("type s\nticks 1\n");
  EXPECT_EQ(PictureCount, 6);
  EXPECT_TRUE(ReadWholeFile(ProgramName + "05.png") == yesterday);
  EXPECT_EQ(ReadWholeFile(ProgramName + "06.png").substr(1, 3), "PNG");
}

// The built program run through a POSIX shell (the Windows build: tests/windows/run_windows_tests.sh).
#ifndef _WIN32
// A batch run replaces no picture saved before (in class, by the window's s): its
// pictures take the next free numbers, and each one's name goes to standard output.
// With --replace the script names its outputs: it numbers from 01 and replaces.
TEST_F(AppRun, TheBatchRunTakesFreeNumbersOrReplacesWithReplace) {
  const std::string yesterday = "Bild von gestern";
  std::ofstream("zeitgleichung01.bmp", std::ios::binary) << yesterday;
  std::ofstream("zeitgleichung02.bmp", std::ios::binary) << yesterday;
  std::ofstream("skript.txt") << "ticks 1\n" + Answers("j", "j", "n") + "type s\nticks 1\ntype s\nticks 1\n";
  const std::string command = std::string("env -u DISPLAY ") + ZG_PROGRAM +
                              " --headless --size 64x48 --script skript.txt >namen.txt 2>fehler.txt";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadWholeFile("fehler.txt");
  EXPECT_EQ(ReadWholeFile("zeitgleichung01.bmp"), yesterday);
  EXPECT_EQ(ReadWholeFile("zeitgleichung02.bmp"), yesterday);
  EXPECT_EQ(std::filesystem::file_size("zeitgleichung03.bmp"), 54u + 64 * 3 * 48);
  EXPECT_EQ(std::filesystem::file_size("zeitgleichung04.bmp"), 54u + 64 * 3 * 48);
  EXPECT_EQ(ReadWholeFile("namen.txt"), "zeitgleichung03.bmp\nzeitgleichung04.bmp\n");

  // --replace, wherever it stands.
  for (const char* args : {" --replace --headless --size 64x48 --script skript.txt",
                           " --headless --size 64x48 --script skript.txt --replace"}) {
    SCOPED_TRACE(args);
    std::filesystem::remove("zeitgleichung04.bmp");
    status =
        std::system((std::string("env -u DISPLAY ") + ZG_PROGRAM + args + " >namen.txt 2>fehler.txt").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadWholeFile("fehler.txt");
    EXPECT_EQ(std::filesystem::file_size("zeitgleichung01.bmp"), 54u + 64 * 3 * 48);
    EXPECT_EQ(std::filesystem::file_size("zeitgleichung02.bmp"), 54u + 64 * 3 * 48);
    EXPECT_FALSE(std::filesystem::exists("zeitgleichung04.bmp"));
    EXPECT_EQ(ReadWholeFile("namen.txt"), "zeitgleichung01.bmp\nzeitgleichung02.bmp\n");
  }
  // Only the batch mode takes it.
  for (const char* args :
       {" --replace", " --replace --table jahr.csv --answers jjn", " --replace --replace --headless"}) {
    SCOPED_TRACE(args);
    status = std::system((std::string("env -u DISPLAY ") + ZG_PROGRAM + args + " 2>fehler.txt").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(ReadWholeFile("fehler.txt").find("usage:"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists("jahr.csv"));
}

// A failed save in the batch run opens no box that would take the script's next key: the
// error goes to stderr, the script goes on, and the run ends with status 1.
TEST_F(AppRun, TheBatchRunReportsAFailedSaveAndGoesOn) {
  std::filesystem::create_directory("zeitgleichung01.bmp");
  // The Escape after the failed save starts a new input: its answers (no, no) make the
  // curves of picture 02 flat, which a box taking the Escape would have prevented.
  std::ofstream("skript.txt") << "ticks 1\n" + Answers("j", "j", "n") + "type s\nticks 1\nkey Escape\nticks 1\n" +
                                     Answers("n", "n", "n") + "ticks 1\ntype s\nticks 1\n";
  const std::string command = std::string("env -u DISPLAY ") + ZG_PROGRAM +
                              " --headless --replace --size 1024x768 --script skript.txt 2>fehler.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = ReadWholeFile("fehler.txt");
  EXPECT_NE(err.find("zeitgleichung01.bmp kann nicht geschrieben werden"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_TRUE(std::filesystem::is_directory("zeitgleichung01.bmp"));
  ASSERT_TRUE(std::filesystem::is_regular_file("zeitgleichung02.bmp"));
  // The same script as a run of its own, without the obstacle, gives the same picture 02.
  std::filesystem::remove("zeitgleichung01.bmp");
  const std::string failed = ReadWholeFile("zeitgleichung02.bmp");
  std::filesystem::remove("zeitgleichung02.bmp");
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(ReadWholeFile("zeitgleichung02.bmp") == failed) << "picture 02 shows the second input's case";
}

// A screen larger than the memory allowed is a message and status 1, not an abort.
TEST_F(AppRun, AScreenThatDoesNotFitIntoMemoryIsAClearError) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#else
  std::ofstream("skript.txt") << "ticks 1\n";
  const std::string command = std::string("ulimit -v 800000; env -u DISPLAY ") + ZG_PROGRAM +
                              " --headless --size 16384x16384 --script skript.txt 2>fehler.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(ReadWholeFile("fehler.txt").find("not enough memory for a screen of 16384 x 16384 pixels"),
            std::string::npos)
      << ReadWholeFile("fehler.txt");
#endif
}

#endif  // _WIN32

TEST_F(AppRun, FailedPictureSkipsItsNumberAndTheDayStep) {
  Start("ticks 1\n" + Answers("j", "j", "n") + "ticks 1\n");
  ASSERT_TRUE(StartDone);
  // A missing folder in the picture's path makes the write fail.
  PictureBaseName = "fehlt/" + ProgramName;
  Play("type s\nticks 1\nkey Return\nticks 1\n");
  EXPECT_EQ(PictureCount, 1);
  EXPECT_EQ(DayCount, 0) << "the error ends the tick before its day step";
  PictureBaseName = ProgramName;
  Play("type s\nticks 2\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(ProgramName + "02.bmp"));
  EXPECT_EQ(DayCount, 1);
}

// Space on a focused button presses it; the space that the keyboard sends after the key
// reaches neither the next question (whose default stays) nor the key buffer.
TEST_F(AppRun, SpaceOnTheOkButtonKeepsTheNextDefaultAnswer) {
  Start("ticks 1\nkey Tab\nkey space\nkey Tab\nkey space\nkey Return\nticks 1\n");
  ASSERT_TRUE(StartDone);
  EXPECT_TRUE(EccentricityOn);
  EXPECT_TRUE(ObliquityOn) << "the space of the first OK reached the second question";
  EXPECT_TRUE(InsideView);
  EXPECT_EQ(AnswerObliquity, 'j');
  EXPECT_EQ(AnswerInside, 'j');
  EXPECT_FALSE(KeyAvailable());
  EXPECT_EQ(DayCount, 0) << "a key stepped the run";
}

TEST_F(AppRun, SpaceClosingTheErrorBoxDoesNoDayStep) {
  Start("ticks 1\n" + Answers("j", "j", "n") + "ticks 1\n");
  ASSERT_TRUE(StartDone);
  // A missing folder in the picture's path makes the save fail and open the box.
  PictureBaseName = "fehlt/" + ProgramName;
  Play("type s\nticks 1\nkey space\nticks 3\n");
  EXPECT_FALSE(platform::ErrorBoxOpen());
  EXPECT_FALSE(KeyAvailable());
  EXPECT_EQ(DayCount, 0) << "the space that closed the error box stepped a day";
}

TEST(PictureNames, TwoDigitsThenMore) {
  EXPECT_EQ(PictureName("zeitgleichung", 1), "zeitgleichung01.bmp");
  EXPECT_EQ(PictureName("zeitgleichung", 12), "zeitgleichung12.bmp");
  EXPECT_EQ(PictureName("zeitgleichung", 99), "zeitgleichung99.bmp");
  EXPECT_EQ(PictureName("zeitgleichung", 100), "zeitgleichung100.bmp");
  EXPECT_EQ(PictureName("zeitgleichung", 109).find(':'), std::string::npos);
}

TEST_F(AppRun, TitlePageIsShownBehindTheQuestions) {
  // ProgramName is known only after the library start; write the title file then.
  InitHeadless(1024, 768, "");
  const std::string title = ProgramName + ".txt";
  {
    std::ofstream f(title, std::ios::binary);
    f << "Die Zeitgleichung\r\nUntertitel\r\nText\r\n";
  }
  Start("ticks 2\n");
  // The heading's row holds ink; without the file the screen would be blank there.
  const platform::Canvas& frame = *GraphCanvas;
  int ink = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 1024; ++x)
      if (frame.GetPixel(x, y) != platform::MakeColor(255, 255, 255)) ++ink;
  EXPECT_GT(ink, 100);
}

}  // namespace

namespace {

TEST_F(AppRun, EscTakenWhileInactiveStartsTheInputOnceActiveAgain) {
  Start("ticks 1\n" + Answers("j", "j", "n") + "type e\nticks 3\n");
  ASSERT_EQ(DayCount, 3);
  // The Esc is buffered, then the window loses the focus before a tick takes the key.
  Play("key Escape\n");
  platform::CurrentHeadless()->SetFocus(false);
  Play("ticks 5\n");
  EXPECT_TRUE(RunAborted);
  const int stuckAt = DayCount;
  Play("ticks 5\n");
  EXPECT_EQ(DayCount, stuckAt) << "an aborted run does not step";
  // Back in front, the next tick starts the new input.
  platform::CurrentHeadless()->SetFocus(true);
  Play("ticks 1\n" + Answers("n", "n", "n") + "ticks 1\n");
  EXPECT_FALSE(platform::ExitRequested());
  EXPECT_FALSE(RunAborted);
  EXPECT_TRUE(StartDone);
  EXPECT_FALSE(EccentricityOn);
  EXPECT_EQ(DayCount, 0) << "a fresh run in single-step mode";
}

TEST_F(AppRun, QuestionsWaitWhileTheWindowIsInactive) {
  Start("");
  platform::CurrentHeadless()->SetFocus(false);
  Play("ticks 5\n");
  EXPECT_FALSE(AppInitDone) << "nothing starts while another window is in front";
  EXPECT_FALSE(StartDone);
}

}  // namespace
