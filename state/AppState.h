// The application state and the orbit constants of the sun.
//
// The state is shared by the control loop, the day step and the first screen, and is
// read by the true sun (the switches and orbit constants) and the sphere panel (the
// view, the sphere's rotation and the ecliptic's end points). InitOrbitConstants sets
// the constants; everything else starts as false, 0 or empty.
#pragma once

#include <string>

#include "math/Real.h"
#include "math/Vector.h"

// Answers to the questions: eccentricity and obliquity switched on, sphere seen from inside.
extern bool EccentricityOn;
extern bool ObliquityOn;
extern bool InsideView;

// Control-loop flags and counters.
extern bool AppInitDone;
extern bool RunAborted;
extern bool Paused;
extern bool SingleStep;
extern int PictureCount;
extern std::string TitleFileName;
extern std::string PictureBaseName;
extern char AnswerEccentricity;
extern char AnswerObliquity;
extern char AnswerInside;

// Run state: day counter, start date's Julian date, mean-sun start and curve memory.
extern int DayCount;
extern Real StartJD;
extern Real StartAlpha;
extern Real EotOffset;
extern Real PrevEot;
extern Real PrevDayLengthDiff;
extern Matrix3 SphereMatrix;
extern SphCoord EquinoxPoint;
extern SphCoord SolsticePoint;

// Orbit constants of the sun (angles in radians, MeanMotion in radians per day).
extern Real EpochJD;
extern Real OrbitInclination;
extern Real AscendingNode;
extern Real PerihelionLongitude;
extern Real MeanAnomalyAtEpoch;
extern Real Eccentricity;
extern Real MeanMotion;
extern Real SemiMajorAxis;
extern Real SemiLatusRectum;

// The obliquity of the ecliptic used by the program: 23.5 degrees in radians.
inline constexpr Real ObliquityValue = 23.5L * DegToRad;

// The answer rule of the questions: the answer's last character, j or J, is yes; so is
// the yes letter of the texts' language (y or Y in English), set once at the start.
bool IsYes(char answer);

// The yes letter of the texts' language, in lower case ('j' unless set).
void SetYesLetter(char letter);
char YesLetter();

// The switches from the last answers: EccentricityOn, ObliquityOn and InsideView are
// set by the answer rule from AnswerEccentricity, AnswerObliquity and AnswerInside.
void SetSwitchesFromAnswers();

// Sets the orbit constants of the table, SemiLatusRectum last.
void InitOrbitConstants();

// Puts the application state back to its program-start values (false, 0, empty).
void ResetAppState();
