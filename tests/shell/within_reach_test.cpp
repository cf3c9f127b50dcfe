#include "app_test.h"

#include "services/local/local_store.h"
#include "widgets/kit/scrolling.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace dizur {
namespace {

QRect inWindow(const QWidget* widget)
{
    return {widget->mapTo(widget->window(), QPoint()), widget->size()};
}

/// The program's first window, and the narrowest that a page is laid out for.
const QList<QSize> windowSizes = {{1280, 720}, {700, 720}};

class WithinReach : public AppTest {
protected:
    enum class Scroll { Wheel, EndKey, Bar };

    /// Brings the list that lies beneath the floating button to its end, as a user would.
    void scrollToEnd(Scroller* list, Scroll how)
    {
        auto* bar = list->findChild<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly);
        for (int turn = 0; turn < 200 && list->offset() < list->maximumOffset(); ++turn) {
            switch (how) {
            case Scroll::Wheel: {
                const QPointF at = list->rect().center();
                QWheelEvent wheel(at, list->mapToGlobal(at), {}, {0, -360}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(list, &wheel);
                break;
            }
            case Scroll::EndKey:
                list->setFocus(Qt::MouseFocusReason);
                press(Qt::Key_End);
                break;
            case Scroll::Bar: bar->triggerAction(QAbstractSlider::SliderToMaximum); break;
            }
            drainEvents();
        }
        ASSERT_EQ(list->offset(), list->maximumOffset());
    }

    /// The floating button of the page that is shown.
    QWidget* floatingButton()
    {
        QWidget* found = nullptr;
        waitUntil([&] {
            for (QWidget* corner : rootWidget().findChildren<QWidget*>(u"floating-button"_s)) {
                if (corner->isVisible())
                    found = corner->findChild<QAbstractButton*>();
            }
            return found != nullptr;
        });
        return found;
    }

    /// The scrolling list that lies beneath the floating button of the page that shows `button`.
    Scroller* listBeneath(QWidget* button)
    {
        const QRect under = inWindow(button);
        Scroller* found = nullptr;
        for (auto* list : rootWidget().findChildren<Scroller*>()) {
            const auto* bar = list->findChild<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly);
            const QRect area = inWindow(list);
            if (list->isVisible() && bar && bar->orientation() == Qt::Vertical && list->maximumOffset() > 0
                && area.left() < under.right() && area.right() > under.left() && area.bottom() >= under.bottom()
                && (!found || list->isAncestorOf(found)))
                found = list;
        }
        return found;
    }

    /// Of the rows in sight, the lowest.
    static QWidget* lastRow(Scroller* list)
    {
        QWidget* lowest = nullptr;
        for (QWidget* child : list->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && child->height() > 0 && !qobject_cast<QScrollBar*>(child)
                && (!lowest || child->y() > lowest->y()))
                lowest = child;
        }
        return lowest;
    }

    static void expectClear(QWidget* row, Scroller* list, QWidget* floating, const std::string& where)
    {
        EXPECT_LE(inWindow(row).bottom(), inWindow(list).bottom()) << where;
        EXPECT_FALSE(inWindow(row).intersects(inWindow(floating))) << where;
        for (QWidget* control : row->findChildren<QWidget*>()) {
            if (control->isVisible() && !control->accessibleName().isEmpty())
                EXPECT_FALSE(inWindow(control).intersects(inWindow(floating)))
                    << where << " " << control->accessibleName().toStdString();
        }
    }

    /// Scrolled to its end in each way, at each window size, the last row of the list beneath the floating button
    /// lies whole in sight and apart from the button, and so do the controls in it; also once the window has
    /// narrowed, and once a press in that row has had the list read again.
    void checkLastRowClearsTheFloatingButton(
        const QString& button, const QString& setting = {}, const char* pressLastRow = nullptr)
    {
        for (const QSize size : windowSizes) {
            rootWidget().resize(size);
            if (size != windowSizes.first()) {
                // Left at its end in the wider window, it is at its end still.
                settle();
                Scroller* list = listBeneath(floatingButton());
                ASSERT_TRUE(list);
                EXPECT_EQ(list->offset(), list->maximumOffset());
                expectClear(lastRow(list), list, floatingButton(),
                    (button + u" "_s + setting + u" narrowed to "_s + intText(size.width())).toStdString());
            }
            for (const Scroll how : {Scroll::Wheel, Scroll::EndKey, Scroll::Bar}) {
                QWidget* floating = floatingButton();
                Scroller* list = nullptr;
                waitUntil([&] { return (list = listBeneath(floating)) != nullptr; });
                list->scrollTo(0);
                drainEvents();
                scrollToEnd(list, how);
                settle();
                QWidget* row = lastRow(list);
                ASSERT_TRUE(row);
                const auto where = [&] {
                    return QString(button + u" "_s + setting + u" "_s + intText(size.width()) + u"×"_s
                        + intText(size.height()) + u" way "_s + intText(int(how)))
                        .toStdString();
                };
                expectClear(row, list, floating, where());
                if (pressLastRow && how == Scroll::Bar) {
                    // The press changes the count, and the list is read again.
                    QWidget* plus = nullptr;
                    for (QWidget* control : row->findChildren<QWidget*>())
                        plus = control->accessibleName() == pressLastRow ? control : plus;
                    ASSERT_TRUE(plus);
                    clickAt(plus, plus->rect().center());
                    settle();
                    row = lastRow(list);
                    expectClear(row, list, floating, where() + " after a press");
                }
            }
        }
    }

    /// Opens an entry of the sidebar, unfolding the menu and the entry's group where they are folded.
    void go(const char* group, const char* entry)
    {
        rootWidget().resize(windowSizes.first());
        if (shows("Fäll ut menyn"))
            click("Fäll ut menyn");
        if (!shows(entry))
            click(group);
        click(entry);
    }

    /// The snack bar that says this.
    QWidget* snackSaying(const QString& message)
    {
        QWidget* shown = see(message);
        while (shown->objectName() != u"snack")
            shown = shown->parentWidget();
        return shown;
    }

    /// "Lägg in manuellt", saved once the server has forgotten the session: the form comes back with the refusal.
    void saveAFormAfterTheSessionEnded()
    {
        go("Lager", "Komponenter");
        click("Inventera");
        click("Lägg in manuellt");
        type("Namn *", u"Metallfilm"_s);
        workshop.endSessions();
        click("Spara i lager");
        click("Spara som Oplacerad");
        see(containing(u"Inte inloggad"_s));
    }

    /// The mouse's back button, pressed over what lies on top.
    void mouseBack() { clickAt(topLayer(), {24, 24}, Qt::BackButton); }

    /// The overview's ten latest components, at each picture size.
    void checkOverview()
    {
        click(beside("Lagerhantering", "Översikt"));
        see("10 senast inlagda komponenterna");
        for (const char* size : {"Normal", "Stor", "Extra stor"}) {
            rootWidget().resize(windowSizes.first());
            click(size);
            checkLastRowClearsTheFloatingButton(u"Inventera"_s, QString::fromUtf8(size), "Lägg till 1 i lagret");
        }
    }
};

} // namespace

TEST_F(WithinReach, TheLastRowOfEveryListBeneathAFloatingButtonComesOutFromUnderIt)
{
    struct Listing {
        const char* group;
        const char* menu;
        const char* button;
        const char* table;
        const char* key;
    };
    const Listing listings[] = {
        {"Lager", "Komponenter", "Inventera", "lots", "name"},
        {"Lager", "Verktyg", "Lägg till verktyg", "tools", "name"},
        {"Lager", "Förbrukning", "Lägg till", "consumables", "name"},
        {"Lager", "Material", "Lägg till material", "materials", "name"},
        {"Projekt", "Aktiva projekt", "Nytt projekt", "projects", "title"},
        {"3D-utskrift & reservdelar", "3D-projekt", "Nytt 3D-projekt", "3d_projects", "title"},
    };
    for (const Listing& listing : listings) {
        SampleTable& table = workshop.table(QString::fromUtf8(listing.table));
        Json row = table.rows.first();
        row.remove("id");
        const QString key = QString::fromUtf8(listing.key);
        for (int copy = 1; copy <= 16; ++copy)
            table.add(row.with(key, row[key].asString() + u" "_s + intText(copy)));
    }
    launchOnline();
    for (const Listing& listing : listings) {
        go(listing.group, listing.menu);
        checkLastRowClearsTheFloatingButton(QString::fromUtf8(listing.button));
    }
}

TEST_F(WithinReach, TheLastRowOfTheOverviewComesOutFromUnderItsFloatingButtonOnline)
{
    launchOnline();
    EXPECT_GE(workshop.table("lots").rows.size(), 10);
    checkOverview();
}

TEST_F(WithinReach, TheLastRowOfTheOverviewComesOutFromUnderItsFloatingButtonLocally)
{
    launchLocal();
    for (int lot = 1; lot <= 12; ++lot)
        await(LocalStore().addInventory({.name = u"Kondensator "_s + intText(lot * 10) + u" µF"_s}, lot));
    click("Uppdatera");
    checkOverview();
}

TEST_F(WithinReach, TheOfferToLogInAgainLeavesTheButtonsOfTheOpenFormFree)
{
    launchOnline();
    saveAFormAfterTheSessionEnded();
    const QString offer = u"Din Dizur-session behöver förnyas."_s;
    see(offer);
    for (const QSize size : windowSizes) {
        rootWidget().resize(size);
        drainEvents();
        const QRect bar = inWindow(snackSaying(offer));
        for (const char* button : {"Avbryt", "Spara i lager"})
            EXPECT_FALSE(bar.intersects(inWindow(see(button)))) << size.width() << " " << button;
        EXPECT_TRUE(rootWidget().rect().contains(bar)) << size.width();
    }
}

TEST_F(WithinReach, TheMouseBackButtonLeavesEveryFormAsEscapeDoes)
{
    struct Form {
        const char* title;
        std::function<void()> open;
        Target field;
        QString typed;
    };
    const auto intake = [this](std::initializer_list<const char*> steps) {
        go("Lager", "Översikt"); // the route afresh, without the pages opened over it
        go("Lager", "Komponenter");
        click("Inventera");
        for (const char* step : steps)
            click(step);
    };
    const Form forms[] = {
        {"Lägg till verktyg", [&] { go("Lager", "Verktyg"), click("Lägg till verktyg"); }, "Namn", u"Lödpenna"_s},
        {"Lägg till förbrukningsmaterial", [&] { go("Lager", "Förbrukning"), click("Lägg till"); }, "Namn",
            u"Flussmedel"_s},
        {"Lägg till komponent", [&] { intake({"Lägg in manuellt"}); }, "Namn *", u"Metallfilm"_s},
        {"Klistra in lista", [&] { intake({"Lista / sortimentslåda", "Klistra in lista"}); }, containing(u"Exempel:"_s),
            u"10 x 10 kΩ motstånd"_s},
        {"Lägg till kretskort",
            [&] {
                go("Projekt", "Aktiva projekt");
                click("Förstärkare med brum");
                click("Kretskort & schema");
                click("Lägg till kretskort");
            },
            "Kretskortets namn", u"Slutsteg"_s},
        {"Nytt förvaringsställe", [&] { go("Lager", "Lagerhantering"), click("Nytt förvaringsställe / toppnod"); },
            "Namn", u"Hylla"_s},
        {"Nytt projekt", [&] { go("Projekt", "Aktiva projekt"), click("Nytt projekt"); }, "Projektnamn", u"Radio"_s},
    };
    launchOnline();
    QWidget* const content = topLayer();
    const auto seeTheFormGone = [&] { waitUntil([&] { return topLayer() == content; }); };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.title);
        // Nothing typed: it closes at once.
        form.open();
        see(form.title);
        mouseBack();
        seeTheFormGone();

        // Something typed: it asks, and keeps what was typed until the user lets it go.
        form.open();
        type(form.field, form.typed);
        mouseBack();
        see("Kasta ändringarna?");
        click("Avbryt");
        EXPECT_EQ(valueOf(form.field), form.typed);
        mouseBack();
        click("Kasta");
        seeTheFormGone();
    }
}

TEST_F(WithinReach, TourOfTheOverviewAtItsEndAndALoginOfferOverAForm)
{
    launchOnline();
    go("Lager", "Översikt");
    see("10 senast inlagda komponenterna");
    QWidget* floating = floatingButton();
    Scroller* list = nullptr;
    waitUntil([&] { return (list = listBeneath(floating)) != nullptr; });
    scrollToEnd(list, Scroll::Wheel);
    settle();
    snap("stock-overview-end");

    saveAFormAfterTheSessionEnded();
    snap("stock-form-login-offer");
}

} // namespace dizur
