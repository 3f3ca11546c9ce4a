// The computations of a run, apart from the drawing: the start of a run and one day.
//
// The day step and the first screen draw from these values, and the year table writes
// them out, so the screen and the table never disagree. The order of the computations
// and of the state changes is the day step's: the true sun's memory, the curve memory
// with 0 as "not yet set", and the day counter that wraps after day 366.
#pragma once

#include <string>

#include "astro/Calendar.h"
#include "math/Real.h"

// The values of one day of a run as the day step shows and plots them.
struct DayValues {
  int day = 0;                  // the day of the run, 0 ... 366 (DayCount of the step)
  Real jd = 0;                  // its instant, the Julian date StartJD + day
  CalDate date{};               // its calendar date; day and month are shown
  Real alpha = 0;               // right ascension of the true sun, radians
  Real eot = 0;                 // equation of time, minutes (mean sun minus true sun)
  Real eotFrom = 0;             // where the red segment starts: the previous eot, or eot when not yet set
  Real dayLengthDiff = 0;       // deviation of the day length from 24 h, seconds
  Real dayLengthFrom = 0;       // where the blue segment starts
  Real declination = 0;         // declination of the true sun, radians
  Real declinationDegrees = 0;  // the same in degrees, as printed
  Real lambdaRate = 0;          // daily change of the sun's ecliptic longitude, degrees per day
  Real alphaRate = 0;           // daily change of its right ascension, degrees per day
  Real meanRate = 0;            // daily change of the mean sun's right ascension, degrees per day
};

// The computations of the first screen: day 0, the start date, the mean sun's start
// (one true-sun call for the start date) and the cleared curve memory; EotOffset
// from ObliquityOn.
void StartRun();

// The computations of the day step for day DayCount: date, true sun, mean sun, the
// equation of time with its fold, the day-length deviation, and the curve memory
// (PrevEot, PrevDayLengthDiff) moved on to this day. DayCount is left as it is.
void ComputeDay(DayValues& v);

// The last state change of the day step: the next day, or day 0 after day 366.
void AdvanceDay();

// Day and month as the date line shows them: each right-aligned in two characters,
// each followed by a full stop (" 1. 1.", "30.12.").
std::string DateText(const CalDate& date);
