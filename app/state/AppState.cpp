/*
 * Defines the globals the program shares: the case switches, the progress of a run and the orbit
 * constants. They start as false, zero or empty; InitOrbitConstants then gives the orbit its
 * values, which TrueSun reads, so it has to run first. ResetAppState puts the start values back.
 */
#include "app/state/AppState.h"

bool EccentricityOn = false;
bool ObliquityOn = false;
bool InsideView = false;

bool AppInitDone = false;
bool RunAborted = false;
bool Paused = false;
bool SingleStep = false;
int PictureCount = 0;
std::string TitleFileName;
std::string PictureBaseName;
char AnswerEccentricity = 0;
char AnswerObliquity = 0;
char AnswerInside = 0;

int DayCount = 0;
Real StartJD = 0;
Real StartAlpha = 0;
Real EotOffset = 0;
Real PrevEot = 0;
Real PrevDayLengthDiff = 0;
Matrix3 SphereMatrix = {};
SphCoord EquinoxPoint = {};
SphCoord SolsticePoint = {};

Real EpochJD = 0;
Real OrbitInclination = 0;
Real AscendingNode = 0;
Real PerihelionLongitude = 0;
Real MeanAnomalyAtEpoch = 0;
Real Eccentricity = 0;
Real MeanMotion = 0;
Real SemiMajorAxis = 0;
Real SemiLatusRectum = 0;

void InitOrbitConstants() {
  EpochJD = 2447892.0L;
  OrbitInclination = 0.0L * DegToRad;
  AscendingNode = 0.0L * DegToRad;
  PerihelionLongitude = 102.76844L * DegToRad;
  MeanAnomalyAtEpoch = 357.12769L * DegToRad;
  Eccentricity = 0.01671L;
  MeanMotion = 0.98561L * DegToRad;
  SemiMajorAxis = 1.0L;
  // Uses Eccentricity and SemiMajorAxis, so both must be set above; the result is about 0.99972.
  SemiLatusRectum = (1.0L - Eccentricity * Eccentricity) * SemiMajorAxis;
}

// Zeroes the orbit constants too, so InitOrbitConstants must run again before TrueSun; TrueSun's
// own memory is cleared separately by ResetTrueSun.
void ResetAppState() {
  EccentricityOn = ObliquityOn = InsideView = false;
  AppInitDone = RunAborted = Paused = SingleStep = false;
  PictureCount = 0;
  TitleFileName.clear();
  PictureBaseName.clear();
  AnswerEccentricity = AnswerObliquity = AnswerInside = 0;
  DayCount = 0;
  StartJD = StartAlpha = EotOffset = PrevEot = PrevDayLengthDiff = 0;
  SphereMatrix = {};
  EquinoxPoint = {};
  SolsticePoint = {};
  EpochJD = OrbitInclination = AscendingNode = PerihelionLongitude = 0;
  MeanAnomalyAtEpoch = Eccentricity = MeanMotion = SemiMajorAxis = SemiLatusRectum = 0;
}
