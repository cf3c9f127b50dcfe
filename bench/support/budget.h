#pragma once

#include "support/testing.h"

#include <functional>
#include <vector>

/// A benchmark is a TEST that measures something and calls budget(). It can use all of the tests' fixtures.
namespace dizur {

class Scroller;

/// Prints the figure beside its limit, and fails when it is above.
void budget(const char* what, double figure, double limit, const char* unit = "ms");

/// The middle value; of an even count, the upper of the two in the middle.
double medianOf(std::vector<double> values);

/// The median time of `runs` runs, in milliseconds.
double millisecondsOf(const std::function<void()>& work, int runs = 1);

struct Comparison {
    double work = 0;      ///< the median time of `work`, in milliseconds
    double yardstick = 0; ///< the median time of the yardstick, in milliseconds
    double ratio = 0;     ///< the median of the pairs' ratios
};

/// Runs `work` and `yardstick` by turns, `pairs` times, so that a moment in which the machine slows weighs on both
/// of a pair rather than on all runs of one of them.
Comparison compare(const std::function<void()>& work, const std::function<void()>& yardstick, int pairs);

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
