#pragma once

#include "support/testing.h"

/// A benchmark is a TEST that measures something and calls budget(). It can use all of the tests' fixtures.
namespace dizur {

class Scroller;

/// Prints the figure beside its limit, and fails when it is above.
void budget(const char* what, double figure, double limit, const char* unit = "ms");

/// The median time of `runs` runs, in milliseconds.
double millisecondsOf(const std::function<void()>& work, int runs = 1);

/// The median of `runs` ratios of the time that `work` takes to the time that `against` takes. Each run of one is
/// next to a run of the other, so that a machine that slows for a moment slows both of a pair.
double ratioOf(const std::function<void()>& work, const std::function<void()>& against, int runs);

/// The longest time that the UI thread went without serving its event loop while `work` ran, in milliseconds.
double longestStallOf(const std::function<void()>& work);

/// How far the resident memory rose above its level at the start while `work` ran, in MiB.
double addedMemoryOf(const std::function<void()>& work);

double residentMiB();
double residentMiBOf(qint64 processId);

/// The median time to scroll one turn of the wheel and paint it, in milliseconds.
double scrolledFrameTime(Scroller* list);

/// The slowest key of a query typed into the field that has the focus, from the press to the painted result: the
/// median of five rounds, in milliseconds.
double slowestKeyOf(std::string_view query);

} // namespace dizur
