/*
 * Checks how a point on the back photo of a board is matched to the front, from landmark pairs, a
 * manual adjustment, or both. Points are fractions of the photo's width and height, so turning and
 * measuring have to take the photo's shape into account. The first tests check the calculation in
 * PcbAlignment; the last two take the editor through picking, refusing, undoing and saving.
 */
#include "models/pcb/pcb_calibration_editor.h"
#include "support/testing.h"

namespace dizur {

namespace {

using Pair = PcbLandmarkPair;

// The photo is twice as wide as high, so mistakes that a square would hide come to light.
// Mirroring is set explicitly because a board that says nothing about it is mirrored.
PcbBoard boardWith(const QList<Pair>& pairs, const PcbManualCalibration& manual = {}, bool mirrored = false)
{
    PcbBoard board(R"({"frontW": 2000, "frontH": 1000})"_json);
    board.setCalibration(pairs, manual);
    board.setMirrorBack(mirrored);
    return board;
}

void expectNear(QPointF actual, QPointF expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

// The first three pairs lie at the same place on both sides and fit an unmirrored board exactly;
// stray does not fit with them.
const Pair first = Pair::of({0.2, 0.2}, {0.2, 0.2});
const Pair second = Pair::of({0.8, 0.7}, {0.8, 0.7});
const Pair third = Pair::of({0.3, 0.9}, {0.3, 0.9});
const Pair stray = Pair::of({0.3, 0.9}, {0.4, 0.7});

} // namespace

TEST(PcbAlignment, TellsHowFarABoardIsCalibrated)
{
    const QString review = u"Kalibrering behöver ses över"_s;
    // Two readable pairs are needed, and three at most count: a fourth, stray one changes nothing.
    // Pairs go to review when they do not fit together, lie outside the photo, are too close, or
    // differ too much in distance, as 0.6 against 0.1. Readable pairs also win over a manual
    // adjustment, which counts only when enabled and within its limits: a shift of -2 passes,
    // -2.01 does not.
    const std::tuple<QList<Pair>, PcbManualCalibration, QString> cases[] = {
        {{}, {}, "Ej kalibrerad"},
        {{first}, {}, "Ej kalibrerad"},
        {{first, second}, {}, "Kalibrerad"},
        {{first, second, third, stray}, {}, "Kalibrerad"},
        {{first, Pair("junk"), second}, {.enabled = true}, "Kalibrerad"},
        {{first, second, stray}, {}, review},
        {{first, Pair::of({0.8, 0.7}, {1.2, 0.7})}, {}, review},
        {{first, Pair::of({0.2, 0.219}, {0.2, 0.219})}, {}, review},
        {{first, Pair::of({0.2, 0.8}, {0.2, 0.3})}, {}, review},
        {{first, Pair::of({0.2, 0.25}, {0.2, 0.7})}, {}, review},
        {{}, {.enabled = true, .dx = -2, .scale = 0.1}, "Manuellt justerad"},
        {{}, {.enabled = true, .scale = 5.5}, "Ej kalibrerad"},
        {{}, {.enabled = true, .dy = -2.01}, "Ej kalibrerad"},
        {{}, {.dx = 0.1}, "Ej kalibrerad"},
    };
    for (const auto& [pairs, manual, status] : cases) {
        const PcbBoard board = boardWith(pairs, manual);
        EXPECT_EQ(PcbAlignment::fromBoard(board).statusText(), status) << board.json().encode();
    }
}

TEST(PcbAlignment, MirrorsAndTurnsTrueToThePhotosShape)
{
    // A width that is not a number must not stop the mirroring: 1 - 0.2 = 0.8.
    expectNear(PcbAlignment::fromBoard(PcbBoard(R"({"frontW": "bred"})"_json)).backToFront({0.2, 0.3}), {0.8, 0.3});

    const auto turned = PcbAlignment::fromBoard(boardWith({}, {.enabled = true, .degrees = 90}));
    expectNear(turned.backToFront({0.5, 0.5}), {0.5, 0.5});
    // The point lies 0.5 × 2000 = 1000 pixels right of the centre. After a quarter turn it lies
    // 1000 pixels below it, a full photo height, so y is 0.5 + 1 = 1.5.
    expectNear(turned.backToFront({1, 0.5}), {0.5, 1.5});
}

TEST(PcbAlignment, FitInverseAndDrawingAgree)
{
    const QList pairs{Pair::of({0.2, 0.3}, {0.7, 0.2}), Pair::of({0.8, 0.6}, {0.2, 0.75})};
    const auto fit = PcbAlignment::fromBoard(boardWith(pairs, {}, true));
    for (const Pair& pair : pairs)
        expectNear(fit.backToFront(*pair.back()), *pair.front());

    // The manual adjustment is applied on top of the pairs' fit, and the inverse has to undo both.
    const auto refined = PcbAlignment::fromBoard(boardWith(pairs, {true, 0.1, -0.05, 20, 1.3}, true));
    const QPointF front = refined.backToFront({0.25, 0.4});
    expectNear(refined.frontToBack(front), {0.25, 0.4});
    // At 800 by 400, the point {0.25, 0.4} is drawn from pixel 200, 160; the drawing must agree
    // with the calculation.
    expectNear(refined.backImageMatrix({800, 400}).map(QPointF(200, 160)), {front.x() * 800, front.y() * 400});
}

TEST(PcbCalibrationEditor, RefusesDoubtfulHolesAndKeepsTheFrontOne)
{
    PcbCalibrationEditor editor(boardWith({}, {.enabled = true, .dx = 0.25, .scale = 1}), 0.55);
    const auto pick = [&](double x, double y) { return errorOf([&] { editor.pickReference({x, y}); }).message(); };
    editor.toggleReferencePicking();
    // Picks alternate between a front hole and its back hole. The back is shown shifted by 0.25,
    // so 0.1 falls outside it at -0.15, while 0.45 means 0.2. A refused back hole leaves the front
    // one in place.
    pick(0.2, 0.2);
    EXPECT_EQ(editor.opacity(), 0.65);
    EXPECT_FALSE(editor.canSave());
    EXPECT_TRUE(pick(0.1, 0.2).startsWith(u"Punkten ligger utanför"));
    pick(0.45, 0.2);
    expectNear(*editor.draft().pairs.at(0).back(), {0.2, 0.2});
    EXPECT_FALSE(editor.manual().enabled);

    pick(0.8, 0.7);
    EXPECT_TRUE(pick(0.21, 0.2).startsWith(u"Välj ett annat"));
    // The front holes are 0.6 of the width apart and these back holes 0.05, too unlike for one
    // scale.
    EXPECT_TRUE(pick(0.25, 0.2).startsWith(u"Paret ger en osäker"));
    // The first hole completes the second pair, and the other two make the third.
    for (const QPointF hole : {QPointF(0.8, 0.7), QPointF(0.3, 0.9), QPointF(0.3, 0.9)})
        editor.pickReference(hole);
    EXPECT_TRUE(pick(0.5, 0.5).startsWith(u"Max tre referenspar"));
    EXPECT_TRUE(editor.canSave());
    // The opacity raised for picking is not saved; the original is.
    EXPECT_EQ(editor.draft().opacity, 0.55);
}

TEST(PcbCalibrationEditor, SavesStoredValuesWithinItsSlidersAndOnlyAnAcceptableFit)
{
    PcbCalibrationEditor editor(boardWith({first, second, stray}, {.enabled = true, .dx = 1.5, .scale = 3}), 0.5);
    EXPECT_FALSE(editor.canSave());
    editor.toggleReferencePicking();
    // Takes away the stray pair, which leaves two that fit.
    editor.undoReference();
    EXPECT_TRUE(editor.canSave());
    // A shift of 1.5 and a scale of 3 are brought within the sliders' limits, 1 and 2.
    EXPECT_EQ(
        editor.draft().manual.toJson().encode(), R"({"enabled":true,"dx":1.0,"dy":0.0,"degrees":0.0,"scale":2.0})");
}

} // namespace dizur
