// The computations of a run: the start of a run and one day of it.
#include "app/DayValues.h"

#include <cstdio>

#include "astro/TrueSun.h"
#include "platform/text/Translate.h"
#include "state/AppState.h"

namespace {

// The run starts on 0 January 2002, that is 31 December 2001.
constexpr CalDate StartDate{0, 1, 2002};
// With obliquity the curve is shifted by 2.8 minutes so that it lies around 0.
constexpr Real ObliquityEotOffset = 2.8L;

// Minutes of time per degree of right ascension, minutes of a day, seconds of a minute.
constexpr Real MinutesPerDegree = 4.0L;
constexpr Real FoldLimit = 1000.0L;
constexpr Real MinutesPerDay = 1440.0L;
constexpr Real SecondsPerMinute = 60.0L;

}  // namespace

void StartRun() {
  DayCount = 0;
  StartJD = CalToJD(StartDate, 0);
  StartAlpha = TrueSun(StartJD, Eccentricity, ObliquityValue);
  PrevEot = 0;
  EotOffset = ObliquityOn ? ObliquityEotOffset : 0;
  PrevDayLengthDiff = 0;
}

void ComputeDay(DayValues& v) {
  v.day = DayCount;
  const Real jd = StartJD + static_cast<Real>(DayCount);
  v.jd = jd;
  Real hm = 0;
  JDToCal(v.date, hm, jd);

  v.alpha = TrueSun(jd, Eccentricity, ObliquityValue);
  Real alphaMean = (jd - StartJD) * MeanMotion + StartAlpha;
  while (alphaMean > TwoPi) alphaMean = alphaMean - TwoPi;

  // Only values above 1000 fold: a true sun that passes 0 h before the mean sun does.
  Real eot = -(v.alpha - alphaMean) / DegToRad * MinutesPerDegree - EotOffset;
  if (eot > FoldLimit) eot = eot - MinutesPerDay;
  if (PrevEot == 0) PrevEot = eot;
  v.eot = eot;
  v.eotFrom = PrevEot;

  const Real dl = (PrevEot - eot) * SecondsPerMinute;
  if (PrevDayLengthDiff == 0) PrevDayLengthDiff = dl;
  v.dayLengthDiff = dl;
  v.dayLengthFrom = PrevDayLengthDiff;
  PrevDayLengthDiff = dl;
  PrevEot = eot;

  v.declination = SunDeclination;
  v.declinationDegrees = SunDeclination / DegToRad;
  v.lambdaRate = LambdaRate;
  v.alphaRate = AlphaRate;
  v.meanRate = MeanMotion / DegToRad;
}

void AdvanceDay() {
  if (DayCount >= 366) {
    DayCount = 0;
  } else {
    DayCount = DayCount + 1;
  }
}

std::string DateText(const CalDate& date) {
  static const char* const months[] = {TrNoop("Jan"), TrNoop("Feb"), TrNoop("M\xE4r"), TrNoop("Apr"),
                                       TrNoop("Mai"), TrNoop("Jun"), TrNoop("Jul"),    TrNoop("Aug"),
                                       TrNoop("Sep"), TrNoop("Okt"), TrNoop("Nov"),    TrNoop("Dez")};
  // TRANSLATORS: the panel's date: DD is the day and MM the month, each two places wide
  // (" 9. 4."); Mon is the month's short name ("Apr  9" in English). Keep six places.
  const std::string form = platform::Tr("DD.MM.");
  std::string out;
  char buf[8];
  for (std::size_t i = 0; i < form.size();) {
    if (form.compare(i, 2, "DD") == 0) {
      std::snprintf(buf, sizeof buf, "%2d", date.day);
      out += buf;
      i += 2;
    } else if (form.compare(i, 2, "MM") == 0) {
      std::snprintf(buf, sizeof buf, "%2d", date.month);
      out += buf;
      i += 2;
    } else if (form.compare(i, 3, "Mon") == 0 && date.month >= 1 && date.month <= 12) {
      out += platform::Tr(months[date.month - 1]);
      i += 3;
    } else {
      out += form[i++];
    }
  }
  return out;
}
