/*
 * Exercises the widget kit as a user would: views are shown, clicked, typed in and dragged, then
 * the shown texts, the bound variables and sometimes the pixels are checked. Fields write into
 * variables that the test owns, so values are read and reset there. A dialog or opened page is a
 * task: isDone() tells whether it is still open, and await(std::move(...)) takes its result, which
 * is false for a dialog that was dismissed. The classes at the top serve several tests or need a
 * lifetime that can be followed.
 */
#include "core/lists.h"
#include "driver/ui_test.h"
#include "support/fake_clipboard.h"
#include "widgets/kit/drag_drop.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/membership.h"
#include "widgets/kit/refusal.h"
#include "widgets/kit/zoom_view.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTextEdit>

#include <numeric>
#include <thread>

namespace dizur {
namespace {

class KitTest : public UiTest {};

/// Paints a spinner, and counts its frames.
class SpinnerFrames : public QWidget {
public:
    SpinnerFrames() { resize(24, 24); }
    // Rises with each paint, so a spinner that keeps turning is one whose count goes on growing
    // without anyone asking it to repaint.
    int frames = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintSpinner(painter, *this, rect(), 24, 2, Qt::black);
        ++frames;
    }
};

class TwoStepPage : public Page {
public:
    // The Completer is taken by value and still shares its state with the test's copy, which
    // decides when the first step ends. log must outlive the page, since save() may write to it
    // after the page has been closed.
    TwoStepPage(Completer<> firstStep, QString* log) : m_firstStep(firstStep), m_log(log)
    {
        setTitle(u"Två steg"_s);
        setBody(filledButton(u"Spara"_s, [this] { return save(); }).busyWhile(m_saving));
    }

private:
    Task<> save()
    {
        // Lives in the coroutine, so the button is busy through both waits and is released however
        // save() ends, also by the throw at its end.
        const auto saving = m_saving.hold();
        co_await m_firstStep.wait();
        *m_log += co_await confirm(*this, u"Fortsätt?"_s, {}, u"Ja"_s) ? u"yes"_s : u"no"_s;
        // Reached whatever the answer was. On an open page the error then takes the message's
        // place; on a closed one neither may be shown.
        showMessage(u"Sparat"_s);
        throw Error(u"Sent fel"_s);
    }

    Completer<> m_firstStep;
    QString* m_log;
    BusyFlag m_saving;
};

class GuardedPage : public PageOf<int> {
public:
    GuardedPage()
    {
        setTitle(u"Utkast"_s);
        // Set in advance, so that leaving by the back arrow still gives the opener 7.
        setResult(7);
    }

protected:
    // False keeps the page open, and dismissing the question counts as false.
    Task<bool> mayClose() override { return confirm(*this, u"Lämna?"_s, {}, u"Lämna"_s); }
};

/// Holds a list that has not been saved until "Spara" is clicked.
class ListPage : public Page {
public:
    ListPage()
    {
        setTitle(u"Lista"_s);
        setBody(filledButton(u"Spara"_s, [this] { m_saved = true; }));
    }

    // Makes the back arrow ask before the page closes, although the page has no input field of its
    // own.
    bool hasUnsavedInput() const override { return !m_saved; }

private:
    bool m_saved = false;
};

/// Asks for a name and then whether to save it, as a card's change does.
class RenamingCard : public Section {
public:
    explicit RenamingCard(QString* saved) : m_saved(saved)
    {
        ++alive;
        setBody(textButton(u"Byt namn"_s, [this] { return rename(); }));
    }
    ~RenamingCard() override { --alive; }

    // Counts the cards not yet destroyed, which shows when a replaced card has really gone. It is
    // shared by all cards, so a leaked one would disturb the next case.
    static inline int alive = 0;

private:
    Task<> rename()
    {
        // The field writes here, in the coroutine's frame, while the dialog is open. The frame
        // uses m_saved after the second question, so the card must live until rename() has ended.
        QString name;
        if (!co_await ask(
                *this, {.title = u"Nytt namn"_s, .content = textField(u"Namn"_s, name), .accept = u"Granska"_s}))
            co_return;
        if (co_await confirm(*this, u"Spara namnet?"_s, name, u"Spara"_s))
            *m_saved = name;
    }

    QString* m_saved;
};

} // namespace

TEST_F(KitTest, EscapeAClickOutsideAndTheBackArrowAskBeforeTheyDiscardInput)
{
    QString name = u"Ny plats"_s;
    QString query;
    Page& page = showView(text(u"Bakom"_s));
    const auto askName = [&] {
        return ask(page,
            {.title = u"Namn?"_s,
                .content = column({textField(u"Namn"_s, name), searchField(u"Sök"_s, query)}),
                .accept = u"Spara"_s});
    };
    // The corner of the topmost layer, which the dialog does not reach.
    const auto clickOutside = [&] { clickAt(topLayer(), {4, 4}); };

    // Untouched, a search typed, or a text typed and put back: nothing is lost, and the form closes at once.
    auto asked = askName();
    type("Sök", "abc");
    type("Namn", "Ny plats 2");
    type("Namn", "Ny plats");
    press(Qt::Key_Escape);
    EXPECT_FALSE(await(std::move(asked)));

    asked = askName();
    type("Namn", "Hylla 3");
    // Both ways out must ask, and saying no to the question must leave the form open with its
    // text.
    for (const auto& dismiss : std::vector<std::function<void()>>{[&] { press(Qt::Key_Escape); }, clickOutside}) {
        dismiss();
        see("Kasta ändringarna?");
        click("Avbryt");
        seeGone("Kasta ändringarna?");
        EXPECT_EQ(valueOf("Namn"), "Hylla 3");
    }
    EXPECT_FALSE(asked.isDone());
    // Its own "Avbryt" is a choice already made.
    click("Avbryt");
    EXPECT_FALSE(await(std::move(asked)));

    asked = askName();
    // What counts is a change since this dialog was opened, so the text differs from the "Hylla 3"
    // typed in the one before.
    type("Namn", "Hylla 4");
    clickOutside();
    click("Kasta");
    EXPECT_FALSE(await(std::move(asked)));

    auto list = host().open<ListPage>();
    click("Tillbaka");
    click("Avbryt");
    EXPECT_FALSE(list.isDone());
    click("Tillbaka");
    click("Kasta");
    await(std::move(list));
    // Once saved, the page leaves without asking. If it did ask, the await below would have no
    // result to take.
    list = host().open<ListPage>();
    click("Spara");
    click("Tillbaka");
    await(std::move(list));
}

TEST_F(KitTest, AChoiceACheckBoxOrADropDownChangedInADialogIsInputToo)
{
    QString status = u"active"_s;
    QString kind = u"smd"_s;
    bool labelled = false;
    bool counted = true;
    int shown = 0;
    QString place = u"all"_s;
    Page& page = showView(text(u"Bakom"_s));
    // The tabs and the drop-down marked notInput() merely choose what is shown. The other four are
    // bound to values that would be lost, so a change in them must be asked about.
    const auto askForm = [&] {
        return ask(page,
            {.title = u"Komponent"_s,
                .content = column({
                    dropdown(u"Status"_s, status, {{u"active"_s, u"Aktiv"_s}, {u"done"_s, u"Klar"_s}}),
                    radioGroup(kind, {{u"smd"_s, u"Ytmonterad"_s}, {u"tht"_s, u"Hålmonterad"_s}}),
                    checkbox(u"Märkt"_s, labelled),
                    switchRow(u"Räknad"_s, counted),
                    tabs(shown, {{0, u"Översikt"_s}, {1, u"Detaljer"_s}}),
                    dropdown(u"Visa plats"_s, place, {{u"all"_s, u"Alla"_s}, {u"shelf"_s, u"Hylla"_s}}).notInput(),
                }),
                .accept = u"Spara"_s});
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        // Decided by comparing with the value at opening, not by whether the control was touched:
        // a choice that is put back holds no input.
        bool holdsInput;
    };
    const std::vector<Case> cases = {
        {"untouched", [] {}, false},
        {"a tab, which chooses only what is shown", [&] { click("Detaljer"); }, false},
        {"a filter", [&] { select("Visa plats", "Hylla"); }, false},
        {"a drop-down", [&] { select("Status", "Klar"); }, true},
        {"a drop-down put back", [&] { select("Status", "Klar"), select("Status", "Aktiv"); }, false},
        {"a radio button", [&] { click("Hålmonterad"); }, true},
        {"a check box", [&] { click("Märkt"); }, true},
        {"a check box put back", [&] { click("Märkt"), click("Märkt"); }, false},
        {"a switch", [&] { click("Räknad"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The variables outlive the dialog, so without this a case would start from what the one
        // before had chosen.
        status = u"active"_s, kind = u"smd"_s, labelled = false, counted = true, shown = 0, place = u"all"_s;
        auto asked = askForm();
        c.change();
        press(Qt::Key_Escape);
        // Saying no keeps the dialog, and a second Escape asks again. Where nothing is lost, the
        // first Escape has already closed it, and the await below gets its false.
        if (c.holdsInput) {
            see("Kasta ändringarna?");
            click("Avbryt");
            EXPECT_FALSE(asked.isDone());
            press(Qt::Key_Escape);
            click("Kasta");
        }
        EXPECT_FALSE(await(std::move(asked)));
    }
}

TEST_F(KitTest, InputInARowThatAFilterTakesAwayIsStillAskedFor)
{
    const QStringList parts = {u"Motstånd"_s, u"Kondensator"_s, u"Diod"_s};
    QSet<QString> chosen;
    QMap<QString, QString> notes;
    QString query;
    Page& page = showView(text(u"Bakom"_s));
    const auto askChoice = [&] {
        const auto shown = [&]() -> QList<QString> {
            return filtered(parts, [&](const QString& part) { return part.toLower().contains(query.toLower()); });
        };
        // Each row is bound to the shared set and map by its part, not by its position, so its
        // values stay in place while the filter removes it.
        const auto row = [&](const QString& part) -> View {
            return column({checkbox(part, membership(chosen, part)), textField(u"Not om "_s + part, notes[part])});
        };
        return ask(page,
            {.title = u"Välj"_s,
                .content = column({searchField(u"Sök"_s, query), forEach(shown, row)}),
                .accept = u"Använd"_s});
    };
    const struct {
        const char* name;
        std::function<void()> change;
        bool holdsInput;
    } cases[] = {
        {"a filter alone", [] {}, false},
        {"a check box filtered away", [&] { click("Motstånd"); }, true},
        {"a check box put back before it went", [&] { click("Motstånd"), click("Motstånd"); }, false},
        {"a note filtered away", [&] { type("Not om Motstånd", "bruten"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chosen.clear(), notes.clear(), query.clear();
        auto asked = askChoice();
        c.change();
        // "kond" matches "Kondensator" alone, so the changed row "Motstånd" has no widgets left
        // when Escape is pressed. The dialog must remember its input nonetheless.
        type("Sök", "kond");
        seeGone("Motstånd");
        press(Qt::Key_Escape);
        if (c.holdsInput) {
            see("Kasta ändringarna?");
            click("Avbryt");
            EXPECT_FALSE(asked.isDone());
            // With the filter cleared the row returns, and its change still counts.
            type("Sök", "");
            see("Motstånd");
            press(Qt::Key_Escape);
            click("Kasta");
        }
        // A search is not input, so the case with a filter alone closes at the first Escape.
        EXPECT_FALSE(await(std::move(asked)));
    }
}

// A late answer rebuilds the part of a page from which a dialog was opened.
TEST_F(KitTest, ARebuildWaitsForTheDialogsOpenedFromWhatItReplaces)
{
    int revision = 1;
    QString saved;
    const auto card = [&](int shown) {
        return column({text(u"Utgåva "_s + intText(shown)), make<RenamingCard>(&saved)});
    };
    // Two ways in which a card gets replaced: rebuildOn builds its part again when the revision
    // changes, and forEach makes a new row because the number is the item itself.
    const struct {
        const char* name;
        std::function<View()> part;
    } cases[] = {
        {"a part built anew", [&] { return View(rebuildOn([&] { return revision; }, card)); }},
        {"a row whose item changed", [&] { return View(forEach([&] { return QList{revision}; }, card)); }},
    };
    // Stands for an answer from the server: the state changes, the views are told, and settle()
    // lets the rebuild happen if it is going to.
    const auto answerArrives = [&](int now) {
        revision = now;
        stateChanged();
        settle();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        revision = 1;
        saved.clear();
        showView(c.part());

        // With nothing opened from it, it is built anew at once.
        answerArrives(2);
        see("Utgåva 2");

        click("Byt namn");
        type("Namn", "Hylla 3");
        answerArrives(3);
        // The rebuild for revision 3 is put off, or the dialog would vanish with the text typed in
        // it.
        EXPECT_EQ(valueOf("Namn"), "Hylla 3");
        // What the dialog gives goes on in the card that opened it, which goes once it has taken that up.
        click("Granska");
        see("Spara namnet?");
        // Arrives between the two questions of rename(), when the first dialog has closed but the
        // card is still needed.
        answerArrives(4);
        click("Spara");
        // The rebuild that was put off shows the latest revision, 4, once rename() has finished.
        // Revision 3 is passed over.
        see("Utgåva 4");
        EXPECT_EQ(saved, "Hylla 3");
        // One card is the new one: the old card must be destroyed, not just hidden.
        waitUntil([] { return RenamingCard::alive == 1; });

        // A page that is left still closes the dialogs opened from it.
        click("Byt namn");
        type("Namn", "Hylla 5");
        showView(text(u"Annan sida"_s));
        seeGone("Nytt namn");
        EXPECT_EQ(saved, "Hylla 3");
        waitUntil([] { return RenamingCard::alive == 0; });
    }
}

TEST_F(KitTest, ASnackBarLeavesTheFloatingButtonUncoveredAtEveryWidth)
{
    class Listing : public Page {
    public:
        Listing()
        {
            setTitle(u"Lista"_s);
            setBody(text(u"Rader"_s));
            setFloating(floatingButton(u"Lägg till"_s, Icon::Add, [] {}));
        }
    };
    Page* page = show<Listing>();
    const auto inWindow = [](const QWidget* widget) {
        return QRect(widget->mapTo(widget->window(), QPoint()), widget->size());
    };
    // Long enough to need more room as the window narrows, which is where a bar would most easily
    // grow into the button.
    const QString message = u"Lager synkat. 21 poster; 5 bilder hämtade, 0 återanvända. PDF på servern: 0."_s;
    for (const int width : {1280, 700, 400}) {
        rootWidget().resize(width, 600);
        page->showMessage(message);
        QWidget* shown = see(message);
        // see() finds the text. The walk up to the object named "snack" gives the whole bar, whose
        // edges are what could cover the button.
        while (shown->objectName() != u"snack")
            shown = shown->parentWidget();
        const QRect bar = inWindow(shown);
        EXPECT_FALSE(bar.intersects(inWindow(see("Lägg till")))) << width;
        EXPECT_LT(bar.bottom(), 600) << width;
    }
}

TEST_F(KitTest, TourOfASnackBarThatLeavesTheOpenDialogsButtonsUncovered)
{
    QString name;
    QString notes;
    Page& page = showView(text(u"Bakom"_s));
    // The fields share one variable, since here they just make the dialog tall; nothing is typed.
    Views fields;
    for (const char* label : {"Namn", "Kategori", "Tillverkare", "Modell", "Plats", "Antal", "Inköpslänk"})
        fields.push_back(textField(QString::fromUtf8(label), name));
    fields.push_back(textArea(u"Anteckningar"_s, notes, 4));
    auto asked = ask(page, {.title = u"Lägg till verktyg"_s, .content = column(fields), .accept = u"Spara i lager"_s});
    const QString message = u"Din Dizur-session behöver förnyas. Logga in igen"_s;
    const auto inWindow = [](const QWidget* widget) {
        return QRect(widget->mapTo(widget->window(), QPoint()), widget->size());
    };
    // 700 × 420 leaves little height around the dialog and 400 × 700 little width, so the bar
    // cannot keep one fixed place.
    for (const auto& [width, height] : {std::pair{1280, 600}, {700, 600}, {700, 420}, {400, 700}}) {
        rootWidget().resize(width, height);
        page.showMessage(message);
        QWidget* shown = see(message);
        while (shown->objectName() != u"snack")
            shown = shown->parentWidget();
        for (const char* button : {"Avbryt", "Spara i lager"})
            EXPECT_FALSE(inWindow(shown).intersects(inWindow(see(button)))) << width << "x" << height << " " << button;
        // Moving out of the buttons' way must not push the bar out of the window at the top or
        // bottom.
        EXPECT_GE(inWindow(shown).top(), 0) << width << "x" << height;
        EXPECT_LE(inWindow(shown).bottom(), height) << width << "x" << height;
    }
    snap("kit-dialog-snack");
    click("Avbryt");
    EXPECT_FALSE(await(std::move(asked)));
}

TEST_F(KitTest, TheMouseBackButtonLeavesADialogAsEscapeDoes)
{
    QString name;
    Page& page = showView(text(u"Bakom"_s));
    const auto askName = [&] {
        return ask(
            page, {.title = u"Lägg till komponent"_s, .content = textField(u"Namn"_s, name), .accept = u"Spara"_s});
    };
    // Pressed on the field inside the dialog, so the button must work over a control too, not just
    // over the page behind.
    const auto back = [&] { clickAt(see("Namn"), {8, 8}, Qt::BackButton); };

    // Nothing typed: it closes at once.
    auto asked = askName();
    back();
    EXPECT_FALSE(await(std::move(asked)));

    // Something typed: it asks, and "Avbryt" keeps it as it was.
    asked = askName();
    type("Namn", "Lödkolv");
    back();
    see("Kasta ändringarna?");
    click("Avbryt");
    seeGone("Kasta ändringarna?");
    EXPECT_EQ(valueOf("Namn"), "Lödkolv");
    EXPECT_FALSE(asked.isDone());
    back();
    click("Kasta");
    EXPECT_FALSE(await(std::move(asked)));
    // One press leaves one layer: the dialog goes, and the page beneath it stays.
    EXPECT_TRUE(shows("Bakom"));
}

TEST_F(KitTest, AListBeneathAFloatingButtonBringsItsLastRowOutFromUnderIt)
{
    class Listing : public Page {
    public:
        Listing()
        {
            setTitle(u"Lista"_s);
            QList<int> rows(12);
            std::iota(rows.begin(), rows.end(), 1);
            // Each row ends in a button at the far right, where the floating button lies, so the
            // last row is the one that could be stuck under it.
            setBody(virtualList([rows] { return rows; },
                [](int line) {
                    return row({text(u"Rad "_s + intText(line)).grow(),
                        iconButton(Icon::Add, u"Öka rad "_s + intText(line), {})});
                }).padding(0));
            setFloating(floatingButton(u"Inventera"_s, Icon::Add, [] {}));
        }
    };
    show<Listing>();
    const auto inWindow = [](const QWidget* widget) {
        return QRect(widget->mapTo(widget->window(), QPoint()), widget->size());
    };
    for (const int width : {1280, 700}) {
        rootWidget().resize(width, 400);
        see("Inventera");
        // Any scroller in the window is taken to its furthest offset. If that offset left no room
        // below the last row, nothing the user did could uncover its button.
        for (QWidget* widget : rootWidget().findChildren<QWidget*>()) {
            if (auto* list = dynamic_cast<Scroller*>(widget))
                list->scrollTo(list->maximumOffset());
        }
        drainEvents();
        EXPECT_FALSE(inWindow(see("Öka rad 12")).intersects(inWindow(see("Inventera")))) << width;
    }
}

TEST_F(KitTest, AChipThatOnlyInformsIsTextToTheMouseTheKeyboardAndAScreenReader)
{
    // Counts the taps that reach the card, which is how a press passing through a chip is told
    // from one that the chip takes.
    int behind = 0;
    int chosen = 0;
    bool removed = false;
    showView(card(row({
                      chip(u"Pågår"_s).tooltip(u"Reparationen är inte klar"_s),
                      chip(u"bild.png"_s, Icon::Image).onRemove(u"Ta bort bilden"_s, [&] { removed = true; }),
                      chip(u"Välj"_s, Icon::None, [&] { ++chosen; }),
                  }))
            .padding(16)
            .onTap([&] { ++behind; }));
    // It says more on hover, as a label would.
    EXPECT_EQ(hoverText("Pågår"), "Reparationen är inte klar");
    for (const char* informative : {"Pågår", "bild.png"}) {
        auto* widget = static_cast<QAbstractButton*>(see(informative));
        EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus) << informative;
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(widget);
        ASSERT_TRUE(heard) << informative;
        EXPECT_EQ(heard->role(), QAccessible::StaticText) << informative;
        // A screen reader must be offered no action either: having no action interface and having
        // an empty one are both accepted.
        EXPECT_TRUE(!heard->actionInterface() || heard->actionInterface()->actionNames().isEmpty()) << informative;
        // A press on it shows no press, and goes to what lies behind it.
        const QPoint at = widget->mapTo(widget->window(), QPoint(6, 6));
        // Sent to the window, not to the chip, so that Qt itself finds what lies under the point,
        // as with a real mouse.
        QTest::mousePress(widget->window()->windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_FALSE(widget->isDown()) << informative;
        QTest::mouseRelease(widget->window()->windowHandle(), Qt::LeftButton, {}, at);
        drainEvents();
    }
    // One tap for each of the two informative chips. The chip that can be chosen keeps its own
    // click, so this is still 2 at the end.
    EXPECT_EQ(behind, 2);
    EXPECT_FALSE(removed);
    click("Ta bort bilden");
    EXPECT_TRUE(removed);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(see("Välj"))->role(), QAccessible::Button);
    click("Välj");
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(behind, 2);
}

TEST_F(KitTest, AClosedPageFinishesItsTaskSilentlyAndIsThenDeleted)
{
    const Completer<> firstStep;
    QString log;
    // A QPointer turns null when the page is deleted, which lets the test see that moment without
    // touching freed memory.
    const QPointer page = show<TwoStepPage>(firstStep, &log);
    click("Spara");
    EXPECT_FALSE(isEnabled("Spara"));
    showView(text(u"Annan sida"_s));
    // The page has left the screen, but save() is still waiting and uses its members, so it must
    // stay alive.
    EXPECT_TRUE(page);

    firstStep.complete();
    waitUntil([&] { return !page; });
    // A question asked from a closed page is answered no at once instead of waiting for a user who
    // cannot see it.
    EXPECT_EQ(log, "no");
    // Neither the "Sparat" message nor the late error may turn up on the page that is shown now.
    EXPECT_EQ(shownTexts(), QStringList{"Annan sida"});
}

TEST_F(KitTest, AnOpenPageShowsTheFailureThatNobodyCaught)
{
    const Completer<> firstStep;
    // Completed in advance, so the click goes straight on to the question.
    firstStep.complete();
    QString log;
    show<TwoStepPage>(firstStep, &log);
    click("Spara");
    click("Ja");
    see("Sent fel");
    // The message goes by the sandbox's clock, so the test moves that on instead of waiting.
    sandbox.clock.advance(4s);
    seeGone("Sent fel");
}

TEST_F(KitTest, TheLeaveGuardDecidesAndTheResultArrives)
{
    auto result = host().open<GuardedPage>();
    click("Tillbaka");
    // Dismisses the leave question, which counts as staying, so the result must not have arrived
    // yet.
    press(Qt::Key_Escape);
    EXPECT_FALSE(result.isDone());
    click("Tillbaka");
    click("Lämna");
    EXPECT_EQ(await(std::move(result)), 7);
}

TEST_F(KitTest, ARefusedFormKeepsWhatWasTypedAndTabStaysInside)
{
    QString name;
    // What it throws is shown in the dialog, which stays open. "a&" has two characters and is
    // refused.
    const auto check = [&] {
        if (name.size() < 3)
            throw Error(u"För kort."_s);
    };
    Page& page = showView(filledButton(u"Bakom"_s, {}));
    auto accepted = ask(
        page, {.title = "Namn?", .content = textField(u"Namn"_s, name).maxLength(4).autofocus(), .onAccept = check});
    type("Namn", "a&");
    click("OK");
    see("För kort.");
    EXPECT_EQ(valueOf("Namn"), "a&");

    see("Namn")->setFocus();
    // Three stops go through the dialog's two buttons and back to the field, without reaching the
    // button on the page behind.
    for (int stop = 0; stop < 3; ++stop)
        press(Qt::Key_Tab);
    EXPECT_TRUE(see("Namn")->hasFocus());
    // maxLength(4) cuts this to "abcd", which is long enough for the check, so the dialog closes
    // with true.
    type("Namn", "abcdef");
    click("OK");
    EXPECT_TRUE(await(std::move(accepted)));
    EXPECT_EQ(name, "abcd");
}

// A refusal goes as the user changes a field that it names, by the variable that the field shows, and stays as any
// other changes: its sentence is never read for the fields' labels.
TEST_F(KitTest, ARefusalGoesOnceTheUserChangesAFieldThatItIsAboutAndOnlyThen)
{
    Page& page = showView(text(u"Bakom"_s));
    QString name;
    QString count;
    QString status = u"active"_s;
    bool alarm = true;
    QString kind = u"tool"_s;
    struct Case {
        const char* refusal;
        // Addresses of the bound variables. They are compared with the variable that a field
        // writes to, and that is how a refusal finds its fields without their labels.
        QList<const void*> about;
        std::function<void()> change;
        bool goes;
    };
    const std::vector<Case> cases = {
        {"Ange ett giltigt antal.", {&count}, [&] { type("Antal *", "4"); }, true},
        {"Ange ett giltigt antal.", {&count}, [&] { type("Namn", "Tång"); }, false},
        // The sentence names "Namn", but the refusal is about the count.
        {"Namn och antal: antalet är ogiltigt.", {&count}, [&] { type("Namn", "Tång"); }, false},
        // A label that the sentence does not hold.
        {"Ge verktyget ett namn.", {&name}, [&] { type("Namn", "Tång"); }, true},
        {"Ingen status.", {&status}, [&] { select("Status", "Klar"); }, true},
        {"Ingen status.", {&status}, [&] { select("Status", "Aktiv"); }, false}, // the same value again
        // A switch that hides the value refused is one of the fields that the refusal is about.
        {"Ogiltig larmnivå.", {&count, &alarm}, [&] { click("Larm"); }, true},
        {"Ogiltig larmnivå.", {&count}, [&] { click("Larm"); }, false},
        {"Välj en sort.", {&kind}, [&] { click("Material"); }, true},
        {"Välj en sort.", {&kind}, [&] { click("Verktyg"); }, false}, // the same value again
        {"Välj en sort.", {&name}, [&] { click("Material"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        // Put back before the dialog opens, so that a change is a real one. "Klar" chosen by an
        // earlier case would otherwise make a later choice of it no change at all.
        name.clear();
        count.clear();
        status = u"active"_s;
        alarm = true;
        kind = u"tool"_s;
        const QString refusal = QString::fromUtf8(c.refusal);
        auto asked = ask(page,
            {.title = u"Ny post"_s,
                .content = column({
                    textField(u"Namn"_s, name),
                    textField(u"Antal *"_s, count),
                    dropdown(u"Status"_s, status, {{u"active"_s, u"Aktiv"_s}, {u"done"_s, u"Klar"_s}}),
                    switchRow(u"Larm"_s, alarm),
                    radioGroup(kind, {{u"tool"_s, u"Verktyg"_s}, {u"material"_s, u"Material"_s}}),
                }),
                .onAccept = [&c, refusal] { throw RefusedInput(refusal, c.about); }});
        click("OK");
        see(refusal);
        // OK is refused each time, so the dialog is open here and the refusal is in sight before
        // the change is made.
        c.change();
        if (c.goes)
            seeGone(refusal);
        else
            EXPECT_TRUE(shows(refusal));
        click("Avbryt");
        if (shows("Kasta ändringarna?"))
            click("Kasta");
        EXPECT_FALSE(await(std::move(asked)));
    }
}

// A failure that is no refusal of what was typed, as of the disk or the server, is about no field: it stays as any
// field changes, until the next press, which shows it again or leaves the dialog.
TEST_F(KitTest, AFailureThatIsNoRefusalOfInputStaysUntilTheNextPress)
{
    Page& page = showView(text(u"Bakom"_s));
    QString textTyped;
    bool disk = false;
    auto asked =
        ask(page, {.title = u"Anteckning"_s, .content = textArea(u"Text"_s, textTyped), .onAccept = [&] {
                       // While disk is false, saving fails with an ordinary error and not a
                       // RefusedInput, so it names no variable whose change could take it away.
                       if (!disk)
                           throw Error::fileSystem(u"Lokal lagring misslyckades. Texten finns kvar i formuläret"_s, {});
                   }});
    click("OK");
    const QString failure = u"Lokal lagring misslyckades. Texten finns kvar i formuläret"_s;
    see(failure);
    type("Text", "Byt C12");
    // Typing "Byt C12" would have removed a refusal about this field; a failed save is still true
    // after the change.
    EXPECT_TRUE(shows(failure));
    disk = true;
    click("OK");
    EXPECT_TRUE(await(std::move(asked)));
    EXPECT_EQ(textTyped, "Byt C12");
}

TEST_F(KitTest, TextPastedIntoALineStaysOnOneLineAndAPasswordAsItCame)
{
    QString name = u"Kondensator"_s;
    QString password;
    showView(column({textField(u"Namn"_s, name), textField(u"Lösenord"_s, password).obscured()}));
    QWidget* found = see("Namn");
    // see() may give the line edit itself or a widget that holds it.
    auto* field = qobject_cast<QLineEdit*>(found) ? qobject_cast<QLineEdit*>(found) : found->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    field->setFocus();
    // After "Konde". The line break \r\n becomes one space and so does the tab, so 8 characters go
    // in and the cursor ends at 5 + 8 = 13.
    field->setCursorPosition(5);
    QGuiApplication::clipboard()->setText(u"\r\n470 µF\t"_s);
    press(QKeySequence::Paste);
    EXPECT_EQ(name, u"Konde 470 µF nsator"_s);
    EXPECT_EQ(field->text(), name);
    EXPECT_EQ(field->cursorPosition(), 13);
    type("Namn", u"NE555\nTimer"_s);
    EXPECT_EQ(name, "NE555 Timer");
    // A password is kept as it came, line break included: tidying it without a word would make it
    // a different password.
    type("Lösenord", u"hemligt\n"_s);
    EXPECT_EQ(password, u"hemligt\n"_s);
}

TEST_F(KitTest, ATextCopiedFromALabelIsOnTheClipboardOrTheUserIsTold)
{
    FakeClipboard clipboard;
    // While held, the clipboard takes no text, as when another program has it open.
    clipboard.held = true;
    showView(text(u"Låda 3, hylla B"_s).selectable());
    see("Låda 3, hylla B")->setFocus();
    press(QKeySequence::Copy);
    see("Windows urklipp är upptaget eller tog inte emot texten. Ingenting kopierades – försök igen.");
    clipboard.held = false;
    // The selection survives the failed attempt, so the same key press is enough to try again.
    press(QKeySequence::Copy);
    EXPECT_EQ(clipboard.text, "Låda 3, hylla B");
}

TEST_F(KitTest, AFieldsTextCopiedOrCutIsOnTheClipboardOrStaysWhereItWas)
{
    FakeClipboard clipboard;
    QString name = u"Kondensator 470 µF"_s;
    // Holds a no-break space and a line break. QTextEdit's own plain text turns the former into an
    // ordinary space, so an exact comparison shows whether the copy kept it.
    QString notes = u"Byt C12\u00A0och\nC13"_s;
    showView(column({textField(u"Namn"_s, name), textArea(u"Anteckning"_s, notes)}));
    const QString busy =
        u"Windows urklipp är upptaget eller tog inte emot texten. Ingenting kopierades – försök igen."_s;
    for (const auto& [label, value] : {std::pair{u"Namn"_s, &name}, std::pair{u"Anteckning"_s, &notes}}) {
        const QString before = *value;
        clipboard.text.clear();
        QWidget* editor = see(label);
        // As the label may belong to a wrapper, the editor inside is looked up: a QLineEdit for
        // the first field, a QTextEdit for the second.
        if (!editor->inherits("QLineEdit") && !editor->inherits("QTextEdit"))
            editor = editor->findChild<QLineEdit*>() ? static_cast<QWidget*>(editor->findChild<QLineEdit*>())
                                                     : editor->findChild<QTextEdit*>();
        ASSERT_TRUE(editor);
        editor->setFocus();
        press(QKeySequence::SelectAll);
        clipboard.held = true;
        // Counted so that a failed cut is seen to have tried the clipboard exactly once.
        const int attempts = clipboard.writeAttempts;
        press(QKeySequence::Cut);
        see(busy);
        EXPECT_EQ(clipboard.writeAttempts, attempts + 1);
        // Cutting must write to the clipboard before it removes the text, or a busy clipboard
        // would cost the user what was selected.
        EXPECT_EQ(*value, before);
        EXPECT_EQ(clipboard.text, "");

        // The editor's own menu copies the same way.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, {4, 4}, editor->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(editor, &menuKey);
        QMenu* menu = nullptr;
        // The menu opens as a popup of its own, so it is fetched from the application once it is
        // active.
        waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; });
        const QList<QAction*> actions = menu->actions();
        // The text before the tab is the entry and what follows is its shortcut, so the tab in the
        // pattern rules out entries that merely begin the same way.
        const auto copy = std::ranges::find_if(
            actions, [](const QAction* action) { return action->text().startsWith(u"Kopiera\t"_s); });
        ASSERT_NE(copy, actions.end());
        clipboard.held = false;
        (*copy)->trigger();
        menu->close();
        // The whole text is still selected after the failed cut, so the menu copies all of it.
        EXPECT_EQ(clipboard.text, before);

        clipboard.text.clear();
        editor->setFocus();
        press(QKeySequence::SelectAll);
        press(QKeySequence::Cut);
        EXPECT_EQ(clipboard.text, before);
        EXPECT_EQ(*value, "");
        // The cut is one step in the editor's history, and undoing it restores the bound variable
        // as well.
        press(QKeySequence::Undo);
        EXPECT_EQ(*value, before);
    }
}

TEST_F(KitTest, ChoicesKeepTheirValueOutsideTheWidget)
{
    // Not one of the options. The drop-down shows it as it is and leaves it in the variable until
    // the user chooses something else.
    QString status = "okänd";
    QString category;
    QString notes;
    bool on = false;
    showView(column({
        dropdown(u"Status"_s, status, {{"active", "Aktiv"}, {"done", "Klar"}}),
        textField(u"Kategori"_s, category).suggestions(QStringList{"Diod", "Motstånd"}),
        textArea(u"Anteckning"_s, notes),
        switchRow(u"På"_s, on),
    }));
    EXPECT_EQ(valueOf("Status"), "okänd");
    select("Status", "Klar");
    // Typing "mot" brings up the suggestion "Motstånd". Picking it replaces what was typed.
    type("Kategori", "mot");
    pick("Motstånd");
    type("Anteckning", u"a\u00A0b\nc"_s);
    click("På");
    EXPECT_EQ(status, "done");
    EXPECT_EQ(category, "Motstånd");
    EXPECT_EQ(notes, u"a\u00A0b\nc"_s);
    EXPECT_TRUE(on && isSelected("På"));
}

TEST_F(KitTest, AVirtualListBuildsWhatIsInSightAndKeepsItsPlace)
{
    QList<int> items(5000);
    std::iota(items.begin(), items.end(), 0);
    int built = 0;
    ScrollHandle handle;
    const auto entry = [&](int item) {
        ++built;
        // The heights go 48, 78, 108 and round again, so the list cannot find a row's place by
        // multiplying one height.
        return listRow(u"Rad "_s + intText(item)).minHeight(48 + item % 3 * 30);
    };
    showView(virtualList(&items, entry).header(title(u"Rubrik"_s)).empty(text(u"Tomt"_s)).steeredBy(handle));
    see("Rad 0");
    // Few of the 5000 rows may be built just to show the top of the list.
    EXPECT_LT(built, 30);

    handle.toEnd();
    stateChanged();
    // A row that is built but scrolled out of sight has an empty visible region, so this proves
    // that the list really reached its end.
    EXPECT_FALSE(see("Rad 4999")->visibleRegion().isEmpty());
    const QPointer neighbour = see("Rad 4998");
    // The item is the row's identity, so a new value replaces that row. The neighbour must be the
    // same widget as before, not one built again.
    items.last() = -3;
    stateChanged();
    see("Rad -3");
    EXPECT_EQ(see("Rad 4998"), neighbour);

    items.clear();
    stateChanged();
    see("Tomt");
}

TEST_F(KitTest, AVirtualListShowsARowThatAFilterTookAwayAgainAsItWas)
{
    QList<int> items(200);
    std::iota(items.begin(), items.end(), 0);
    QString query;
    QMap<int, QString> notes;
    int built = 0;
    const auto shown = [&] {
        // "Rad 1" keeps 1, 10–19 and 100–199. Rows 2 and 5 are taken away, one with a note typed
        // in it and one without.
        return filtered(items, [&](int item) { return (u"Rad "_s + intText(item)).contains(query); });
    };
    const auto entry = [&](int item) {
        ++built;
        // A single row has a field, so it is the one whose typed text could come back wrongly if
        // the old widget were used again.
        const View note = item == 2 ? View(textField(u"Not "_s + intText(item), notes[item])) : View(space(0));
        return column({listRow(u"Rad "_s + intText(item)), note}).visibleWhen([] { return true; });
    };
    showView(column({searchField(u"Sök"_s, query), virtualList(shown, entry)}));
    const QPointer<QWidget> five = see("Rad 5");
    type("Not 2", "trasig");
    const int builtBefore = built;

    type("Sök", "Rad 1");
    see("Rad 19");
    stateChanged();
    settle();
    EXPECT_EQ(count("Rad 5"), 0);
    // The builds that the filter itself caused are set apart, so that what returns when it is
    // cleared can be counted alone.
    const int builtForOnes = built - builtBefore;

    type("Sök", "");
    // The very same widget is back, so a row without input was kept aside and not built again.
    EXPECT_EQ(see("Rad 5"), five);
    // The row with a note was built anew: what was typed in it went with it.
    EXPECT_EQ(built - builtBefore, builtForOnes + 1);
}

TEST_F(KitTest, ARoundedShapeDrawnAgainLooksAsWhenItIsDrawnInPlace)
{
    struct Shape {
        QRectF area;
        double radius;
        QColor fill;
        QColor border;
        double borderWidth;
    };
    // Pairs of the same size and different colours, so that one may not stand in for the other.
    const QList<Shape> shapes = {
        {{3, 4, 60, 40}, 12, QColor(250, 250, 245), Qt::transparent, 1},
        {{3, 4, 60, 40}, 12, QColor(20, 120, 200, 140), Qt::transparent, 1},
        {{0, 0, 50, 30}, 8, QColor(255, 255, 255), QColor(120, 120, 130), 1},
        {{0, 0, 50, 30}, 8, QColor(255, 255, 255), QColor(200, 40, 40), 2},
        {{5, 5, 20, 20}, 40, Qt::transparent, QColor(0, 0, 0, 60), 6},
    };
    const auto drawn = [](const Shape& shape) {
        QImage canvas(80, 60, QImage::Format_ARGB32_Premultiplied);
        // An opaque background lets the half-transparent fills and borders blend with something,
        // so a wrong alpha shows as a wrong colour.
        canvas.fill(QColor(90, 60, 30));
        QPainter painter(&canvas);
        paintRounded(painter, shape.area, shape.radius, shape.fill, shape.border, shape.borderWidth);
        return canvas;
    };
    for (const Shape& shape : shapes) {
        QImage inPlace; // a worker draws in place
        // join() comes before inPlace is read, so the two threads do not touch it at the same
        // time.
        std::thread([&] { inPlace = drawn(shape); }).join();
        // Drawn three times, because a later drawing may reuse what an earlier one left; the first
        // and the repeated ones must all match.
        for (int time = 0; time < 3; ++time) {
            const QImage again = drawn(shape);
            int worst = 0;
            for (int y = 0; y < again.height(); ++y) {
                for (int x = 0; x < again.width(); ++x) {
                    const QRgb a = again.pixel(x, y);
                    const QRgb b = inPlace.pixel(x, y);
                    worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                }
            }
            // Where the border's edge lies over the fill's, a copy may round the other way.
            EXPECT_LE(worst, 1) << shape.area.width() << "x" << shape.area.height() << " " << shape.fill.name();
        }
    }
}

TEST_F(KitTest, NothingIsReadBelowABranchThatHasGone)
{
    // value() throws on an empty optional, so reading either text after the name has gone would
    // fail the test rather than pass unnoticed.
    std::optional<QString> name = "Pump";
    showView(column({
        when([&] { return name; }, [&] { return text([&] { return name.value(); }); }),
        text([&] { return name.value() + u'!'; }).visibleWhen([&] { return name; }),
        textButton(u"Töm"_s, [&] { name.reset(); }),
    }));
    see("Pump!");
    click("Töm");
    EXPECT_EQ(shownTexts(), QStringList{"Töm"});
}

TEST_F(KitTest, ADragDropsAndDoesNotClick)
{
    Json dropped;
    int clicks = 0;
    showView(column({
        draggable(listRow(u"Låda"_s).onTap([&] { ++clicks; }), 5, u"Låda"_s),
        dropTarget(
            listRow(u"Skåp"_s), [](const Json&) { return true; }, [&](Json payload) { dropped = payload; }),
    }));
    // The drag begins with a press on a row that can also be tapped. The count of 1 after the
    // later click shows that the drag itself was not taken as one.
    drag("Låda", "Skåp");
    EXPECT_EQ(dropped, Json(5));
    click("Låda");
    EXPECT_EQ(clicks, 1);
}

TEST_F(KitTest, AControlThatTheModeCannotUseSaysWhyBesideItAndOnHover)
{
    class Controls : public Page {
    public:
        Controls()
        {
            setTitle(u"Lägen"_s);
            setBody(column({
                switchRow(u"Lokalt läge"_s, m_local),
                iconButton(Icon::Sync, u"Synka"_s, {}).unavailableWhen(&m_local, needsServerMode()),
                serverOnly(false, filledButton(u"Tolka"_s, {})),
                serverOnly(true, filledButton(u"Skicka"_s, {})),
            }));
        }

    private:
        bool m_local = false;
    };
    show<Controls>();
    // What Qt shows on hover, also over a disabled control.
    const auto hoverText = [this](const QString& name) { return see(name)->toolTip().replace(QChar::Nbsp, u' '); };

    EXPECT_FALSE(isEnabled("Tolka"));
    EXPECT_TRUE(isEnabled("Skicka"));
    EXPECT_EQ(count("Kräver serverläge"), 2); // the line beneath "Tolka", and its own description
    // Found on the disabled button itself, since a user who wonders why it does not work will
    // point at it.
    EXPECT_TRUE(hoverText("Tolka").contains(u"Kräver serverläge"_s));
    EXPECT_TRUE(hoverText("Skicka").isEmpty());

    EXPECT_TRUE(hoverText("Synka").contains(u"Synka"_s));
    click("Lokalt läge");
    // m_local is read through the pointer, so flipping the switch changes the button's state,
    // tooltip and description without building the page again.
    EXPECT_FALSE(isEnabled("Synka"));
    EXPECT_TRUE(hoverText("Synka").contains(u"Kräver serverläge"_s));
    EXPECT_EQ(see("Synka")->accessibleDescription(), "Kräver serverläge");
    click("Lokalt läge");
    EXPECT_TRUE(isEnabled("Synka"));
    // Back in server mode, the reason must be gone from what a screen reader hears, not just from
    // the tooltip.
    EXPECT_EQ(see("Synka")->accessibleDescription(), "Synka");
    EXPECT_TRUE(hoverText("Synka").contains(u"Synka"_s));
}

TEST_F(KitTest, QtsOwnFilePickerAndEditMenuSpeakSwedish)
{
    QFileDialog picker(nullptr, u"Spara rapport"_s);
    // A native dialog belongs to the system and has no Qt labels or buttons that could be read
    // here.
    picker.setOption(QFileDialog::DontUseNativeDialog);
    picker.setAcceptMode(QFileDialog::AcceptSave);
    QStringList shown;
    for (const QLabel* label : picker.findChildren<QLabel*>())
        shown.append(label->text());
    for (const QAbstractButton* button : picker.findChildren<QAbstractButton*>())
        shown.append(button->text());
    // The ampersands are part of the texts: they mark the access keys, and so are compared too.
    for (const QString& swedish : {u"Leta i:"_s, u"Fil&namn:"_s, u"Filtyp:"_s, u"&Spara"_s, u"Avbryt"_s})
        EXPECT_TRUE(shown.contains(swedish)) << swedish.toStdString();

    QLineEdit field;
    // Qt hands this menu over to the caller, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList entries;
    // Cuts off the shortcut, which follows the name after a tab.
    for (const QAction* action : menu->actions())
        entries.append(action->text().section(u'\t', 0, 0));
    EXPECT_TRUE(entries.contains(u"Klistra in"_s)) << entries.join(u", "_s).toStdString();
}

TEST_F(KitTest, AnIconInksItsSquareAtEverySize)
{
    for (const int size : {16, 18, 22, 24, 48}) {
        QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        paintIcon(painter, QRectF(0, 0, 64, 64), Icon::Add, size, Qt::black);
        painter.end();
        int inked = 0;
        QRect where;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                // Pixels that are less than half covered are the smoothed edges and are not
                // counted as ink.
                if (qAlpha(canvas.pixel(x, y)) > 128) {
                    ++inked;
                    where |= QRect(x, y, 1, 1);
                }
            }
        }
        EXPECT_GT(inked, size * size / 20) << size; // a plus: two strokes across the square
        // The icon is centred in 64 pixels with one spare on each side: at size 16 the ink must
        // lie in an 18-pixel square that starts at 32 - 8 - 1 = 23.
        EXPECT_TRUE(QRect(32 - size / 2 - 1, 32 - size / 2 - 1, size + 2, size + 2).contains(where)) << size;
    }
}

TEST_F(KitTest, Tour)
{
    class Gallery : public Page {
    public:
        Gallery()
        {
            setTitle(u"Byggklossar"_s);
            // The handlers are left empty: the page is there to be pictured, and just the bound
            // values change.
            setActions({textButton(u"Importera"_s, Icon::FileUpload, {}), iconButton(Icon::Refresh, u"Uppdatera"_s, {}),
                menuButton(Icon::MoreVert, u"Mer"_s,
                    {{u"Redigera"_s, {}, Icon::Edit}, {u"Ta bort"_s, {}, Icon::Delete, false}})});
            setFloating(floatingButton(u"Lägg till"_s, Icon::Add, {}));
            const Options<int> sizes = {{0, u"Liten"_s}, {1, u"Mellan"_s}, {2, u"Stor"_s}};
            setBody(scrollable(column().gap(12).of({
                tabs(m_size, sizes),
                banner(Tone::WarningContainer, Icon::CloudOff, u"OFFLINE – senast synkroniserad läskopia."_s),
                wrap({filledButton(u"Spara"_s, Icon::Save, {}), filledButton(u"Sparar"_s, {}).busyWhile(true),
                    tonalButton(u"Kamera"_s, Icon::PhotoCamera, {}), outlinedButton(u"Fram & bak"_s, {}),
                    chip(u"0805"_s), filterChip(u"I lager"_s, m_on), badge(u"SLUT"_s, Tone::ErrorContainer),
                    segmented(m_size, sizes)}),
                grid(220,
                    {textField(u"Namn"_s, m_name).maxLength(40),
                        textField(u"Värde"_s, m_empty).error(u"Ogiltigt tal."_s), dropdown(u"Storlek"_s, m_size, sizes),
                        searchField(u"Sök…"_s, m_empty)}),
                textArea(u"Anteckningar"_s, m_name, 2),
                row()
                    .alignItems(Qt::AlignTop)
                    .stackBelow(700)
                    .of({
                        titledCard(u"Val"_s,
                            {checkbox(u"Ta med bilder"_s, m_on), switchRow(u"Offline"_s, m_on),
                                slider(u"Zoom"_s, m_zoom, 0, 1), progressBar(0.3),
                                fact(u"Plats"_s, u"Skåp A / Låda 3"_s)})
                            .grow(),
                        column().grow().of({
                            listRow(u"Motstånd 4,7 kΩ"_s)
                                .leading(picture(PictureSource::bytes(samplePng())).cover().sized(48, 48))
                                .below(caption(u"En lång beskrivning som inte får plats. "_s.repeated(6)).lines(2))
                                .trailing(Icon::ChevronRight)
                                .asCard(),
                            expander(listRow(u"Mer information"_s), [] { return text(u"Innehåll"_s); })
                                .initiallyOpen()
                                .asCard(),
                        }),
                    }),
            })));
        }

    private:
        int m_size = 1;
        // One variable behind several controls, as are m_size, m_name and m_empty, so a change in
        // one of those controls shows in the others too.
        bool m_on = true;
        double m_zoom = 0.4;
        QString m_name = u"Kondensator 100 µF"_s;
        QString m_empty;
    };
    Page* page = show<Gallery>();
    snap("kit-controls");
    click("Storlek");
    snap("kit-dropdown");
    pick("Stor");
    auto answer = confirmDestructive(*page, "Ta bort platsen?", "Låda 3 tas bort. Det går inte att ångra.", "Ta bort");
    // Shown while the question is open, so that the picture has both the dialog and the message.
    page->showMessage("Platsen sparades.");
    snap("kit-dialog");
    click("Avbryt");
    EXPECT_FALSE(await(std::move(answer)));
}

TEST_F(KitTest, ASpinnerMadeWhereAnotherWasJustDeletedKeepsTurning)
{
    setAnimationsEnabled(true);
    // The allocator may give a new widget the memory of one just deleted, whose next frame is still asked for; here it
    // is made to.
    alignas(SpinnerFrames) std::byte memory[sizeof(SpinnerFrames)];
    // Placement new uses the given memory, so these objects are ended by calling their
    // destructors, not by delete, and the second one gets the very address of the first.
    auto* before = new (memory) SpinnerFrames;
    before->show();
    // Destroyed right after its first frame, while the next is still due. Whatever remembers
    // spinners by address must forget this one.
    waitUntil([&] { return before->frames == 1; });
    before->~SpinnerFrames();

    auto* spinner = new (memory) SpinnerFrames;
    spinner->show();
    // The first paint comes from showing the widget, so later frames are what prove it turns: a
    // new spinner mistaken for the old one would stop at the first.
    waitUntil([&] { return spinner->frames >= 3; });
    spinner->~SpinnerFrames();
}

} // namespace dizur
