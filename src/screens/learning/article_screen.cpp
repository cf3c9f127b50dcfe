/*
 * Shows a handbook article as one scrolling column: category, summary, illustration, paragraphs
 * and a closing remark. The article's visual kind decides the illustration, which is either a view
 * built here in code or the article's own picture. The cards with text and symbols share the small
 * tile() helper; the picture can be tapped to open it in the gallery.
 */
#include "screens/learning/article_screen.h"

#include "screens/learning/resistor_calculator.h"
#include "widgets/kit/kit.h"
#include "widgets/media/swipe_image_gallery.h"

namespace dizur {
namespace {

View tile(Icon symbol, const QString& name, const Views& lines)
{
    const View head = row({icon(symbol).color(Tone::Primary), title(name)});
    return panel(column({head, column(lines).gap(4)})).background(Tone::SurfaceHigh).radius(10).padding(14);
}

View transistorCard()
{
    // Both tiles grow, so NPN and PNP share the row's width and can be compared side by side.
    const auto kind = [](const QString& name, const QString& drive, const QString& use, const QString& symbol) {
        return view(tile(Icon::Memory, name, {text(drive), text(use).bold(), text(symbol)})).grow();
    };
    return titledCard(u"BJT-transistorn i korthet"_s,
        {
            wrap({chip(u"B = Bas"_s), chip(u"C = Kollektor"_s), chip(u"E = Emitter"_s)}),
            row().stretchItems().of({
                kind(u"NPN"_s, u"Basen görs positiv relativt emittern."_s, u"Vanlig som låg-sideswitch."_s,
                    u"Symbolregel: emitterpilen pekar UT."_s),
                kind(u"PNP"_s, u"Basen dras lägre än emittern."_s, u"Vanlig på den positiva sidan av lasten."_s,
                    u"Symbolregel: emitterpilen pekar IN."_s),
            }),
        });
}

View switchingCard()
{
    // A fixed width lets the tiles wrap. The page is at most 860 wide, so no more than three fit
    // in a row: three take 750, and four would need 1000.
    const auto part = [](Icon symbol, const QString& name, const QString& advice) {
        return view(tile(symbol, name, {text(advice)})).width(250);
    };
    const View parts = wrap().stretchItems().of({
        part(Icon::Power, u"Relä"_s, u"Hitta spolen med resistansmätning. Kontrollera sedan NO/NC med kontinuitet."_s),
        part(Icon::RadioButtonChecked, u"Tryckknapp"_s,
            u"Mät mellan kontaktbenen och jämför viloläge med nedtryckt läge."_s),
        part(Icon::Tune, u"Potentiometer"_s,
            u"Ytterbenen ger totalresistansen. Mittbenet ska ändras jämnt när du vrider."_s),
        part(Icon::ToggleOn, u"Brytare"_s,
            u"Kontrollera vilka ben som hör ihop i varje läge. Flerpoliga brytare har flera kontaktgrupper."_s),
    });
    return titledCard(u"Snabbguide för strömlös mätning"_s, {parts});
}

} // namespace

ArticleScreen::ArticleScreen(const Article& article)
{
    setTitle(article.title);
    // The content is built once from the article, so the reference is not needed after the
    // constructor; what a later tap needs is copied.
    setBody(scrollable().contentWidth(860).padding(24).of(column().gap(16).of({
        text(article.category).bold().color(Tone::Primary).selectable(),
        heading(article.summary).medium().selectable(),
        articleVisual(article),
        forEach(column().gap(16), article.paragraphs,
            [](const QString& paragraph) { return text(paragraph).size(16).selectable(); }),
        divider(),
        caption(
            u"Illustrationen är ett stöd. Texten ovan är den levande delen av handboken och kan byggas ut utan att bilden behöver göras om."_s)
            .selectable(),
    })));
}

View ArticleScreen::articleVisual(const Article& article)
{
    // The kinds with a view of their own return at once. None leaves the switch and goes on to the
    // picture, so an article of that kind needs an image.
    switch (article.visual) {
    case Article::Visual::ResistorCalculator: return resistorColorCalculator();
    case Article::Visual::Transistor: return transistorCard();
    case Article::Visual::Switching: return switchingCard();
    case Article::Visual::None: break;
    }
    // The prefix makes the name a path in Qt's built-in resources: "a.png" becomes ":/a.png". No
    // file is looked for on the disk.
    const SwipeGalleryItem item = {
        .image = PictureSource::file(u":/"_s + article.image), .title = article.title, .caption = article.summary};
    // `item` is captured by value, since the tap comes long after this function and its local
    // variable are gone. The gallery takes a list, so the single picture is wrapped in one.
    return panel(picture(item.image).radius(12).maxHeight(720)).named(u"Förstora bilden"_s).onTap([this, item] {
        return openSwipeImageGallery(*this, {item});
    });
}

} // namespace dizur
