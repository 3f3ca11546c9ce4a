/*
 * Holds the program's shared globals and the functions that set them or interpret the typed
 * answers. SetSwitchesFromAnswers passes each stored answer character through IsYes, which also
 * consults the yes letter, so SetYesLetter has to run first where that letter is not j.
 * ResetAppState sets the orbit constants back to 0 with everything else, so InitOrbitConstants
 * must run again after it.
 */
#include "state/AppState.h"

// Every variable of the state with its program-start value, written once: the
// definitions and ResetAppState are both made from this list. The orbit constants start
// as 0 too; InitOrbitConstants gives them their values.
#define ZG_APP_STATE(X)                  \
  X(bool, EccentricityOn, false)         \
  X(bool, ObliquityOn, false)            \
  X(bool, InsideView, false)             \
  X(bool, AppInitDone, false)            \
  X(bool, RunAborted, false)             \
  X(bool, Paused, false)                 \
  X(bool, SingleStep, false)             \
  X(int, PictureCount, 0)                \
  X(std::string, TitleFileName, "")      \
  X(std::string, PictureBaseName, "")    \
  X(char, AnswerEccentricity, 0)         \
  X(char, AnswerObliquity, 0)            \
  X(char, AnswerInside, 0)               \
  X(int, DayCount, 0)                    \
  X(Real, StartJD, 0)                    \
  X(Real, StartAlpha, 0)                 \
  X(Real, EotOffset, 0)                  \
  X(Real, PrevEot, 0)                    \
  X(Real, PrevDayLengthDiff, 0)          \
  X(Matrix3, SphereMatrix, Matrix3{})    \
  X(SphCoord, EquinoxPoint, SphCoord{})  \
  X(SphCoord, SolsticePoint, SphCoord{}) \
  X(Real, EpochJD, 0)                    \
  X(Real, OrbitInclination, 0)           \
  X(Real, AscendingNode, 0)              \
  X(Real, PerihelionLongitude, 0)        \
  X(Real, MeanAnomalyAtEpoch, 0)         \
  X(Real, Eccentricity, 0)               \
  X(Real, MeanMotion, 0)                 \
  X(Real, SemiMajorAxis, 0)              \
  X(Real, SemiLatusRectum, 0)

#define ZG_DEFINE(type, name, start) type name = start;
ZG_APP_STATE(ZG_DEFINE)
#undef ZG_DEFINE

namespace {
// Kept outside the list, so ResetAppState leaves the chosen language's letter in place.
char yesLetter = 'j';
}  // namespace

void SetYesLetter(char letter) {
  // Folds only ASCII capitals, whatever the locale: 'Y' becomes 'y', other characters stay as they
  // are.
  yesLetter = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

char YesLetter() { return yesLetter; }

bool IsYes(char answer) {
  const char lower = answer >= 'A' && answer <= 'Z' ? static_cast<char>(answer - 'A' + 'a') : answer;
  // j counts as yes in every language; with the letter set to y, both J and Y are accepted and n
  // is not.
  return lower == 'j' || lower == yesLetter;
}

void SetSwitchesFromAnswers() {
  EccentricityOn = IsYes(AnswerEccentricity);
  ObliquityOn = IsYes(AnswerObliquity);
  InsideView = IsYes(AnswerInside);
}

void InitOrbitConstants() {
  EpochJD = 2447892.0L;
  OrbitInclination = 0.0L * DegToRad;
  AscendingNode = 0.0L * DegToRad;
  PerihelionLongitude = 102.76844L * DegToRad;
  MeanAnomalyAtEpoch = 357.12769L * DegToRad;
  Eccentricity = 0.01671L;
  // One full turn takes 360 / 0.98561, about 365.256 days.
  MeanMotion = 0.98561L * DegToRad;
  SemiMajorAxis = 1.0L;
  // Reads the two values assigned above: (1 - 0.01671^2) * 1 is about 0.99972.
  SemiLatusRectum = (1.0L - Eccentricity * Eccentricity) * SemiMajorAxis;
}

void ResetAppState() {
#define ZG_RESET(type, name, start) name = start;
  ZG_APP_STATE(ZG_RESET)
#undef ZG_RESET
}
#undef ZG_APP_STATE
