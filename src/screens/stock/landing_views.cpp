/*
 * Builds the two landing pages that explain a feature before the user opens it, one for checking a
 * component list against the stock and one for taking stock from a list. Both fill in the same
 * description and pass it to one layout function, so they differ in text, icon and action only.
 * The actions leave for another screen and see to it that the model is reloaded afterwards.
 */
#include "screens/stock/add_stock.h"
#include "screens/stock/lot_list.h"
#include "screens/stock/stock_views.h"
#include "widgets/kit/kit.h"

namespace dizur {

namespace {

struct Landing {
    Icon glyph;
    QString title;
    QString explanation;
    QStringList bullets;
    // Label of the single button, which also reuses the page's glyph.
    QString button;
    // Runs on each press of the button, long after the landing was described, so it must own
    // whatever it needs.
    Action open;
};

View bullet(const QString& line)
{
    // Aligned to the top, so that the check mark stays beside the first line when a long text
    // wraps.
    return row({icon(Icon::CheckCircle).size(20).color(Tone::Primary), text(line)}).gap(12).alignItems(Qt::AlignTop);
}

View featureLanding(const Landing& landing)
{
    const View content = column().gap(16).of({
        icon(landing.glyph).size(56).color(Tone::Primary).align(Qt::AlignLeft),
        heading(landing.title),
        text(landing.explanation).size(15).muted(),
        forEach(landing.bullets, bullet).gap(12).padding({0, 8}),
        filledButton(landing.button, landing.glyph, landing.open).align(Qt::AlignLeft),
    });
    return scrollable(column({card(content).padding(32)})).padding(stockPadding).contentWidth(760);
}

} // namespace

// The context is copied into the action, because the button outlives this call.
View bomLandingView(StockContext stock)
{
    const QStringList bullets{
        u"Visar behövt antal, lagersaldo och saknat antal per rad."_s,
        u"Matchar elektriskt värde, kategori och kapsling och använder spännings-/effektklass när informationen finns."_s,
        u"Osäkra träffar markeras som kandidater i stället för att godkännas automatiskt."_s,
        u"Ingen komponent reserveras eller dras från lagret i denna version."_s,
    };
    return featureLanding({
        .glyph = Icon::FactCheck,
        .title = u"BOM-kontroll"_s,
        .explanation = u"Klistra in en komponentlista och kontrollera vad du redan har hemma och vad som saknas."_s,
        .bullets = bullets,
        .button = u"Öppna BOM-kontroll"_s,
        .open = [=] { return visitAndReload(stock, to::Bom{}); },
    });
}

// Goes through the same import function as the list choice in the sheet for adding stock, so its
// rule applies here too: server mode always reloads on return, local mode only if the visit
// returned true.
View importListView(StockContext stock)
{
    const QStringList bullets{
        u"AI kan läsa upp till fyra listbilder som ett gemensamt underlag."_s,
        u"Varje tolkad rad kan rättas, få egen placering och egen referensbild."_s,
        u"Möjliga dubbletter visas innan sparning: lägg till i befintligt saldo eller skapa en ny lagerpost."_s,
        u"Du kan även klistra in en textlista utan AI."_s,
    };
    return featureLanding({
        .glyph = Icon::DocumentScanner,
        .title = u"Inventera från lista / låda"_s,
        .explanation = u"Fotografera en innehållslista eller etikett och låt Dizur skapa ett granskningsutkast. "
                       "Ingenting sparas automatiskt."_s,
        .bullets = bullets,
        .button = u"Öppna listinventering"_s,
        .open = [=] { return openBulkImport(stock); },
    });
}

} // namespace dizur
