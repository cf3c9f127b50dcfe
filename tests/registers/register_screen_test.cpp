/*
 * Drives the register screen for tools, consumables and materials by its visible Swedish texts,
 * and checks both what it shows and what was sent or stored. Registers signs in to a sample
 * workshop that answers as the server, and EitherMode repeats the same steps for local and server
 * storage. A test prepares rows, and holds, refuses or loses an answer, before the press that
 * causes the request. Where several requests go to one route, the order in which they are held,
 * awaited and released is what the test is about.
 */
#include "driver/ui_test.h"
#include "sample/sample_workshop.h"
#include "screens/registers/register_screen.h"
#include "services/account/settings_service.h"
#include "services/local/local_store.h"
#include "services/registers/register_store.h"

namespace dizur {
namespace {

class Registers : public UiTest {
protected:
    // The file is queued with the picker before the press that asks for one. Waiting for the
    // button that removes the picture shows that the form has taken it, so the caller's next press
    // already acts on a form with a photo.
    void choosePhoto()
    {
        sandbox.pickers.willPick(sandbox.makeFile("foto.png", samplePicture(1)));
        click("Välj bild");
        see("Ta bort vald bild");
    }

    // Declared before settings, whose initialiser signs in to it: members are built in the order
    // of their declaration.
    SampleWorkshop workshop;
    AppSettings settings = workshop.signIn();
};

// The parameter does nothing by itself. A test copies it into settings.mode before it builds a
// screen or a store from the settings.
class EitherMode : public Registers, public testing::WithParamInterface<StorageMode> {};
INSTANTIATE_TEST_SUITE_P(Registers, EitherMode, testing::Values(StorageMode::Local, StorageMode::Server));

TEST_P(EitherMode, AConsumableRunsOutAndIsDeleted)
{
    // The totals and the empty list further down hold only if the item added here is the sole one.
    workshop.table("consumables").rows.clear();
    settings.mode = GetParam();
    show<RegisterScreen>(settings, RegisterKind::Consumable);
    click("Lägg till");
    type("Namn", "Lödfläta");
    type("Nuvarande mängd", "2");
    click("Larm för lågt saldo");
    // With the alarm on, an empty level is refused. The form stays open with the rest intact, so
    // the level alone has to be corrected before the next press.
    type("Larmnivå", "");
    click("Spara");
    see("Kontrollera namn, mängd, enhet och larmnivå.");
    type("Larmnivå", "1");
    click("Spara");

    see("Larm vid ≤ 1 st");
    // The level is inclusive: 2 is above 1 and asks for nothing, 1 is at the level and asks for a
    // refill, and 0 is reported as out of stock instead.
    EXPECT_FALSE(shows("FYLL PÅ"));
    click("Minska med 1");
    see("FYLL PÅ");
    click("Minska med 1");
    see("SLUT");
    see("1 slut");
    EXPECT_FALSE(isEnabled("Minska med 1"));
    // A press on the disabled button must not fall through to the card around it, which would open
    // the item's page.
    clickAt(see("Minska med 1"), {8, 8});
    EXPECT_FALSE(shows("Uppgifter"));

    click("Lödfläta");
    see("På · larma vid 1 st eller lägre");
    click("Radera förbrukningsvara");
    // Cancelling must leave the item in place, or there would be nothing for the second press to
    // remove.
    click("Avbryt");
    click("Radera förbrukningsvara");
    click("Ta bort");
    see("Inga förbrukningsvaror matchar filtret.");
}

// Each value that cannot be saved says so beneath its own field, and a refused save keeps all that was typed.
TEST_F(Registers, TourOfValuesRefusedBeneathTheirFields)
{
    workshop.table("consumables").rows.clear();
    workshop.table("tools").rows.clear();
    // These stores read what was saved without going through the screen, so a value that is only
    // displayed correctly does not pass.
    const RegisterStore consumables(settings, RegisterKind::Consumable);
    const RegisterStore tools(settings, RegisterKind::Tool);

    show<RegisterScreen>(settings, RegisterKind::Consumable);
    click("Lägg till");
    // A form just opened complains of nothing; the required fields are marked only after typing or
    // a refused save.
    EXPECT_FALSE(shows("Obligatoriskt"));
    type("Nuvarande mängd", "-2");
    see("Ogiltigt tal: Nuvarande mängd.");
    click("Larm för lågt saldo");
    type("Larmnivå", "nan");
    see("Ogiltigt tal: Larmnivå.");
    type("Enhet", " ");
    type("Anteckningar", "Blyfritt");
    click("Spara");
    see("Kontrollera namn, mängd, enhet och larmnivå.");
    EXPECT_EQ(count("Obligatoriskt"), 2); // the name and the unit
    snap("consumable-edit-refused");
    EXPECT_EQ(valueOf("Nuvarande mängd"), "-2");
    EXPECT_EQ(valueOf("Anteckningar"), "Blyfritt");
    type("Namn", "Lödtenn");
    type("Enhet", "g");
    type("Nuvarande mängd", "250,5");
    seeGone("Ogiltigt tal: Nuvarande mängd.");
    type("Larmnivå", "");
    // Name and unit are filled in by now, so the one mark left belongs to the level, which is
    // required while its switch is on.
    EXPECT_EQ(count("Obligatoriskt"), 1);
    type("Larmnivå", "50");
    seeGone("Obligatoriskt");
    click("Spara");
    see("Larm vid ≤ 50 g");
    // The decimal comma typed as "250,5" is stored as the number 250.5, not as 250 and not as
    // text.
    EXPECT_EQ(await(consumables.list()).value(0).quantity(), 250.5);

    show<RegisterScreen>(settings, RegisterKind::Tool);
    click("Lägg till verktyg");
    type("Namn", "Tång");
    // A tool is counted in whole pieces written as plain digits. "1e3" is refused too, although it
    // could be read as 1000.
    for (const char* refused : {"2,5", "-1", "tre", "1e3"}) {
        type("Antal", refused);
        see("Skriv ett heltal, 0 eller mer.");
    }
    // The count still reads "1e3", the last of the refused values, so the press is refused while
    // the name is valid.
    click("Spara");
    see("Ange namn och ett giltigt antal.");
    snap("tool-edit-refused");
    EXPECT_EQ(valueOf("Namn"), "Tång");
    // An empty count is reported as missing, not as a malformed number.
    type("Antal", "");
    see("Obligatoriskt");
    type("Antal", "3");
    seeGone("Obligatoriskt");
    click("Spara");
    see("3 verktyg totalt");
    EXPECT_EQ(await(tools.list()).value(0).quantity(), 3);
}

// The register's refusal names several fields in lower case: it goes as soon as one of them changes, and a press
// that is refused again brings it back.
TEST_F(Registers, ARefusalGoesOnceAFieldThatItNamesChanges)
{
    workshop.table("consumables").rows.clear();
    workshop.table("tools").rows.clear();
    show<RegisterScreen>(settings, RegisterKind::Tool);
    click("Lägg till verktyg");
    const QString tool = u"Ange namn och ett giltigt antal."_s;
    click("Spara");
    see(tool);
    // The refusal speaks of name and count, not of the model, so typing here must leave it
    // standing.
    type("Modell", "UT61E");
    EXPECT_TRUE(shows(tool));
    type("Namn", "Multimeter");
    seeGone(tool);
    // The name is valid now, so this press is refused for the count alone.
    type("Antal", "-1");
    click("Spara");
    see(tool);
    type("Antal", "2");
    seeGone(tool);
    click("Spara");
    see("Multimeter");

    show<RegisterScreen>(settings, RegisterKind::Consumable);
    click("Lägg till");
    type("Enhet", "");
    const QString consumable = u"Kontrollera namn, mängd, enhet och larmnivå."_s;
    const std::pair<const char*, const char*> corrections[] = {
        {"Namn", "Lödtenn"}, {"Nuvarande mängd", "250"}, {"Enhet", "g"}};
    // The unit was emptied above and is corrected last, so the press that opens each round is
    // still refused, whichever fields have been put right before. After the third round nothing is
    // left to refuse.
    for (const auto& [field, typed] : corrections) {
        SCOPED_TRACE(field);
        click("Spara");
        see(consumable);
        // The note is not named by the refusal. Changing it first shows that the refusal goes
        // because of the named field and not because of typing in general.
        type("Anteckningar", field);
        EXPECT_TRUE(shows(consumable));
        type(field, typed);
        seeGone(consumable);
    }
    click("Spara");
    see("Lödtenn");
}

// The alarm level is hidden once its switch is off, so a refusal that the level is part of goes with the switch.
TEST_F(Registers, ARefusedAlarmLevelGoesOnceItsSwitchIsOff)
{
    workshop.table("consumables").rows.clear();
    show<RegisterScreen>(settings, RegisterKind::Consumable);
    click("Lägg till");
    type("Namn", "Lödfläta");
    type("Nuvarande mängd", "2");
    click("Larm för lågt saldo");
    type("Larmnivå", "nan");
    click("Spara");
    const QString refusal = u"Kontrollera namn, mängd, enhet och larmnivå."_s;
    see(refusal);
    type("Anteckningar", "Blyfri");
    EXPECT_TRUE(shows(refusal));
    click("Larm för lågt saldo");
    seeGone(refusal);

    // What the server said is about no field, even where it speaks of one: it stays until the next press.
    workshop.once("POST /api/workshops/*/consumables", ServerAnswer::error(409, "Namnet är upptaget."));
    // With the switch off, the "nan" typed as a level no longer stops the press: it gets as far as
    // the server, which answers 409.
    click("Spara");
    see("Namnet är upptaget.");
    type("Namn", "Lödfläta 2 mm");
    type("Anteckningar", "Blyfri, 2 mm");
    EXPECT_TRUE(shows("Namnet är upptaget."));
    // The 409 was prepared for one answer only, so this press is stored.
    click("Spara");
    see("Lödfläta 2 mm");
}

// Another computer changes the item while the form is open. What this form did not touch stays as the other left it.
TEST_P(EitherMode, AnEditKeepsWhatAnotherComputerChangedInTheFieldsItLeftAlone)
{
    workshop.table("consumables").rows.clear();
    workshop.table("tools").rows.clear();
    settings.mode = GetParam();
    const RegisterStore consumables(settings, RegisterKind::Consumable);
    const Id solder = await(
        consumables.save(
            {.kind = RegisterKind::Consumable, .name = "Lödtenn", .quantity = "250", .unit = "g", .notes = "Blyfritt"}))
                          .id();
    // Reads the list again at each call, so the checks and the drafts below start from what is
    // stored at that moment.
    const auto storedSolder = [&] { return await(consumables.list()).value(0); };
    // Plays the other computer. The draft is made from the item as now stored, so it carries along
    // an amount booked just before and changes only what the given function touches.
    const auto editElsewhere = [&](const std::function<void(RegisterDraft&)>& change) {
        RegisterDraft draft = RegisterDraft::of(RegisterKind::Consumable, storedSolder());
        change(draft);
        await(consumables.save(draft));
    };
    // bookedElsewhere is a difference that the other computer books, while quantity is the total
    // expected once both have saved.
    struct Case {
        QString field, typed;
        double bookedElsewhere;
        std::function<void(RegisterDraft&)> editedElsewhere;
        QString shown;
        double quantity;
        QString notes;
    };
    // The name is typed, and the rest is left alone; then a typed amount is what the user meant, whatever the other
    // computer booked meanwhile.
    const Case cases[] = {
        {"Namn", "Lödtenn 0,5 mm", -30, [](RegisterDraft& d) { d.notes = "Blyfritt, två rullar"; }, "220 g", 220,
            "Blyfritt, två rullar"},
        {"Nuvarande mängd", "300", -20, [](RegisterDraft& d) { d.unit = "gram"; }, "300 gram", 300,
            "Blyfritt, två rullar"},
    };
    show<RegisterScreen>(settings, RegisterKind::Consumable);
    click("Lödtenn");
    // The cases build on each other. The first turns 250 g into 220 g, since 30 is booked away
    // while only the name is typed. The second starts at 220, has 20 booked away to 200, and ends
    // at the typed 300. The name and note of the first case are therefore expected in the second
    // as well.
    for (const Case& edit : cases) {
        SCOPED_TRACE(edit.field.toStdString());
        click("Redigera");
        type(edit.field, edit.typed);
        // Both changes come after the form was opened and before it is saved, so the form still
        // holds the older values. Were it to send all its fields, the first case would write 250
        // back over 220.
        await(consumables.adjust(solder, edit.bookedElsewhere));
        editElsewhere(edit.editedElsewhere);
        click("Spara");
        see(edit.shown);
        EXPECT_EQ(storedSolder().name(), "Lödtenn 0,5 mm");
        EXPECT_EQ(storedSolder().quantity(), edit.quantity);
        EXPECT_EQ(storedSolder().notes(), edit.notes);
    }
    click("Redigera");
    type("Anteckningar", "Sista rullen");
    await(consumables.remove(solder));
    // Saving an item that was removed meanwhile must not create it again: the message is shown and
    // the list stays empty.
    click("Spara");
    see("Posten finns inte längre. Den kan ha tagits bort på en annan dator.");
    EXPECT_TRUE(await(consumables.list()).isEmpty());
    click("Avbryt");

    // A tool counted up adds to the number stored when it is sent, not to the one that the question named.
    const RegisterStore tools(settings, RegisterKind::Tool);
    const RegisterItem meter = await(tools.save({.kind = RegisterKind::Tool, .name = "Multimeter", .quantity = "2"}));
    show<RegisterScreen>(settings, RegisterKind::Tool);
    click("Lägg till verktyg");
    type("Namn", "multimeter");
    type("Antal", "3");
    click("Spara");
    see(containing("Multimeter finns redan med 2 st"));
    // The question was asked while 2 were stored. With 4 stored before the answer, adding 3 must
    // give 7; reckoning from the number in the question would give 5 and lose the recount.
    RegisterDraft recount = RegisterDraft::of(RegisterKind::Tool, meter);
    recount.quantity = "4";
    await(tools.save(recount));
    click("Öka befintligt antal");
    see("7 verktyg totalt");
    EXPECT_EQ(await(tools.list()).value(0).quantity(), 7);
}

TEST_F(Registers, AChangeWhoseOutcomeIsUnknownShowsWhatTheServerHolds)
{
    const QString note = "Anslutningen till servern bröts. Ändringen kan redan vara bokförd – kontrollera saldot.";
    const std::tuple<RegisterKind, QString, QString, QString> cases[] = {
        {RegisterKind::Consumable, "Isopropanol", "POST /api/consumables/*/adjust", "1.2 l"},
        {RegisterKind::Material, "Krympslang 3 mm", "POST /api/materials/*/adjust", "5.5 m"},
    };
    for (const auto& [kind, query, route, after] : cases) {
        show<RegisterScreen>(settings, kind, query);
        see(query);
        workshop.loseNextAnswer(route);
        click("Öka med 1");
        see(note);
        // The new amount is expected on the card although the answer to the press never arrived.
        see(containing(after));
        // The note goes by the sandbox's clock, so the test moves that forward instead of waiting
        // five seconds.
        sandbox.clock.advance(5s);
        seeGone(note);
    }
}

TEST_F(Registers, ANewItemWhoseAnswerIsLostSaysItMayBeStored)
{
    const auto adding = [this](RegisterKind kind, QString amount, QString table) {
        // Captured by copy because the returned steps run after adding has returned, when its
        // parameters no longer exist.
        return [this, kind, amount, table] {
            // Emptied at the start of each run, so an item stored by an earlier one is neither
            // counted nor offered as a similar tool.
            workshop.table(table).rows.clear();
            show<RegisterScreen>(settings, kind);
            click(RegisterTexts::of(kind).addLabel);
            type("Namn", "Lödfläta");
            type(amount, "2");
        };
    };
    // The path serves both as the name of the sample table and as the end of the routes that write
    // and read it. similar is the button that answers the question about a similar item, and stays
    // empty for the kinds where none is expected.
    const auto write = [&](QString name, RegisterKind kind, QString amount, QString path, QString similar = {}) {
        return CreatingWrite{name, adding(kind, amount, path), "Spara", "POST /api/workshops/7/" + path,
            "GET /api/workshops/7/" + path, "Namn", "Lödfläta", similar};
    };
    const auto picture = [this] {
        show<RegisterScreen>(settings, RegisterKind::Consumable);
        click("Isopropanol");
        sandbox.pickers.willPick(sandbox.makeFile("foto.png", samplePng()));
        click("Lägg till bild");
    };
    // Isopropanol is consumable 2, so the picture opened by the steps above is written and read
    // here.
    const QString pictures = "/api/workshop-items/consumable/2/images";
    // A tool that was stored is found again as a similar one, which is asked about first.
    checkUnclearWrites(workshop,
        {
            {"picture", picture, "Bildfil", "POST " + pictures, "GET " + pictures, {}, {}},
            write("tool", RegisterKind::Tool, "Antal", "tools", "Skapa separat"),
            write("consumable", RegisterKind::Consumable, "Nuvarande mängd", "consumables"),
            write("material", RegisterKind::Material, "Mängd", "materials"),
        });
}

TEST_F(Registers, MaterialsNeedAServer)
{
    SettingsService::saveLocal("Hemma", "p1");
    show<RegisterScreen>(SettingsService::load(), RegisterKind::Material);
    see("Material-registret kräver serverläge i den här versionen.");
    EXPECT_FALSE(isEnabled("Lägg till material"));
    // The reason is also given as the disabled button's accessible description, so a screen reader
    // can tell why it cannot be pressed.
    EXPECT_EQ(see("Lägg till material")->accessibleDescription(), "Kräver serverläge");
}

TEST_F(Registers, TourOfALocalFormThatOffersNoPhotoItWouldDrop)
{
    SettingsService::saveLocal("Hemma", "p1");
    for (const auto& [kind, add] :
        {std::pair{RegisterKind::Tool, "Lägg till verktyg"}, {RegisterKind::Consumable, "Lägg till"}}) {
        show<RegisterScreen>(SettingsService::load(), kind);
        click(add);
        see("Bild och AI-assistans kräver serverläge.");
        // The offers are left out, not merely disabled: a photo chosen here would have nowhere to
        // go.
        for (const char* offer : {"Ta bild", "Välj bild", "Identifiera med AI", "Bild (valfritt)"})
            EXPECT_FALSE(shows(offer)) << offer;
        if (kind == RegisterKind::Tool)
            snap("tool-edit-local");
        click("Avbryt");
    }
    show<RegisterScreen>(SettingsService::load(), RegisterKind::Material);
    see("Material-registret kräver serverläge i den här versionen.");
    snap("materials-local");
}

// The picture size and the picture filter work locally as they do online: the size sets the tiles that stand in for
// the pictures that local items lack, and "Med bild" finds none of them.
TEST_F(Registers, TourOfLocalListsWhosePictureSizeAndFilterWorkAsTheyDoOnline)
{
    SettingsService::saveLocal("Hemma", "p1");
    await(LocalStore().createTool({.name = "Lödstation"}));
    await(LocalStore().createConsumable({.name = "Lödtenn", .quantity = 2, .unit = "st"}));
    // The sides of a card's tile at "Normal", "Stor" and "Extra stor" in a wide window.
    const struct {
        RegisterKind kind;
        const char* item;
        const char* noMatch;
        QList<int> sides;
    } registers[] = {
        {RegisterKind::Tool, "Lödstation", "Inga verktyg matchar sökningen.", {62, 143, 260}},
        {RegisterKind::Consumable, "Lödtenn", "Inga förbrukningsvaror matchar filtret.", {52, 124, 260}},
    };
    for (const auto& [kind, item, noMatch, sides] : registers) {
        SCOPED_TRACE(item);
        show<RegisterScreen>(SettingsService::load(), kind);
        see(item);
        EXPECT_FALSE(shows("Kräver serverläge"));
        for (const auto& [size, side] : {std::pair{"Stor", sides[1]}, {"Extra stor", sides[2]}, {"Normal", sides[0]}}) {
            click(size);
            // Each register holds one local item, so exactly one square of the expected side must
            // be on view. For the tool that is 143, then 260, then 62. The wait covers both the
            // button and the tile, since the layout may follow the press a little later.
            waitUntil([&] { return isSelected(size) && countSquares(side) == 1; });
            // size is a character pointer, so it is made into a string to compare the text and not
            // the address.
            if (QString::fromUtf8(size) == u"Stor"_s)
                snap(kind == RegisterKind::Tool ? u"tools-local"_s : u"consumables-local"_s);
        }
        // The box is found by the choice it shows now, which is why the next step looks for it as
        // "Med bild".
        select("Bild: alla", "Med bild");
        see(noMatch);
        select("Med bild", "Utan bild");
        see(item);
    }
}

// A category is saved as it was typed, trimmed: beside "Lödning", "lödning" is a category of its own.
TEST_F(Registers, ATypedCategoryIsSavedAsItWasTyped)
{
    show<RegisterScreen>(settings, RegisterKind::Consumable);
    click("Lägg till");
    type("Namn", "Flussmedel");
    type("Kategori (fritt val)", " lödning ");
    workshop.once("POST /api/workshops/*/consumables", ServerAnswer::error(409, "Låst."));
    click("Spara");
    see("Låst.");
    // Trimming belongs to what is sent. After a refusal the field still reads as it was typed,
    // spaces included.
    EXPECT_EQ(valueOf("Kategori (fritt val)"), " lödning ");
    click("Spara");
    see("4 varor");
    // The count of four shows that the second press has been answered, so the last request is that
    // one and not the one refused.
    EXPECT_EQ(workshop.last("POST /api/workshops/*/consumables").json["category"], "lödning");

    show<RegisterScreen>(settings, RegisterKind::Tool);
    click("Lägg till verktyg");
    type("Namn", "Avlödningspump");
    type("Kategori", "LÖDNING ");
    click("Spara");
    EXPECT_EQ(workshop.waitFor("POST /api/workshops/*/tools").json["category"], "LÖDNING");

    show<RegisterScreen>(settings, RegisterKind::Material, "krymp");
    click("Krympslang 3 mm");
    click("Redigera");
    type("Kategori", "isolering");
    click("Spara");
    EXPECT_EQ(workshop.waitFor("PATCH /api/materials/1").json["category"], "isolering");

    // A name made with "Annan…" is the one typed, too.
    click("Redigera");
    // Emptied first, so that the value found at the end can only have come from the dialog.
    type("Kategori", "");
    click("Visa förslag");
    pick("Annan…");
    // The dialog trims the name before it reaches the field, but leaves its capitals alone.
    type("Kategorinamn", " ISOLERING ");
    click("Skapa kategori");
    seeGone("Kategorinamn");
    EXPECT_EQ(valueOf("Kategori"), "ISOLERING");
}

TEST_F(Registers, AnEditKeepsUntouchedNumbersAndSurvivesARefusal)
{
    // The form shows two decimals, so 2.125 reads as 2.13. A save that sent the text shown would
    // change an amount that nobody touched.
    workshop.table("materials").update(1, Json::object({{"quantity", 2.125}, {"notes", "Svart"}}));
    show<RegisterScreen>(settings, RegisterKind::Material, "krymp");
    click("Krympslang 3 mm");
    click("Redigera");
    EXPECT_EQ(valueOf("Mängd"), "2.13");
    type("Namn", "Krympslang");
    // A note of only spaces is sent as an empty text, which clears the stored "Svart" rather than
    // leaving it as it was.
    type("Anteckningar", " ");
    click("Visa förslag");
    pick("Annan…");
    see("Ny kategori");
    // This closes the category dialog alone; the form behind it keeps both its category and the
    // fields already typed.
    click("Avbryt");
    EXPECT_EQ(valueOf("Kategori"), "Isolering");
    // The first press is refused and the second sends the same form again, so the untouched amount
    // has to survive the refusal too.
    workshop.once("PATCH /api/materials/1", ServerAnswer::error(409, "Låst."));
    click("Spara");
    see("Låst.");
    click("Spara");

    see("2.125 m");
    see("Krympslang");
    const Json sent = workshop.last("PATCH /api/materials/1").json;
    EXPECT_EQ(sent["quantity"], 2.125);
    EXPECT_EQ(sent["notes"], "");

    workshop.refuse("DELETE /api/materials/1", 409, "Används i ett projekt.");
    click("Radera material");
    click("Ta bort");
    see("Används i ett projekt.");
}

TEST_F(Registers, AnEditAnsweredWithAnotherItemSendsItsPhotoToItsOwn)
{
    show<RegisterScreen>(settings, RegisterKind::Tool);
    click("Multimeter");
    click("Redigera");
    type("Anteckningar", "Kalibrerad");
    choosePhoto();
    // The change to tool 2 is answered with the row of tool 1. A form that trusted the ID in the
    // answer would attach the photo to the wrong tool.
    workshop.replaceNextAnswer("PATCH /api/tools/2", workshop.table("tools").row(1));
    click("Spara");
    see("Servern svarade med ID 1 när ID 2 efterfrågades, så svaret används inte. Ändringen kan redan vara sparad – "
        "kontrollera innan du försöker igen.");
    // The photo is sent only after a save whose answer fits, so nothing has been uploaded yet. It
    // stays chosen for the next press.
    EXPECT_EQ(workshop.count("POST /api/workshop-items/**"), 0);
    click("Spara");
    EXPECT_EQ(workshop.waitFor("POST /api/workshop-items/**").line(), "POST /api/workshop-items/tool/2/images");
}

TEST_F(Registers, AnEditOrRemovalWhoseAnswerIsLostSaysItMayBeDone)
{
    SampleTable& materials = workshop.table("materials");
    // A copy taken before the first run, from which every run puts the material back.
    const Json shrink = materials.row(1);
    const auto open = [this, &materials, shrink](const char* button) {
        return [this, &materials, shrink, button] {
            // The removal takes the row away even when its answer is lost, so a later run has to
            // add it before the page can be opened. Adding it while it still exists is avoided.
            if (!materials.has(1))
                materials.add(shrink);
            // Undoes the note that a previous edit may have stored, which would otherwise make
            // typing the same text no change at all.
            materials.update(1, shrink);
            show<RegisterScreen>(settings, RegisterKind::Material, "krymp");
            click("Krympslang 3 mm");
            click(button);
            if (QString(button) == u"Redigera"_s)
                type("Anteckningar", "Svart");
        };
    };
    checkUnclearWrites(workshop,
        {
            {"edit", open("Redigera"), "Spara", "PATCH /api/materials/1", "GET /api/workshops/7/materials",
                "Anteckningar", "Svart"},
            {"removal", open("Radera material"), "Ta bort", "DELETE /api/materials/1", "GET /api/workshops/7/materials",
                {}, {}},
        });
}

// An edit reads the item as stored just before it is sent. That read failing stored nothing, and must not say it may
// have.
TEST_F(Registers, AnEditWhoseReadBeforeTheSaveFailsSaysWhyAndSendsNothing)
{
    const auto edit = [this] {
        show<RegisterScreen>(settings, RegisterKind::Tool);
        click("Multimeter");
        click("Redigera");
        type("Anteckningar", "Kalibrerad");
    };
    // The read that fails is that of the whole tool list, which is where the form looks up the
    // item before it sends the change.
    checkFailedReadsBeforeWrites(workshop,
        {{"tool", edit, "Spara", "PATCH /api/tools/2", "GET /api/workshops/7/tools", "Anteckningar", "Kalibrerad"}});
}

TEST_F(Registers, ASimilarToolCanBeCountedUp)
{
    show<RegisterScreen>(settings, RegisterKind::Tool);
    see("7 verktyg totalt");
    click("Lägg till verktyg");
    // The other case and the trailing space do not keep the name from being recognised as the
    // stored Multimeter.
    type("Namn", "multimeter ");
    type("Modell", "dm-117");
    type("Antal", "3");
    choosePhoto();
    click("Spara");
    see(containing("Multimeter finns redan med 2 st på Arbetsbänk."));
    click("Öka befintligt antal");
    // The 3 typed are added to the 7 in all, while the number of entries stays at three: no second
    // Multimeter is made.
    see("10 verktyg totalt");
    see("3 poster");
    // The manufacturer was left empty in the form, and counting up must not blank the stored one.
    // The chosen photo goes to the existing tool as well.
    EXPECT_EQ(workshop.table("tools").row(2)["manufacturer"], "Voltek");
    EXPECT_EQ(workshop.table("tool_images").where("item_id", 2).size(), 1);
}

TEST_F(Registers, TheAiFillsTheFormButKeepsATypedCategory)
{
    show<RegisterScreen>(settings, RegisterKind::Consumable);
    click("Lägg till");
    // There is nothing to identify until a photo has been chosen.
    EXPECT_FALSE(isEnabled("Identifiera med AI"));
    choosePhoto();
    click("Identifiera med AI");
    see("AI-förslaget har lagts in i formuläret · 88 % säkerhet · 0.012 kr");
    EXPECT_EQ(valueOf("Kategori (fritt val)"), "Lödning");
    EXPECT_EQ(workshop.last("POST /api/workshop/*").query("session_id"), "inventory-consumable");
    // The first category came from the AI. This one is typed by hand, and the second suggestion
    // must fill in around it.
    type("Kategori (fritt val)", "Kemi");
    click("Identifiera med AI");
    // The text about the suggestion may still stand from the first press, so it cannot tell that
    // the second is done. Waiting for the second request and then settling lets its answer reach
    // the form before the save.
    workshop.waitFor("POST /api/workshop/*", 2);
    settle();

    // Only the upload of the picture fails. The item is sent first and is stored, so the message
    // has to tell the two apart and the list already counts four.
    workshop.refuse("POST /api/workshop-items/**", 500);
    click("Spara");
    see("Posten sparades, men inte bilden. foto.png: Bilduppladdningen misslyckades (500). Det kan redan vara sparat "
        "– kontrollera innan du sparar igen.");
    see("4 varor");
    // The whole body is compared, so a field too many or too few fails as well. Fields without a
    // value are sent as null, and the category is the typed one.
    EXPECT_EQ(workshop.last("POST /api/workshops/*/consumables").json,
        R"({"name": "Flussmedel", "category": "Kemi", "quantity": 1.0, "unit": "ml", "reorder_level": 1.0,
            "stock_alert_enabled": false, "location_id": null, "notes": "I spruta.", "purchase_url": null})"_json);
}

TEST_F(Registers, AChosenPhotoAndWhatTheAiFilledInFromItAreNotDiscardedUnasked)
{
    show<RegisterScreen>(settings, RegisterKind::Consumable);
    click("Lägg till");
    // Nothing was entered, so the form closes without a question.
    press(Qt::Key_Escape);
    seeGone("Identifiera med AI");

    click("Lägg till");
    choosePhoto();
    // A photo alone counts as a change, with no text typed.
    press(Qt::Key_Escape);
    see("Kasta ändringarna?");
    click("Avbryt");
    // Cancelling the question returns to the form with its photo, without which this button would
    // be disabled.
    click("Identifiera med AI");
    see("AI-förslaget har lagts in i formuläret · 88 % säkerhet · 0.012 kr");
    press(Qt::Key_Escape);
    click("Avbryt");
    EXPECT_EQ(valueOf("Kategori (fritt val)"), "Lödning");
    press(Qt::Key_Escape);
    click("Kasta");
    seeGone("Identifiera med AI");
    EXPECT_EQ(workshop.count("POST /api/workshops/*/consumables"), 0);
}

TEST_F(Registers, TourOfACategoryPickedFromTheMenuThatIsNotDiscardedUnasked)
{
    const QString field = "Kategori (fritt val)";
    show<RegisterScreen>(settings, RegisterKind::Consumable);
    see("Isopropanol");
    click("Lägg till");
    select("Välj kategori", "Rengöring");
    EXPECT_EQ(valueOf(field), "Rengöring");
    press(Qt::Key_Escape);
    see("Kasta ändringarna?");
    snap("consumable-category-asks");
    click("Avbryt");
    EXPECT_EQ(valueOf(field), "Rengöring");

    // The menu still reads "Välj kategori" after a choice, so it is found by the same text again;
    // the choice itself stands in the field.
    select("Välj kategori", "Annan… / Skapa kategori");
    type("Kategorinamn", "Kemi");
    click("Skapa kategori");
    seeGone("Kategorinamn");
    EXPECT_EQ(valueOf(field), "Kemi");
    press(Qt::Key_Escape);
    click("Kasta");
    seeGone(field);

    // The category that the item already had is no change.
    click("Isopropanol");
    click("Redigera");
    select("Välj kategori", "Rengöring");
    press(Qt::Key_Escape);
    seeGone(field);
    // Checked after the form has gone, since a question would have kept it open.
    EXPECT_FALSE(shows("Kasta ändringarna?"));
}

TEST_F(Registers, AMaterialsNewMainPictureAsksBeforeTheChangedFormIsLeftUnsaved)
{
    show<RegisterScreen>(settings, RegisterKind::Material, "krymp");
    click("Krympslang 3 mm");
    click("Redigera");
    type("Anteckningar", "Svart");
    // Choosing a new main picture leaves the form, so unsaved text is asked about as it is on
    // Escape.
    click("Lägg till / byt huvudbild");
    see("Kasta ändringarna?");
    click("Avbryt");
    EXPECT_EQ(valueOf("Anteckningar"), "Svart");
    click("Lägg till / byt huvudbild");
    click("Kasta");
    seeGone("Anteckningar");
    see("Bildfil");
    // The note was discarded and not saved on the way to the picture dialog.
    EXPECT_EQ(workshop.count("PATCH /api/materials/1"), 0);

    // Nothing changed, nothing asked.
    press(Qt::Key_Escape);
    click("Redigera");
    click("Lägg till / byt huvudbild");
    see("Bildfil");
    EXPECT_FALSE(shows("Kasta ändringarna?"));
}

// The list read after a save renames the item while a purchase link is being written in a dialog that its library card
// opened: the card is built anew for the new name only once the link has been sent.
TEST_F(Registers, ALinkBeingWrittenOutlivesTheLibraryCardThatARenameBuildsAnew)
{
    show<RegisterScreen>(settings, RegisterKind::Tool);
    click("Multimeter");
    click("Redigera");
    type("Namn", "Multimeter DM-117");
    const QString list = "GET /api/workshops/7/tools";
    // Opening the page has read the tool list already. Forgetting that lets the waits below count
    // from the press on "Spara".
    workshop.forgetRequests();
    // Held before the press, because the first of the two reads is sent at once.
    workshop.hold(list);
    click("Spara");
    // The form reads the item before it sends the change; the list read after the save is held.
    workshop.waitFor(list);
    // Lets the read before the save through and nothing more, so the one after the save is held in
    // its turn.
    workshop.releaseLatest(list);
    workshop.waitFor(list, 2);
    seeGone("Redigera verktyg");
    click("Inköpsställen");
    click("Lägg till inköpslänk");
    type("Direktlänk", "https://example.com/p/1");
    type("Leverantör", "Delbutiken");
    type("Kontrolldatum (ÅÅÅÅ-MM-DD)", "2025-03-01");
    // The list with the new name arrives now, while the dialog is open and half filled in.
    workshop.release();
    // The card built anew for the new name reads its library.
    workshop.waitFor("GET /api/workshops/7/library/tools/2");
    settle();
    // Typing on and finding the supplier unchanged shows that this is still the same dialog, not a
    // new and empty one.
    type("Källbevis / kommentar", "Samma modell");
    EXPECT_EQ(valueOf("Leverantör"), "Delbutiken");

    click("Granska ändring");
    see("Lägg till inköpslänk?");
    click("Bekräfta");
    const Json sent = workshop.waitFor("POST /api/workshops/7/library/*/*/manage-link").json;
    EXPECT_EQ(sent["link"]["supplier"], "Delbutiken");
    EXPECT_EQ(sent["link"]["url"], "https://example.com/p/1");
    seeGone("Lägg till inköpslänk?");
    see("Multimeter DM-117");
    // The card built for the new name reads again once the link has been sent.
    click("Inköpsställen");
    see(containing("Delbutiken"));
}

TEST_F(Registers, ThePageAddsPicturesAndOpensOnlyWebLinks)
{
    // A link that is no web address, as a stored row may hold. Pressing it must open nothing,
    // neither as a link nor as a file.
    workshop.table("consumables").update(1, Json::object({{"purchase_url", "file:///bin/sh"}}));
    show<RegisterScreen>(settings, RegisterKind::Consumable);
    click("Lödtenn 0,5 mm");
    click("Öppna länk");
    click("Tillbaka");
    click("Isopropanol");
    click("Öppna länk");
    // Both pages have been pressed by now, and only the second has left a trace.
    EXPECT_EQ(sandbox.opener.links, QStringList{"https://example.com/butik/ipa"});
    EXPECT_TRUE(sandbox.opener.files.isEmpty());

    see("Ingen bild sparad.");
    sandbox.pickers.willPick(sandbox.makeFile("foto.png", samplePng()));
    click("Lägg till bild");
    click("Bildfil");
    click("Visa bilden");
    // The picture itself is fetched when it is opened, through a route of its own.
    workshop.waitFor("GET /api/workshop-items/consumable/2/images/*/file");
    click("Stäng");
}

// The pictures read when the page opened answer after those read for the one just added, which stays.
TEST_F(Registers, PicturesReadBeforeOneWasAddedDoNotHideIt)
{
    const QString pictures = "GET /api/workshop-items/consumable/2/images";
    show<RegisterScreen>(settings, RegisterKind::Consumable);
    // Set after the list is shown and before the page is opened, so that the page's first read of
    // its pictures is already held.
    workshop.hold(pictures);
    click("Isopropanol");
    workshop.waitFor(pictures);
    sandbox.pickers.willPick(sandbox.makeFile("foto.png", samplePng()));
    click("Lägg till bild");
    click("Bildfil");
    // The second read is the one made after the upload. Waiting for it makes sure that it is the
    // latest when the next line releases it.
    workshop.waitFor(pictures, 2);
    workshop.releaseLatest(pictures);
    // The press ends once its own pictures are read.
    waitUntil([&] { return isEnabled("Lägg till bild"); });
    // The older answer arrives last and knows of no picture. Taken as it comes, it would replace
    // the newer list.
    workshop.release();
    see("Visa bilden");
    // Gives the late answer time to do its harm; the check just before could pass before it has
    // been handled.
    settle();
    EXPECT_TRUE(shows("Visa bilden"));
    EXPECT_FALSE(shows("Ingen bild sparad."));
}

// A picture list that the server could not give says so, rather than that the item has none, and is read again once the
// server is back.
TEST_F(Registers, TourOfAPictureListThatFailedWhichSaysWhyAndIsReadAgainWhenTheServerReturns)
{
    const QString list = "GET /api/workshop-items/consumable/2/images";
    // Only the first read fails, so the one made when the server returns gets the true and empty
    // list.
    workshop.once(list, ServerAnswer::error(503, "Bildlagret startar om"));
    show<RegisterScreen>(settings, RegisterKind::Consumable);
    click("Isopropanol");
    see("Bilderna kunde inte läsas. Bildlagret startar om.");
    // An unread list must not be mistaken for an empty one.
    EXPECT_FALSE(shows("Ingen bild sparad."));
    snap("consumable-pictures-unread");
    shellFindsServerBack();
    // The page reads again by itself, without a press, once the shell has found the server.
    workshop.waitFor(list, 2);
    see("Ingen bild sparad.");
    EXPECT_FALSE(shows(containing("Bilderna kunde inte läsas")));
}

TEST_F(Registers, Tour)
{
    show<RegisterScreen>(settings, RegisterKind::Consumable);
    see("Isopropanol");
    snap("consumables");
    click("Isopropanol");
    // The picture list has answered by then, so the snapshot does not catch the page halfway
    // through reading.
    see("Ingen bild sparad.");
    snap("consumable");
    click("Redigera");
    snap("consumable-edit");

    // Stored before the screen is built, so that the list and the page find the pictures on their
    // first read.
    for (const int variant : {4, 5})
        workshop.table("tool_images").addFile(Json::object({{"item_id", 1}}), samplePicture(variant));
    show<RegisterScreen>(settings, RegisterKind::Tool);
    see("Lödstation");
    snap("tools");
    click("Lödstation");
    see("Visa bilden");
    snap("tool");
    click("Redigera");
    choosePhoto();
    snap("tool-edit");

    show<RegisterScreen>(settings, RegisterKind::Material);
    see("Krympslang 3 mm");
    snap("materials");
    // The search has no hits here, and the next one replaces its text rather than adding to it.
    type("Sök material, kategori eller plats", "ingenting sådant");
    see("Inget material matchar sökningen.");
    snap("materials-no-match");
    type("Sök material, kategori eller plats", "krymp");
    click("Krympslang 3 mm");
    click("Redigera");
    // Without a change the picture button would open its dialog at once, and there would be no
    // question to take a snapshot of.
    type("Anteckningar", "Svart");
    click("Lägg till / byt huvudbild");
    see("Kasta ändringarna?");
    snap("material-edit-new-picture-asks");
}

} // namespace
} // namespace dizur
