#pragma once

#include "widgets/kit/page.h"

namespace dizur {

/// A card that reads a resistor's colour bands. Each has a state of its own.
View resistorColorCalculator();

class DummiesResistorCalculatorScreen : public Page {
public:
    DummiesResistorCalculatorScreen();
};

} // namespace dizur
