/*
 * Translates a fixed set of Qt's own texts into Swedish. translate() picks a table by the context,
 * the name of the Qt class that asks, and then looks up the source text in it. editMenuText()
 * reads the edit menu's table directly, so both give the same words.
 */
#include "widgets/kit/qt_texts.h"

#include "core/text.h"

#include <QHash>
#include <QTranslator>

namespace dizur {
namespace {

using Texts = QHash<QByteArray, QString>;

// The keys must equal Qt's source texts byte for byte, with their ampersands, or the lookup misses
// and the text stays untranslated.
const Texts editMenu = {{"&Undo", u"Ångra"_s}, {"&Redo", u"Gör om"_s}, {"Cu&t", u"Klipp ut"_s}, {"&Copy", u"Kopiera"_s},
    {"&Paste", u"Klistra in"_s}, {"Delete", u"Ta bort"_s}, {"Select All", u"Markera allt"_s}};

// Qt puts a name in place of %1, so a translation must keep it. An ampersand marks the letter that
// serves as keyboard shortcut, and may move to another one, as in "Fil&namn:".
const Texts fileDialog = {{"Look in:", u"Leta i:"_s}, {"File &name:", u"Fil&namn:"_s}, {"Files of type:", u"Filtyp:"_s},
    {"Directory:", u"Mapp:"_s}, {"&Open", u"&Öppna"_s}, {"&Save", u"&Spara"_s}, {"&Choose", u"&Välj"_s},
    {"Back", u"Bakåt"_s}, {"Go back", u"Gå bakåt"_s}, {"Forward", u"Framåt"_s}, {"Go forward", u"Gå framåt"_s},
    {"Parent Directory", u"Överordnad mapp"_s}, {"Go to the parent directory", u"Gå till den överordnade mappen"_s},
    {"Create New Folder", u"Skapa ny mapp"_s}, {"Create a New Folder", u"Skapa en ny mapp"_s},
    {"List View", u"Lista"_s}, {"Change to list view mode", u"Visa som lista"_s}, {"Detail View", u"Detaljer"_s},
    {"Change to detail view mode", u"Visa med detaljer"_s}, {"Sidebar", u"Sidopanel"_s},
    {"List of places and bookmarks", u"Platser och bokmärken"_s}, {"Files", u"Filer"_s}, {"&Rename", u"&Byt namn"_s},
    {"&Delete", u"&Ta bort"_s}, {"Show &hidden files", u"Visa &dolda filer"_s}, {"&New Folder", u"&Ny mapp"_s},
    {"New Folder", u"Ny mapp"_s},
    {"%1 already exists.\nDo you want to replace it?", u"%1 finns redan.\nVill du ersätta den?"_s},
    {"%1\nFile not found.\nPlease verify the correct file name was given.",
        u"%1\nFilen hittades inte.\nKontrollera att filnamnet är rätt."_s},
    {"%1\nDirectory not found.\nPlease verify the correct directory name was given.",
        u"%1\nMappen hittades inte.\nKontrollera att mappnamnet är rätt."_s},
    {"Are you sure you want to delete '%1'?", u"Vill du verkligen ta bort '%1'?"_s},
    {"'%1' is write protected.\nDo you want to delete it anyway?",
        u"'%1' är skrivskyddad.\nVill du ta bort den ändå?"_s},
    {"Could not delete directory.", u"Mappen kunde inte tas bort."_s}};

// Different source words may share a translation, as "Type" and "Kind" do, but each needs its own
// entry.
const Texts fileList = {{"Name", u"Namn"_s}, {"Size", u"Storlek"_s}, {"Type", u"Typ"_s}, {"Kind", u"Typ"_s},
    {"Date Modified", u"Ändrad"_s}, {"Computer", u"Dator"_s}, {"My Computer", u"Dator"_s}};

const Texts fileKinds = {{"Folder", u"Mapp"_s}, {"File", u"Fil"_s}, {"%1 File", u"%1-fil"_s}, {"Drive", u"Enhet"_s},
    {"Shortcut", u"Genväg"_s}, {"Alias", u"Alias"_s}};

const Texts standardButtons = {
    {"OK", u"OK"_s}, {"Cancel", u"Avbryt"_s}, {"&Yes", u"&Ja"_s}, {"&No", u"&Nej"_s}, {"Close", u"Stäng"_s}};

class QtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    // No translation file is loaded, so the base class would call itself empty, and
    // installTranslator() would then return false and send no LanguageChange event.
    bool isEmpty() const override { return false; }

    // The disambiguation and the plural count are ignored, so a text has one translation per
    // context.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // Holds pointers to the tables, so the two kinds of text field share one. A new table has
        // no effect until a context is listed here.
        static const QHash<QByteArray, const Texts*> contexts = {{"QLineEdit", &editMenu},
            {"QWidgetTextControl", &editMenu}, {"QFileDialog", &fileDialog}, {"QFileSystemModel", &fileList},
            {"QAbstractFileIconProvider", &fileKinds}, {"QPlatformTheme", &standardButtons}};
        const Texts* texts = contexts.value(context);
        // An unknown context or text gives a null string, on which Qt goes on to the next
        // translator and at last to the source text. An empty but non-null string would blank the
        // text instead.
        return texts ? texts->value(source) : QString();
    }
};

} // namespace

QTranslator* qtTexts(QObject* parent)
{
    return new QtTexts(parent);
}

QString editMenuText(const char* source)
{
    // A source text that is not in the table gives a null string, not the source itself.
    return editMenu.value(source);
}

} // namespace dizur
